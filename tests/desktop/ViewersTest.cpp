// The result viewer and the DBF viewer on files made here.
#include "ViewersTest.h"

#include "codepage/CodePage.h"
#include "desktop/viewers/DbfModel.h"
#include "DesktopFixture.h"
#include "desktop/viewers/TfmDBF.h"
#include "desktop/viewers/TfmResult.h"
#include "dbf/XBase.h"
#include "ui_TfmDBF.h"
#include "ui_TfmResult.h"

#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace zvt;
using namespace zvt::desktop;
using namespace zvt::test;
using zvt::dbf::TXBase;

namespace {

// Encodes s with toCodePage, so that the Slovenian letters reach TXBase fields as the same bytes
// that preberi turns back into text with fromCodePage.
QByteArray cp1250(const QString &s)
{
    QByteArray b;
    toCodePage(s, b);
    return b;
}

// The POSIX file layer, with every write failing or every file read-only.
class PokvarjenDisk : public zvt::dbf::XBaseFileSystem {
public:
    // Read by each wrapped file's ReadOnly() at call time; a test sets it before the viewer opens
    // the table, so the table sees a read-only file.
    bool samoZaBranje = false;

    // Path lookup and creation go straight to PosixFileSystem; only Open wraps the file it gets,
    // so only opened tables see the failing writes.
    std::string Locate(const std::string &path) override { return zvt::dbf::PosixFileSystem().Locate(path); }
    std::unique_ptr<zvt::dbf::XBaseFile> Open(const std::string &path, zvt::dbf::XBaseOpenStatus &status) override
    {
        // On failure no wrapper is made: nullptr is returned with status as PosixFileSystem set
        // it.
        auto f = zvt::dbf::PosixFileSystem().Open(path, status);
        return f ? std::make_unique<Datoteka>(*this, std::move(f)) : nullptr;
    }
    std::unique_ptr<zvt::dbf::XBaseFile> Create(const std::string &path, zvt::dbf::XBaseOpenStatus &status) override
    {
        return zvt::dbf::PosixFileSystem().Create(path, status);
    }

private:
    // Reads and size pass through to the real file, while WriteAt and Truncate report failure
    // without touching it, so the bytes on disk stay as they were, which dbfNapakaPisanja compares
    // byte for byte.
    class Datoteka : public zvt::dbf::XBaseFile {
    public:
        Datoteka(PokvarjenDisk &d, std::unique_ptr<zvt::dbf::XBaseFile> f) : m_d(d), m_f(std::move(f)) {}
        std::int64_t ReadAt(std::uint64_t offset, void *data, std::size_t size) override { return m_f->ReadAt(offset, data, size); }
        bool WriteAt(std::uint64_t, const void *, std::size_t) override { return false; }
        bool Truncate(std::uint64_t) override { return false; }
        std::int64_t Size() override { return m_f->Size(); }
        bool ReadOnly() const override { return m_d.samoZaBranje; }

    private:
        // A reference, so the PokvarjenDisk must outlive every file it opened; the tests declare
        // the disk before the viewer so it is destroyed after it.
        PokvarjenDisk &m_d;
        std::unique_ptr<zvt::dbf::XBaseFile> m_f;
    };
};

// Returns an empty array when the file cannot be opened.
QByteArray readBytes(const QString &pot)
{
    QFile f(pot);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True only if the file opened and every byte was written; a short write counts as failure.
bool writeBytesTo(const QString &pot, const QByteArray &b)
{
    QFile f(pot);
    return f.open(QIODevice::WriteOnly) && f.write(b) == b.size();
}

// Reads one field of one record straight from the file.
QString preberi(const QString &pot, long long zapis, const char *polje, bool *brisan = nullptr)
{
    // A separate TXBase, independent of any viewer, so the check sees what reached the file rather
    // than a model's value.
    TXBase t;
    t.SetFilename(QFile::encodeName(pot).toStdString());
    t.Open();
    // zapis is 1-based, as the callers use it: grid row 1 is record 2.
    t.GotoRecord(zapis);
    QString out;
    // The text keeps the field's padding, e.g. CENA comes back as "    7.50"; callers trim where
    // they need to.
    fromCodePage(QByteArray::fromStdString(t.GetFieldByName(polje)), out);
    // brisan is optional; when given it receives the deletion mark of the same record.
    if (brisan)
        *brisan = t.Deleted();
    t.Close();
    return out;
}

}  // namespace

// Runs before every test function, so each test writes KA000HED.DBF and its other files into an
// empty directory; the previous directory is removed when the unique_ptr is replaced.
void ViewersTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
}

