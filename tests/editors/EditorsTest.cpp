// The structure editors driven on a demo installation: loading tables from the dictionary,
// the grid's click rules, the exact file text and DBF fields of "Pripravi", "Shrani", and
// files written by the editors carried end to end by the preparation and the refresh.
#include "EditorFixture.h"

#include "editors/Editors.h"
#include "editors/TfmStruktura.h"
#include "editors/UrejevalnikModel.h"

#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace zvt::test::editors {

namespace {

// Formats each field as "NAME TypeLength.Decimals" and joins them with ";", e.g. "POPRAVI C1.0",
// so a whole DBF field list compares as one string.
QString polja(const QList<tipDBFStruktura> &p)
{
    QStringList out;
    for (const tipDBFStruktura &e : p)
        out << QStringLiteral("%1 %2%3.%4").arg(e.polje, e.tip).arg(e.dolzina).arg(e.decimalk);
    return out.join(QLatin1Char(';'));
}

}  // namespace

TEST(EditorTypes, MasterMappingAndTypeItem)
{
    // Each case gives a dictionary type, length and scale and the expected DBF type, length and
    // decimals in the same "C13.0" form.
    struct Primer {
        const char *tip;
        int dol, dec;
        const char *dbf;
    } primeri[] = {
        {"VARCHAR2", 4000, 0, "M10.0"}, {"VARCHAR2", 255, 0, "C255.0"}, {"CLOB", 4000, 0, "C4000.0"},
        {"BLOB", 4000, 0, "M10.0"},     {"LONG RAW", 2000, 0, "M10.0"}, {"DATE", 10, 0, "D8.0"},
        {"NUMBER", 12, 2, "C13.0"},     {"INTEGER", 10, 0, "C10.0"},    {"CHAR", 3, 0, "C3.0"},
    };
    // VARCHAR2 of 4000 becomes a memo while 255 stays a character field; NUMBER with 12 and 2
    // becomes a character field of 13.
    for (const Primer &p : primeri) {
        const tipDBFStruktura e = prirediTipMaster(QStringLiteral("X"), QLatin1String(p.tip), p.dol, p.dec);
        EXPECT_EQ(QStringLiteral("%1%2.%3").arg(e.tip).arg(e.dolzina).arg(e.decimalk), QLatin1String(p.dbf)) << p.tip << " " << p.dol;
    }
    // The general editor's DATE is a character field of 19.
    EXPECT_EQ(transfer::prirediTip(QStringLiteral("D"), QStringLiteral("DATE"), 19, 0).tip, QStringLiteral("C"));

    // Only NUMBER with scale "0" is renamed INTEGER; other types and other scales keep their
    // names.
    EXPECT_EQ(tipZaDatoteko(QStringLiteral("NUMBER"), QStringLiteral("0")), QStringLiteral("INTEGER"));
    // Without a scale the column keeps its fractions.
    EXPECT_EQ(tipZaDatoteko(QStringLiteral("NUMBER"), QString()), QStringLiteral("NUMBER"));
    EXPECT_EQ(tipZaDatoteko(QStringLiteral("NUMBER"), QStringLiteral("2")), QStringLiteral("NUMBER"));
    EXPECT_EQ(tipZaDatoteko(QStringLiteral("VARCHAR2"), QStringLiteral("0")), QStringLiteral("VARCHAR2"));
}

// A dictionary of made-up tables, for names the demo installations do not have.
class IzmisljenSlovar : public SlovarUrejevalnika {
public:
    // One owner, and the same single table whatever owner is asked for.
    QStringList uporabniki() override { return {QStringLiteral("VRBA")}; }
    QStringList tabele(const QString &) override { return {QStringLiteral("KAGRUP1")}; }
    // KAGRUP1 has its own columns; any other name gets the SIFRA077 and OPIS_077 pair, which is
    // how KA077XX is loaded below.
    QList<StolpecSlovarja> stolpci(const QString &, const QString &tabela) override
    {
        if (tabela == QLatin1String("KAGRUP1"))
            return {{"ID", "NUMBER", "", "", "22", "N"}, {"SIFRAP1", "NUMBER", "10", "0", "22", "N"}, {"IME", "VARCHAR2", "", "", "40", "Y"}};
        return {{"SIFRA077", "NUMBER", "10", "0", "22", "N"}, {"OPIS_077", "VARCHAR2", "", "", "40", "Y"}};
    }
};

