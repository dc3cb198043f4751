// Files made by DBFCreate: exact bytes, the length and decimal rules, and the field lists it refuses.
#include "DbfTestSupport.h"

using namespace dbftest;
using zvt::dbf::EXBaseException;

namespace {

// Returns the three date bytes that DBFSetDateAMJ fills for today, so the expected headers can
// carry them at offsets 1 to 3.
std::string Today3()
{
    unsigned char d[3];
    TXBase::DBFSetDateAMJ(d);
    return std::string(reinterpret_cast<char*>(d), 3);
}

} // namespace

TEST_F(DbfTest, TableWithoutFieldsIs33Bytes)
{
    TXBase t;
    ASSERT_TRUE(t.DBFCreate(Path("EMPTY"), {}));
    std::string b = ReadBytes(Path("EMPTY.DBF"));
    // With no fields the file is the 32-byte header plus the 0x0D terminator: version 3, header
    // length 33 at offset 8, record length 1 (the deletion flag alone) at offset 10, and a zero
    // record count.
    std::string expected(33, '\0');
    expected[0] = 3;
    expected.replace(1, 3, Today3());
    PutLE(expected, 8, 33, 2);
    PutLE(expected, 10, 1, 2);
    expected[32] = 0x0D;
    EXPECT_EQ(b, expected);
}

TEST_F(DbfTest, CreatedHeaderAndDescriptorsByteForByte)
{
    TXBase t;
    ASSERT_TRUE(t.DBFCreate(Path("T.DBF"), {"POPRAVI=C1", "SIFRA=N8,2", "ABCDEFGHIJ=D", "OK=L", "OPIS=M"}));
    std::string b = ReadBytes(Path("T.DBF"));
    // Five descriptors give 5 * 32 + 33 = 193 bytes, with no records after the header.
    ASSERT_EQ(b.size(), 32u * 5 + 33) << "no end-of-file byte after the terminator";
    EXPECT_EQ(b[0], 3);
    EXPECT_EQ(b.substr(1, 3), Today3());
    EXPECT_EQ(GetLE(b, 4, 4), 0u);
    EXPECT_EQ(GetLE(b, 8, 2), 32u * 5 + 33);
    // The deletion flag plus the field lengths C1, N8, D8, L1 and M10: 1 + 1 + 8 + 8 + 1 + 10 =
    // 29.
    EXPECT_EQ(GetLE(b, 10, 2), 1u + 1 + 8 + 8 + 1 + 10);
    EXPECT_EQ(b.substr(12, 20), std::string(20, '\0'));
    EXPECT_EQ(b.back(), 0x0D);

    // Expected descriptor contents. The offset is the sum of the earlier field lengths, without
    // the flag: SIFRA is at 1 after POPRAVI's 1 byte, and ABCDEFGHIJ is at 1 + 8 = 9.
    struct Want {
        std::string name11;
        char type;
        unsigned offset, length, decimals;
    } want[] = {
        {std::string("POPRAVI\0\0\0\0", 11), 'C', 0, 1, 0},
        {std::string("SIFRA\0\0\0\0\0\0", 11), 'N', 1, 8, 2},
        {std::string("ABCDEFGHIJ\0", 11), 'D', 9, 8, 0}, // a 10-character name still ends with 0x00
        {std::string("OK\0\0\0\0\0\0\0\0\0", 11), 'L', 17, 1, 0},
        {std::string("OPIS\0\0\0\0\0\0\0", 11), 'M', 18, 10, 0},
    };
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(want[i].type);
        // Descriptor i starts at 32 * (i + 1), because the header takes the first 32 bytes.
        std::string d = b.substr(32 * (i + 1), 32);
        EXPECT_EQ(d.substr(0, 11), want[i].name11);
        EXPECT_EQ(d[11], want[i].type);
        EXPECT_EQ(GetLE(d, 12, 4), want[i].offset);
        EXPECT_EQ(static_cast<unsigned char>(d[16]), want[i].length);
        EXPECT_EQ(static_cast<unsigned char>(d[17]), want[i].decimals);
        EXPECT_EQ(d.substr(18, 6), std::string(6, '\0'));
        EXPECT_EQ(d.substr(24, 7), std::string(7, '\xFF'));
        EXPECT_EQ(d[31], '\0');
    }
}

