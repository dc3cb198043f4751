// Reading structure files and the small rules of the general transfer that need no database.
#include "transfer/ColumnValues.h"
#include "general/Osvezitev.h"
#include "general/Priprava.h"
#include "general/Struktura.h"

#include "GeneralFixture.h"
#include "runtime/Paths.h"

#include "oracle/OracleQuery.h"
#include "TestSupport.h"
#include "transfer/TransferDbf.h"
#include "runtime/Zamenjave.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace zvt;
using namespace zvt::transfer;
using zvt::test::GeneralFixture;

namespace {

// Knows the columns of one table; records what was checked.
class ZnaniStolpci : public PreverjanjeStolpcev {
public:
    // These are the columns the stub answers yes for. Misses asked with show set collect in
    // manjkajoci, and tabela keeps the table named by the "#####" probe.
    QStringList stolpci;
    QStringList manjkajoci;
    QString tabela;
    // The column name "#####" is treated as a probe: it only records the table and reports false.
    // Any other column exists when it is in stolpci, and a miss is recorded only when show is
    // true, so a key item without a name adds an empty entry.
    bool ColumnExists(const QString &, const QString &table, const QString &column, bool show) override
    {
        if (column == QLatin1String("#####")) {
            tabela = table;
            return false;
        }
        const bool ok = stolpci.contains(column);
        if (!ok && show)
            manjkajoci << column;
        return ok;
    }
};

// Bundles what one parse leaves behind: the count ParseStructure returned, the filled description
// and the stub with what it recorded, so a test can check all three after one call.
struct Prebrano {
    int n;
    SplosnaStruktura opis;
    ZnaniStolpci stolpci;
};

// Parses lines against a fixed list of known columns, with a substitution that passes vrba through
// zamenjave along with "SQL" and "FAKTUR". Giving vrba as "VRBA2" lets a file that names VRBA be
// read as if the schema were VRBA2.
Prebrano preberi(const QStringList &vrstice, const QString &vrba = QStringLiteral("VRBA"))
{
    Prebrano p;
    // Any name outside these seven counts as missing; the NIC column in the test of missing
    // columns relies on that.
    p.stolpci.stolpci = {"A", "B", "X", "Y", "SIFRA", "CODE_061", "DESC_061"};
    p.opis.pocisti();
    // Exceptions from ParseStructure are not caught here, so tests that expect NapakaStrukture can
    // call preberi directly.
    p.n = ParseStructure(vrstice, p.opis, [&](const QString &s) { return zamenjave(s, QStringLiteral("SQL"), vrba, QStringLiteral("FAKTUR")); },
                         p.stolpci);
    return p;
}

}  // namespace

TEST(ParseStructure, ReadsTheEditorsFormat)
{
    Prebrano p = preberi({"TABELA=VRBA.KA061GRP", "KLJUC=CODE_061 varchar2", "AUTO=SIFRA begin:naslednji:=   vrba.getSequence('KA061GRP');end;",
                          "STRUKTURA", "CODE_061,,VARCHAR2,10,,,,", "DESC_061,U,VARCHAR2,60,,,,", "SIFRA,U,INTEGER,10,0,,CODE_061,KA061GRP"},
                         QStringLiteral("VRBA2"));
    // Three column lines follow STRUKTURA, so the count is 3; a count of -1 would mean a column
    // check failed.
    ASSERT_EQ(p.n, 3);
    // The substitution rewrites the application schema; the long-text keys keep the file's name.
    EXPECT_EQ(p.opis.tabela, "VRBA2.KA061GRP");
    EXPECT_EQ(p.opis.tabelaZapisana, "VRBA.KA061GRP");
    // The stub's probe saw the substituted name, so columns are checked against the table that
    // will actually be used.
    EXPECT_EQ(p.stolpci.tabela, "VRBA2.KA061GRP");
    EXPECT_EQ(p.opis.aKljuc[0].imePolja, "CODE_061");
    EXPECT_EQ(p.opis.aKljuc[0].tipPolja, "VARCHAR2");
    EXPECT_EQ(p.opis.poljeAuto, "SIFRA");
    // The statement comes back upper-cased with VRBA rewritten to VRBA2, and its inner blanks are
    // kept as written.
    EXPECT_EQ(p.opis.sekAuto, "BEGIN:NASLEDNJI:=   VRBA2.GETSEQUENCE('KA061GRP');END;");
    const tipKolone &c = p.opis.aKolone[2];
    // The "U" in the second item sets update; the same letter in lower case does not, as the edge
    // cases show.
    EXPECT_TRUE(c.update);
    // 71 is 1 plus the widths 10 and 60 of the two columns before it.
    EXPECT_EQ(c.pozOd, 71);
    // The seventh and eighth items of the line give mKolona and mTabela; the sixth item is empty
    // here.
    EXPECT_EQ(c.mKolona, "CODE_061");
    EXPECT_EQ(c.mTabela, "KA061GRP");
    // currTabela drops the schema and predpona keeps it with its dot, both taken from the
    // substituted name.
    EXPECT_EQ(p.opis.currTabela(), "KA061GRP");
    EXPECT_EQ(p.opis.predpona(), "VRBA2.");
}

