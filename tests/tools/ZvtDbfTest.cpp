// zvt-dbf as a user runs it: output, exit status, and the bytes it leaves in the file.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <vector>

namespace {

// One finished run of the tool: its exit code, or -1 when the process did not exit normally, and
// both output streams decoded as UTF-8.
struct ToolRun {
    int status = -1;
    QString out;
    QString err;
};

// Runs the zvt-dbf program whose path the build supplies as ZVT_DBF_PROGRAM and waits up to 60
// seconds for it. Every test goes through this, so each one checks the tool as a separate process
// rather than calling its code.
ToolRun zvtDbf(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(ZVT_DBF_PROGRAM), args);
    p.waitForFinished(60000);
    ToolRun r;
    // A crash yields -1, which no test expects, so a crashing tool fails even the checks that
    // expect exit status 1.
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// A file that cannot be opened reads as an empty array. A comparison with earlier bytes therefore
// also fails when a command has deleted the file.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE inside a void helper only returns from the helper. The failure is recorded, but the
// calling test goes on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// One field descriptor for dbfFile: the name is copied into the first bytes of the 32-byte
// descriptor, the type goes to byte 11, the length to byte 16 and the decimals to byte 17.
struct FieldDef {
    const char *name;
    char type;
    int length;
    int decimals;
};

// A dBase III file built byte by byte, for what the program itself never writes
// (deleted records, memo tables, undefined bytes).
QByteArray dbfFile(unsigned char version, const std::vector<FieldDef> &fields, const std::vector<QByteArray> &records)
{
    // Each record starts with one deletion-flag byte (space or '*') before the field bytes. For
    // example, fields of 3 and 10 give 14.
    int recordLength = 1;
    for (const FieldDef &f : fields)
        recordLength += f.length;
    // A 32-byte file header, 32 bytes per field, and the one terminator byte appended below. For
    // example, two fields give 97.
    const int headerLength = 32 * int(fields.size()) + 33;
    QByteArray out(32, '\0');
    out[0] = char(version);
    // Bytes 1 to 3 are the last-update stamp that the info command prints back as "Last updated".
    out[1] = 24;
    out[2] = 3;
    out[3] = 5;
    // The record count is stored little-endian in bytes 4 to 7, low byte first.
    const quint32 count = quint32(records.size());
    for (int i = 0; i < 4; ++i)
        out[4 + i] = char(count >> (8 * i));
    // The header and record lengths are each two little-endian bytes.
    out[8] = char(headerLength & 0xff);
    out[9] = char(headerLength >> 8);
    out[10] = char(recordLength & 0xff);
    out[11] = char(recordLength >> 8);
    for (const FieldDef &f : fields) {
        QByteArray d(32, '\0');
        d.replace(0, int(qstrlen(f.name)), f.name);
        d[11] = f.type;
        d[16] = char(f.length);
        d[17] = char(f.decimals);
        out += d;
    }
    // The carriage return ends the field descriptors. The header length computed above counts it.
    out += '\r';
    for (const QByteArray &r : records) {
        // A record of the wrong length is reported but still appended, so a broken test input
        // shows up as a failure rather than a silently shifted file.
        EXPECT_EQ(r.size(), recordLength) << r.constData();
        out += r;
    }
    return out;
}

// Each test gets its own temporary directory, removed when the test ends, so the file names below
// never collide between tests.
class ZvtDbf : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString &name) const { return dir.filePath(name); }

    // KA.DBF with the field kinds the program handles.
    QString makeTable()
    {
        // The seven fields give a record of 1 + 1 + 10 + 20 + 8 + 8 + 1 + 10 = 59 bytes and a
        // header of 32 × 7 + 33 = 257 bytes. CreateAppendInfoAndDump checks both figures.
        const QString file = path(QStringLiteral("KA.DBF"));
        const ToolRun r = zvtDbf({QStringLiteral("create"), file, QStringLiteral("POPRAVI=C1"), QStringLiteral("SIFRA=N10,0"),
                              QStringLiteral("NAZIV=C20"), QStringLiteral("ZNESEK=N8,2"), QStringLiteral("DATUM=D"),
                              QStringLiteral("AKTIVEN=L"), QStringLiteral("OPIS=M")});
        // EXPECT rather than ASSERT, because an ASSERT here would only leave this helper. A failed
        // create then shows up in the caller's later checks.
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        return file;
    }
};

