// Statements as the program writes them, run on a small fixture: each one
// shape the transfers and the journal rely on.
#include "OracleFixture.h"

using namespace zvt::oracle;

namespace {

// The base schemas plus palette, service and HC tables, filled with rows chosen so each query
// below has a null, a missing join partner or a duplicate to handle.
class ProgramStatementsTest : public OracleFixture {
protected:
    void SetUp() override
    {
        // The base SetUp must run first: the schemas and the session it creates are used by the
        // DDL and inserts below.
        OracleFixture::SetUp();
        // These tables have no primary keys; only ka116pal gets keys from getSequence in a test.
        runDdlScript(install, QStringLiteral("VRBA"), QStringLiteral(R"(
create table ka116pal (sifra116 integer, code_116 varchar2(10), desc_116 varchar2(40), sifra031 integer,
  datumipl date, user_ipl varchar2(30));
create table po116nhc (sifra116 integer, sifra011 integer, idpo_116 integer);
create table ka011nhc (sifra011 integer, code_011 varchar2(10), sifra010 integer, sifra170 integer);
create table ka010res (sifra010 integer, code_010 varchar2(10));
create table pr170dk0 (sifra170 integer, code_170 varchar2(10));
create table po061spg (idpo_061 integer, sifra061 integer, sifra031 integer, labg_061 varchar2(10),
  datumipl date, user_ipl varchar2(30));
create table ka055hc0 (sifra055 integer, code_055 varchar2(10), stat_055 char(1), datumipl date);
create table po065hc0 (idpo_065 integer, sifra061 integer, sifra055 integer);
create table po055shc (idpo_055 integer, sifra055 integer, sifna055 integer);
create table ka062nhh (sifra062 integer, sifra055 integer, sifra011 integer, stat_062 char(1), datumipl date);
)"));
        // Palette 2 has no code and palette 3 no organisation; service 11 has only a resource and
        // service 12 only a davek; HC51 belongs to no group and HC52 is a child of HC50; the
        // newest SKS journal row has napakezvt 'D'.
        const char *data[] = {
            "insert into ka116pal values (1, 'P1', 'paleta', 1, null, null)",
            "insert into ka116pal values (2, null, 'brez kode', 5, null, null)",
            "insert into ka116pal values (3, 'P3', 'paleta 3', null, null, null)",
            "insert into kr031org values (1, 'ORG1')",
            "insert into ka011nhc values (11, 'S11', 100, null)",
            "insert into ka011nhc values (12, 'S12', null, 200)",
            "insert into ka010res values (100, 'ART')",
            "insert into pr170dk0 values (200, 'DAV')",
            "insert into po116nhc values (1, 11, 1)",
            "insert into po116nhc values (1, 12, 2)",
            "insert into ka061grp (sifra061, code_061) values (7, 'G7')",
            "insert into ka055hc0 values (50, 'HC50', '1', sysdate)",
            "insert into ka055hc0 values (51, 'HC51', '0', sysdate)",
            "insert into ka055hc0 values (52, 'HC52', '1', sysdate)",
            "insert into po065hc0 values (1, 7, 50)",
            "insert into po055shc values (1, 50, 52)",
            "insert into ka062nhh values (1, 50, 11, '1', null)",
            "insert into ka062nhh values (2, 50, 12, null, null)",
            "insert into po061spg values (1, 7, 1, 'L', to_date('05032021 10:11:12','DD.MM.YYYY HH24:MI:SS'), 'U')",
            "insert into luna_util.luna_zvt values (to_date('01.02.2021 10:00','DD.MM.YYYY HH24:MI'), 'VRBA', 'SKS', 'N', 1)",
            "insert into luna_util.luna_zvt values (to_date('03.02.2021 11:00','DD.MM.YYYY HH24:MI'), 'VRBA', 'SKS', 'N', 1)",
            "insert into luna_util.luna_zvt values (to_date('04.02.2021 12:00','DD.MM.YYYY HH24:MI'), 'VRBA', 'SKS', 'D', 1)",
            "insert into luna_util.luna_zvt values (to_date('02.02.2021 09:30','DD.MM.YYYY HH24:MI'), 'VRBA', 'KA061GRP', 'N', 1)",
        };
        for (const char *s : data)
            exec(QString::fromUtf8(s));
        // Committed so every later query and session sees the fixture rows.
        session->Commit();
    }
};

TEST_F(ProgramStatementsTest, PaletteQueriesWithOuterJoins)
{
    // Appending a comma to the code makes 'P1,' match only the whole entry; a null code gives ','
    // and instr('P1,P3,', ',') is 3, so palette 2 matches; palette 3 has no organisation and keeps
    // an empty code_031 through the outer join.
    EXPECT_EQ(rows(QStringLiteral("select pal.*,odd.code_031 from vrba.ka116pal pal,vrba.kr031org odd\n"
                                  "  where instr('P1,P3,' ,code_116||',')>0\n   and odd.sifra031(+)=pal.sifra031 ")),
              // a palette without a code is selected too: NULL||',' is ',' in Oracle
              QStringLiteral("1|P1|paleta|1|||ORG1;2||brez kode|5|||;3|P3|paleta 3||||"));
    TOracleDataSet d(session.get());
    // The group by removes duplicate services in the subquery; the (+) joins keep S11 without a
    // davek and S12 without a resource.
    d.SQL() << QStringLiteral("select sto.*,art.code_010,dav.code_170 from vrba.ka011nhc sto,vrba.ka010res art,vrba.pr170dk0 dav")
            << QStringLiteral(" where sifra011 in (select sifra011 from vrba.po116nhc where sifra116=:PALETA group by sifra011) ")
            << QStringLiteral("      and art.sifra010(+)=sto.sifra010 and dav.sifra170(+)=sto.sifra170 ");
    d.DeclareVariable(QStringLiteral("PALETA"), otInteger);
    d.SetVariable(QStringLiteral("PALETA"), 1);
    d.Open();
    QStringList got;
    for (; !d.Eof(); d.Next())
        got << d.FieldAsString(QStringLiteral("CODE_011")) + QLatin1Char('/') + d.FieldAsString(QStringLiteral("code_010")) +
                   QLatin1Char('/') + d.FieldAsString(QStringLiteral("CODE_170"));
    EXPECT_EQ(got.join(','), QStringLiteral("S11/ART/,S12//DAV"));
    // pov.* gives three columns before the service code.
    EXPECT_EQ(rows(QStringLiteral("select pov.*,sto.code_011 from vrba.po116nhc pov,vrba.ka011nhc sto\n  where sifra116=1 and \n"
                                  "       sto.sifra011(+)=pov.sifra011 ")),
              QStringLiteral("1|11|1|S11;1|12|2|S12"));
}

TEST_F(ProgramStatementsTest, JournalStatements)
{
    // Per kind, the newest row without error: SKS has 01.02 and 03.02 with 'N' and 04.02 with 'D',
    // so 03.02 11:00 is chosen; order by 1 puts KA061GRP before SKS.
    EXPECT_EQ(rows(QStringLiteral(
                  "select vrstazvt,to_char(datumzvt,'DD.MM.YYYY HH24:MI') datumzvt  from luna_util.luna_zvt vrs  where vrstaZvt in "
                  "(select vrstaZvt from luna_util.luna_zvt group by vrstazvt)        and datumzvt=(select max(datumzvt) from "
                  "luna_util.luna_zvt where vrstazvt=vrs.vrstaZvt            and napakezvt='N') order by 1")),
              QStringLiteral("KA061GRP|02.02.2021 09:30;SKS|03.02.2021 11:00"));
    TOracleDataSet d(session.get());
    // Formatting sysdate to minutes and parsing it back drops the seconds, which the next check
    // confirms.
    d.SQL() << QStringLiteral("select to_date(to_char(sysdate,'DD.MM.YYYY HH24:MI'),'DD.MM.YYYY HH24:MI') datum from dual  ");
    d.Open();
    const QDateTime datum = d.FieldAsDate(QStringLiteral("datum"));
    EXPECT_EQ(datum.time().second(), 0);
    TOracleQuery q(session.get());
    q.SQL() << QStringLiteral("insert into luna_util.luna_zvt") << QStringLiteral("(datumzvt,user_zvt,vrstazvt,napakezvt,izvajazvt)")
            << QStringLiteral("values") << QStringLiteral("(:datumzvt,:user_zvt,:vrstazvt,:napakezvt,:izvajazvt)");
    q.DeclareVariable(QStringLiteral("datumzvt"), otDate);
    q.DeclareVariable(QStringLiteral("user_zvt"), otString);
    q.DeclareVariable(QStringLiteral("vrstazvt"), otString);
    q.DeclareVariable(QStringLiteral("napakezvt"), otString);
    q.DeclareVariable(QStringLiteral("izvajazvt"), otInteger);
    // The QDateTime read above binds to the otDate variable unchanged, seconds being zero.
    q.SetVariable(QStringLiteral("datumzvt"), datum);
    q.SetVariable(QStringLiteral("user_zvt"), QStringLiteral("VRBA"));
    q.SetVariable(QStringLiteral("vrstazvt"), QStringLiteral("SKS"));
    q.SetVariable(QStringLiteral("napakezvt"), QStringLiteral("N"));
    q.SetVariable(QStringLiteral("izvajazvt"), 1);
    q.Execute();
    session->Commit();
    // All fixture journal rows are from 2021, so the single row counted is the one just inserted.
    EXPECT_EQ(value(QStringLiteral("select count(*) from luna_util.luna_zvt where datumzvt >= to_date('"
                                   "01.01.2022 00:00','DD.MM.YYYY HH24:MI')")),
              QStringLiteral("1"));
}

TEST_F(ProgramStatementsTest, StampsAndUnitsOfAGroup)
{
    // the lexical oddity "po. LABG_061" and the stamp rendering
    TOracleDataSet d(session.get());
    // "po. LABG_061" has a space after the dot and must still resolve to column LABG_061.
    d.SQL() << QStringLiteral("select po.SIFRA031, po. LABG_061,to_char(po.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl,po.user_ipl,odd.code_031")
            << QStringLiteral("   from vrba.po061spg po,vrba.kr031org odd")
            << QStringLiteral("       where po.sifra061=:grupa and odd.sifra031=po.sifra031");
    // Declared as GRUPA, set as grupa and written as :grupa, so variable names must match
    // regardless of case.
    d.DeclareVariable(QStringLiteral("GRUPA"), otInteger);
    d.SetVariable(QStringLiteral("grupa"), 7);
    d.Open();
    ASSERT_FALSE(d.Eof());
    EXPECT_EQ(d.FieldAsString(QStringLiteral("LABG_061")), QStringLiteral("L"));
    // The insert's date text is expected back as 05.03.2021 10:11:12.
    EXPECT_EQ(d.FieldAsString(QStringLiteral("DATIPL")), QStringLiteral("05.03.2021 10:11:12"));
    // the unit deletion pass: rowid and every column over a join
    TOracleDataSet del(session.get());
    // rowid is selected so Delete can remove the current row of a join; for update locks the
    // selected rows until the commit.
    del.SQL() << QStringLiteral("select spg.rowid,spg.*,org.code_031 from vrba.po061spg spg,vrba.kr031org org ") +
                     QStringLiteral(" where sifra061=7 and org.sifra031=spg.sifra031 for update");
    del.Open();
    ASSERT_FALSE(del.Eof());
    EXPECT_EQ(del.FieldAsString(QStringLiteral("CODE_031")), QStringLiteral("ORG1"));
    del.Delete();
    // The only selected row has been deleted, so the data set has no current row left.
    EXPECT_TRUE(del.Eof());
    session->Commit();
    // A count of 0 after the commit shows the delete reached the table.
    EXPECT_EQ(value(QStringLiteral("select count(*) from po061spg")), QStringLiteral("0"));
    // the palette insert with ": SIFRA031"
    TOracleQuery ins(session.get());
    ins.SQL() << QStringLiteral("insert into vrba.ka116pal") << QStringLiteral(" (SIFRA116, DATUMIPL, USER_IPL, CODE_116, DESC_116, SIFRA031)")
              << QStringLiteral("  values") << QStringLiteral(" (vrba.getSequence('KA116PAL'),sysdate,'INF',:CODE_116,:DESC_116,: SIFRA031)");
    ins.DeclareVariable(QStringLiteral("CODE_116"), otString);
    ins.DeclareVariable(QStringLiteral("DESC_116"), otString);
    ins.DeclareVariable(QStringLiteral("SIFRA031"), otInteger);
    ins.SetVariable(QStringLiteral("CODE_116"), QStringLiteral("P9"));
    ins.SetVariable(QStringLiteral("DESC_116"), QStringLiteral("nova"));
    // SIFRA031 is declared as an integer but set from the string "1"; the check below expects it
    // stored as 1.
    ins.SetVariable(QStringLiteral("SIFRA031"), QStringLiteral("1"));
    ins.Execute();
    EXPECT_EQ(value(QStringLiteral("select user_ipl || '/' || sifra031 from ka116pal where code_116 = 'P9'")), QStringLiteral("INF/1"));
}

TEST_F(ProgramStatementsTest, GroupPreparationQueries)
{
    // HCs of a group with their parents: a union inside a named subquery
    TOracleDataSet d(session.get());
    // The union takes the group's HCs from po065hc0 (50) and their children from po055shc (52), so
    // HC51 is excluded; the one variable grupa fills both placeholders.
    d.SQL() << QStringLiteral("select hc.*,to_char(hc.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl from vrba.ka055hc0 hc")
            << QStringLiteral("  where sifra055 in (select sifra055 from")
            << QStringLiteral("      (select sifra055 from vrba.po065hc0 where sifra061=:grupa")
            << QStringLiteral("       union") << QStringLiteral("       select sifna055 from vrba.po055shc where sifra055 in")
            << QStringLiteral("          (select sifra055 from vrba.po065hc0 where sifra061=:grupa)")
            << QStringLiteral("      ) vsiHc  group by sifra055) order by stat_055 desc");
    d.DeclareVariable(QStringLiteral("GRUPA"), otInteger);
    d.SetVariable(QStringLiteral("GRUPA"), 7);
    d.Open();
    QStringList codes;
    for (; !d.Eof(); d.Next())
        codes << d.FieldAsString(QStringLiteral("CODE_055"));
    // Both selected HCs have status '1', so the order by leaves their order undefined and the
    // codes are sorted before comparing.
    codes.sort();
    EXPECT_EQ(codes.join(','), QStringLiteral("HC50,HC52"));
    // services of an HC: a table named without alias, three-part column names
    TOracleDataSet s(session.get());
    // ka062nhh is named without an alias and the code is read through the three-part name
    // vrba.ka011nhc.code_011.
    s.SQL() << QStringLiteral("select ka062nhh.*,to_char(ka062nhh.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl,vrba.ka011nhc.code_011 "
                              "from vrba.ka062nhh ,vrba.ka011nhc ")
            << QStringLiteral("  where sifra055=:sifra055 and ka011nhc.sifra011=ka062nhh.sifra011 order by stat_062 desc");
    s.DeclareVariable(QStringLiteral("SIFRA055"), otInteger);
    s.SetVariable(QStringLiteral("sifra055"), 50);
    s.Open();
    QStringList services;
    for (; !s.Eof(); s.Next())
        services << s.FieldAsString(QStringLiteral("CODE_011"));
    EXPECT_EQ(services.join(','), QStringLiteral("S12,S11"));  // NULL status first in descending order
    // the group selection with the list written into the text
    EXPECT_EQ(value(QStringLiteral("select grp.*,to_char(grp.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl from vrba.ka061grp grp "
                                   "where code_061 is not null and instr('G1,G7,' ,code_061||',')>0")),
              QStringLiteral("7"));
}

}  // namespace
