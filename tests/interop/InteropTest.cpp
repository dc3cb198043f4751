// DBF files travel between ZVT and other programs: files ZVT writes must read correctly in
// Debian's DBF readers (python3-dbfread, python3-dbf), and files python3-dbf writes must
// read correctly in ZVT, text in Windows-1250 included.
#include "codepage/CodePage.h"
#include "dbf/XBase.h"

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

using zvt::dbf::TXBase;

// Converts text to the bytes the DBF fields hold. A failed conversion fails the current test but
// still returns whatever bytes were produced.
std::string cp(const QString &text)
{
    QByteArray bytes;
    zvt::CodePageError error;
    EXPECT_TRUE(zvt::toCodePage(text, bytes, &error)) << error.message.toStdString();
    return bytes.toStdString();
}

// The reverse of cp(): bytes read from a field become text. A failed conversion is likewise
// recorded against the test.
QString uni(const std::string &bytes)
{
    QString text;
    zvt::CodePageError error;
    EXPECT_TRUE(zvt::fromCodePage(QByteArray::fromStdString(bytes), text, &error)) << error.message.toStdString();
    return text;
}

// status stays -1 unless the process exits normally. skipped marks the runs the caller should skip
// rather than fail.
struct Python {
    bool skipped = false;
    int status = -1;
    QByteArray out;
    QString err;
};