TEST(ParseStructure, EdgeCasesOfTheFormat)
{
    // One row of the table below: the lines to read, and the key count, column count and presence
    // of a numbering field expected from them.
    struct Primer {
        const char *ime;
        QStringList vrstice;
        int kljucev;
        int kolon;
        bool auto_;
    };
    // Row by row: a blank line after AUTO throws the numbering away; a trailing comma after the
    // last key adds no empty key; a column line whose first item is empty ends the list, so B is
    // not read; and any line containing STRUKTURA, even among other text, starts the columns.
    const Primer primeri[] = {
        {"blank line between AUTO and STRUKTURA clears the numbering", {"TABELA=T", "AUTO=A select 1", "", "STRUKTURA", "A,,INTEGER,1"}, 0, 1, false},
        {"two keys", {"TABELA=T", "KLJUC=A VARCHAR2,B NUMBER", "STRUKTURA"}, 2, 0, false},
        {"trailing comma gives one key", {"TABELA=T", "KLJUC=A VARCHAR2,", "STRUKTURA"}, 1, 0, false},
        {"empty first item ends the column list", {"TABELA=T", "STRUKTURA", "A,,INTEGER,1", ",,INTEGER,1", "B,,INTEGER,1"}, 0, 1, false},
        {"STRUKTURA with other text starts the columns", {"TABELA=T", "AUTO=A select max(", "-- STRUKTURA --", "A,,INTEGER,1"}, 0, 1, true},
    };
    for (const Primer &pr : primeri) {
        // Names the failing row in the gtest output.
        SCOPED_TRACE(pr.ime);
        Prebrano p = preberi(pr.vrstice);
        EXPECT_EQ(p.n, pr.kolon);
        EXPECT_EQ(p.opis.kljuci().size(), pr.kljucev);
        EXPECT_EQ(!p.opis.poljeAuto.isEmpty(), pr.auto_);
    }
    // A lower-case "u" leaves update off, while the type is still upper-cased to VARCHAR2.
    Prebrano p = preberi({"TABELA=T", "STRUKTURA", "X,u,varchar2,10"});
    EXPECT_FALSE(p.opis.aKolone[0].update);
    EXPECT_EQ(p.opis.aKolone[0].tipPolja, "VARCHAR2");
}