class EditorFixture : public EditorBase {
protected:
    // A failed read is recorded as a test failure through EXPECT_TRUE, but the joined lines are
    // still returned.
    QString beri(const QString &pot)
    {
        QStringList l;
        EXPECT_TRUE(readTextLines(pot, l));
        return l.join(QLatin1Char('\n'));
    }
};

TEST_F(EditorFixture, GeneralEditorProposesCodeKeyAndNumberingAndPreparesTheExactText)
{
    ZvtRun &r = prijava(QStringLiteral("SOURCE"));
    // The dictionary reads from the SOURCE installation's Oracle connection.
    OracleSlovarUrejevalnika slovar(r.osOracle);
    UrejevalnikStrukture m(r, slovar, UrejevalnikStrukture::Vrsta::Splosna);
    m.odpri();
    EXPECT_TRUE(m.uporabniki().contains(QStringLiteral("FAKTUR")));
    // The owner is accepted in any case and kept upper-cased, as lastnik() shows; table names
    // likewise.
    m.nastaviLastnika(QStringLiteral("faktur"));
    EXPECT_EQ(m.lastnik(), QStringLiteral("FAKTUR"));
    EXPECT_EQ(m.tabele(), QStringList{QStringLiteral("FA100ART")});
    m.naloziTabelo(QStringLiteral("fa100art"));

    EXPECT_EQ(m.kljuc, QStringLiteral("CODE_100 VARCHAR2"));
    EXPECT_EQ(m.autoPolje, QStringLiteral("SIFRA100"));
    // The proposed numbering is a PL/SQL block that calls getSequence with the table name.
    EXPECT_EQ(m.autoSekvenca, QStringLiteral("begin\n:naslednji:=\n   vrba.getSequence('FA100ART');\nend;"));
    ASSERT_EQ(m.mreza().size(), 9);
    EXPECT_EQ(m.mreza().at(0).kolona, QStringLiteral("SIFRA100"));
    EXPECT_FALSE(m.mreza().at(0).oznacenPR());

    // Click rules: UPD marks PR, unmarking PR unmarks UPD.
    m.klikCelice(0, 1);
    EXPECT_TRUE(m.mreza().at(0).oznacenPR() && m.mreza().at(0).oznacenUPD());
    m.klikCelice(0, 0);
    EXPECT_FALSE(m.mreza().at(0).oznacenPR() || m.mreza().at(0).oznacenUPD());

    // The numbered column may not be part of the key; the text is searched as a whole.
    m.autoPolje = QStringLiteral("CODE_10");
    // "CODE_10" occurs inside the key text "CODE_100 VARCHAR2", so zapustiAuto clears the field
    // and shows the message.
    m.zapustiAuto();
    EXPECT_TRUE(m.autoPolje.isEmpty());
    EXPECT_TRUE(prikazano(QStringLiteral("Polje za automatsko številčenje ne sme biti v ključu !")));
    m.autoPolje = QStringLiteral("SIFRA100");

    ASSERT_TRUE(m.pripravi());
    // The sequence block follows AUTO= on one line with its newlines removed. One line per marked
    // column: SIFRA100 is missing because its marks were cleared above, the key column CODE_100
    // has an empty second place and the others U.
    EXPECT_EQ(m.besedilo, QStringLiteral("TABELA=FAKTUR.FA100ART\n"
                                         "KLJUC=CODE_100 VARCHAR2\n"
                                         "AUTO=SIFRA100 begin:naslednji:=   vrba.getSequence('FA100ART');end;\n"
                                         "STRUKTURA\n"
                                         "CODE_100,,VARCHAR2,10,,,,\n"
                                         "NAZIV100,U,VARCHAR2,80,,,,\n"
                                         "CENA_100,U,NUMBER,13,2,,,\n"
                                         "DAVEK100,U,NUMBER,6,2,,,\n"
                                         "DATOD100,U,DATE,19,,,,\n"
                                         "OPIS100,U,CLOB,4000,,,,"));
    // The DBF starts with POPRAVI C1; NUMBER with 13 and 2 becomes C14, one wider, NUMBER with 6
    // and 2 C7, and CLOB a memo of 10.
    EXPECT_EQ(polja(m.poljaDBF()), QStringLiteral("POPRAVI C1.0;CODE_100 C10.0;NAZIV100 C80.0;CENA_100 C14.0;DAVEK100 C7.0;"
                                                  "DATOD100 C19.0;OPIS100 M10.0"));
}