// Runs a script of this folder; `skipped` when python3 or the module it needs is missing.
Python python(const QString &script, const QStringList &args)
{
    Python r;
    const QString program = QStringLiteral(ZVT_PYTHON3);
    // An empty path, a CMake -NOTFOUND value or a path that does not exist all mean no
    // interpreter, so the test is skipped without starting a process.
    if (program.isEmpty() || program.endsWith(QStringLiteral("NOTFOUND")) || !QFile::exists(program)) {
        r.skipped = true;
        return r;
    }
    QProcess p;
    p.start(program, QStringList{QStringLiteral(ZVT_INTEROP_SCRIPTS "/") + script} + args);
    // The wait allows two minutes (120000 ms). On a timeout, status stays -1 and skipped stays
    // false, so the caller's status assertion fails with this message.
    if (!p.waitForFinished(120000)) {
        r.err = QStringLiteral("python did not finish");
        return r;
    }
    // A crash counts as status -1 instead of whatever exit code Qt reports.
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    // Exit code 77 is the script's signal that its module cannot be loaded. It becomes a skip, not
    // a failure.
    r.skipped = r.status == 77;
    r.out = p.readAllStandardOutput();
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// CRLF line breaks, letters outside ASCII and 600 digits make this memo longer than one block, so
// a reader must join blocks to get it whole.
const QString LongText = QStringLiteral("Dolgo besedilo\r\nz več vrsticami: čšž ČŠŽ đć € \r\n") +
                         QStringLiteral("0123456789").repeated(60) + QStringLiteral("\r\nkonec");

// ---- ZVT writes, Debian's readers read

class ReadByDebian : public ::testing::TestWithParam<const char *> {};

// ZVT creates a six-field table with three rows, one of them deleted, and closes it. A Python
// reader then reports the header, the fields and every record as JSON, which is compared with what
// was written.
TEST_P(ReadByDebian, ZvtTableReadsTheSame)
{
    QTemporaryDir dir;
    const std::string file = dir.filePath(QStringLiteral("ZVT.DBF")).toStdString();
    TXBase table;
    // Each spec reads name=type followed by width and, for numbers, decimals. The reader must
    // report the same list back.
    ASSERT_TRUE(table.DBFCreate(file, {"POPRAVI=C1", "SIFRA=N10,0", "NAZIV=C30", "ZNESEK=N8,2", "DATUM=D8", "AKTIVEN=L1"}));
    table.SetFilename(file);
    table.Open();
    struct Row {
        const char *popravi, *sifra;
        QString naziv;
        const char *znesek, *datum, *aktiven;
        bool deleted;
    };
    // The rows cover a filled row, a row with an empty date and a negative amount, and a deleted
    // row with an empty logical field.
    const Row rows[] = {
        {"*", "1", QStringLiteral("Čebelica šž ČŠŽ"), "12.50", "20240305", "T", false},
        {"", "2", QStringLiteral("Đuro Ćirić, 5 €"), "-3.25", "", "F", false},
        {"*", "3", QStringLiteral("brisan zapis"), "0.00", "19991231", "", true},
    };
    for (const Row &r : rows) {
        table.Insert();
        table.PutFieldByName("POPRAVI", r.popravi);
        table.PutFieldByName("SIFRA", r.sifra);
        // The name is stored as code-page bytes, so the reader's decoding of them is checked
        // against the original text.
        table.PutFieldByName("NAZIV", cp(r.naziv));
        table.PutFieldByName("ZNESEK", r.znesek);
        table.PutFieldByName("DATUM", r.datum);
        table.PutFieldByName("AKTIVEN", r.aktiven);
        if (r.deleted)
            table.SetDeleted(true);
        table.Post();
    }
    // -1 is the value these tests treat as no error after a table has been written.
    EXPECT_EQ(table.LastErrorCode(), -1) << table.LastErrorMessage();
    table.Close();

    const Python py = python(QStringLiteral("dbf_read.py"), {QString::fromLatin1(GetParam()), QString::fromStdString(file)});
    if (py.skipped)
        GTEST_SKIP() << "python3 with the module " << GetParam() << " is not installed";
    ASSERT_EQ(py.status, 0) << py.err.toStdString();
    const QJsonObject seen = QJsonDocument::fromJson(py.out).object();
    // The reader must see a dBase III table with three records, counting the deleted one.
    EXPECT_EQ(seen[QStringLiteral("version")].toInt(), 3);
    EXPECT_EQ(seen[QStringLiteral("numrecords")].toInt(), 3);
    const QJsonArray expectedFields = QJsonDocument::fromJson(
        R"([["POPRAVI","C",1,0],["SIFRA","N",10,0],["NAZIV","C",30,0],["ZNESEK","N",8,2],["DATUM","D",8,0],["AKTIVEN","L",1,0]])")
                                          .array();
    EXPECT_EQ(seen[QStringLiteral("fields")].toArray(), expectedFields);

    // The records are keyed by SIFRA rather than by position. A map of size 3 also proves the
    // three keys were read as distinct numbers.
    std::map<int, QJsonObject> byKey;
    for (const QJsonValue &r : seen[QStringLiteral("records")].toArray())
        byKey[r[QStringLiteral("values")][QStringLiteral("SIFRA")].toInt()] = r.toObject();
    ASSERT_EQ(byKey.size(), 3u) << py.out.constData();
    for (const Row &r : rows) {
        const QJsonObject rec = byKey[QByteArray(r.sifra).toInt()];
        const QJsonObject v = rec[QStringLiteral("values")].toObject();
        SCOPED_TRACE(r.sifra);
        EXPECT_EQ(rec[QStringLiteral("deleted")].toBool(), r.deleted);
        EXPECT_EQ(v[QStringLiteral("POPRAVI")].toString(), QString::fromLatin1(r.popravi));
        EXPECT_EQ(v[QStringLiteral("NAZIV")].toString(), r.naziv);
        // The amount texts are compared as numbers, so "-3.25" must read as -3.25.
        EXPECT_DOUBLE_EQ(v[QStringLiteral("ZNESEK")].toDouble(), QByteArray(r.znesek).toDouble());
        const QString date = QString::fromLatin1(r.datum);
        // An empty date must read as null. "20240305" must read as "2024-03-05".
        if (date.isEmpty())
            EXPECT_TRUE(v[QStringLiteral("DATUM")].isNull());
        else
            EXPECT_EQ(v[QStringLiteral("DATUM")].toString(), date.left(4) + '-' + date.mid(4, 2) + '-' + date.mid(6));
        // An empty logical must read as null. Otherwise "T" must read as true and "F" as false.
        if (r.aktiven[0] == 0)
            EXPECT_TRUE(v[QStringLiteral("AKTIVEN")].isNull());
        else
            EXPECT_EQ(v[QStringLiteral("AKTIVEN")].toBool(), r.aktiven[0] == 'T');
    }
}

// The whole test runs once with each reader module, dbfread and dbf.
INSTANTIATE_TEST_SUITE_P(Readers, ReadByDebian, ::testing::Values("dbfread", "dbf"));

// ---- python3-dbf writes, ZVT reads

class WrittenByPythonDbf : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // The write script fills the temporary folder with the files the tests below open. A skip in
    // SetUp skips the test body too.
    void SetUp() override
    {
        const Python py = python(QStringLiteral("dbf_write.py"), {dir.path()});
        if (py.skipped)
            GTEST_SKIP() << "python3 with the module dbf is not installed";
        ASSERT_EQ(py.status, 0) << py.err.toStdString();
    }
    std::string file(const char *name) const { return dir.filePath(QString::fromLatin1(name)).toStdString(); }
};