TEST_F(DbfTest, FirstAppendedRecordStartsAtHeaderLenWithEncodedValues)
{
    TXBase t;
    ASSERT_TRUE(t.DBFCreate(Path("T"), {"SIFRA=N8,2", "DATUM=D", "IME=C5"}));
    t.SetFilename(Path("T"));
    t.Open();
    EXPECT_EQ(t.RecordCount(), 0);
    t.AppendBlank();
    t.UpdFieldNum("SIFRA", 12.5);
    t.UpdFieldDat("DATUM", "5.3.2024");
    t.PutFieldByName("IME", "ANA");
    t.Post();
    t.Close();
    std::string b = ReadBytes(Path("T.DBF"));
    // 32 * 3 + 33 = 129. The record is the blank flag, the N8,2 value right-aligned with two
    // decimals, the date read under the D/'.' format set in SetUp and stored as YYYYMMDD, and the
    // C5 text padded with blanks.
    const std::size_t headerLen = 32 * 3 + 33;
    ASSERT_EQ(b.size(), headerLen + 1 + 8 + 8 + 5);
    // After Post and Close, the record count at offset 4 holds the appended record.
    EXPECT_EQ(GetLE(b, 4, 4), 1u);
    EXPECT_EQ(b.substr(headerLen), std::string(" ") + "   12.50" + "20240305" + "ANA  ");
}

// One line per case; the field's place in the list decides the FIELDn name of a line without '='.
TEST_F(DbfTest, CreateLengthAndDecimalRules)
{
    struct Case {
        std::string line, name;
        char type;
        int length, decimals;
    } cases[] = {
        {"KOMENTAR", "FIELD0", 'C', 8, 0},      // no '=': generated name, the text is no type or length
        {"X=N25,20", "X", 'N', 18, 16},         // numbers at most 18 long, decimals at most length - 2
        {"A=C", "A", 'C', 10, 0},               // empty length means 10
        {"b=c300", "B", 'C', 255, 0},           // names and type letters upper-cased, length up to 255
        {"C=C0", "C", 'C', 1, 0},               // and at least 1
        {"D=N2,1", "D", 'N', 2, 0},             // no decimals below length 3
        {"E=N5,9", "E", 'N', 5, 3},
        {"F=N10,-3", "F", 'N', 10, 0},
        {"G=D20,4", "G", 'D', 8, 0},
        {"H=L5", "H", 'L', 1, 0},
        {"I=M", "I", 'M', 10, 0},
        {"J=X5", "J", 'C', 8, 0},               // unknown type letter: C, and "X5" is no length
        {"K=C12,3", "K", 'C', 12, 0},
        {" l = n 7 , 2 ", "L", 'N', 7, 2},
        {"VERYLONGNAME=C3", "VERYLONGNA", 'C', 3, 0},
        {"FIELD0X", "FIELD15", 'C', 8, 0},
    };
    std::vector<std::string> lines;
    for (const Case& c : cases)
        lines.push_back(c.line);
    TXBase t;
    ASSERT_TRUE(t.DBFCreate(Path("RULES.DBF"), lines));
    t.SetFilename(Path("RULES.DBF"));
    t.Open();
    // All 16 lines become fields, even those with unknown types or lengths.
    ASSERT_EQ(t.FieldCount(), static_cast<int>(std::size(cases)));
    // Field numbers start at 1, so field i checks cases[i - 1].
    for (int i = 1; i <= t.FieldCount(); ++i) {
        const Case& c = cases[i - 1];
        SCOPED_TRACE(c.line);
        EXPECT_EQ(t.GetFieldName(i), c.name);
        EXPECT_EQ(t.GetFieldTypeChar(i), c.type);
        EXPECT_EQ(t.GetFieldSize(i), c.length);
        EXPECT_EQ(t.GetFieldDecimals(i), c.decimals);
    }
}