TEST_F(EditorFixture, GeneralEditorDefaultNamesAndLocalKeyAsKey)
{
    ZvtRun &r = prijava(QStringLiteral("SOURCE"));
    IzmisljenSlovar slovar;
    UrejevalnikStrukture m(r, slovar, UrejevalnikStrukture::Vrsta::Splosna);
    m.nastaviLastnika(QStringLiteral("VRBA"));

    // The first digit is the last character: no default names, no numbering of the table.
    m.naloziTabelo(QStringLiteral("KAGRUP1"));
    EXPECT_EQ(m.kljuc, QStringLiteral("ID NUMBER"));
    EXPECT_TRUE(m.autoPolje.isEmpty());
    EXPECT_FALSE(m.autoSekvenca.contains(QStringLiteral("SIFRAP1")));
    // Every loaded row comes marked for transfer.
    for (const VrsticaMreze &v : m.mreza())
        EXPECT_TRUE(v.oznacenPR()) << v.kolona.toStdString();
    // A NUMBER without precision or scale: its length, and it stays NUMBER in the file.
    ASSERT_TRUE(m.pripravi());
    EXPECT_TRUE(m.besedilo.contains(QStringLiteral("\nID,,NUMBER,22,,,,")));

    // The proposed key is the local key column itself: nothing is numbered.
    m.naloziTabelo(QStringLiteral("KA077XX"));
    EXPECT_EQ(m.kljuc, QStringLiteral("SIFRA077 NUMBER"));
    EXPECT_TRUE(m.autoPolje.isEmpty());
    ASSERT_TRUE(m.pripravi());
    // SIFRA077, a NUMBER with scale 0, is written as INTEGER 10,0.
    EXPECT_EQ(m.besedilo, QStringLiteral("TABELA=VRBA.KA077XX\nKLJUC=SIFRA077 NUMBER\nSTRUKTURA\nSIFRA077,,INTEGER,10,0,,,\nOPIS_077,U,VARCHAR2,40,,,,"));

    // A length that is not a number ends "Pripravi" with a message naming the cell.
    m.mreza()[1].dol = QStringLiteral("4x");
    EXPECT_FALSE(m.pripravi());
    EXPECT_TRUE(prikazano(QStringLiteral("'4x'")));
}

TEST_F(EditorFixture, OpenedFileIsWrittenAgainAsItWas)
{
    ZvtRun &r = prijava(QStringLiteral("SOURCE"));
    OracleSlovarUrejevalnika slovar(r.osOracle);
    // A NUMBER without a scale stays NUMBER; one with scale 0 was written as INTEGER.
    const QStringList datoteka{"TABELA=VRBA.KA010RES", "KLJUC=CODE_010 VARCHAR2", "STRUKTURA", "SIFRA010,,NUMBER,22,,,,",
                               "CODE_010,,VARCHAR2,10,,,,", "DESC_010,U,NUMBER,10,0,,,"};
    ASSERT_TRUE(writeTextFile(prenos + QStringLiteral("KA010RES.str"), datoteka));
    UrejevalnikStrukture m(r, slovar, UrejevalnikStrukture::Vrsta::Splosna);
    ASSERT_TRUE(m.odpriDatoteko(prenos + QStringLiteral("KA010RES.str")));
    EXPECT_EQ(m.datoteka, prenos + QStringLiteral("KA010RES.str"));
    // The text is rebuilt from the loaded file; only the last line differs, its NUMBER with scale
    // 0 now written as INTEGER.
    ASSERT_TRUE(m.pripravi());
    QStringList pricakovano = datoteka;
    pricakovano.last() = QStringLiteral("DESC_010,U,INTEGER,10,0,,,");
    EXPECT_EQ(m.besedilo, pricakovano.join(QLatin1Char('\n')));
}