TEST(ParseStructure, MissingColumnsAndBrokenFiles)
{
    // A key item without a blank has no name and fails the check; the description is complete.
    Prebrano p = preberi({"TABELA=T", "KLJUC=AVARCHAR2", "STRUKTURA", "NIC,,INTEGER,1", "A,,INTEGER,1"});
    // A failed column check makes the count -1, yet the description is filled in full: the key
    // keeps the whole item as its type and both columns are stored.
    EXPECT_EQ(p.n, -1);
    // The empty name of the key and the unknown NIC are reported; A is known and is not.
    EXPECT_EQ(p.stolpci.manjkajoci, (QStringList{"", "NIC"}));
    EXPECT_EQ(p.opis.aKljuc[0].tipPolja, "AVARCHAR2");
    EXPECT_EQ(p.opis.kolone().size(), 2);

    // A width that is not a number throws NapakaStrukture instead of giving -1.
    EXPECT_THROW(preberi({"TABELA=T", "STRUKTURA", "A,,INTEGER,deset"}), NapakaStrukture);
    // A key list of seven items is refused with the same exception.
    EXPECT_THROW(preberi({"TABELA=T", "KLJUC=A X,B X,C X,D X,E X,F X,G X", "STRUKTURA"}), NapakaStrukture);
    try {
        preberi({"TABELA=T", "STRUKTURA", "A,,INTEGER,1", "B,,INTEGER,x"});
    } catch (const NapakaStrukture &e) {
        EXPECT_TRUE(e.sporocilo().contains("vrstica 4")) << e.sporocilo().toStdString();
    }
}

TEST(ParseStructure, NumberingStatementRunsOnlyInTheFormsTheNumberingNeeds)
{
    const struct {
        const char *statement;
        bool allowed;
    } primeri[] = {
        {"begin:naslednji:=   vrba.getSequence('KA061GRP');end;", true},
        {"BEGIN :Naslednji := GetSequence('X'); END;", true},
        {"begin :naslednji := \"VRBA\".getSequence('X') end", true},
        {":naslednji := vrba.getSequence('X')", true},
        {"select max(IDPO_061) naslednji from VRBA.PO061SPG", true},
        {"select vrba.s061.nextval naslednji from dual", true},
        {"select max(a)+1 naslednji from t where b in (select b from u);", true},
        {"begin delete from VRBA.PO061SPG; :naslednji:=vrba.getSequence('X'); end;", false},
        {"begin :naslednji:=vrba.getSequence('X'); delete from t; end;", false},
        {"begin :naslednji:=vrba.getSequence(:x); end;", false},
        {"begin :naslednji:=vrba.getSequence('X'||drop_all()); end;", false},
        {"begin :naslednji:=vrba.other('X'); end;", false},
        {"begin :naslednji:=vrba.getSequence('X'); end; begin null; end;", false},
        {"select max(a) naslednji from t; delete from t", false},
        {"select max(a) into :n from t", false},
        {"select max(a) naslednji from t for update", false},
        {"delete from VRBA.PO061SPG", false},
        {"with x as (select 1 a from dual) select max(a) from x", false},
        {"select 'unclosed from dual", false},
    };
    for (const auto &p : primeri) {
        // Statements are upper-cased first, as ParseStructure stores them. Allowed are one
        // assignment of :NASLEDNJI from getSequence with a quoted literal, with or without BEGIN,
        // END or quotes around the schema, and one select yielding NASLEDNJI, subquery included. A
        // second statement, a bind variable or expression in the argument, another function, INTO,
        // FOR UPDATE, WITH, a plain DELETE or an unclosed quote each return a non-empty reason.
        const QString zakaj = checkNumberingStatement(QString::fromUtf8(p.statement).toUpper());
        EXPECT_EQ(zakaj.isEmpty(), p.allowed) << p.statement << ": " << zakaj.toStdString();
    }

    // The reader refuses the line, naming the file and the line.
    try {
        // Given a file path, ParseStructure puts it before the line number in its message. The
        // description and the stub are temporaries reached through make_unique and are needed only
        // for this call; the substitution leaves each line unchanged.
        ParseStructure({"TABELA=VRBA.PO061SPG", "AUTO=IDPO_061 begin delete from VRBA.PO061SPG; :naslednji:=vrba.getSequence('X'); end;",
                        "STRUKTURA", "A,,INTEGER,1"},
                       *std::make_unique<SplosnaStruktura>(), [](const QString &s) { return s; },
                       *std::make_unique<ZnaniStolpci>(), QStringLiteral("/prenos/PO061SPG.str"));
        // Reached only if the forbidden statement was read without an exception.
        ADD_FAILURE() << "the statement was accepted";
    } catch (const NapakaStrukture &e) {
        EXPECT_TRUE(e.sporocilo().startsWith("/prenos/PO061SPG.str, vrstica 2: stavek za številčenje (AUTO) ni dovoljen"))
            << e.sporocilo().toStdString();
    }
}

