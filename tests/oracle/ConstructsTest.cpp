// The Oracle constructs the program's statements use, on the embedded back end.
#include "OracleFixture.h"

#include "oracle/SqlAdapter.h"

#include <QDateTime>

using namespace zvt::oracle;

namespace {

// The seed data covers three KA000HED rows: mixed-case keys, a description and a null one, an
// all-blank one, and null amounts and statuses. It also adds one organisation, three activities,
// and group 100 linking all three activities. Committing makes the data visible to other sessions.
class ConstructsTest : public OracleFixture {
protected:
    void SetUp() override
    {
        OracleFixture::SetUp();
        exec(QStringLiteral("insert into ka000hed (sifra000, dol__000, desc_000, type_000, stat_000) values ('AB1', 5, 'Šola', 'S', '1')"));
        exec(QStringLiteral("insert into ka000hed (sifra000, dol__000, desc_000, type_000, stat_000) values ('ab2', 7, null, 'S', '0')"));
        // X9 has an all-blank description and null amount and status. It feeds the rtrim and
        // null-ordering cases.
        exec(QStringLiteral("insert into ka000hed (sifra000, dol__000, desc_000, type_000, stat_000) values ('X9', null, '   ', 'P', null)"));
        exec(QStringLiteral("insert into kr031org values (1, 'ORG1')"));
        exec(QStringLiteral("insert into ka060ak0 values (10, 'AKT10', 1)"));
        exec(QStringLiteral("insert into ka060ak0 values (11, 'AKT11', null)"));
        // AKT11 has no organisation and AKT12 names organisation 7, which has no row. An outer
        // join keeps both with an empty code, and an inner join drops them.
        exec(QStringLiteral("insert into ka060ak0 values (12, 'AKT12', 7)"));
        exec(QStringLiteral("insert into ka061grp (sifra061, code_061) values (100, 'G1')"));
        exec(QStringLiteral("insert into po061grp values (1, 100, 10)"));
        exec(QStringLiteral("insert into po061grp values (2, 100, 11)"));
        exec(QStringLiteral("insert into po061grp values (3, 100, 12)"));
        // This link belongs to group 101, which has no KA061GRP row. Only the IN subquery case
        // reads it.
        exec(QStringLiteral("insert into po061grp values (4, 101, 10)"));
        session->Commit();
    }
};

// A statement paired with the text expected back, or with the start of its error.
struct QueryCase {
    const char *sql;
    const char *expected;
};

TEST_F(ConstructsTest, FunctionsOperatorsAndOrdering)
{
    // Several expected values follow from the seed data. instr finds "G2," at the fourth
    // character, so it returns 4. Ascending order puts status "0" before "1" and the null last, so
    // the first row gives "0". Descending order puts the null first, so it gives "-". The union
    // yields the three keys plus NEW, 4 rows, and the minus drops AB1, leaving 2.
    const std::vector<QueryCase> cases = {
        // rtrim: all blanks give NULL
        {"select nvl(rtrim(desc_000), 'null') from ka000hed where sifra000 = 'X9'", "null"},
        {"select rTrim('ab  ') || '|' from dual", "ab|"},
        // upper knows the Slovenian letters
        {"select upper(desc_000) from ka000hed where sifra000 = 'AB1'", "ŠOLA"},
        {"select upper(sifra000) from ka000hed where upper(sifra000) = 'AB2'", "AB2"},
        {"select instr('G1,G2,', 'G2' || ',') from dual", "4"},
        {"select instr('abc', 'x') from dual", "0"},
        // || with NULL operands as Oracle: NULL is empty text; all empty is NULL
        {"select 'a' || null || 'b' from dual", "ab"},
        {"select nvl(null || null, 'null') from dual", "null"},
        {"select nvl(desc_000 || '', 'null') from ka000hed where sifra000 = 'ab2'", "null"},
        {"select code_060 from ka060ak0 where instr('AKT10,AKT12,' ,code_060||',')>0 order by 1", "AKT10"},
        // like is case-sensitive
        {"select count(*) from ka000hed where sifra000 like 'ab%'", "1"},
        {"select count(*) from ka000hed where sifra000 like 'A_1'", "1"},
        // '' is NULL
        {"select count(*) from ka000hed where desc_000 = ''", "0"},
        {"select nvl('', 'null') from dual", "null"},
        // NULL ordering: last ascending, first descending
        {"select nvl(stat_000, '-') from ka000hed order by stat_000", "0"},
        {"select nvl(stat_000, '-') from ka000hed order by stat_000 desc", "-"},
        {"select nvl(to_char(dol__000), '-') from ka000hed order by dol__000 desc, sifra000", "-"},
        {"select max(sifra061)zadnja from ka061grp", "100"},
        {"select count(*) obstaja from dual", "1"},
        {"select max(dol__000) from ka000hed", "7"},
        {"select to_char(to_date('5.3.2021','DD.MM.YYYY HH24:MI:SS'),'DD.MM.YYYY HH24:MI:SS') from dual",
         "05.03.2021 00:00:00"},
        {"select to_date(to_char(to_date('05.03.2021 10:11:12','DD.MM.YYYY HH24:MI:SS'),'DD.MM.YYYY HH24:MI'),"
         "'DD.MM.YYYY HH24:MI') datum from dual",
         "05.03.2021 10:11:00"},
        // whole texts in the program's own formats, a leap day and the day's last second among them
        {"select to_char(to_date('29.02.2024 23:59:59','DD.MM.YYYY HH24:MI:SS'),'DD.MM.YYYY HH24:MI:SS') from dual",
         "29.02.2024 23:59:59"},
        {"select to_date('31.12.2025','DD.MM.YYYY HH24:MI:SS') from dual", "31.12.2025"},
        {"select to_date('01.01.2025','DD.MM.YYYY') from dual", "01.01.2025"},
        {"select count(*) from dual where to_date('05.03.2021 00:00:01','DD.MM.YYYY HH24:MI:SS') > "
         "to_date('05.03.2021','DD.MM.YYYY')",
         "1"},
        {"select decode(stat_000, '1', 'yes', 'no') from ka000hed where sifra000 = 'AB1'", "yes"},
        {"select substr('abcdef', 2, 3) || lpad('7', 3, '0') from dual", "bcd007"},
        // lexical oddities of the program's statements
        {"select po. sifra060 from po061grp po where po.idpo_061 = 2", "11"},
        {"select vrba.ka060ak0.code_060 from vrba.ka060ak0 where vrba.ka060ak0.sifra060 = 12", "AKT12"},
        {"select ka060ak0.code_060 from vrba.po061grp ,vrba.ka060ak0 where idpo_061 = 1 and "
         "ka060ak0.sifra060=po061grp.sifra060",
         "AKT10"},
        {"select count(*) from ka000hed -- a comment\n where /* and another */ sifra000 = 'AB1'", "1"},
        {"select sifra060 from ka060ak0 where sifra060 in (select sifra060 from po061grp where sifra061=101 "
         "group by sifra060)",
         "10"},
        {"select count(*) from (select sifra000 from ka000hed union select 'NEW' from dual) vsi", "4"},
        {"select count(*) from (select sifra000 from ka000hed minus select 'AB1' from dual)", "2"},
    };
    // Each statement is compared with its expected text on its own. A failing case prints the
    // statement.
    for (const QueryCase &c : cases)
        EXPECT_EQ(value(QString::fromUtf8(c.sql)), QString::fromUtf8(c.expected)) << c.sql;

    // Texts shaped like the program's dates that are no dates still fail as Oracle fails them.
    const QueryCase wrongDates[] = {
        {"select to_date('29.02.2023','DD.MM.YYYY') from dual", "ORA-01847"},
        {"select to_date('00.01.2021 10:00:00','DD.MM.YYYY HH24:MI:SS') from dual", "ORA-01847"},
        {"select to_date('05.13.2021','DD.MM.YYYY HH24:MI:SS') from dual", "ORA-01843"},
        {"select to_date('05.03.2021 24:00:00','DD.MM.YYYY HH24:MI:SS') from dual", "ORA-01850"},
        {"select to_date('05.03.2021 10:60:00','DD.MM.YYYY HH24:MI:SS') from dual", "ORA-01851"},
        {"select to_date('05.03.0000','DD.MM.YYYY') from dual", "ORA-01841"},
        {"select to_date('05.03.2021 10:00:00','DD.MM.YYYY') from dual", "ORA-01830"},
    };
    // Only the ORA code at the start is compared. For example, 29.02.2023 is no leap day, so its
    // message must begin with ORA-01847.
    for (const QueryCase &c : wrongDates) {
        const QString error = errorOf(QString::fromUtf8(c.sql));
        EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.expected))) << c.sql << ": " << error.toStdString();
    }
}