// KA000HED.DBF with POPRAVI, a code, a Slovenian name, a price with two decimals and a
// long-text marker.
QString ViewersTest::ustvariDbf()
{
    // Returns the path on success, or an empty string if DBFCreate fails.
    const QString pot = m_dir->path() + QStringLiteral("/KA000HED.DBF");
    TXBase t;
    // CENA=N8,2 is 8 wide with 2 decimals, which the "number too wide" and "too many decimals"
    // rows of dbfZavrneVrednost rely on; SIFRA=C10 gives the "too long" row its limit.
    const bool ok = t.DBFCreate(QFile::encodeName(pot).toStdString(),
                                {"POPRAVI=C1", "SIFRA=C10", "NAZIV=C20", "CENA=N8,2", "OPIS=C20"});
    if (!ok)
        return {};
    t.SetFilename(QFile::encodeName(pot).toStdString());
    t.Open();
    const char *sifre[] = {"A1", "B2", "C3"};
    const QString nazivi[] = {QStringLiteral("Šifrant čebel"), QStringLiteral("Žolčnik"), QStringLiteral("Ćevapi")};
    for (int i = 0; i < 3; ++i) {
        // Each record is AppendBlank, fill, Post. Record 2 gets the price 12.50 and the others
        // 1.00; record 3's OPIS holds the long-text marker and the others plain text.
        t.AppendBlank();
        t.PutFieldByName("SIFRA", sifre[i]);
        t.PutFieldByName("NAZIV", cp1250(nazivi[i]).toStdString());
        // Prices are passed already right-aligned to the field's 8 characters, as they sit in the
        // file.
        t.PutFieldByName("CENA", std::string(i == 1 ? "   12.50" : "    1.00"));
        t.PutFieldByName("OPIS", std::string(i == 2 ? "MEMO_SAVEDINFILE" : "kratek"));
        t.Post();
    }
    t.Close();
    return pot;
}

void ViewersTest::rezultat()
{
    const QString pot = m_dir->path() + QStringLiteral("/SKS.rez");
    // Three lines are written; the viewer must show them joined with newlines.
    QVERIFY(writeTextFile(pot, {QStringLiteral("Skupni Šifranti"), QStringLiteral("NOVO: 0001"), QStringLiteral("POPR: 0002")}));
    TfmResult okno;
    QCOMPARE(okno.windowTitle(), QStringLiteral("Spremembe"));
    QString napaka;
    QVERIFY2(okno.nalozi(pot, &napaka), qPrintable(napaka));
    QCOMPARE(okno.ui()->meResult->toPlainText(), QStringLiteral("Skupni Šifranti\nNOVO: 0001\nPOPR: 0002"));
    QVERIFY(okno.ui()->meResult->isReadOnly());
    // "Izhod" closes it.
    varovalo(okno);
    QTimer::singleShot(0, &okno, [&okno] {
        QVERIFY(aktiviraj(&okno));
        QTest::keyClick(&okno, Qt::Key_I, Qt::AltModifier);
    });
    QCOMPARE(okno.exec(), int(QDialog::Accepted));
}

void ViewersTest::rezultatNiMogocePokazati_data()
{
    // A negative size means the file is not created at all.
    QTest::addColumn<qint64>("velikost");  // -1: no file
    QTest::addColumn<QString>("zacetek");

    // One byte over TfmResult::MaxVelikost.
    QTest::newRow("too large") << TfmResult::MaxVelikost + 1 << "Prevelik File:";
    // An empty start matches any message, so for a missing file only the path in it is checked.
    QTest::newRow("missing") << qint64(-1) << "";
}