// dBase III without memo: lower-case field names, a deleted record, and the 0x1A byte
// that other programs put after the last record.
TEST_F(WrittenByPythonDbf, PlainTableReadsInZvt)
{
    QFile raw(QString::fromStdString(file("PLAIN.DBF")));
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    // Other programs end the file with the 0x1A byte after the last record. The file must have it
    // for this test to prove anything.
    ASSERT_TRUE(bytes.endsWith('\x1A'));
    // The first field descriptor starts at byte 32 of the header, so this shows the field names
    // were written in lower case.
    ASSERT_EQ(bytes.mid(32, 5), QByteArray("sifra"));

    TXBase table;
    table.SetFilename(file("PLAIN.DBF"));
    table.Open();
    EXPECT_EQ(table.RecordCount(), 3);
    ASSERT_EQ(table.FieldCount(), 5);
    // The name is reported in upper case, and the lookups accept it in either case.
    EXPECT_EQ(table.GetFieldName(1), "SIFRA");
    EXPECT_EQ(table.GetFieldNumberFromName("naziv"), 2);
    EXPECT_EQ(table.GetFieldNumberFromName("NAZIV"), 2);
    EXPECT_EQ(table.GetFieldTypeChar(3), 'N');
    EXPECT_EQ(table.GetFieldDecimals(3), 2);

    struct Expected {
        long long sifra;
        QString naziv;
        double znesek;
        const char *datum, *aktiven;
        bool deleted;
    };
    const Expected rows[] = {
        {1, QStringLiteral("Čebelica šž ČŠŽ"), 12.5, "20240305", "T", false},
        {2, QStringLiteral("Đuro Ćirić €"), -3.25, "", "F", false},
        {3, QStringLiteral("brisan zapis"), 0, "", "?", true},
    };
    // The walk from the start visits the deleted third record as well, as its expected deleted
    // flag shows.
    table.GotoBOF();
    for (const Expected &e : rows) {
        SCOPED_TRACE(e.sifra);
        ASSERT_FALSE(table.Eof());
        EXPECT_EQ(table.GetFieldInt("SIFRA"), e.sifra);
        EXPECT_EQ(uni(table.GetFieldByName("NAZIV")), e.naziv);
        EXPECT_DOUBLE_EQ(table.GetFieldNum("ZNESEK"), e.znesek);
        EXPECT_EQ(table.GetFieldByName("DATUM"), e.datum);
        EXPECT_EQ(table.GetFieldByName("AKTIVEN"), e.aktiven);
        EXPECT_EQ(table.Deleted(), e.deleted);
        table.GotoNext();
    }
    EXPECT_TRUE(table.Eof());
    table.SetSearchField("NAZIV");
    // Seek on NAZIV with the code-page bytes of a name must return record 2, the record that holds
    // it.
    EXPECT_EQ(table.Seek(cp(QStringLiteral("Đuro Ćirić €")), true), 2);

    // A record appended by ZVT takes the place of the 0x1A byte and reads in python3-dbf.
    table.Insert();
    table.PutFieldByName("SIFRA", "4");
    table.PutFieldByName("NAZIV", cp(QStringLiteral("Žiga Šuštar")));
    table.PutFieldByName("ZNESEK", "1.00");
    table.Post();
    table.Close();
    const Python py = python(QStringLiteral("dbf_read.py"), {QStringLiteral("dbf"), QString::fromStdString(file("PLAIN.DBF"))});
    // If python3 with dbf were absent, SetUp would already have skipped this test, so here a
    // status other than 0 is a failure.
    ASSERT_EQ(py.status, 0) << py.err.toStdString();
    const QJsonObject seen = QJsonDocument::fromJson(py.out).object();
    EXPECT_EQ(seen[QStringLiteral("numrecords")].toInt(), 4);
    const QJsonArray records = seen[QStringLiteral("records")].toArray();
    ASSERT_EQ(records.size(), 4);
    // The fourth record, which ZVT appended, must decode, and the second record must be unchanged.
    EXPECT_EQ(records[3][QStringLiteral("values")][QStringLiteral("NAZIV")].toString(), QStringLiteral("Žiga Šuštar"));
    EXPECT_EQ(records[1][QStringLiteral("values")][QStringLiteral("NAZIV")].toString(), QStringLiteral("Đuro Ćirić €"));
}