// sysdate must fall within two seconds either side of the test's local clock.
TEST_F(ConstructsTest, SysdateIsLocalTime)
{
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
    TOracleDataSet d(session.get());
    d.SQL() << QStringLiteral("select sysdate from dual");
    d.Open();
    const QDateTime got = d.FieldAsDate(QStringLiteral("sysdate"));
    const QDateTime now = QDateTime::currentDateTime().addSecs(2);
    // Both sides are rebuilt from their date and time, so the comparison is between local clock
    // readings whatever zone each value was labelled with.
    EXPECT_GE(QDateTime(got.date(), got.time()), QDateTime(before.date(), before.time()));
    EXPECT_LE(QDateTime(got.date(), got.time()), QDateTime(now.date(), now.time()));
}

TEST_F(ConstructsTest, OuterJoinsWithPlus)
{
    // the palette and groups shape: optional table marked with (+)
    EXPECT_EQ(rows(QStringLiteral("select ak.code_060, odd.code_031 from vrba.ka060ak0 ak,vrba.kr031org odd"
                                  "  where sifra060 in (select sifra060 from vrba.po061grp where sifra061=:grupa "
                                  "group by sifra060)   and odd.sifra031(+)=ak.sifra031   order by ak.code_060")
                       .replace(QStringLiteral(":grupa"), QStringLiteral("100"))),
              QStringLiteral("AKT10|ORG1;AKT11|;AKT12|"));
    // an inner join for comparison drops the unmatched rows
    EXPECT_EQ(rows(QStringLiteral("select ak.code_060 from ka060ak0 ak, kr031org odd where odd.sifra031=ak.sifra031")),
              QStringLiteral("AKT10"));
    // A (+) condition combined with OR must be refused with a message naming that combination.
    EXPECT_TRUE(errorOf(QStringLiteral("select * from ka060ak0 a, kr031org o where o.sifra031(+)=a.sifra031 or 1=1"))
                    .contains(QLatin1String("(+) together with OR")));
}