TEST(ParseStructure, ValuesTheLimitWouldCutAreRefused)
{
    // Exactly 100 characters, the limit the cases below are measured against.
    const QString sto(100, QLatin1Char('x'));
    // Each row gives the lines and the text the error must contain, or an empty text when the
    // lines must be read. The first header is 95 + 5 = 100 characters and reads, and trailing
    // blanks past 100 are accepted, but 101 characters are refused. The key line reaches 4 + 60 +
    // 4 + 60 + 3 = 131 characters. The column rest after "A,U,INTEGER,10,0," is refused at 90 + 18
    // = 108 characters, while 60 + 18 = 78 reads.
    const struct {
        const char *ime;
        QStringList vrstice;
        const char *napaka;  // empty: read
    } primeri[] = {
        {"header value of 100 characters", {"TABELA=" + sto.left(95) + ".T123", "STRUKTURA"}, ""},
        {"header value with blanks past 100", {"TABELA=T" + QString(99, ' ') + "   ", "STRUKTURA"}, ""},
        {"header value of 101 characters", {"TABELA=" + sto + "T", "STRUKTURA"}, "vrstica 1: vrednost za \"=\" je daljša od 100 znakov"},
        // Cut at 100 the statement would end in "...'X')" and mean something else.
        {"AUTO cut in its middle", {"TABELA=T", "AUTO=A select max(a) naslednji from t where b = '" + sto + "'", "STRUKTURA"},
         "vrstica 2: vrednost za \"=\""},
        {"key past 100", {"TABELA=T", "KLJUC=A X," + QString(60, ' ') + "B X," + QString(60, ' ') + "C X", "STRUKTURA"},
         "vrstica 2: vrednost za \"=\""},
        {"column rest past 100 loses its translation",
         {"TABELA=T", "STRUKTURA", "A,U,INTEGER,10,0," + QString(90, ' ') + ",CODE_061,KA061GRP"}, "vrstica 3: ostanek vrstice"},
        {"column rest within 100", {"TABELA=T", "STRUKTURA", "A,U,INTEGER,10,0," + QString(60, ' ') + ",CODE_061,KA061GRP"}, ""},
        {"no STRUKTURA line", {"TABELA=T", "KLJUC=A X", "AUTO=A select max(a) naslednji from t"}, "manjka vrstica STRUKTURA"},
        {"empty file", {}, "manjka vrstica STRUKTURA"},
    };
    for (const auto &p : primeri) {
        SCOPED_TRACE(p.ime);
        const QString napaka = QString::fromUtf8(p.napaka);
        try {
            preberi(p.vrstice);
            // Reached only when nothing was thrown, so the row must have expected the lines to be
            // read.
            EXPECT_TRUE(napaka.isEmpty()) << "read although it should be refused";
        } catch (const NapakaStrukture &e) {
            // Both checks fail for a row that expected success; otherwise the message must contain
            // the expected text.
            EXPECT_FALSE(napaka.isEmpty()) << e.sporocilo().toStdString();
            EXPECT_TRUE(!napaka.isEmpty() && e.sporocilo().contains(napaka)) << e.sporocilo().toStdString();
        }
    }
    // NextListItem itself says when its rest was cut.
    QString vrstica = "A," + sto + "B";
    // The rest after "A," is 101 characters, 100 x and a B. NextListItem returns A, sets the flag
    // and keeps only the first 100 characters in vrstica, dropping the B.
    bool odrezano = false;
    EXPECT_EQ(NextListItem(vrstica, &odrezano), "A");
    EXPECT_TRUE(odrezano);
    EXPECT_EQ(vrstica, sto);
}