void ViewersTest::rezultatNiMogocePokazati()
{
    QFETCH(qint64, velikost);
    QFETCH(QString, zacetek);
    const QString pot = m_dir->path() + QStringLiteral("/OBR.rez");
    if (velikost >= 0) {
        QFile f(pot);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The new file is grown to the wanted size without writing any text.
        QVERIFY(f.resize(velikost));
    }
    ZapisovalniUi ui;
    // The static pokazi reports through ZapisovalniUi instead of showing a window, so the messages
    // can be counted.
    TfmResult::pokazi(pot, ui);  // reports instead of showing
    QCOMPARE(ui.sporocila.size(), 1);
    QVERIFY2(ui.sporocila.first().contains(pot), qPrintable(ui.sporocila.first()));
    QVERIFY(ui.sporocila.first().startsWith(zacetek));
    // The advice to use an ordinary editor is checked only for the oversized file.
    if (velikost >= 0)
        QVERIFY(ui.sporocila.first().endsWith(QStringLiteral(" !   Preglej z navadnim editorjem!")));
}

void ViewersTest::dbfPokazeDatoteko()
{
    const QString pot = ustvariDbf();
    QVERIFY(!pot.isEmpty());
    ZapisovalniUi ui;
    TfmDBF okno(ui);
    QString napaka;
    QVERIFY2(okno.odpri(pot, &napaka), qPrintable(napaka));
    DbfModel *m = okno.model();
    QCOMPARE(m->rowCount(), 3);
    // Column 0 is the deletion mark "Brisan" and the five fields follow in table order, so NAZIV
    // is column 3, CENA 4 and OPIS 5.
    QCOMPARE(m->columnCount(), 6);
    QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Brisan"));
    QCOMPARE(m->headerData(3, Qt::Horizontal).toString(), QStringLiteral("NAZIV"));
    QCOMPARE(m->data(m->index(0, 3)).toString(), QStringLiteral("Šifrant čebel"));
    // The model drops the padding: CENA is stored as "   12.50" and shown as "12.50".
    QCOMPARE(m->data(m->index(1, 4)).toString(), QStringLiteral("12.50"));
    QCOMPARE(m->data(m->index(2, 5)).toString(), QStringLiteral("MEMO_SAVEDINFILE"));
    // A long-text marker is shown, not edited.
    QVERIFY(!(m->flags(m->index(2, 5)) & Qt::ItemIsEditable));
    // Record 2's OPIS holds plain text and stays editable, so only the marker value locks the
    // cell.
    QVERIFY(m->flags(m->index(1, 5)) & Qt::ItemIsEditable);

    // The navigator.
    okno.ui()->nbLast->click();
    QCOMPARE(okno.ui()->dbgDBF->currentIndex().row(), 2);
    QCOMPARE(okno.ui()->lZapis->text(), QStringLiteral("Zapis 3 od 3"));
    okno.ui()->nbPrior->click();
    QCOMPARE(okno.ui()->dbgDBF->currentIndex().row(), 1);
    okno.ui()->nbFirst->click();
    QCOMPARE(okno.ui()->dbgDBF->currentIndex().row(), 0);
    okno.ui()->nbNext->click();
    QCOMPARE(okno.ui()->dbgDBF->currentIndex().row(), 1);
}