// Deleting through a for-update query over two tables removes only the row of the table whose
// rowid is selected. A query without a row source for the delete throws.
TEST_F(ConstructsTest, RowDeletedThroughAJoinedRowSource)
{
    TOracleDataSet d(session.get());
    d.SQL() << QStringLiteral("select grp.rowid,grp.idpo_061,akt.code_060 from vrba.po061grp grp,vrba.ka060ak0 akt ") +
                   QStringLiteral(" where sifra061=100 and akt.sifra060=grp.sifra060 for update");
    d.Open();
    int seen = 0;
    // Delete already moves on to the next row, so Next is called only for the rows that are kept.
    while (!d.Eof()) {
        ++seen;
        if (d.FieldAsString(QStringLiteral("CODE_060")) == QLatin1String("AKT11"))
            d.Delete();  // moves on to the next row
        else
            d.Next();
    }
    // All three links of group 100 are visited, including the deleted one.
    EXPECT_EQ(seen, 3);
    session->Commit();
    EXPECT_EQ(rows(QStringLiteral("select idpo_061 from po061grp order by 1")), QStringLiteral("1;3;4"));
    // KA060AK0 still holds its three rows, so the delete did not reach the joined activity.
    EXPECT_EQ(value(QStringLiteral("select count(*) from ka060ak0")), QStringLiteral("3"));

    TOracleDataSet plain(session.get());
    plain.SQL() << QStringLiteral("select idpo_061 from po061grp");
    plain.Open();
    // A plain select over one table still refuses Delete, as this expectation shows.
    EXPECT_THROW(plain.Delete(), EOracleError);
}