TEST_F(GeneralFixture, PreparationAndRefreshRefuseAStructureFileTheyMustNotRun)
{
    // Both preparations must succeed with the file as shipped, so a later failure can only come
    // from the changed AUTO line.
    ASSERT_EQ(pripravi("KA061GRP.mst"), 0);
    ASSERT_EQ(pripravi("PO061SPG"), 0) << ui.messages.join('\n').toStdString();
    // Row count of the target table before the refresh, compared afterwards to show that the
    // DELETE never ran.
    const QString pred = vrstice("TARGET", "select count(*) from VRBA.PO061SPG");
    QStringList str;
    ASSERT_TRUE(readTextLines(prenos + "PO061SPG.str", str));
    // Only the AUTO line is replaced, by a block that deletes the table before it fetches the
    // number.
    for (QString &v : str)
        if (v.startsWith("AUTO="))
            v = "AUTO=IDPO_061 begin delete from VRBA.PO061SPG; :naslednji:=vrba.getSequence('PO061SPG'); end;";
    ASSERT_TRUE(writeTextFile(prenos + "PO061SPG.str", str));
    ui.messages.clear();
    // The refresh must stop with a non-zero result and report the file, the line and the reason.
    EXPECT_NE(osvezi("PO061SPG"), 0);
    EXPECT_TRUE(prikazano("PO061SPG.str, vrstica")) << ui.messages.join('\n').toStdString();
    EXPECT_TRUE(prikazano("stavek za številčenje (AUTO) ni dovoljen")) << ui.messages.join('\n').toStdString();
    EXPECT_EQ(vrstice("TARGET", "select count(*) from VRBA.PO061SPG"), pred);
    ui.messages.clear();
    // The preparation reads the same file and refuses it in the same way.
    EXPECT_NE(pripravi("PO061SPG"), 0);
    EXPECT_TRUE(prikazano("stavek za številčenje (AUTO) ni dovoljen")) << ui.messages.join('\n').toStdString();

    // Without its STRUKTURA line the preparation writes no DBF of POPRAVI alone.
    ASSERT_TRUE(writeTextFile(prenos + "T_NIC.str", {"TABELA=VRBA.PO061SPG", "KLJUC=IDPO_061 INTEGER"}));
    ui.messages.clear();
    EXPECT_NE(pripravi("T_NIC"), 0);
    EXPECT_TRUE(prikazano("T_NIC.str: manjka vrstica STRUKTURA")) << ui.messages.join('\n').toStdString();
    // No DBF is left behind for the refused file.
    EXPECT_FALSE(QFileInfo::exists(prenos + "T_NIC.DBF"));
}

TEST(GeneralRules, NamesAndValues)
{
    // NextListItem trims the item it returns but leaves the blank that starts the rest; without a
    // comma, the whole trimmed line is the item and the rest becomes empty.
    QString vrstica = QStringLiteral(" A , B,C");
    EXPECT_EQ(NextListItem(vrstica), "A");
    EXPECT_EQ(vrstica, " B,C");
    QString brez = QStringLiteral(" zadnji ");
    EXPECT_EQ(NextListItem(brez), "zadnji");
    EXPECT_TRUE(brez.isEmpty());

    // With true, the extension after the last dot of the file name is dropped and the dot kept,
    // and the dot in the directory a.b is not taken for one; with false, the name is returned
    // unchanged.
    EXPECT_EQ(TransferDBFName("/srv/a.b/KA061GRP.x", true), "/srv/a.b/KA061GRP.");
    EXPECT_EQ(TransferDBFName("/srv/a.b/KA061GRP", true), "/srv/a.b/KA061GRP");
    EXPECT_EQ(TransferDBFName("/srv/a.b/KA061GRP.x", false), "/srv/a.b/KA061GRP.x");

    // CHAR keys are padded with blanks to the length and VARCHAR2 keys are not; a key already
    // longer than the length is returned uncut.
    EXPECT_EQ(PadCharKey("M", 20, "CHAR"), "M" + QString(19, ' '));
    EXPECT_EQ(PadCharKey("M", 20, "VARCHAR2"), "M");
    EXPECT_EQ(PadCharKey("TOO LONG", 3, "CHAR"), "TOO LONG");

    // MEMO and CLOB map to the memo type, VARCHAR2 to char, and any other type to unknown.
    EXPECT_EQ(LongTextFieldType("MEMO"), dbf::xbfMemo);
    EXPECT_EQ(LongTextFieldType("CLOB"), dbf::xbfMemo);
    EXPECT_EQ(LongTextFieldType("VARCHAR2"), dbf::xbfChar);
    EXPECT_EQ(LongTextFieldType("NUMBER"), dbf::xbfUnknown);

    SplosnaStruktura opis;
    opis.tabelaZapisana = "FAKTUR.FA100ART";
    // The long-text key is the written table name, then the field, then the key values joined by
    // "|"; one value gives FAKTUR.FA100ARTOPIS100ART001.
    EXPECT_EQ(kljucDolgegaBesedila(opis, "OPIS100", {"ART001"}), "FAKTUR.FA100ARTOPIS100ART001");
    EXPECT_EQ(kljucDolgegaBesedila(opis, "OPIS100", {"ART001", "01.07.2025"}), "FAKTUR.FA100ARTOPIS100ART001|01.07.2025");

    // NUMBER with precision 12 and scale 2 gets length 13, DATE gets 19 whatever length is given,
    // and CLOB becomes type M.
    EXPECT_EQ(prirediTip("C", "NUMBER", 12, 2).dolzina, 13);
    EXPECT_EQ(prirediTip("C", "DATE", 7, 0).dolzina, 19);
    EXPECT_EQ(prirediTip("C", "CLOB", 4000, 0).tip, "M");
}