TEST_F(ZvtDbf, CreateAppendInfoAndDump)
{
    const QString file = makeTable();
    // The UTF-8 arguments must be converted to the table's code page. Fields not named (OPIS here)
    // are left blank.
    ToolRun r = zvtDbf({QStringLiteral("append"), file, QStringLiteral("POPRAVI=*"), QStringLiteral("SIFRA=1"),
                    QStringLiteral("NAZIV=Čebelica šž ČŠŽ"), QStringLiteral("ZNESEK=12.50"), QStringLiteral("DATUM=5.3.2024"),
                    QStringLiteral("AKTIVEN=T")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // Records are numbered from 1 in the message.
    EXPECT_EQ(r.out, QStringLiteral("%1: record 1 appended\n").arg(file));
    // Lower-case names find their fields; a comma is taken as the decimal point; the
    // date may come as stored.
    r = zvtDbf({QStringLiteral("append"), file, QStringLiteral("sifra=2"), QStringLiteral("naziv=Đuro Ćirić, 5 €"),
                QStringLiteral("znesek=-3,25"), QStringLiteral("datum=20241231")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();

    // The record bytes: Windows-1250 text, numbers right-aligned, dates as digits.
    const QByteArray bytes = readFile(file);
    // Seven descriptors plus the header and terminator, as in dbfFile.
    const int headerLength = 32 * 7 + 33;
    // Deletion flag, then POPRAVI, SIFRA, NAZIV, ZNESEK, DATUM, AKTIVEN and the memo block number.
    const int recordLength = 1 + 1 + 10 + 20 + 8 + 8 + 1 + 10;
    // Exactly two records and nothing after them, so no end-of-file byte is expected after the
    // last record.
    ASSERT_EQ(bytes.size(), headerLength + 2 * recordLength);
    const QByteArray blankMemo(10, ' ');
    // The first byte is the deletion flag, left blank by append even though POPRAVI holds '*'.
    // SIFRA is padded on the left to 10, NAZIV on the right to 20, and 12.50 fills the eight
    // places right-aligned.
    EXPECT_EQ(bytes.mid(headerLength, recordLength), " *" + QByteArray("1").rightJustified(10) +
                                                         QByteArray("\xC8" "ebelica \x9A\x9E \xC8\x8A\x8E").leftJustified(20) +
                                                         "   12.50" "20240305" "T" + blankMemo);
    // Record 2 left POPRAVI and AKTIVEN unset, so both stay blank. The comma in -3,25 came out as
    // a point, and the stored-form date was written unchanged.
    EXPECT_EQ(bytes.mid(headerLength + recordLength, recordLength),
              "  " + QByteArray("2").rightJustified(10) + QByteArray("\xD0uro \xC6iri\xE6, 5 \x80").leftJustified(20) +
                  "   -3.25" "20241231" " " + blankMemo);

    r = zvtDbf({QStringLiteral("info"), file});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // The version byte stays 0x03 despite the memo field OPIS. This matches the tool writing no
    // memo texts.
    EXPECT_TRUE(r.out.contains(QStringLiteral("Version:       0x03 (no memo file)\n")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("Records:       2\n")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("Header length: 257\n")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("Record length: 59\n")));
    // Fields are numbered from 1. The M field shows its fixed block-number length of 10.
    EXPECT_TRUE(r.out.contains(QStringLiteral("    2  SIFRA       N         10         0\n")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("    4  ZNESEK      N          8         2\n")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("    7  OPIS        M         10         0\n")));

    // Dump shows each value as stored, padding included, with the text decoded back from the code
    // page.
    r = zvtDbf({QStringLiteral("dump"), file});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out,
              QStringLiteral("1   POPRAVI=* | SIFRA=         1 | NAZIV=Čebelica šž ČŠŽ | ZNESEK=   12.50 | DATUM=20240305 | "
                             "AKTIVEN=T | OPIS=\n"
                             "2   POPRAVI= | SIFRA=         2 | NAZIV=Đuro Ćirić, 5 € | ZNESEK=   -3.25 | DATUM=20241231 | "
                             "AKTIVEN= | OPIS=\n"));

    // CSV starts with a column headed "*" for the deletion flag and ends lines with CR LF. Only
    // the NAZIV value holding a comma is quoted.
    r = zvtDbf({QStringLiteral("dump"), QStringLiteral("--csv"), file});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("*,POPRAVI,SIFRA,NAZIV,ZNESEK,DATUM,AKTIVEN,OPIS\r\n"
                                    ",*,         1,Čebelica šž ČŠŽ,   12.50,20240305,T,\r\n"
                                    ",,         2,\"Đuro Ćirić, 5 €\",   -3.25,20241231,,\r\n"));
}

// Every refused append names the file and the field, exits 1 and leaves the file as it was.
TEST_F(ZvtDbf, RefusedValuesAppendNothing)
{
    const QString file = makeTable();
    // One record written first, so that "left as it was" compares against a non-empty file.
    ASSERT_EQ(zvtDbf({QStringLiteral("append"), file, QStringLiteral("SIFRA=1")}).status, 0);
    const QByteArray before = readFile(file);
    struct Case {
        const char *assignment;
        const char *message;
    };
    // Each case has one bad assignment, and its message fragment must appear in stderr. For
    // example, the NAZIV text is 32 bytes against a 20-byte field. Both 12.5 and 12 are refused
    // because ZNESEK needs exactly two decimals.
    const Case cases[] = {
        {"NEZNANO=1", "KA.DBF: field NEZNANO: no such field"},
        {"NAZIV=ta besedilo je predolgo za polje", "KA.DBF: field NAZIV: the value does not fit: 32 bytes, the field holds 20"},
        {"SIFRA=12345678901", "field SIFRA: the value does not fit: 11 bytes, the field holds 10"},
        {"ZNESEK=12.5", "field ZNESEK: '12.5': the decimal point is out of place, the field takes exactly 2 decimals"},
        {"ZNESEK=12", "field ZNESEK: '12': the decimal point is out of place"},
        {"SIFRA=1.5", "field SIFRA: '1.5': the field takes no decimals"},
        {"SIFRA=12a", "field SIFRA: '12a' is not a number"},
        {"NAZIV=Ñandú", "field NAZIV: character 'Ñ' (U+00D1) at position 1 cannot be written in code page WINDOWS-1250"},
        {"NAZIV=abc\ndef", "field NAZIV: the value holds a control character"},
        {"DATUM=31.2.2024", "field DATUM: '31.2.2024' is not a date (DD.MM.YYYY or YYYYMMDD)"},
        {"AKTIVEN=DA", "field AKTIVEN: the value does not fit: 2 bytes, the field holds 1"},
        {"OPIS=besedilo", "field OPIS: is a memo field; zvt-dbf writes no memo texts"},
        {"brez enačaja", "'brez enačaja' is not NAME=VALUE"},
    };
    // POPRAVI=* is valid, so a file that came back unchanged proves the append is all or nothing.
    for (const Case &c : cases) {
        // A valid value beside the bad one is not written either.
        const ToolRun r = zvtDbf({QStringLiteral("append"), file, QStringLiteral("POPRAVI=*"), QString::fromUtf8(c.assignment)});
        EXPECT_EQ(r.status, 1) << c.assignment;
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << c.assignment << "\n" << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("nothing appended"))) << c.assignment;
        EXPECT_EQ(readFile(file), before) << c.assignment;
    }
    // Names are matched without regard to case, so SIFRA and sifra are the same field given twice.
    const ToolRun twice = zvtDbf({QStringLiteral("append"), file, QStringLiteral("SIFRA=1"), QStringLiteral("sifra=2")});
    EXPECT_EQ(twice.status, 1);
    EXPECT_TRUE(twice.err.contains(QStringLiteral("field SIFRA: given twice")));
    EXPECT_EQ(readFile(file), before);
}