TEST_F(ConstructsTest, SequencesAndServedRoutines)
{
    // With the VRBA counter for KA061GRP at 500, the two inserts below receive 501 and 502.
    setKeyCounter(install, QStringLiteral("VRBA"), QStringLiteral("KA061GRP"), 500);
    // The session reconnects after the counter is set and before the inserts use getSequence.
    session->SetConnected(false);
    session->SetConnected(true);
    TOracleQuery ins(session.get());
    ins.SQL() << QStringLiteral("insert into vrba.ka061grp (SIFRA061, CODE_061, DATUMIPL, USER_IPL)")
              << QStringLiteral("  values") << QStringLiteral(" (vrba.getSequence('KA061GRP'),:CODE_061,sysdate,vrba.pckLogParam.getUser)");
    ins.DeclareVariable(QStringLiteral("CODE_061"), otString);
    ins.SetVariable(QStringLiteral("CODE_061"), QStringLiteral("G2"));
    ins.Execute();
    ins.SetVariable(QStringLiteral("CODE_061"), QStringLiteral("G3"));
    ins.Execute();
    EXPECT_EQ(rows(QStringLiteral("select sifra061, code_061, user_ipl from ka061grp where sifra061 > 100 order by 1")),
              QStringLiteral("501|G2|VRBA;502|G3|VRBA"));
    // The sequence gives 100 and then 101, whether named with or without the schema. currval then
    // repeats the last value given, 101.
    EXPECT_EQ(value(QStringLiteral("select seq_test.nextval naslednji from dual")), QStringLiteral("100"));
    EXPECT_EQ(value(QStringLiteral("select vrba.seq_test.nextval from dual")), QStringLiteral("101"));
    EXPECT_EQ(value(QStringLiteral("select seq_test.currval from dual")), QStringLiteral("101"));
    // An unknown sequence must fail with ORA-02289.
    EXPECT_TRUE(errorOf(QStringLiteral("select nosuch.nextval from dual")).startsWith(QLatin1String("ORA-02289")));
}

// In a schema with the served system's numbering table KA999SEQ, getSequence numbers from it as
// the served function does: LAST_VAL + STEP_VAL, written back; a table without a row gets one.
TEST_F(ConstructsTest, GetSequenceNumbersFromTheServedNumberingTable)
{
    // The numbering table has the served layout: one row per table name, holding the last number
    // and the step.
    exec(QStringLiteral("create table ka999seq (table_name varchar2(30) not null, last_val number(12) not null, "
                        "step_val number(6) not null, primary key (table_name))"));
    exec(QStringLiteral("insert into ka999seq values ('KA061GRP', 4100, 1)"));
    exec(QStringLiteral("insert into ka999seq values ('KA060AK0', 700, 10)"));
    session->Commit();
    setKeyCounter(install, QStringLiteral("VRBA"), QStringLiteral("NOVA"), 40);
    session->SetConnected(false);
    session->SetConnected(true);
    auto next = [&](const char *table) {
        return value(QStringLiteral("select vrba.getSequence('%1') from dual").arg(QLatin1String(table)));
    };
    // Each number is LAST_VAL plus STEP_VAL. 4100+1 gives 4101, and the lower-case name then finds
    // the same row, giving 4102. 700+10 gives 710. NOVA has no row, so it starts from the layer's
    // counter of 40 at 41, and its new row with step 1 then gives 42.
    EXPECT_EQ(next("KA061GRP"), QStringLiteral("4101"));
    EXPECT_EQ(next("ka061grp"), QStringLiteral("4102"));
    EXPECT_EQ(next("KA060AK0"), QStringLiteral("710"));
    EXPECT_EQ(next("NOVA"), QStringLiteral("41"));  // from the layer's counter, then kept in the table
    EXPECT_EQ(next("NOVA"), QStringLiteral("42"));
    EXPECT_EQ(rows(QStringLiteral("select table_name, last_val, step_val from ka999seq order by 1")),
              QStringLiteral("KA060AK0|710|10;KA061GRP|4102|1;NOVA|42|1"));

    // The numbering block a new row runs counts in the same table, a table without a row there
    // included, and a number undone with its transaction is not handed out again.
    TOracleQuery block(session.get());
    block.SQL() << QStringLiteral("begin :n := vrba.getSequence('KA061GRP'); end;");
    block.DeclareVariable(QStringLiteral("n"), otInteger);
    // The savepoint and rollback frame the call like a row that fails.
    session->Savepoint(QStringLiteral("ROW"));
    block.Execute();
    EXPECT_EQ(block.GetVariable(QStringLiteral("n")).toLongLong(), 4103);
    session->Rollback();
    block.Execute();
    // 4104 rather than 4103 again: the rolled-back number is not handed out twice.
    EXPECT_EQ(block.GetVariable(QStringLiteral("n")).toLongLong(), 4104);
    TOracleQuery fresh(session.get());
    fresh.SQL() << QStringLiteral("begin :n := vrba.getSequence('DRUGA'); end;");
    fresh.DeclareVariable(QStringLiteral("n"), otInteger);
    fresh.Execute();
    // DRUGA has neither a row nor a counter here, so it starts at 1.
    EXPECT_EQ(fresh.GetVariable(QStringLiteral("n")).toLongLong(), 1);
    session->Commit();
    EXPECT_EQ(rows(QStringLiteral("select table_name, last_val from ka999seq where table_name in ('DRUGA', 'KA061GRP') order by 1")),
              QStringLiteral("DRUGA|1;KA061GRP|4104"));
}