TEST(GeneralRules, OnlyPlainIdentifiersReachStatementText)
{
    const struct {
        const char *tabela, *stolpec;
        bool ok;
    } primeri[] = {
        {"VRBA.T", "A", true},       {"T", "A_1$#", true},         {"VRBA.T; drop", "A", false},
        {"T", "A B", false},         {"T", "A)--", false},        {"A.B.C", "A", false},
    };
    // preveriImena accepts a table with at most one schema part and a column made of letters,
    // digits, _, $ and #. A semicolon, a blank, a parenthesis with comment dashes, or a second dot
    // each give a non-empty reason.
    for (const auto &p : primeri) {
        SplosnaStruktura opis;
        opis.tabela = p.tabela;
        // Only the first column is filled, so each row tests one table name and one column name.
        opis.aKolone[0].imePolja = p.stolpec;
        EXPECT_EQ(preveriImena(opis).isEmpty(), p.ok) << p.tabela << " " << p.stolpec;
    }
}

TEST(TransferDBF, FieldsTravelWholeOrNotAtAll)
{
    QTemporaryDir dir;
    const std::string pot = (dir.path() + "/T.DBF").toStdString();
    dbf::TXBase t;
    // Two character fields, of widths 5 and 10.
    ASSERT_TRUE(t.DBFCreate(pot, {"KODA=C5", "OPIS=C10"}));
    t.SetFilename(pot);
    t.Open();
    t.Insert();
    // Three letters fit the five-character field and can be encoded in Windows-1250.
    writeDbfText(t, "KODA", "Čšž");
    EXPECT_THROW(writeDbfText(t, "KODA", "ABCDEF"), RowError);  // longer than the field
    EXPECT_THROW(writeDbfText(t, "KODA", "Ñandú"), RowError);    // not in Windows-1250
    // A field the file does not have also throws RowError.
    EXPECT_THROW(writeDbfText(t, "NI", "A"), RowError);
    t.Post();
    // The refused writes did not change KODA, and the unwritten OPIS reads as an empty string.
    EXPECT_EQ(dbfText(t, "KODA"), "Čšž");
    EXPECT_EQ(dbfText(t, "OPIS"), "");

    TOracleQuery q;
    q.DeclareVariable("KODA", otString);
    q.DeclareVariable("OPIS", otString);
    // OPIS holds "x" first, so the null below shows that the empty field overwrote it.
    q.SetVariable("OPIS", "x");
    SetVariableFromDBF(q, t, "KODA");
    SetVariableFromDBF(q, t, "OPIS");
    EXPECT_EQ(q.GetVariable("KODA").toString(), "Čšž");
    // An empty DBF text is set as a null variable, not as an empty string.
    EXPECT_TRUE(q.GetVariable("OPIS").isNull());
}