// Field lines that the table object would quietly change are refused, and no file is made.
TEST_F(ZvtDbf, CreateRefusesWhatWouldBeChanged)
{
    struct Case {
        const char *spec;
        const char *message;
    };
    // Lengths, decimals and names are checked before anything is written. For example, a length of
    // 6 leaves room for at most 4 decimals, and a name with a non-ASCII letter is refused like an
    // over-long one.
    const Case cases[] = {
        {"X=N25,20", "length must be 1 to 18 for type N"},
        {"X=N6,5", "at most 4 decimals fit a length of 6"},
        {"KOMENTAR", "is not NAME=TLENGTH[,DECIMALS]"},
        {"X=D10", "type D always has length 8"},
        {"X=C0", "length must be 1 to 255 for type C"},
        {"X=C256", "length must be 1 to 255 for type C"},
        {"X=C", "length missing"},
        {"X=C10,2", "type C has no decimals"},
        {"X=Q10", "unknown type Q"},
        {"PREDOLGOIME=C1", "field name must be 1 to 10 letters"},
        {"Š=C1", "field name must be 1 to 10 letters"},
    };
    for (const Case &c : cases) {
        // The same name is used for every case, so each case must leave no file behind. Otherwise
        // the next case could fail on "the file exists" instead of on its own spec.
        const QString file = path(QStringLiteral("NOVA.DBF"));
        const ToolRun r = zvtDbf({QStringLiteral("create"), file, QStringLiteral("POPRAVI=C1"), QString::fromUtf8(c.spec)});
        EXPECT_EQ(r.status, 1) << c.spec;
        // The message names the file by its base name and repeats the spec as given.
        const QString expected = QStringLiteral("NOVA.DBF: field spec '%1': %2").arg(QString::fromUtf8(c.spec), QString::fromUtf8(c.message));
        EXPECT_TRUE(r.err.contains(expected)) << c.spec << "\n" << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(file)) << c.spec;
    }
    // Given without an extension, A and a clash because names are compared without regard to case.
    const ToolRun twice = zvtDbf({QStringLiteral("create"), path(QStringLiteral("NOVA")), QStringLiteral("A=C1"), QStringLiteral("a=C2")});
    EXPECT_EQ(twice.status, 1);
    EXPECT_TRUE(twice.err.contains(QStringLiteral("field A: named twice")));
}

