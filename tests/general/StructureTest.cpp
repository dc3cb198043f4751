// Reading structure files and the small rules of the general transfer that need no database.
#include "ColumnValues.h"
#include "Osvezitev.h"
#include "Priprava.h"
#include "Struktura.h"

#include "OracleQuery.h"
#include "TestSupport.h"
#include "TransferDbf.h"
#include "Zamenjave.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace zvt;
using namespace zvt::transfer;

namespace {

// Knows the columns of one table; records what was checked.
class ZnaniStolpci : public PreverjanjeStolpcev {
public:
    QStringList stolpci;
    QStringList manjkajoci;
    QString tabela;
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

struct Prebrano {
    int n;
    SplosnaStruktura opis;
    ZnaniStolpci stolpci;
};

Prebrano preberi(const QStringList &vrstice, const QString &vrba = QStringLiteral("VRBA"))
{
    Prebrano p;
    p.stolpci.stolpci = {"A", "B", "X", "Y", "SIFRA", "CODE_061", "DESC_061"};
    p.opis.pocisti();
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
    ASSERT_EQ(p.n, 3);
    // The substitution rewrites the application schema; the long-text keys keep the file's name.
    EXPECT_EQ(p.opis.tabela, "VRBA2.KA061GRP");
    EXPECT_EQ(p.opis.tabelaZapisana, "VRBA.KA061GRP");
    EXPECT_EQ(p.stolpci.tabela, "VRBA2.KA061GRP");
    EXPECT_EQ(p.opis.aKljuc[0].imePolja, "CODE_061");
    EXPECT_EQ(p.opis.aKljuc[0].tipPolja, "VARCHAR2");
    EXPECT_EQ(p.opis.poljeAuto, "SIFRA");
    EXPECT_EQ(p.opis.sekAuto, "BEGIN:NASLEDNJI:=   VRBA2.GETSEQUENCE('KA061GRP');END;");
    const tipKolone &c = p.opis.aKolone[2];
    EXPECT_TRUE(c.update);
    EXPECT_EQ(c.pozOd, 71);
    EXPECT_EQ(c.mKolona, "CODE_061");
    EXPECT_EQ(c.mTabela, "KA061GRP");
    EXPECT_EQ(p.opis.currTabela(), "KA061GRP");
    EXPECT_EQ(p.opis.predpona(), "VRBA2.");
}

TEST(ParseStructure, EdgeCasesOfTheFormat)
{
    struct Primer {
        const char *ime;
        QStringList vrstice;
        int kljucev;
        int kolon;
        bool auto_;
    };
    const Primer primeri[] = {
        {"blank line between AUTO and STRUKTURA clears the numbering", {"TABELA=T", "AUTO=A select 1", "", "STRUKTURA", "A,,INTEGER,1"}, 0, 1, false},
        {"two keys", {"TABELA=T", "KLJUC=A VARCHAR2,B NUMBER", "STRUKTURA"}, 2, 0, false},
        {"trailing comma gives one key", {"TABELA=T", "KLJUC=A VARCHAR2,", "STRUKTURA"}, 1, 0, false},
        {"empty first item ends the column list", {"TABELA=T", "STRUKTURA", "A,,INTEGER,1", ",,INTEGER,1", "B,,INTEGER,1"}, 0, 1, false},
        {"STRUKTURA with other text starts the columns", {"TABELA=T", "AUTO=A select max(", "-- STRUKTURA --", "A,,INTEGER,1"}, 0, 1, true},
    };
    for (const Primer &pr : primeri) {
        SCOPED_TRACE(pr.ime);
        Prebrano p = preberi(pr.vrstice);
        EXPECT_EQ(p.n, pr.kolon);
        EXPECT_EQ(p.opis.kljuci().size(), pr.kljucev);
        EXPECT_EQ(!p.opis.poljeAuto.isEmpty(), pr.auto_);
    }
    Prebrano p = preberi({"TABELA=T", "STRUKTURA", "X,u,varchar2,10"});
    EXPECT_FALSE(p.opis.aKolone[0].update);
    EXPECT_EQ(p.opis.aKolone[0].tipPolja, "VARCHAR2");
}

TEST(ParseStructure, MissingColumnsAndBrokenFiles)
{
    // A key item without a blank has no name and fails the check; the description is complete.
    Prebrano p = preberi({"TABELA=T", "KLJUC=AVARCHAR2", "STRUKTURA", "NIC,,INTEGER,1", "A,,INTEGER,1"});
    EXPECT_EQ(p.n, -1);
    EXPECT_EQ(p.stolpci.manjkajoci, (QStringList{"", "NIC"}));
    EXPECT_EQ(p.opis.aKljuc[0].tipPolja, "AVARCHAR2");
    EXPECT_EQ(p.opis.kolone().size(), 2);

    EXPECT_THROW(preberi({"TABELA=T", "STRUKTURA", "A,,INTEGER,deset"}), NapakaStrukture);
    EXPECT_THROW(preberi({"TABELA=T", "KLJUC=A X,B X,C X,D X,E X,F X,G X", "STRUKTURA"}), NapakaStrukture);
    try {
        preberi({"TABELA=T", "STRUKTURA", "A,,INTEGER,1", "B,,INTEGER,x"});
    } catch (const NapakaStrukture &e) {
        EXPECT_TRUE(e.sporocilo().contains("vrstica 4")) << e.sporocilo().toStdString();
    }
}

TEST(GeneralRules, NamesAndValues)
{
    QString vrstica = QStringLiteral(" A , B,C");
    EXPECT_EQ(NextListItem(vrstica), "A");
    EXPECT_EQ(vrstica, " B,C");
    QString brez = QStringLiteral(" zadnji ");
    EXPECT_EQ(NextListItem(brez), "zadnji");
    EXPECT_TRUE(brez.isEmpty());

    EXPECT_EQ(TransferDBFName("/srv/a.b/KA061GRP.x", true), "/srv/a.b/KA061GRP.");
    EXPECT_EQ(TransferDBFName("/srv/a.b/KA061GRP", true), "/srv/a.b/KA061GRP");
    EXPECT_EQ(TransferDBFName("/srv/a.b/KA061GRP.x", false), "/srv/a.b/KA061GRP.x");

    EXPECT_EQ(PadCharKey("M", 20, "CHAR"), "M" + QString(19, ' '));
    EXPECT_EQ(PadCharKey("M", 20, "VARCHAR2"), "M");
    EXPECT_EQ(PadCharKey("TOO LONG", 3, "CHAR"), "TOO LONG");

    EXPECT_EQ(LongTextFieldType("MEMO"), dbf::xbfMemo);
    EXPECT_EQ(LongTextFieldType("CLOB"), dbf::xbfMemo);
    EXPECT_EQ(LongTextFieldType("VARCHAR2"), dbf::xbfChar);
    EXPECT_EQ(LongTextFieldType("NUMBER"), dbf::xbfUnknown);

    SplosnaStruktura opis;
    opis.tabelaZapisana = "FAKTUR.FA100ART";
    EXPECT_EQ(kljucDolgegaBesedila(opis, "OPIS100", {"ART001"}), "FAKTUR.FA100ARTOPIS100ART001");
    EXPECT_EQ(kljucDolgegaBesedila(opis, "OPIS100", {"ART001", "01.07.2025"}), "FAKTUR.FA100ARTOPIS100ART001|01.07.2025");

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
    for (const auto &p : primeri) {
        SplosnaStruktura opis;
        opis.tabela = p.tabela;
        opis.aKolone[0].imePolja = p.stolpec;
        EXPECT_EQ(preveriImena(opis).isEmpty(), p.ok) << p.tabela << " " << p.stolpec;
    }
}

TEST(TransferDBF, FieldsTravelWholeOrNotAtAll)
{
    QTemporaryDir dir;
    const std::string pot = (dir.path() + "/T.DBF").toStdString();
    dbf::TXBase t;
    ASSERT_TRUE(t.DBFCreate(pot, {"KODA=C5", "OPIS=C10"}));
    t.SetFilename(pot);
    t.Open();
    t.Insert();
    writeDbfText(t, "KODA", "Čšž");
    EXPECT_THROW(writeDbfText(t, "KODA", "ABCDEF"), RowError);  // longer than the field
    EXPECT_THROW(writeDbfText(t, "KODA", "Ñandú"), RowError);    // not in Windows-1250
    EXPECT_THROW(writeDbfText(t, "NI", "A"), RowError);
    t.Post();
    EXPECT_EQ(dbfText(t, "KODA"), "Čšž");
    EXPECT_EQ(dbfText(t, "OPIS"), "");

    TOracleQuery q;
    q.DeclareVariable("KODA", otString);
    q.DeclareVariable("OPIS", otString);
    q.SetVariable("OPIS", "x");
    SetVariableFromDBF(q, t, "KODA");
    SetVariableFromDBF(q, t, "OPIS");
    EXPECT_EQ(q.GetVariable("KODA").toString(), "Čšž");
    EXPECT_TRUE(q.GetVariable("OPIS").isNull());
}