// A disabled trigger stops writing to audit_log for this session and for any other, and
// re-enabling it restores the writes. createTrigger bodies can call the layer's date and user
// functions.
TEST_F(ConstructsTest, DisabledTriggersDoNotFire)
{
    auto count = [&] { return value(QStringLiteral("select count(*) from audit_log")); };
    EXPECT_EQ(count(), QStringLiteral("1"));  // the fixture's G1
    // Disabling goes by the schema-qualified name. Enabling at 914 goes by the bare lower-case
    // name.
    exec(QStringLiteral("ALTER TRIGGER VRBA.BTKA061GRP DISABLE"));
    exec(QStringLiteral("insert into ka061grp (sifra061, code_061) values (200, 'G200')"));
    EXPECT_EQ(count(), QStringLiteral("1"));
    EXPECT_EQ(value(QStringLiteral("select status from dba_triggers where table_owner='VRBA' and table_name='KA061GRP'")),
              QStringLiteral("DISABLED"));
    // another session sees the switch too
    session->Commit();
    // A second session as VRBA checks that the disabled state applies beyond the session that set
    // it.
    auto other = connect(QStringLiteral("VRBA"), QStringLiteral("Geslo1"));
    exec(QStringLiteral("insert into ka061grp (sifra061, code_061) values (201, 'G201')"), other.get());
    other->Commit();
    EXPECT_EQ(count(), QStringLiteral("1"));
    exec(QStringLiteral("alter trigger btka061grp enable"));
    exec(QStringLiteral("insert into ka061grp (sifra061, code_061) values (202, 'G202')"));
    EXPECT_EQ(count(), QStringLiteral("2"));
    // An unknown trigger must fail with ORA-04080.
    EXPECT_TRUE(errorOf(QStringLiteral("alter trigger VRBA.NOSUCH disable")).startsWith(QLatin1String("ORA-04080")));
    // a stamping trigger calls the layer's functions
    createTrigger(install, QStringLiteral("VRBA"), QStringLiteral("BTKA000HED"), QStringLiteral("KA000HED"),
                  QStringLiteral("AFTER INSERT"),
                  QStringLiteral("UPDATE ka000hed SET datumipl = zvt_sysdate(), user_ipl = zvt_getuser('VRBA') "
                                 "WHERE rowid = NEW.rowid;"));
    exec(QStringLiteral("insert into ka000hed (sifra000) values ('T1')"));
    // The stamp is checked only down to the current year plus the user, so the test passes at any
    // time of day.
    EXPECT_EQ(value(QStringLiteral("select user_ipl || to_char(datumipl, 'YYYY') from ka000hed where sifra000 = 'T1'")),
              QStringLiteral("VRBA") + QString::number(QDate::currentDate().year()));
    // the trigger names a row source can list
    EXPECT_EQ(value(QStringLiteral("select trigger_name from dba_triggers where table_owner='VRBA' and table_name='KA061GRP'")),
              QStringLiteral("BTKA061GRP"));
}