TEST_F(ZvtDbf, CreateKeepsAnExistingFileUnlessForced)
{
    const QString file = makeTable();
    ASSERT_EQ(zvtDbf({QStringLiteral("append"), file, QStringLiteral("SIFRA=1")}).status, 0);
    const QByteArray before = readFile(file);
    // The name is found without regard to case, so ka.dbf is the same file.
    ToolRun r = zvtDbf({QStringLiteral("create"), path(QStringLiteral("ka.dbf")), QStringLiteral("X=C1")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("the file exists; give --force to replace it")));
    EXPECT_EQ(readFile(file), before);

    // After a forced create from "ka", the directory holds only KA.DBF: the existing file is
    // replaced, not joined by a second one. Its size, 32 + 32 + 1, is one field and no records.
    r = zvtDbf({QStringLiteral("create"), QStringLiteral("--force"), path(QStringLiteral("ka")), QStringLiteral("X=C1")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("KA.DBF")});
    EXPECT_EQ(readFile(file).size(), 32 + 32 + 1);
}

// The transfer file of a structure file, by the preparation's rules: POPRAVI first for a .str,
// none for a .mst, numbers one place wider with decimals, DATE C19, long texts M10; the file
// goes beside the structure unless named; a structure that cannot be read creates nothing.
TEST_F(ZvtDbf, CreateFromAStructureFile)
{
    // After the TABELA and KLJUC lines, the rows under STRUKTURA give name, a flag, type, length
    // and decimals.
    writeFile(path(QStringLiteral("T.str")), "TABELA=VRBA.T\r\nKLJUC=KODA VARCHAR2\r\nSTRUKTURA\r\nKODA,,VARCHAR2,10,,,,\r\n"
                                             "CENA,U,NUMBER,8,2,,,\r\nDAT,U,DATE,19,,,,\r\nOPIS,U,CLOB,4000,,,,\r\n");
    writeFile(path(QStringLiteral("M.mst")), "TABELA=VRBA.M\r\nKLJUC=SIFRA NUMBER\r\nSTRUKTURA\r\nSIFRA,,NUMBER,10,,,,\r\n");
    ToolRun r = zvtDbf({QStringLiteral("create"), QStringLiteral("--structure"), path(QStringLiteral("T.str"))});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    r = zvtDbf({QStringLiteral("info"), path(QStringLiteral("T.DBF"))});
    // Traced: CENA NUMBER 8,2 becomes C9, DATE becomes C19, CLOB becomes M10, and POPRAVI C1 comes
    // first because the file is a .str.
    for (const char *line : {"1  POPRAVI     C          1", "2  KODA        C         10", "3  CENA        C          9",
                             "4  DAT         C         19", "5  OPIS        M         10"})
        EXPECT_TRUE(r.out.contains(QLatin1String(line))) << line << "\n" << r.out.toStdString();
    // The second path names the output, and .DBF is added to it. A .mst gets no POPRAVI.
    ASSERT_EQ(zvtDbf({QStringLiteral("create"), QStringLiteral("--structure"), path(QStringLiteral("M.mst")), path(QStringLiteral("X"))}).status, 0);
    r = zvtDbf({QStringLiteral("info"), path(QStringLiteral("X.DBF"))});
    EXPECT_FALSE(r.out.contains(QStringLiteral("POPRAVI"))) << r.out.toStdString();
    // An existing file stays unless forced.
    EXPECT_EQ(zvtDbf({QStringLiteral("create"), QStringLiteral("--structure"), path(QStringLiteral("T.str"))}).status, 1);
    EXPECT_EQ(zvtDbf({QStringLiteral("create"), QStringLiteral("--force"), QStringLiteral("--structure"), path(QStringLiteral("T.str"))}).status, 0);
    // A structure without its STRUKTURA section cannot be read, so the create fails before any DBF
    // exists.
    writeFile(path(QStringLiteral("B.str")), "TABELA=VRBA.B\r\nKLJUC=KODA VARCHAR2\r\n");
    r = zvtDbf({QStringLiteral("create"), QStringLiteral("--structure"), path(QStringLiteral("B.str"))});
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("B.DBF"))));
}