void ViewersTest::dbfShraniPopravek()
{
    const QString pot = ustvariDbf();
    ZapisovalniUi ui;
    {
        TfmDBF okno(ui);
        // nullptr: no error text is wanted here.
        QVERIFY(okno.odpri(pot, nullptr));
        // Shown and exposed because the cell editor is a real child of the view's viewport and
        // must receive key events.
        okno.show();
        QVERIFY(QTest::qWaitForWindowExposed(&okno));
        QTableView *g = okno.ui()->dbgDBF;
        // Typed into the grid as a user does: F2, the new text, Enter.
        g->setCurrentIndex(okno.model()->index(1, 3));
        QVERIFY(aktiviraj(&okno));
        g->setFocus();
        QTest::keyClick(g, Qt::Key_F2);
        // The default delegate edits text in a QLineEdit inside the viewport; none found means F2
        // did not start editing.
        auto *vrstica = g->viewport()->findChild<QLineEdit *>();
        QVERIFY(vrstica);
        // selectAll followed by insert replaces the whole old text.
        vrstica->selectAll();
        vrstica->insert(QStringLiteral("Žličnik Špela"));
        QTest::keyClick(vrstica, Qt::Key_Return);
        // The delegate commits the edit from the event loop.
        QTRY_COMPARE(okno.model()->data(okno.model()->index(1, 3)).toString(), QStringLiteral("Žličnik Špela"));
        // A price with a decimal comma gets the field's two decimals.
        QVERIFY(okno.model()->setData(okno.model()->index(0, 4), QStringLiteral("7,5")));
        // Neither edit produced a message to the user.
        QVERIFY(ui.sporocila.isEmpty());
    }
    // Read after the viewer is destroyed at the end of the block; record numbers are one more than
    // the grid rows edited above.
    QCOMPARE(preberi(pot, 2, "NAZIV"), QStringLiteral("Žličnik Špela"));
    QCOMPARE(preberi(pot, 1, "CENA"), QStringLiteral("    7.50"));
    // The other records stay as they were.
    QCOMPARE(preberi(pot, 1, "NAZIV"), QStringLiteral("Šifrant čebel"));
    QCOMPARE(preberi(pot, 3, "NAZIV"), QStringLiteral("Ćevapi"));
}

void ViewersTest::dbfZavrneVrednost_data()
{
    QTest::addColumn<int>("stolpec");
    QTest::addColumn<QString>("vnos");
    QTest::addColumn<QString>("razlog");

    // Column 2 is SIFRA, a C10 field, so 11 characters is one too many.
    QTest::newRow("too long") << 2 << "ABCDEFGHIJK" << "11 znakov, polje le 10";
    QTest::newRow("not a number") << 4 << "12a" << "ni število";
    QTest::newRow("too many decimals") << 4 << "1.005" << "največ 2 decimalk";
    // Column 4 is CENA, N8,2: "123456.00" takes 9 characters against the field's 8.
    QTest::newRow("number too wide") << 4 << "123456.00" << "polje le 8";
    // Column 3 is NAZIV; the characters are outside the code page, and with an empty reason only
    // the message's start is checked.
    QTest::newRow("outside the code page") << 3 << "日本" << "";
}

void ViewersTest::dbfZavrneVrednost()
{
    QFETCH(int, stolpec);
    QFETCH(QString, vnos);
    QFETCH(QString, razlog);
    const QString pot = ustvariDbf();
    ZapisovalniUi ui;
    QString prej;
    {
        TfmDBF okno(ui);
        QVERIFY(okno.odpri(pot, nullptr));
        // Row 0 is record 1, which the message names as "Zapis 1".
        const QModelIndex i = okno.model()->index(0, stolpec);
        prej = okno.model()->data(i).toString();
        // A refused value returns false and the model keeps showing the old text.
        QVERIFY(!okno.model()->setData(i, vnos));
        QCOMPARE(okno.model()->data(i).toString(), prej);
    }
    // Exactly one message per refused value, counted after the viewer is gone.
    QCOMPARE(ui.sporocila.size(), 1);
    QVERIFY2(ui.sporocila.first().startsWith(QStringLiteral("Zapis 1, polje ")), qPrintable(ui.sporocila.first()));
    QVERIFY2(ui.sporocila.first().contains(razlog), qPrintable(ui.sporocila.first()));
    // Field names by column; index 0 stands for the deletion mark, which no data row uses.
    const char *polja[] = {"", "POPRAVI", "SIFRA", "NAZIV", "CENA", "OPIS"};
    // Trimmed because the file keeps the padding that the model's text drops.
    QCOMPARE(preberi(pot, 1, polja[stolpec]).trimmed(), prej);
}