TEST_F(ConstructsTest, DictionaryReportsAsOracle)
{
    // One column of each type the dictionary must describe. The expected row shows, for example,
    // number(7,2) as precision 7 and scale 2, integer as NUMBER with scale 0, float as precision
    // 126, and CLOB and BLOB with length 4000.
    exec(QStringLiteral("create table dict_t (i integer not null, n number(7,2), n2 number, v varchar2(30), "
                        "c char(3), d date, cl clob, l long, lr long raw, b blob, f float)"));
    EXPECT_EQ(rows(QStringLiteral("select column_name, data_type, nvl(to_char(data_precision),'null'), "
                                  "nvl(to_char(data_scale),'null'), data_length, nullable, column_id "
                                  "from all_tab_columns where owner=:upor and table_name=:tabela order by column_id")
                       .replace(QStringLiteral(":upor"), QStringLiteral("'VRBA'"))
                       .replace(QStringLiteral(":tabela"), QStringLiteral("'DICT_T'"))),
              QStringLiteral("I|NUMBER|null|0|22|N|1;N|NUMBER|7|2|22|Y|2;N2|NUMBER|null|null|22|Y|3;"
                             "V|VARCHAR2|null|null|30|Y|4;C|CHAR|null|null|3|Y|5;D|DATE|null|null|7|Y|6;"
                             "CL|CLOB|null|null|4000|Y|7;L|LONG|null|null|0|Y|8;LR|LONG RAW|null|null|0|Y|9;"
                             "B|BLOB|null|null|4000|Y|10;F|FLOAT|126|null|22|Y|11"));
    // All three known users must be listed, sorted by name.
    EXPECT_EQ(rows(QStringLiteral("select username from all_users order by userName")),
              QStringLiteral("FAKTUR;LUNA_UTIL;VRBA"));
    EXPECT_EQ(rows(QStringLiteral("select table_name from all_tables where owner='FAKTUR' order by table_name")),
              QStringLiteral("FA_TEST"));
    TOracleDataSet d(session.get());
    d.SQL() << QStringLiteral("select count(*) obstaja from dba_tab_columns where owner=:lastnik  and table_name=:tabela and column_name=:kolona");
    d.DeclareVariable(QStringLiteral("lastnik"), otString);
    d.DeclareVariable(QStringLiteral("tabela"), otString);
    d.DeclareVariable(QStringLiteral("kolona"), otString);
    d.SetVariable(QStringLiteral("lastnik"), QStringLiteral("LUNA_UTIL"));
    d.SetVariable(QStringLiteral("tabela"), QStringLiteral("LUNA_ZVT"));
    d.SetVariable(QStringLiteral("kolona"), QStringLiteral("DATUMZVT"));
    d.Open();
    // A count of 1 shows that LUNA_ZVT.DATUMZVT is in the dictionary.
    EXPECT_EQ(d.FieldAsInteger(QStringLiteral("OBSTAJA")), 1);
    // select * over a dictionary view with a bind, as the DBF generator does
    TOracleDataSet cols(session.get());
    cols.SQL() << QStringLiteral("select * from all_tab_columns where owner=:upor and table_name=:tabela")
               << QStringLiteral("order by column_id");
    cols.DeclareVariable(QStringLiteral("upor"), otString);
    cols.DeclareVariable(QStringLiteral("tabela"), otString);
    cols.SetVariable(QStringLiteral("upor"), QStringLiteral("VRBA"));
    cols.SetVariable(QStringLiteral("tabela"), QStringLiteral("KA000HED"));
    cols.Open();
    // The first column by column_id must be SIFRA000, reported as not nullable.
    EXPECT_EQ(cols.FieldAsString(QStringLiteral("column_name")), QStringLiteral("SIFRA000"));
    EXPECT_EQ(cols.FieldAsString(QStringLiteral("NULLABLE")), QStringLiteral("N"));
}