TEST_F(EditorFixture, MasterChecksAndWarningsOfPripraviAndShrani)
{
    ZvtRun &r = prijava(QStringLiteral("SOURCE"));
    OracleSlovarUrejevalnika slovar(r.osOracle);
    UrejevalnikStrukture m(r, slovar, UrejevalnikStrukture::Vrsta::Splosna);
    m.nastaviLastnika(QStringLiteral("VRBA"));
    m.naloziTabelo(QStringLiteral("PO061SPG"));
    ASSERT_GE(m.mreza().size(), 3);
    // Rows 1 to 3 get master references: one that exists, one to a column KR031ORG lacks, and one
    // to a table the installation lacks.
    m.mreza()[1].odvKolona = QStringLiteral("CODE_061");
    m.mreza()[1].odvTabela = QStringLiteral("KA061GRP");
    m.mreza()[2].odvKolona = QStringLiteral("CODE_XXX");
    m.mreza()[2].odvTabela = QStringLiteral("KR031ORG");
    m.mreza()[3].odvKolona = QStringLiteral("CODE_999");
    m.mreza()[3].odvTabela = QStringLiteral("KA999NON");
    // pripravi still succeeds; the faults show only as messages.
    ASSERT_TRUE(m.pripravi());
    EXPECT_TRUE(prikazano(QStringLiteral("MASTER/DETAIL    polje CODE_XXX NE OBSTAJA!")));
    EXPECT_TRUE(prikazano(QStringLiteral("Pripravi tabelo KA999NON s poljem CODE_999")));
    EXPECT_FALSE(prikazano(QStringLiteral("polje CODE_061")));
    // The warning lists only the missing table, not the one lacking a column.
    EXPECT_EQ(m.opozoriloMaster(), QStringLiteral("OPOZORILO :\n\nPotrebno je kreirati Master/Detail tabele :\n\nKA999NON\n\n"));
    // Rows 4 and 5 bring the references to five, over the limit of four that the message names.
    for (int i = 4; i < 6; ++i) {
        m.mreza()[i].odvKolona = QStringLiteral("C");
        m.mreza()[i].odvTabela = QStringLiteral("T%1").arg(i);
    }
    // Cleared so the messages from the first run do not count.
    ui.messages.clear();
    ASSERT_TRUE(m.pripravi());
    EXPECT_TRUE(prikazano(QStringLiteral("PREVEČ MASTER/DETAIL polj (>4)")));
}