// Files from elsewhere: a deleted record, a memo table, a byte the code page lacks.
TEST_F(ZvtDbf, DumpMarksDeletedRecordsAndShowsMemoTexts)
{
    const QString file = path(QStringLiteral("MEMO.DBF"));
    // Version 0x83 marks a table with a memo file. Each 14-byte record is the flag, SIFRA in 3
    // places, and the memo block number right-aligned in 10. Record 2 is deleted and has a blank
    // block number.
    writeFile(file, dbfFile(0x83, {{"SIFRA", 'N', 3, 0}, {"OPIS", 'M', 10, 0}},
                            {QByteArray("   1         1"), QByteArray("*  2          "), QByteArray("   3         2")}));
    // Block 0 of the memo file is a 512-byte header whose first byte sets the next free block to
    // 3, after the two text blocks that follow.
    QByteArray dbt(512, '\0');
    dbt[0] = 3;
    // Each memo text ends at the first 0x1A. Block 1 is padded to the full 512 bytes, so block 2
    // starts where record 3's number points.
    dbt += QByteArray("Prva vrstica\r\nDruga: \x8A" "ola, \"x\"\x1A\x1A").leftJustified(512, '\0');
    dbt += QByteArray("mehki\x8D\nprelom\x1A\x1A");
    writeFile(path(QStringLiteral("MEMO.DBT")), dbt);

    ToolRun r = zvtDbf({QStringLiteral("dump"), file});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // Plain dump escapes line breaks as \r\n and marks the deleted record with '*'. In block 2,
    // the 0x8D before the line feed also comes out as \r\n.
    EXPECT_EQ(r.out, QStringLiteral("1   SIFRA=  1 | OPIS=Prva vrstica\\r\\nDruga: Šola, \"x\"\n"
                                    "2 * SIFRA=  2 | OPIS=\n"
                                    "3   SIFRA=  3 | OPIS=mehki\\r\\nprelom\n"));
    r = zvtDbf({QStringLiteral("dump"), file, QStringLiteral("--csv")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // CSV keeps the real line breaks inside quotes and doubles the embedded quote marks.
    EXPECT_EQ(r.out, QStringLiteral("*,SIFRA,OPIS\r\n"
                                    ",  1,\"Prva vrstica\r\nDruga: Šola, \"\"x\"\"\"\r\n"
                                    "*,  2,\r\n"
                                    ",  3,\"mehki\r\nprelom\"\r\n"));
    r = zvtDbf({QStringLiteral("info"), file});
    EXPECT_TRUE(r.out.contains(QStringLiteral("Version:       0x83 (with memo file)\n"))) << r.out.toStdString();
    // The version byte and the last-update stamp are read back exactly as dbfFile wrote them.
    EXPECT_TRUE(r.out.contains(QStringLiteral("Last updated:  05.03.2024\n"))) << r.out.toStdString();
}

TEST_F(ZvtDbf, DumpReportsBytesTheCodePageLacks)
{
    const QString file = path(QStringLiteral("TUJA.DBF"));
    // Byte 0x81 has no character in WINDOWS-1250. The position is counted from 1 within the
    // field's value.
    writeFile(file, dbfFile(0x03, {{"NAZIV", 'C', 5, 0}}, {QByteArray(" ab\x81" "c "), QByteArray(" ok   ")}));
    const ToolRun r = zvtDbf({QStringLiteral("dump"), file});
    // The dump still prints every record, showing the byte as \x81, but exits 1 and names record,
    // field, byte and position.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, QStringLiteral("1   NAZIV=ab\\x81c\n2   NAZIV=ok\n"));
    EXPECT_TRUE(r.err.contains(QStringLiteral(
        "TUJA.DBF: record 1, field NAZIV: byte 0x81 at position 3 is not defined in code page WINDOWS-1250")))
        << r.err.toStdString();
}

TEST_F(ZvtDbf, PackAndZap)
{
    const QString file = path(QStringLiteral("PZ.DBF"));
    // Five 3-byte records, of which the second and fourth are deleted.
    writeFile(file, dbfFile(0x03, {{"KODA", 'C', 2, 0}},
                            {QByteArray(" a1"), QByteArray("*b2"), QByteArray(" c3"), QByteArray("*d4"), QByteArray(" e5")}));
    ToolRun r = zvtDbf({QStringLiteral("pack"), file});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("%1: packed, 3 of 5 records kept\n").arg(file));
    // 32 + 32 + 1 + 3 × 3 = 74 bytes: the deleted records are gone, not just skipped.
    EXPECT_EQ(readFile(file).size(), 32 + 32 + 1 + 3 * 3) << "the file is cut after the kept records";
    r = zvtDbf({QStringLiteral("dump"), file});
    EXPECT_EQ(r.out, QStringLiteral("1   KODA=a1\n2   KODA=c3\n3   KODA=e5\n"));

    // Zap removes every record, deleted or not, and leaves only the header.
    r = zvtDbf({QStringLiteral("zap"), file});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("%1: emptied, 3 records removed\n").arg(file));
    EXPECT_EQ(readFile(file).size(), 32 + 32 + 1);
    EXPECT_EQ(zvtDbf({QStringLiteral("dump"), file}).out, QString());
}