TEST_F(ConstructsTest, ClobOfOneMegabyteThroughReturning)
{
    QString big;
    big.reserve(1200000);
    // The text grows line by line until it passes 1,100,000 characters, each line carrying letters
    // outside ASCII.
    for (int i = 0; big.size() < 1100000; ++i)
        big += QStringLiteral("<vrstica n=\"%1\">čšž</vrstica>\n").arg(i);
    TOracleQuery ins(session.get());
    ins.SQL() << QStringLiteral("insert into vrba.i_xml_x03 ( SIFRAX03, TYPE_X03, XML__003, STAT_X03,DATUMIPL, USER_IPL) "
                                "values (:SIFRAX03,:TYPE_X03,empty_clob(),'1'    ,:DATUMIPL,:USER_IPL) returning XML__003 into :XML__003");
    ins.DeclareVariable(QStringLiteral("SIFRAX03"), otInteger);
    ins.DeclareVariable(QStringLiteral("TYPE_X03"), otString);
    ins.DeclareVariable(QStringLiteral("DATUMIPL"), otDate);
    ins.DeclareVariable(QStringLiteral("USER_IPL"), otString);
    ins.DeclareVariable(QStringLiteral("XML__003"), otCLOB);
    ins.SetVariable(QStringLiteral("SIFRAX03"), 1);
    ins.SetVariable(QStringLiteral("TYPE_X03"), QStringLiteral("A"));
    ins.SetVariable(QStringLiteral("DATUMIPL"), QStringLiteral("05.03.2021 10:00:00"));
    ins.SetVariable(QStringLiteral("USER_IPL"), QStringLiteral("INF"));
    ins.SetVariable(QStringLiteral("XML__003"), big);
    ins.Execute();
    EXPECT_EQ(ins.RowsProcessed(), 1);
    TOracleQuery upd(session.get());
    // The update empties the CLOB and refills it with a longer text, which the select must then
    // read back whole.
    upd.SQL() << QStringLiteral("update vrba.i_xml_x03 set TYPE_X03=:TYPE_X03, XML__003=empty_clob() where sifrax03=:sifrax03 "
                                " returning XML__003 INTO :XML__003 ");
    upd.DeclareVariable(QStringLiteral("TYPE_X03"), otString);
    upd.DeclareVariable(QStringLiteral("SIFRAX03"), otInteger);
    upd.DeclareVariable(QStringLiteral("XML__003"), otCLOB);
    upd.SetVariable(QStringLiteral("TYPE_X03"), QStringLiteral("B"));
    upd.SetVariable(QStringLiteral("SIFRAX03"), 1);
    upd.SetVariable(QStringLiteral("XML__003"), big + QStringLiteral("konec"));
    upd.Execute();
    session->Commit();
    TOracleDataSet d(session.get());
    d.SQL() << QStringLiteral("select * from i_xml_x03");
    d.Open();
    EXPECT_EQ(d.FieldAsString(QStringLiteral("XML__003")), big + QStringLiteral("konec"));
    EXPECT_EQ(d.FieldAsString(QStringLiteral("TYPE_X03")), QStringLiteral("B"));
    // a CLOB variable bound directly
    TOracleQuery direct(session.get());
    direct.SQL() << QStringLiteral("update nums set memo = :m");
    direct.DeclareVariable(QStringLiteral("m"), otCLOB);
    direct.SetVariable(QStringLiteral("m"), big);
    // The row must exist before the bare update, or the update changes nothing.
    exec(QStringLiteral("insert into nums (id) values (1)"));
    direct.Execute();
    // The stored length must equal the text's length in characters.
    EXPECT_EQ(value(QStringLiteral("select length(memo) from nums")), QString::number(big.size()));
}

TEST_F(ConstructsTest, UnadaptableConstructsFailNamingThem)
{
    // Each case pairs a statement with a word its error must contain, in any letter case.
    // Constructs the layer cannot adapt are named by the construct, and syntax errors carry their
    // ORA code.
    const std::vector<std::pair<const char *, const char *>> cases = {
        {"select 1 from dual connect by 1 = 1", "CONNECT BY"},
        {"select soundex(desc_000) from ka000hed", "SOUNDEX"},
        {"select * from ka000hed a join ka060ak0 b on 1=1", "FROM clause"},
        {"merge into ka000hed using dual on (1=1)", "MERGE"},
        {"begin if 1=1 then null; end if; end;", "IF"},
        {"create or replace trigger t before insert on ka000hed begin null; end;", "createTrigger"},
        {"select 'abc from dual", "ORA-01756"},
        {"select (1 from dual", "ORA-00907"},
        {"select 1 from dual where a ? b", "ORA-00911"},
        {"select * from ka000hed where sifra000 = :", "ORA-01745"},
        // a filter left empty: "where" with nothing after it, also inside a subquery
        {"select * from ka000hed where ", "ORA-00936"},
        {"select * from ka000hed where sifra000 in (select sifra000 from ka000hed where ) order by sifra000", "ORA-00936"},
        {"select * from ka000hed where order by sifra000", "ORA-00936"},
        {"select * from ka000hed where stat_000='1'  and     order by sifra000", "ORA-00936"},
        {"select * from ka000hed where and stat_000='1'", "ORA-00936"},
        {"update ka000hed set desc_000 = 'x' where ", "ORA-00936"},
        {"delete from ka000hed where ", "ORA-00936"},
    };
    for (const auto &[sql, name] : cases) {
        const QString msg = errorOf(QString::fromUtf8(sql));
        EXPECT_TRUE(msg.contains(QLatin1String(name), Qt::CaseInsensitive)) << sql << " -> " << msg.toStdString();
    }
}