TEST_F(EditorFixture, ShraniCreatesTheDbfEvenWhenCancelledAndAsksBeforeReplacingRows)
{
    ZvtRun &r = prijava(QStringLiteral("SOURCE"));
    OracleSlovarUrejevalnika slovar(r.osOracle);
    // Both editor kinds in turn.
    for (auto vrsta : {UrejevalnikStrukture::Vrsta::Splosna, UrejevalnikStrukture::Vrsta::Master}) {
        UrejevalnikStrukture m(r, slovar, vrsta);
        m.nastaviLastnika(QStringLiteral("VRBA"));
        m.naloziTabelo(QStringLiteral("KA010RES"));
        ASSERT_TRUE(m.pripravi());
        // Removed first, so the DBF opened afterwards is the one shrani made.
        QFile::remove(prenos + QStringLiteral("KA010RES.DBF"));
        // An empty path is the cancelled dialog; shrani returns false, yet the DBF is already
        // written.
        EXPECT_FALSE(m.shrani(QString()));  // the dialog was cancelled
        dbf::TXBase t;
        t.SetFilename((prenos + QStringLiteral("KA010RES.DBF")).toStdString());
        t.Open();
        // Field 1 is SIFRA010 in the master's DBF and POPRAVI in the general one.
        EXPECT_EQ(QString::fromStdString(t.GetFieldName(1)).trimmed(), m.master() ? QStringLiteral("SIFRA010") : QStringLiteral("POPRAVI"));
        t.Close();
    }
    // KA061GRP.DBF with rows is replaced only after the user agrees.
    ASSERT_EQ(pripravi(QStringLiteral("KA061GRP.mst")), 0);
    ZvtRun &r2 = prijava(QStringLiteral("SOURCE"));
    OracleSlovarUrejevalnika slovar2(r2.osOracle);
    UrejevalnikStrukture m(r2, slovar2, UrejevalnikStrukture::Vrsta::Master);
    m.nastaviLastnika(QStringLiteral("VRBA"));
    m.naloziTabelo(QStringLiteral("KA061GRP"));
    ASSERT_TRUE(m.pripravi());
    // After the preparation run the DBF has rows, so shrani has to ask before replacing them.
    const qint64 prej = zapisovDBF(QStringLiteral("KA061GRP.DBF"));
    ASSERT_GT(prej, 0);
    // ui.answer is the reply to shrani's question; refused, the rows stay.
    ui.answer = false;
    m.shrani(QString());
    EXPECT_EQ(ui.questions.size(), 1);
    EXPECT_EQ(zapisovDBF(QStringLiteral("KA061GRP.DBF")), prej);
    // Agreed, the file is replaced by one without records.
    ui.answer = true;
    m.shrani(QString());
    EXPECT_EQ(zapisovDBF(QStringLiteral("KA061GRP.DBF")), 0);
}