// A header that lies is refused with the figure that is wrong, whatever the command.
TEST_F(ZvtDbf, LyingHeadersAreRefused)
{
    // Starts as a valid two-field file of 4-byte records.
    QByteArray zeroLength = dbfFile(0x03, {{"KODA", 'C', 2, 0}, {"POPRAVI", 'C', 1, 0}}, {QByteArray(" a1*")});
    // Offset 64 + 16 is the length byte of the second descriptor. Setting it to 0, the record
    // length to 3 and chopping the last byte keeps every other figure consistent, so only the zero
    // length is wrong.
    zeroLength[64 + 16] = 0;
    zeroLength[10] = 3;
    zeroLength.chop(1);
    QByteArray uncounted = dbfFile(0x03, {{"KODA", 'C', 2, 0}}, {QByteArray(" a1"), QByteArray(" b2")});
    // Two records on disk, but the count byte says 1.
    uncounted[4] = 1;
    const struct {
        QByteArray bytes;
        const char *says;
    } cases[] = {
        {zeroLength, "BAD FIELD LENGTH field # 2 POPRAVI=C0,0"},
        {uncounted, "MORE RECORDS THAN HEADER COUNT # 1 ; FILE SIZE HOLDS 2"},
    };
    const QString file = path(QStringLiteral("LAZ.DBF"));
    for (const auto &c : cases) {
        // The file is rewritten before every command, and its bytes must match afterwards. Even
        // pack must refuse before touching a file whose header is wrong.
        for (const char *command : {"info", "dump", "pack"}) {
            SCOPED_TRACE(std::string(command) + " " + c.says);
            writeFile(file, c.bytes);
            const ToolRun r = zvtDbf({QString::fromLatin1(command), file});
            EXPECT_EQ(r.status, 1);
            EXPECT_TRUE(r.err.contains(QString::fromLatin1(c.says))) << r.err.toStdString();
            EXPECT_TRUE(r.err.contains(file)) << r.err.toStdString();
            EXPECT_EQ(readFile(file), c.bytes);
        }
    }
}