TEST_F(DbfTest, CreateRefusesFieldListsItCannotHold)
{
    // One more than the 128 fields that CreateAcceptsTheLimitsExactly shows are accepted.
    std::vector<std::string> tooMany;
    for (int i = 0; i < 129; ++i)
        tooMany.push_back("F" + std::to_string(i) + "=C1");
    std::vector<std::string> tooWide(19, "");
    for (int i = 0; i < 19; ++i)
        tooWide[static_cast<std::size_t>(i)] = "W" + std::to_string(i) + "=C255"; // 1 + 19 * 255 > 4800
    // Each refused list must report exactly one code through OnError, keep it as the last error,
    // name the target path in the message and write no file.
    struct Case {
        const char* what;
        std::vector<std::string> fields;
        int code;
    } cases[] = {
        {"129 fields", tooMany, 23},
        {"names equal once cut to 10", {"ABCDEFGHIJ_1=C1", "ABCDEFGHIJ_2=C1"}, 24},
        {"names equal once upper-cased", {"sifra=C1", "SIFRA=N5"}, 24},
        {"explicit name equal to a generated one", {"OPIS", "FIELD0=C1"}, 24},
        {"record of 4846 bytes", tooWide, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TXBase t;
        Watch(t);
        // codes_ belongs to the fixture, so it is cleared before each case and holds only that
        // case's codes.
        codes_.clear();
        EXPECT_FALSE(t.DBFCreate(Path("REFUSED.DBF"), c.fields));
        EXPECT_EQ(codes_, std::vector<int>{c.code});
        EXPECT_EQ(t.LastErrorCode(), c.code);
        EXPECT_NE(t.LastErrorMessage().find(Path("REFUSED.DBF")), std::string::npos) << t.LastErrorMessage();
        EXPECT_FALSE(fs::exists(Path("REFUSED.DBF"))) << "nothing is written for a refused list";
    }
}

TEST_F(DbfTest, CreateAcceptsTheLimitsExactly)
{
    std::vector<std::string> fields;
    for (int i = 0; i < 128; ++i)
        fields.push_back("F" + std::to_string(i) + (i < 18 ? "=C255" : i == 18 ? "=C100" : "=C1"));
    // 18 * 255 + 100 + 109 = 4799 field bytes, 4800 with the deletion flag.
    TXBase t;
    ASSERT_TRUE(t.DBFCreate(Path("WIDE.DBF"), fields));
    t.SetFilename(Path("WIDE.DBF"));
    t.Open();
    EXPECT_EQ(t.FieldCount(), 128);
    EXPECT_EQ(t.RecordLength(), 4800);
    t.AppendBlank();
    // Field 128 is the last one. Writing it, posting and rereading shows that a record at the
    // 4800-byte limit goes through intact.
    t.PutFieldByNumber(128, "Z");
    t.Post();
    t.RefreshRecord();
    EXPECT_EQ(t.GetFieldByNumber(128), "Z");
}

TEST_F(DbfTest, CreateReplacesAnExistingFileWhateverTheCaseOfItsName)
{
    // A lower-case file of the same name already exists. Creating T.DBF must overwrite it, leaving
    // one file of 32 + 32 + 1 = 65 bytes.
    WriteBytes(Path("t.dbf"), std::string(100, 'x'));
    TXBase t;
    ASSERT_TRUE(t.DBFCreate(Path("T.DBF"), {"A=C1"}));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1) << "no twin T.DBF";
    EXPECT_EQ(ReadBytes(Path("t.dbf")).size(), 32u + 32 + 1);
    // SetFilename was never called, so the name is still empty.
    EXPECT_EQ(t.Filename(), "") << "DBFCreate leaves the object's own file name alone";
}

TEST_F(DbfTest, ExtractStructInBothFormatsAndCopyStruct)
{
    TXBase t;
    ASSERT_TRUE(t.DBFCreate(Path("S.DBF"), {"CODE_055=C10", "SIFRA=N10,2", "D=D"}));
    // The preloaded entry shows that a successful call replaces the whole vector rather than
    // appending to it.
    std::vector<std::string> lines{"stale"};
    // The table is not open yet, so the call must fail.
    EXPECT_FALSE(t.DBFExtractStruct(lines, false)) << "closed";
    t.SetFilename(Path("S.DBF"));
    t.Open();
    ASSERT_TRUE(t.DBFExtractStruct(lines, false));
    EXPECT_EQ(lines, (std::vector<std::string>{"CODE_055=C10,0", "SIFRA=N10,2", "D=D8,0"}));
    ASSERT_TRUE(t.DBFExtractStruct(lines, true));
    // In the padded format the name is left-justified to 10 characters, and the length and
    // decimals are zero-padded to three digits. A D field reports the length 8 it was given by
    // default.
    EXPECT_EQ(lines, (std::vector<std::string>{"CODE_055  =C010,000", "SIFRA     =N010,002", "D         =D008,000"}));

    ASSERT_TRUE(t.DBFCopyStruct(Path("S2.DBF")));
    std::string a = ReadBytes(Path("S.DBF")), b = ReadBytes(Path("S2.DBF"));
    // Bytes 1 to 3 hold each file's creation date, so the comparison starts at byte 4.
    EXPECT_EQ(a.substr(4), b.substr(4)) << "the same layout, apart from the date";
}

TEST_F(DbfTest, CopyStructOfAClosedTableMakesNoEmptyFile)
{
    TXBase t;
    // With no open table the copy raises EXBaseException and must not leave an empty file behind.
    EXPECT_THROW(t.DBFCopyStruct(Path("S2.DBF")), EXBaseException);
    EXPECT_FALSE(fs::exists(Path("S2.DBF")));
}

TEST_F(DbfTest, StandardDBFNameLooksForTheDotInTheLastComponentOnly)
{
    // Empty or blank input gives WORK.DBF, and surrounding blanks are trimmed. ".DBF" is added
    // only when the last component, after '/' or '\\', has no dot, so dots in folder names do not
    // count. An existing extension is kept in its own case.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"", "WORK.DBF"},
        {"   ", "WORK.DBF"},
        {"  KG000SS0  ", "KG000SS0.DBF"},
        {"a.b", "a.b"},
        {"/srv/a.b/T", "/srv/a.b/T.DBF"},
        {"~/.config/zvt/T", "~/.config/zvt/T.DBF"},
        {"C:\\x.y\\T", "C:\\x.y\\T.DBF"},
        {"dir/T.dbf", "dir/T.dbf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TXBase::StandardDBFName(c.in), c.out) << '"' << c.in << '"';
}