TEST_F(EditorFixture, FilesWrittenByBothEditorsAreReadBackAndRefreshEndToEnd)
{
    ZvtRun &r = prijava(QStringLiteral("SOURCE"));
    OracleSlovarUrejevalnika slovar(r.osOracle);

    // The master files, with the master's local key marked for transfer by default.
    for (const char *tab : {"KA061GRP", "KR031ORG"}) {
        UrejevalnikStrukture m(r, slovar, UrejevalnikStrukture::Vrsta::Master);
        m.odpri();
        EXPECT_TRUE(m.lastnik().isEmpty());
        m.nastaviLastnika(QStringLiteral("VRBA"));
        m.naloziTabelo(QLatin1String(tab));
        // The first row, the local key, is marked for transfer but not for update.
        EXPECT_TRUE(m.mreza().at(0).oznacenPR() && !m.mreza().at(0).oznacenUPD());
        ASSERT_TRUE(m.pripravi());
        ASSERT_TRUE(m.shrani(prenos + QLatin1String(tab) + QStringLiteral(".mst")));
        if (QLatin1String(tab) == QLatin1String("KR031ORG")) {
            // The master text has no KLJUC or AUTO line, and SIFRA031 is INTEGER 10 with an empty
            // scale.
            EXPECT_EQ(m.besedilo, QStringLiteral("TABELA=VRBA.KR031ORG\nSTRUKTURA\nSIFRA031,,INTEGER,10,,,,\nCODE_031,U,VARCHAR2,10,,,,\n"
                                                 "DESC_031,U,VARCHAR2,60,,,,\nSTAT_031,U,VARCHAR2,1,,,,"));
            // Unlike the general editor, the master's DBF has no POPRAVI field.
            EXPECT_EQ(polja(m.poljaDBF()), QStringLiteral("SIFRA031 C10.0;CODE_031 C10.0;DESC_031 C60.0;STAT_031 C1.0"));
            // On disk lines end with CR LF: the first line's 20 characters take 22 bytes.
            EXPECT_EQ(readBytes(prenos + QStringLiteral("KR031ORG.mst")).left(22), QByteArray("TABELA=VRBA.KR031ORG\r\n"));
        }
    }

    // The detail file, with the keys, numbering and translations a user sets.
    UrejevalnikStrukture m(r, slovar, UrejevalnikStrukture::Vrsta::Splosna);
    m.nastaviLastnika(QStringLiteral("VRBA"));
    m.naloziTabelo(QStringLiteral("PO061SPG"));
    EXPECT_EQ(m.autoPolje, QStringLiteral("SIFRA061"));
    EXPECT_TRUE(m.autoSekvenca.contains(QStringLiteral("getSequence('PO061SPG')")));
    // A two-column key, one column per line.
    m.kljuc = QStringLiteral("SIFRA061 NUMBER\nSIFRA031 NUMBER");
    m.autoPolje = QStringLiteral("IDPO_061");
    m.autoSekvenca = QStringLiteral("select max(IDPO_061) naslednji from VRBA.PO061SPG");
    for (VrsticaMreze &v : m.mreza()) {
        // IDPO_061 becomes the numbered column, so its marks are cleared with spaces.
        if (v.kolona == QLatin1String("IDPO_061"))
            v.pr = v.upd = QStringLiteral(" ");
        if (v.kolona == QLatin1String("SIFRA061"))
            v.odvKolona = QStringLiteral("CODE_061"), v.odvTabela = QStringLiteral("KA061GRP");
        if (v.kolona == QLatin1String("SIFRA031"))
            v.odvKolona = QStringLiteral("CODE_031"), v.odvTabela = QStringLiteral("KR031ORG");
    }
    ui.messages.clear();
    ASSERT_TRUE(m.pripravi());
    // No messages, since both masters exist with the named columns.
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join('\n').toStdString();
    EXPECT_TRUE(m.opozoriloMaster().isEmpty());
    ASSERT_TRUE(m.shrani(prenos + QStringLiteral("PO061SPG.str")));

    // Read back by the structure reader into the same description, by the editor too.
    UrejevalnikStrukture nazaj(r, slovar, UrejevalnikStrukture::Vrsta::Splosna);
    ASSERT_TRUE(nazaj.odpriDatoteko(prenos + QStringLiteral("PO061SPG.str")));
    EXPECT_EQ(nazaj.lastnik(), QStringLiteral("VRBA"));
    EXPECT_EQ(nazaj.tabela(), QStringLiteral("PO061SPG"));
    EXPECT_EQ(nazaj.kljuc, QStringLiteral("SIFRA061 NUMBER\nSIFRA031 NUMBER"));
    EXPECT_EQ(nazaj.autoPolje, QStringLiteral("IDPO_061"));
    ASSERT_EQ(nazaj.mreza().size(), m.mreza().size() - 3);  // IDPO_061, DATUMIPL, USER_IPL not marked
    EXPECT_EQ(nazaj.opis().kolona(QStringLiteral("SIFRA061"))->mTabela, QStringLiteral("KA061GRP"));
    ASSERT_TRUE(nazaj.pripravi());
    // Compares from the fourth line to the end, leaving out the first three.
    EXPECT_EQ(nazaj.besedilo.section(QLatin1Char('\n'), 3), m.besedilo.section(QLatin1Char('\n'), 3));

    // The masters are prepared first, then the detail, and then TARGET is refreshed.
    ASSERT_EQ(pripravi(QStringLiteral("KA061GRP.mst,KR031ORG.mst")), 0) << ui.messages.join('\n').toStdString();
    ASSERT_EQ(pripravi(QStringLiteral("PO061SPG")), 0) << ui.messages.join('\n').toStdString();
    ASSERT_EQ(osvezi(QStringLiteral("PO061SPG")), 0) << ui.messages.join('\n').toStdString();
    // Two rows checked on TARGET after the refresh.
    EXPECT_EQ(vrstice("TARGET", "select IDPO_061,ORDR_061 from VRBA.PO061SPG where SIFRA061=413 and SIFRA031=313"), "42005|2");
    EXPECT_EQ(vrstice("TARGET", "select ORDR_061 from VRBA.PO061SPG where IDPO_061=42001"), "1");
}