// Looking at a file that a transfer holds open works and takes no lock; changing it waits for
// the transfer to close it.
TEST_F(ZvtDbf, LookingNeedsNoLockWritingDoes)
{
    const QString file = path(QStringLiteral("ZAK.DBF"));
    writeFile(file, dbfFile(0x03, {{"KODA", 'C', 2, 0}}, {QByteArray(" a1"), QByteArray("*b2")}));
    const QByteArray before = readFile(file);
    // An open-file-description write lock over the whole file (zero start and length), held the
    // way a transfer that has the file open would hold it.
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &lock), 0);

    // Info and dump read the file despite the lock.
    EXPECT_EQ(zvtDbf({QStringLiteral("info"), file}).status, 0);
    const ToolRun dump = zvtDbf({QStringLiteral("dump"), file});
    EXPECT_EQ(dump.status, 0) << dump.err.toStdString();
    EXPECT_EQ(dump.out, QStringLiteral("1   KODA=a1\n2 * KODA=b2\n"));
    // Every command that writes is refused with exit 1 and LOCKED BY ANOTHER PROGRAM while the
    // lock is held, and the file stays unchanged.
    for (const QStringList &args : {QStringList{QStringLiteral("append"), file, QStringLiteral("KODA=c3")},
                                    QStringList{QStringLiteral("pack"), file}, QStringList{QStringLiteral("zap"), file}}) {
        const ToolRun r = zvtDbf(args);
        EXPECT_EQ(r.status, 1) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("LOCKED BY ANOTHER PROGRAM"))) << r.err.toStdString();
    }
    EXPECT_EQ(readFile(file), before);
    ::close(fd);
    // Closing the only descriptor releases the lock, after which pack succeeds.
    EXPECT_EQ(zvtDbf({QStringLiteral("pack"), file}).status, 0);
}