TEST_F(ConstructsTest, ExistenceLookupsWithPaddedCharKeys)
{
    // The codebook value lookup: the stored CHAR key carries trailing blanks;
    // rTrim finds it by an unpadded bind, the plain comparison does not.
    exec(QStringLiteral("insert into kg000ss0 (sifra000, kljuc000, stat_000) values ('AB1', 'K1', '1')"));
    TOracleDataSet d(session.get());
    d.SQL() << QStringLiteral("select * from vrba.kg000ss0 where sifra000=:s000 and rTrim(kljuc000)=:kljuc000 order by stat_000 desc");
    d.DeclareVariable(QStringLiteral("s000"), otString);
    d.DeclareVariable(QStringLiteral("kljuc000"), otString);
    d.SetVariable(QStringLiteral("s000"), QStringLiteral("AB1"));
    d.SetVariable(QStringLiteral("kljuc000"), QStringLiteral("K1"));
    d.Open();
    ASSERT_FALSE(d.Eof());
    // The stored key comes back with its trailing blanks.
    EXPECT_EQ(d.FieldAsString(QStringLiteral("KLJUC000")), QStringLiteral("K1    "));
    d.SQL().clear();
    d.SQL() << QStringLiteral("select * from vrba.kg000ss0 where sifra000=:s000 and kljuc000=:kljuc000");
    d.Open();
    EXPECT_TRUE(d.Eof());  // a bind is not padded
    EXPECT_EQ(value(QStringLiteral("select count(*) from kg000ss0 where kljuc000 = 'K1'")), QStringLiteral("1"));  // a literal is
    // A literal matches the padded value on either side of the comparison.
    EXPECT_EQ(value(QStringLiteral("select count(*) from kg000ss0 where 'K1' = kljuc000")), QStringLiteral("1"));
}

}  // namespace

namespace {

// Every prefix of the program's statement shapes either runs or fails with
// an error; none may crash the adapter.
TEST_F(ConstructsTest, TruncatedStatementsFailCleanly)
{
    // Every prefix of each statement shape is opened, from one character up to the whole text.
    // Each prefix must either run or throw an EOracleError with a message.
    const char *shapes[] = {
        "select pal.*,odd.code_031 from vrba.kr031org odd, vrba.ka060ak0 pal where instr('A,B,' ,code_060||',')>0 "
        "and odd.sifra031(+)=pal.sifra031 order by pal.code_060 desc, 2",
        "begin :naslednji:=vrba.getSequence('KA061GRP'); vrba.pckLogParam.initParam('INT'); end;",
        "insert into vrba.ka061grp (SIFRA061, CODE_061, DATUMIPL) values (vrba.getSequence('KA061GRP'),:c,"
        "to_date(:d,'DD.MM.YYYY HH24:MI:SS'))",
        "update vrba.ka000hed set desc_000=:d, dol__000=nvl(:n, 0) where sifra000=:s returning desc_000 into :d",
        "select grp.rowid,grp.idpo_061,akt.code_060 from vrba.po061grp grp,vrba.ka060ak0 akt where sifra061=100 "
        "and akt.sifra060=grp.sifra060 and akt.code_060 in (select 'x' from dual union select 'y' from dual) for update",
        "select count(*) obstaja, max(sifra061)zadnja, decode(1, 1, 'a', 'b') from ka061grp where code_061 like 'G%' "
        "escape '\\' group by stat_061 having count(*) > 0",
    };
    int ran = 0, failed = 0;
    for (const char *shape : shapes) {
        const QString full = QString::fromUtf8(shape);
        for (int n = 1; n <= full.size(); ++n) {
            TOracleDataSet d(session.get());
            d.SQL() << full.left(n);
            // All the variables any shape names are declared for every prefix, whether or not that
            // prefix mentions them.
            d.DeclareVariable(QStringLiteral("naslednji"), otInteger);
            for (const char *v : {"c", "d", "n", "s"})
                d.DeclareVariable(QString::fromLatin1(v), otString);
            try {
                d.Open();
                ++ran;
            } catch (const EOracleError &e) {
                // A failure counts only if it carries a message.
                EXPECT_FALSE(e.Message().isEmpty());
                ++failed;
            }
        }
        // The rollback undoes whatever the prefixes of the shape changed that ran, before the next
        // shape begins.
        session->Rollback();
    }
    // Both counts must be positive, so the loop exercised both the running path and the failing
    // path.
    EXPECT_GT(ran, 0);
    EXPECT_GT(failed, 0);
}

}  // namespace