TEST_F(EditorFixture, FormsShowTheModelOffscreen)
{
    ZvtRun &r = prijava(QStringLiteral("SOURCE"));
    OracleSlovarUrejevalnika slovar(r.osOracle);
    UrejevalnikStrukture m(r, slovar, UrejevalnikStrukture::Vrsta::Splosna);
    TfmStruktura fm(m);
    m.nastaviLastnika(QStringLiteral("FAKTUR"));
    m.naloziTabelo(QStringLiteral("FA100ART"));
    // Copies the loaded model into the form's widgets.
    fm.osvezi();
    auto *sg = fm.findChild<QTableWidget *>(QStringLiteral("sgCol"));
    ASSERT_NE(sg, nullptr);
    EXPECT_EQ(sg->rowCount(), 9);
    // Column 7 of the grid is the reference column.
    EXPECT_EQ(sg->horizontalHeaderItem(7)->text(), QStringLiteral("odv-kolona"));
    EXPECT_EQ(fm.findChild<QComboBox *>(QStringLiteral("cbAuto"))->currentText(), QStringLiteral("SIFRA100"));
    // A click on "PR" of a marked row unmarks both marks, in the model and in the grid.
    emit sg->cellClicked(1, 0);
    EXPECT_FALSE(m.mreza().at(1).oznacenPR() || m.mreza().at(1).oznacenUPD());
    // Column 1, UPD, shows a space after unmarking.
    EXPECT_EQ(sg->item(1, 1)->text(), QStringLiteral(" "));

    UrejevalnikStrukture mm(r, slovar, UrejevalnikStrukture::Vrsta::Master);
    TfmStruktura fmm(mm);
    // The master form has no numbering combo box and hides column 6.
    EXPECT_EQ(fmm.findChild<QComboBox *>(QStringLiteral("cbAuto")), nullptr);
    EXPECT_TRUE(fmm.findChild<QTableWidget *>(QStringLiteral("sgCol"))->isColumnHidden(6));
}

// With ZVT_EDITORS_POSNETKI set to a folder (docs/editors/screenshots.sh does it under
// Xvfb), both windows are shown with a demo table loaded and saved there as pictures.
TEST_F(EditorFixture, Posnetki)
{
    const QString mapa = qEnvironmentVariable("ZVT_EDITORS_POSNETKI");
    if (mapa.isEmpty())
        GTEST_SKIP() << "ZVT_EDITORS_POSNETKI not set";
    ZvtRun &r = prijava(QStringLiteral("SOURCE"));
    OracleSlovarUrejevalnika slovar(r.osOracle);
    struct Posnetek {
        UrejevalnikStrukture::Vrsta vrsta;
        const char *lastnik, *tabela, *datoteka;
    } posnetki[] = {{UrejevalnikStrukture::Vrsta::Splosna, "FAKTUR", "FA100ART", "/structure-editor.png"},
                    {UrejevalnikStrukture::Vrsta::Master, "VRBA", "KA061GRP", "/master-detail-editor.png"}};
    for (const Posnetek &p : posnetki) {
        UrejevalnikStrukture m(r, slovar, p.vrsta);
        TfmStruktura fm(m);
        m.nastaviLastnika(QLatin1String(p.lastnik));
        m.tabele();
        m.naloziTabelo(QLatin1String(p.tabela));
        fm.osvezi();
        fm.show();
        // Twenty rounds of event processing let the shown window lay out and paint before grab.
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents();
        EXPECT_TRUE(fm.grab().save(mapa + QLatin1String(p.datoteka)));
    }
}

}  // namespace zvt::test::editors

int main(int argc, char **argv)
{
    // Offscreen only when no picture folder is set, so the pictures are taken on a real display
    // such as Xvfb.
    if (qEnvironmentVariableIsEmpty("ZVT_EDITORS_POSNETKI"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication is built first for the widget tests; InitGoogleTest then takes its own flags
    // out of argv.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