TEST_F(ZvtDbf, MissingFileAndUsageErrorsExitOne)
{
    // The commands are given "NI" without an extension, and the message must name NI.DBF, so .DBF
    // is added before the lookup.
    const QString missing = path(QStringLiteral("NI.DBF"));
    for (const char *command : {"info", "dump", "append", "pack", "zap"}) {
        QStringList args{QString::fromLatin1(command), path(QStringLiteral("NI"))};
        // Append without an assignment would be a usage error, so one is given to reach the file
        // check.
        if (qstrcmp(command, "append") == 0)
            args << QStringLiteral("A=1");
        const ToolRun r = zvtDbf(args);
        EXPECT_EQ(r.status, 1) << command;
        EXPECT_TRUE(r.err.contains(QStringLiteral("DBF FILE NOT EXISTING"))) << command << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(missing)) << command << r.err.toStdString();
    }

    // Usage errors: no arguments, an unknown command, a missing or extra argument, an unknown
    // option, create or append with nothing to write, and --codepage without a value.
    const QList<QStringList> usage = {
        {},
        {QStringLiteral("izpis")},
        {QStringLiteral("info")},
        {QStringLiteral("info"), missing, QStringLiteral("odvec")},
        {QStringLiteral("dump"), QStringLiteral("--json"), missing},
        {QStringLiteral("create"), missing},
        {QStringLiteral("append"), missing},
        {QStringLiteral("--codepage")},
    };
    for (const QStringList &args : usage) {
        const ToolRun r = zvtDbf(args);
        EXPECT_EQ(r.status, 1) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("Try 'zvt-dbf --help'."))) << args.join(QLatin1Char(' ')).toStdString();
    }
    // An unknown code page is its own error, not a usage error.
    const ToolRun badPage = zvtDbf({QStringLiteral("--codepage"), QStringLiteral("NI-TAKE"), QStringLiteral("info"), missing});
    EXPECT_EQ(badPage.status, 1);
    EXPECT_TRUE(badPage.err.contains(QStringLiteral("unknown code page NI-TAKE")));

    // Help exits 0 on stdout, whether asked for alone or after a command.
    for (const QStringList &args : {QStringList{QStringLiteral("--help")}, QStringList{QStringLiteral("dump"), QStringLiteral("--help")}}) {
        const ToolRun help = zvtDbf(args);
        EXPECT_EQ(help.status, 0);
        EXPECT_TRUE(help.out.contains(QStringLiteral("Exit status: 0 done; 1 an error")));
    }
}

TEST_F(ZvtDbf, AnotherCodePageCanBeChosen)
{
    const QString file = path(QStringLiteral("ISO.DBF"));
    // Create needs no code page, because a new table holds no text.
    ASSERT_EQ(zvtDbf({QStringLiteral("create"), file, QStringLiteral("NAZIV=C10")}).status, 0);
    const QStringList iso{QStringLiteral("--codepage"), QStringLiteral("ISO-8859-2")};
    ToolRun r = zvtDbf(iso + QStringList{QStringLiteral("append"), file, QStringLiteral("NAZIV=Šč")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // The last 11 bytes are the record's flag and the 10-byte field: the two letters take one byte
    // each in ISO-8859-2, followed by eight spaces.
    EXPECT_TRUE(readFile(file).endsWith(QByteArray(" \xA9\xE8        ")));
    // Dumped with the same code page, the bytes read back as the letters written.
    EXPECT_EQ(zvtDbf(iso + QStringList{QStringLiteral("dump"), file}).out, QStringLiteral("1   NAZIV=Šč\n"));
}

}  // namespace