// dBase III with a memo file: the memo texts, one longer than a block, read whole.
TEST_F(WrittenByPythonDbf, MemoTableReadsInZvt)
{
    // The three memos are the long text, an empty one and a short one, each read back whole.
    TXBase table;
    table.SetFilename(file("MEMO.DBF"));
    table.Open();
    ASSERT_EQ(table.RecordCount(), 3);
    EXPECT_EQ(table.GetFieldType(2), zvt::dbf::xbfMemo);
    const QString expected[] = {LongText, QString(), QStringLiteral("kratko")};
    for (long long r = 1; r <= 3; ++r) {
        SCOPED_TRACE(r);
        table.GotoRecord(r);
        // An empty memo may have no block or a block holding nothing.
        const long long block = table.GetFieldInt("OPIS");
        // The field holds a block number. When it is not positive, the expected text is empty and
        // no memo read is made.
        EXPECT_EQ(block > 0 ? uni(table.GetMemoData(block)) : QString(), expected[r - 1]);
    }
    EXPECT_EQ(table.LastErrorCode(), -1) << table.LastErrorMessage();
    table.Close();
}

// A header one byte longer than 32 x fields + 33 whose extra byte is 0x00 reads like the plain
// table.
TEST_F(WrittenByPythonDbf, HeaderWithZeroAfterTerminatorReadsInZvt)
{
    QFile raw(QString::fromStdString(file("HEAD34.DBF")));
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    // Header length is the little-endian number in bytes 8 and 9. With 5 fields, 32*5+34 is 194,
    // one byte more than the 193 that 32*5+33 gives.
    ASSERT_EQ(uchar(bytes[8]) | uchar(bytes[9]) << 8, 32 * 5 + 34);

    TXBase plain, head34;
    plain.SetFilename(file("PLAIN.DBF"));
    plain.Open();
    head34.SetFilename(file("HEAD34.DBF"));
    head34.Open();
    ASSERT_EQ(head34.RecordCount(), 3);
    ASSERT_EQ(head34.FieldCount(), 5);
    // Both tables are walked in step from the start. Every field's raw value and every deleted
    // flag must match the plain table.
    for (plain.GotoBOF(), head34.GotoBOF(); !plain.Eof(); plain.GotoNext(), head34.GotoNext()) {
        SCOPED_TRACE(plain.Recno());
        for (int f = 1; f <= 5; ++f)
            EXPECT_EQ(head34.GetFieldByNumber(f), plain.GetFieldByNumber(f));
        EXPECT_EQ(head34.Deleted(), plain.Deleted());
    }
    head34.GotoRecord(2);
    EXPECT_EQ(uni(head34.GetFieldByName("NAZIV")), QStringLiteral("Đuro Ćirić €"));
}

// Version byte 0x8B: the table opens and reads, its memo fields hold their block numbers; no memo
// file is opened for it (only 0x83 and 0x84 have one), so a memo read reports that.
TEST_F(WrittenByPythonDbf, DBase4MemoTableReadsInZvt)
{
    TXBase memo, memo4;
    memo.SetFilename(file("MEMO.DBF"));
    memo.Open();
    memo4.SetFilename(file("MEMO4.DBF"));
    memo4.Open();
    ASSERT_EQ(memo4.RecordCount(), 3);
    ASSERT_EQ(memo4.FieldCount(), 2);
    EXPECT_EQ(memo4.GetFieldType(2), zvt::dbf::xbfMemo);
    const long long sifra[] = {7, 8, 9};
    for (long long r = 1; r <= 3; ++r) {
        SCOPED_TRACE(r);
        memo.GotoRecord(r);
        memo4.GotoRecord(r);
        EXPECT_EQ(memo4.GetFieldInt("SIFRA"), sifra[r - 1]);
        // Equal raw text in OPIS means the memo fields hold the same block numbers as in MEMO.DBF.
        EXPECT_EQ(memo4.GetFieldByName("OPIS"), memo.GetFieldByName("OPIS"));
    }
    EXPECT_EQ(memo4.LastErrorCode(), -1) << memo4.LastErrorMessage();
    memo4.GotoRecord(1);
    // A memo read on this table gives empty text and leaves error code 16.
    EXPECT_EQ(memo4.GetMemoData(memo4.GetFieldInt("OPIS")), "");
    EXPECT_EQ(memo4.LastErrorCode(), 16);
}

}  // namespace