void ViewersTest::dbfOznakaBrisanja()
{
    const QString pot = ustvariDbf();
    ZapisovalniUi ui;
    {
        TfmDBF okno(ui);
        QVERIFY(okno.odpri(pot, nullptr));
        // Column 0 carries the deletion mark as a checkbox.
        QVERIFY(okno.model()->flags(okno.model()->index(0, 0)) & Qt::ItemIsUserCheckable);
        // pojdiNa takes the 1-based record number: record 2 is grid row 1, whose check state is
        // read below.
        okno.pojdiNa(2);
        okno.ui()->nbDelete->click();
        QCOMPARE(okno.model()->data(okno.model()->index(1, 0), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    }
    bool brisan = false;
    preberi(pot, 2, "SIFRA", &brisan);
    QVERIFY(brisan);
    // Record 1 was not touched and stays unmarked.
    preberi(pot, 1, "SIFRA", &brisan);
    QVERIFY(!brisan);

    // And the mark goes again.
    {
        // A new viewer over the same file, so the second click starts from the mark as stored in
        // the file.
        TfmDBF okno(ui);
        QVERIFY(okno.odpri(pot, nullptr));
        okno.pojdiNa(2);
        okno.ui()->nbDelete->click();
    }
    preberi(pot, 2, "SIFRA", &brisan);
    QVERIFY(!brisan);
}

void ViewersTest::dbfMemoPokazanNeUrejen()
{
    // A table with a memo field (version byte 0x83) and its .DBT file, as older tools wrote them.
    const QString pot = m_dir->path() + QStringLiteral("/MEMO.DBF");
    {
        TXBase t;
        // Created with a memo field; its first byte is replaced below before any record is added.
        QVERIFY(t.DBFCreate(QFile::encodeName(pot).toStdString(), {"SIFRA=C4", "OPIS=M"}));
    }
    {
        // ReadWrite keeps the rest of the header; only byte 0 is overwritten.
        QFile f(pot);
        QVERIFY(f.open(QIODevice::ReadWrite));
        f.write("\x83", 1);
    }
    // Block 0 of the .DBT is a 512-byte header, so the text appended next starts at offset 512,
    // block 1, which the OPIS value "1" below points to.
    QByteArray dbt(512, '\0');
    dbt[0] = 2;  // the next free block
    dbt += cp1250(QStringLiteral("Dolgo besedilo o šoli")) + "\x1A\x1A";
    // Padded with spaces to 1024 bytes, two whole blocks, so block 2 is indeed the next free one.
    dbt.append(QByteArray(1024 - dbt.size(), ' '));
    QVERIFY(writeBytesTo(m_dir->path() + QStringLiteral("/MEMO.DBT"), dbt));
    {
        TXBase t;
        t.SetFilename(QFile::encodeName(pot).toStdString());
        t.Open();
        t.AppendBlank();
        t.PutFieldByName("SIFRA", "K1");
        // The memo field holds the block number as text.
        t.PutFieldByName("OPIS", "1");
        t.Post();
        t.Close();
    }
    ZapisovalniUi ui;
    TfmDBF okno(ui);
    QString napaka;
    QVERIFY2(okno.odpri(pot, &napaka), qPrintable(napaka));
    DbfModel *m = okno.model();
    // Column 2 is OPIS (0 is the mark, 1 SIFRA), shown as the decoded memo text without the two
    // trailing bytes.
    QCOMPARE(m->data(m->index(0, 2)).toString(), QStringLiteral("Dolgo besedilo o šoli"));
    QVERIFY(!(m->flags(m->index(0, 2)) & Qt::ItemIsEditable));
    // Not only is the flag off: setData on the memo cell fails as well.
    QVERIFY(!m->setData(m->index(0, 2), QStringLiteral("drugo")));
    QVERIFY(m->flags(m->index(0, 1)) & Qt::ItemIsEditable);
}

void ViewersTest::dbfNapakaPisanja()
{
    const QString pot = ustvariDbf();
    // A byte snapshot taken before the viewer opens the file, compared at the end.
    const QByteArray prej = readBytes(pot);
    PokvarjenDisk disk;
    ZapisovalniUi ui;
    {
        TfmDBF okno(ui);
        // Set before odpri, so the table is opened through the failing layer.
        okno.tabela().SetFileSystem(&disk);
        QVERIFY(okno.odpri(pot, nullptr));
        const QModelIndex i = okno.model()->index(0, 2);
        // Column 2 is SIFRA of record 1; the write fails in WriteAt.
        QVERIFY(!okno.model()->setData(i, QStringLiteral("X9")));
        // The grid shows what the file holds, not the value that was not written.
        QCOMPARE(okno.model()->data(i).toString(), QStringLiteral("A1"));
    }
    // One message, naming record 1 and the file.
    QCOMPARE(ui.sporocila.size(), 1);
    QVERIFY2(ui.sporocila.first().startsWith(QStringLiteral("Zapis 1 ni shranjen:")), qPrintable(ui.sporocila.first()));
    QVERIFY2(ui.sporocila.first().contains(QStringLiteral("KA000HED.DBF")), qPrintable(ui.sporocila.first()));
    // Byte for byte equal: nothing reached the disk.
    QCOMPARE(readBytes(pot), prej);
}

void ViewersTest::dbfSamoZaBranje()
{
    const QString pot = ustvariDbf();
    PokvarjenDisk disk;
    // The wrapped files report read-only, so the viewer opens in view-only mode.
    disk.samoZaBranje = true;
    ZapisovalniUi ui;
    TfmDBF okno(ui);
    okno.tabela().SetFileSystem(&disk);
    QVERIFY(okno.odpri(pot, nullptr));
    QVERIFY(okno.windowTitle().endsWith(QStringLiteral("(samo za branje)")));
    QCOMPARE(okno.model()->data(okno.model()->index(0, 2)).toString(), QStringLiteral("A1"));
    QVERIFY(!(okno.model()->flags(okno.model()->index(0, 2)) & Qt::ItemIsEditable));
    // Without write access the deletion checkbox is gone too.
    QVERIFY(!(okno.model()->flags(okno.model()->index(0, 0)) & Qt::ItemIsUserCheckable));
    // A click on delete then leaves no message.
    okno.ui()->nbDelete->click();
    QVERIFY(ui.sporocila.isEmpty());
}

void ViewersTest::dbfZaklenjenaMedPregledom()
{
    const QString pot = ustvariDbf();
    ZapisovalniUi ui;
    auto okno = std::make_unique<TfmDBF>(ui);
    QVERIFY(okno->odpri(pot, nullptr));
    // A second table of the same program shares the viewer's lock and only reads.
    TXBase drugi;
    drugi.SetFilename(QFile::encodeName(pot).toStdString());
    int koda = 0;
    // Any exception from Open leaves koda non-zero; the test needs Open to succeed without one.
    try {
        drugi.Open();
    } catch (const zvt::dbf::EXBaseException &e) {
        koda = e.Code();
    }
    QCOMPARE(koda, 0);
    // The viewer's lock makes the second table open read-only.
    QVERIFY(drugi.ReadOnly());
    drugi.Close();
    // Closing the viewer gives the file free for writing.
    okno->accept();
    drugi.Open();
    QVERIFY(drugi.Active());
    QVERIFY(!drugi.ReadOnly());
}

void ViewersTest::dbfManjkajocaDatoteka()
{
    ZapisovalniUi ui;
    const QString pot = m_dir->path() + QStringLiteral("/NI.DBF");
    // A missing file is reported through ui with one message that names the path.
    TfmDBF::pokazi(pot, ui);
    QCOMPARE(ui.sporocila.size(), 1);
    QVERIFY2(ui.sporocila.first().contains(pot), qPrintable(ui.sporocila.first()));
}
