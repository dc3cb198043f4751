// Opening files written elsewhere, the error reporter, files refused at opening, memo files,
// failing I/O, locks between opens, read-only files and file name lookup.
#include "DbfTestSupport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace dbftest;
using zvt::dbf::EXBaseException;

namespace {

// The code an operation raises, or -1 when it raises nothing.
template <class F>
int RaisedCode(F&& f)
{
    try {
        f();
    } catch (const EXBaseException& e) {
        return e.Code();
    }
    return -1;
}

const std::vector<RawField> kTwoFields = {{"KODA", 'C', 4}, {"OPIS", 'M', 10}};

} // namespace

TEST_F(DbfTest, ForeignFilesAreReadAsTheHeaderSays)
{
    // Lower-case names, an unusual version byte, a trailing 0x1A and an 11-byte name without end.
    std::string bytes = RawDbf({{"popravi", 'C', 1}, {"ELEVENCHARS", 'C', 2}, {"X", 'Q', 3}},
                               {" *ab123", " -cd456"}, 0x8B);
    WriteBytes(Path("F.DBF"), bytes + "\x1A");
    TXBase t;
    t.SetFilename(Path("F.DBF"));
    t.Open();
    Watch(t);
    EXPECT_EQ(t.RecordCount(), 2);
    EXPECT_EQ(t.GetFieldName(1), "POPRAVI");
    EXPECT_EQ(t.GetFieldByName("POPRAVI"), "*");
    EXPECT_EQ(t.GetFieldName(2), "ELEVENCHAR");
    EXPECT_EQ(t.GetFieldNumberFromName("ELEVENCHARS"), 0);
    EXPECT_EQ(t.GetFieldNumberFromName("ELEVENCHAR"), 0);
    EXPECT_EQ(t.GetFieldByNumber(2), "ab");
    EXPECT_EQ(t.GetFieldType(3), zvt::dbf::xbfUnknown);
    t.GotoEOF();
    EXPECT_EQ(t.GetFieldByNumber(3), "456");
    EXPECT_EQ(t.GetMemoData(1), "") << "0x8B has no memo file";
    EXPECT_EQ(codes_, std::vector<int>{16});
}

TEST_F(DbfTest, StoredFieldOffsetsAreIgnored)
{
    std::string bytes = RawDbf({{"A", 'C', 2}, {"B", 'C', 3}}, {" xxyyy"});
    PutLE(bytes, 64 + 12, 77, 4); // nonsense offset for B
    WriteBytes(Path("O.DBF"), bytes);
    TXBase t;
    t.SetFilename(Path("O.DBF"));
    t.Open();
    EXPECT_EQ(t.GetFieldByName("B"), "yyy");
}

TEST_F(DbfTest, ErrorMessageLayoutAndRaisedCodes)
{
    WriteBytes(Path("E.DBF"), RawDbf(kTwoFields, {"", ""}));
    TXBase t;
    std::vector<std::string> messages;
    t.OnError = [&](int, const std::string& m) { messages.push_back(m); };

    int code = RaisedCode([&] { t.GotoBOF(); });
    EXPECT_EQ(code, 50);
    EXPECT_EQ(t.LastErrorMessage(), "ERROR:50 *\rDBase3 FILE NOT OPEN \r on File ");

    t.SetFilename(Path("E"));
    t.Open();
    t.GotoRecord(8);
    EXPECT_EQ(t.LastErrorCode(), 3);
    EXPECT_EQ(t.LastErrorMessage(), "ERROR:3 *\rReadARecord     : OUT OF RANGE   Rec # 8\r on File " + Path("E.DBF"));
    t.GetFieldByName("NIMA");
    EXPECT_EQ(t.LastErrorMessage(), "ERROR:13 *\rGetFieldByName  : FIELD NOT Found \r on File " + Path("E.DBF"));
    t.ReportError(42, 7);
    EXPECT_EQ(t.LastErrorMessage(), "ERROR:42 *\rUNKNOWN ERROR ??  # 7\r on File " + Path("E.DBF"));
    EXPECT_EQ(messages.size(), 4u) << "silent errors reach OnError too";
    t.ClearLastError();
    EXPECT_EQ(t.LastErrorCode(), -1);
    t.Close();

    TXBase missing;
    missing.SetFilename(Path("NIMA"));
    try {
        missing.Open();
        FAIL() << "opened a missing file";
    } catch (const EXBaseException& e) {
        EXPECT_EQ(e.Code(), 60);
        EXPECT_STREQ(e.what(), ("ERROR:60 *\rDBF FILE NOT EXISTING ; OPEN impossible \r on File " + Path("NIMA.DBF")).c_str());
    }
    EXPECT_FALSE(missing.Active());
}

TEST_F(DbfTest, DebugErrShowsInsteadOfRaising)
{
    WriteBytes(Path("D.DBF"), RawDbf(kTwoFields, {""}));
    TXBase t;
    std::vector<std::string> shown;
    t.SetDebugErr(true);
    t.OnDebugMessage = [&](const std::string& m) { shown.push_back(m); };
    t.GotoBOF(); // 50, not raised
    t.SetFilename(Path("D.DBF"));
    t.Open();
    EXPECT_EQ(t.GetFieldByName("NIMA"), "");
    t.PutFieldByName("KODA", "toolong");
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].substr(0, 9), "ERROR:50 ");
    EXPECT_EQ(shown[1].substr(0, 9), "ERROR:10 ") << "with DebugErr a failed lookup is shown";
    EXPECT_EQ(shown[2].substr(0, 9), "ERROR:13 ");
    EXPECT_EQ(shown[3].substr(0, 9), "ERROR:22 ");
}

// Headers that lie about the file or ask for more than the buffers hold are refused at opening,
// and the table stays closed. The message names the file and the figure that is wrong.
TEST_F(DbfTest, OpeningRefusesFilesItCannotHold)
{
    auto withHeader = [](std::string b, std::size_t at, std::uint32_t v, int width) {
        PutLE(b, at, v, width);
        return b;
    };
    // A descriptor byte changed while the record length still adds up, so that only the
    // descriptor check can catch it.
    auto withDescriptor = [](std::vector<RawField> fields, int length, int decimals) {
        RawField& f = fields.back();
        int recordLen = 1;
        for (const RawField& g : fields)
            recordLen += g.length;
        std::string b = RawDbf(fields, {" x"});
        b[32 * fields.size() + 16] = static_cast<char>(length);
        b[32 * fields.size() + 17] = static_cast<char>(decimals);
        PutLE(b, 10, static_cast<std::uint32_t>(recordLen - f.length + length), 2);
        b.resize(b.size() - static_cast<std::size_t>(recordLen));
        b += std::string(static_cast<std::size_t>(recordLen - f.length + length), ' ');
        return b;
    };
    const std::vector<RawField> ab = {{"A", 'C', 10}, {"B", 'N', 5}};
    std::string good = RawDbf(ab, {"", "", ""});
    std::vector<RawField> many(129, RawField{"F", 'C', 1});
    std::vector<RawField> wide(20, RawField{"W", 'C', 250});
    // Header length one byte short or long: every record would read one byte early or late.
    std::string headerShort = good;
    headerShort.erase(96, 1);
    PutLE(headerShort, 8, 96, 2);
    std::string headerLong = good;
    headerLong.insert(97, 1, ' ');
    PutLE(headerLong, 8, 98, 2);
    struct Case {
        const char* what;
        std::string bytes;
        int code;
        const char* says; // a part of the message
    } cases[] = {
        {"empty file", "", 51, ""},
        {"header cut short", good.substr(0, 20), 51, ""},
        {"129 fields", RawDbf(many, {}), 56, ""},
        {"record of 5001 bytes", RawDbf(wide, {}), 57, ""},
        {"record length below the fields", withHeader(good, 10, 15, 2), 58, "# 15 ; FIELDS NEED 16"},
        {"record length above the fields", withHeader(withHeader(good, 10, 17, 2).substr(0, 97), 4, 0, 4), 58, "# 17 ; FIELDS NEED 16"},
        {"record length 0", withHeader(good, 10, 0, 2), 58, "# 0 ; FIELDS NEED 16"},
        {"one record more than the file holds", withHeader(good, 4, 4, 4), 59, "# 4"},
        {"record count near 2^32", withHeader(good, 4, 0xFFFFFFFF, 4), 59, ""},
        {"last record cut short", good.substr(0, good.size() - 1), 59, ""},
        {"descriptors cut short", good.substr(0, 70), 59, ""},
        {"header length below 32", withHeader(good, 8, 10, 2), 66, "# 10 ; 0 FIELDS NEED 33"},
        {"header length one short", headerShort, 66, "# 96 ; 2 FIELDS NEED 97"},
        {"header length one long, not 0x00", headerLong, 66, "# 98 ; 2 FIELDS NEED 97"},
        {"header length 32 x fields + 64", withHeader(good, 8, 32 * 2 + 64, 2), 66, ""},
        {"field length 0", withDescriptor({{"A", 'C', 3}, {"POPRAVI", 'C', 1}}, 0, 0), 64, "field # 2 POPRAVI=C0,0"},
        {"date of 6", withDescriptor({{"DATUM", 'D', 8}}, 6, 0), 64, "field # 1 DATUM=D6,0"},
        {"logical of 2", withDescriptor({{"L", 'L', 1}}, 2, 0), 64, "L=L2,0"},
        {"memo of 4", withDescriptor({{"OPIS", 'M', 10}}, 4, 0), 64, "OPIS=M4,0"},
        {"number of 21", withDescriptor({{"N", 'N', 10}}, 21, 0), 64, "N=N21,0"},
        {"unknown type of 0", withDescriptor({{"Q", 'Q', 3}}, 0, 0), 64, "Q=Q0,0"},
        {"decimals equal to the length", withDescriptor({{"Z", 'N', 8, 2}}, 8, 8), 65, "field # 1 Z=N8,8"},
        {"decimals over the length", withDescriptor({{"A", 'C', 2}, {"Z", 'N', 4}}, 4, 9), 65, "field # 2 Z=N4,9"},
        {"a whole record after the count", withHeader(good, 4, 2, 4), 67, "# 2 ; FILE SIZE HOLDS 3"},
        {"a whole record and 0x1A after the count", withHeader(good + "\x1A", 4, 1, 4), 67,
         "# 1 ; FILE SIZE HOLDS 3"},
        {"no records counted, two held", withHeader(good + "abc", 4, 1, 4), 67, "# 1 ; FILE SIZE HOLDS 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(Path("BAD.DBF"), c.bytes);
        TXBase t;
        t.SetFilename(Path("BAD.DBF"));
        try {
            t.Open();
            ADD_FAILURE() << "opened";
        } catch (const EXBaseException& e) {
            EXPECT_EQ(e.Code(), c.code);
            std::string m = e.what();
            EXPECT_NE(m.find(c.says), std::string::npos) << m;
            EXPECT_NE(m.find("on File " + Path("BAD.DBF")), std::string::npos) << m;
        }
        EXPECT_FALSE(t.Active());
        EXPECT_EQ(t.FieldCount(), 0);

        TXBase shown; // the same with DebugErr: nothing raised, still closed
        shown.SetDebugErr(true);
        shown.OnDebugMessage = [](const std::string&) {};
        shown.SetFilename(Path("BAD.DBF"));
        shown.Open();
        EXPECT_FALSE(shown.Active());
        EXPECT_EQ(shown.LastErrorCode(), c.code);
    }
    // What other writers leave that is still right: an end-of-file byte, part of a record after
    // the counted ones, a header one byte longer ending in 0x00, decimals below the length, any
    // length for a type the engine does not know.
    std::string zeroAfterTerminator = good;
    zeroAfterTerminator.insert(97, 1, '\0');
    PutLE(zeroAfterTerminator, 8, 98, 2);
    struct Accepted {
        const char* what;
        std::string bytes;
        long long records;
    } accepted[] = {
        {"as written", good, 3},
        {"0x1A after the records", good + "\x1A", 3},
        {"part of a record and 0x1A after the records", good + std::string(15, 'x') + "\x1A", 3},
        {"a record and 0x1A counted", withHeader(good + "\x1A", 4, 3, 4), 3},
        {"header ending in 0x00", zeroAfterTerminator, 3},
        {"N(20,19)", withDescriptor({{"N", 'N', 20}}, 20, 19), 1},
        {"Q(200)", withDescriptor({{"Q", 'Q', 3}}, 200, 0), 1},
    };
    for (const Accepted& a : accepted) {
        SCOPED_TRACE(a.what);
        WriteBytes(Path("OK.DBF"), a.bytes);
        TXBase t;
        t.SetFilename(Path("OK.DBF"));
        t.Open();
        EXPECT_EQ(t.RecordCount(), a.records);
    }
}

// A table where no row carries the mark in its first field reads each field from its own bytes;
// an off-by-one header, which once made every record read one byte early, is refused.
TEST_F(DbfTest, UnmarkedRowsReadRightAndShiftedHeadersAreRefused)
{
    std::vector<std::string> rows;
    for (int i = 1; i <= 40; ++i)
        rows.push_back("  " + TXBase::PadLeft(std::to_string(i), 5) + TXBase::PadRight("NAZIV" + std::to_string(i), 8));
    const std::string good = RawDbf({{"POPRAVI", 'C', 1}, {"SIFRA", 'N', 5}, {"NAZIV", 'C', 8}}, rows);
    WriteBytes(Path("U.DBF"), good);
    TXBase t;
    t.SetFilename(Path("U.DBF"));
    t.Open();
    int n = 0;
    for (t.GotoBOF(); !t.Eof(); t.GotoNext()) {
        ++n;
        EXPECT_EQ(t.GetFieldByName("POPRAVI"), "") << "row " << n;
        EXPECT_EQ(t.GetFieldInt("SIFRA"), n);
        EXPECT_EQ(t.GetFieldByName("NAZIV"), "NAZIV" + std::to_string(n));
    }
    EXPECT_EQ(n, 40);
    t.Close();

    for (int delta : {-1, +1}) {
        SCOPED_TRACE(delta);
        std::string shifted = good;
        PutLE(shifted, 8, static_cast<std::uint32_t>(129 + delta), 2);
        WriteBytes(Path("U.DBF"), shifted);
        EXPECT_EQ(RaisedCode([&] { t.Open(); }), 66);
        EXPECT_FALSE(t.Active());
    }
}

TEST_F(DbfTest, MemoTextsAreReadFromTheDbtFile)
{
    auto record = [](const std::string& code, const std::string& block) {
        return " " + TXBase::PadRight(code, 4) + TXBase::PadLeft(block, 10);
    };
    WriteBytes(Path("M.DBF"), RawDbf(kTwoFields, {record("K1", "1"), record("K2", "3")}, 0x83));
    std::string block1 = "line one\x8Dline two\x1A\x1A";
    block1.resize(512, 'x');
    const std::string block2(512, 'z');
    std::string blocks34 = std::string(511, 'L') + "\x1A\x1A"; // the end pair straddles blocks 3 and 4
    blocks34.resize(1024, 'y');
    WriteBytes(Path("m.dbt"), std::string(512, '\0') + block1 + block2 + blocks34); // found whatever its case
    TXBase t;
    t.SetFilename(Path("M.DBF"));
    t.Open();
    Watch(t);
    EXPECT_EQ(t.GetMemoData(t.GetFieldInt("OPIS")), "line one\rline two");
    t.GotoNext();
    EXPECT_EQ(t.GetMemoData(t.GetFieldInt("OPIS")), std::string(511, 'L'));
    EXPECT_EQ(t.GetMemoData(2), block2 + std::string(511, 'L')) << "a text runs over consecutive blocks";
    EXPECT_EQ(t.GetMemoData(4), "\x1A" + std::string(511, 'y')) << "the file's end ends a text without its mark";
    EXPECT_TRUE(codes_.empty());
    EXPECT_EQ(t.GetMemoData(6), "");
    EXPECT_EQ(t.GetMemoData(1000000000000LL), "");
    EXPECT_EQ(t.GetMemoData(-1), "");
    EXPECT_EQ(codes_, (std::vector<int>{16, 16, 16})) << "blocks beyond the memo file";
}

TEST_F(DbfTest, MemoFileNameTakesTheDotOfTheLastComponentOnly)
{
    fs::create_directories(dir_ / "a.b");
    WriteBytes(dir_ / "a.b" / "TAB.x.DBF", RawDbf(kTwoFields, {" K1           1"}, 0x84));
    std::string dbt(512, '\0');
    dbt += "memo\x1A\x1A";
    WriteBytes(dir_ / "a.b" / "TAB.DBT", dbt);
    TXBase t;
    t.SetFilename((dir_ / "a.b" / "TAB.x.DBF").string());
    t.Open();
    EXPECT_EQ(t.GetMemoData(1), "memo");
}

TEST_F(DbfTest, MemoTextsWrittenGetTheirOwnBlocks)
{
    WriteBytes(Path("W.DBF"), RawDbf(kTwoFields, {""}, 0x83));
    std::string dbt(512, '\0');
    PutLE(dbt, 0, 1, 4);
    WriteBytes(Path("W.DBT"), dbt);
    TXBase t;
    t.SetFilename(Path("W.DBF"));
    t.Open();
    t.UpdateMemoData(2, std::string(600, 'a'));
    EXPECT_EQ(t.GetFieldInt("OPIS"), 1);
    t.UpdateMemoData(2, "short");
    EXPECT_EQ(t.GetFieldInt("OPIS"), 3);
    EXPECT_EQ(t.GetMemoData(1), std::string(600, 'a'));
    EXPECT_EQ(t.GetMemoData(3), "short");
    EXPECT_EQ(GetLE(ReadBytes(Path("W.DBT")), 0, 4), 4u) << "next free block kept in the file";
    Watch(t);
    t.UpdateMemoData(3, "x");
    EXPECT_EQ(codes_, std::vector<int>{11});

    PutLE(dbt, 0, 0xFFFFFF00u, 4); // a next-free block far beyond the file is not believed
    WriteBytes(Path("W.DBT"), dbt + std::string(512, 'q'));
    t.Close();
    t.Open();
    t.UpdateMemoData(2, "end");
    EXPECT_EQ(t.GetFieldInt("OPIS"), 2);
    EXPECT_EQ(ReadBytes(Path("W.DBT")).size(), 1024u + 5);

    WriteBytes(Path("N.DBF"), RawDbf(kTwoFields, {""}, 0x83)); // announces a memo file it lacks
    TXBase lacking;
    lacking.SetFilename(Path("N.DBF"));
    lacking.Open();
    Watch(lacking);
    lacking.UpdateMemoData(2, "x");
    EXPECT_EQ(lacking.GetMemoData(1), "");
    EXPECT_EQ(codes_, (std::vector<int>{11, 11, 16}));
}

// Every raised I/O error, made to happen through the file layer.
TEST_F(DbfTest, FailingReadsAndWritesRaiseTheirCodes)
{
    const std::string bytes = RawDbf(kTwoFields, {" A", " B"});
    // Reads on opening: 1 header, 2-3 descriptors, 4 record 1.
    struct Case {
        const char* what;
        int failRead, failWrite;
        std::function<void(TXBase&)> act;
        int code;
    } cases[] = {
        {"header read", 1, 0, nullptr, 51},
        {"descriptor read", 3, 0, nullptr, 52},
        {"record read on opening", 4, 0, nullptr, 53},
        {"record read when moving", 5, 0, [](TXBase& t) { t.GotoNext(); }, 53},
        {"record write on Post", 0, 1, [](TXBase& t) { t.PutFieldByNumber(1, "x"); t.Post(); }, 54},
        {"record write when moving", 0, 1, [](TXBase& t) { t.PutFieldByNumber(1, "x"); t.GotoNext(); }, 54},
        {"header write on close", 0, 2, [](TXBase& t) { t.PutFieldByNumber(1, "x"); t.Close(); }, 54},
        {"record write on append", 0, 1, [](TXBase& t) { t.AppendBlank(); }, 55},
        {"header write on append", 0, 2, [](TXBase& t) { t.AppendBlank(); }, 55},
        {"read while packing", 5, 0, [](TXBase& t) { t.DBFPack(); }, 54},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(Path("IO.DBF"), bytes);
        FaultyFileSystem faulty;
        faulty.failRead = c.failRead;
        faulty.failWrite = c.failWrite;
        TXBase t;
        t.SetFileSystem(&faulty);
        t.SetFilename(Path("IO.DBF"));
        int code = RaisedCode([&] {
            t.Open();
            if (c.act)
                c.act(t);
        });
        EXPECT_EQ(code, c.code);
        if (c.code == 55) {
            EXPECT_EQ(t.RecordCount(), 2) << "a failed append leaves the count";
        }
        if (t.Active())
            t.Close();
        EXPECT_EQ(GetLE(ReadBytes(Path("IO.DBF")), 4, 4), 2u);
        TXBase again; // a failed write leaves no record the header does not count
        again.SetFilename(Path("IO.DBF"));
        again.Open();
        EXPECT_EQ(again.RecordCount(), 2);
    }
}

TEST_F(DbfTest, ReadOnlyFilesReadButRefuseWrites)
{
    WriteBytes(Path("RO.DBF"), RawDbf(kTwoFields, {" A"}));
    const std::string before = ReadBytes(Path("RO.DBF"));
    FaultyFileSystem media;
    media.readOnly = true;
    TXBase t;
    t.SetFileSystem(&media);
    t.SetFilename(Path("RO.DBF"));
    t.Open();
    EXPECT_TRUE(t.ReadOnly());
    EXPECT_EQ(t.GetFieldByName("KODA"), "A");
    t.PutFieldByName("KODA", "B");
    EXPECT_EQ(RaisedCode([&] { t.Post(); }), 54);
    EXPECT_TRUE(t.Modified()) << "the change is still only in memory";
    EXPECT_EQ(RaisedCode([&] { t.Close(); }), 54) << "the pending change cannot be written";
    EXPECT_FALSE(t.Active());
    t.Open();
    EXPECT_EQ(RaisedCode([&] { t.AppendBlank(); }), 55);
    EXPECT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(RaisedCode([&] { t.DBFZap(0); }), 54);
    EXPECT_EQ(t.RecordCount(), 1) << "a failed zap leaves the table as it was";
    EXPECT_EQ(ReadBytes(Path("RO.DBF")), before);
}

TEST_F(DbfTest, FilesWithoutWritePermissionOpenReadOnly)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    WriteBytes(Path("RO.DBF"), RawDbf(kTwoFields, {" A"}));
    ::chmod(Path("RO.DBF").c_str(), 0444);
    TXBase t;
    t.SetFilename(Path("RO.DBF"));
    t.Open();
    EXPECT_TRUE(t.ReadOnly());
    EXPECT_EQ(t.GetFieldByName("KODA"), "A");
    EXPECT_EQ(RaisedCode([&] { t.AppendBlank(); }), 55);
}

// One program may hold a table twice (a table translated through itself, two columns through one
// master): the second handle reads only and follows what the first one writes.
TEST_F(DbfTest, ASecondHandleOfOneProgramReadsAndFollowsTheFirst)
{
    auto record = [](const std::string& code, const std::string& block) {
        return " " + TXBase::PadRight(code, 4) + TXBase::PadLeft(block, 10);
    };
    WriteBytes(Path("L.DBF"), RawDbf(kTwoFields, {record("A", "1"), record("B", "")}, 0x83));
    std::string dbt(1024, '\0');
    dbt.replace(512, 7, "memo\x1A\x1A");
    WriteBytes(Path("L.DBT"), dbt);
    TXBase first, second, third;
    first.SetFilename(Path("L.DBF"));
    second.SetFilename(Path("l.dbf"));
    first.Open();
    ASSERT_NO_THROW(second.Open());
    EXPECT_FALSE(first.ReadOnly());
    EXPECT_TRUE(second.ReadOnly());
    EXPECT_EQ(second.GetFieldByName("KODA"), "A");
    EXPECT_EQ(second.GetMemoData(1), "memo");

    // The first handle changes record 1 and appends record 3; the second one sees both when it moves.
    first.PutFieldByName("KODA", "A2");
    first.Post();
    first.AppendBlank();
    first.PutFieldByName("KODA", "C");
    first.Post();
    second.GotoBOF();
    EXPECT_EQ(second.GetFieldByName("KODA"), "A2") << "not the record read before";
    std::vector<std::string> seen;
    for (second.GotoBOF(); !second.Eof(); second.GotoNext())
        seen.push_back(second.GetFieldByName("KODA"));
    EXPECT_EQ(seen, (std::vector<std::string>{"A2", "B", "C"}));
    second.SetSearchField("KODA");
    EXPECT_EQ(second.Seek("C", true), 3);

    // It cannot write, and the file cannot be replaced under either handle.
    second.GotoBOF();
    second.PutFieldByName("KODA", "X");
    EXPECT_EQ(RaisedCode([&] { second.Post(); }), 54);
    second.RefreshRecord();
    EXPECT_EQ(second.GetFieldByName("KODA"), "A2");
    EXPECT_FALSE(first.DBFCreate(Path("L.DBF"), {"X=C1"})) << "not replaced under an open table";
    EXPECT_EQ(first.LastErrorCode(), 26);

    first.DBFZap(0);
    second.GotoBOF();
    EXPECT_TRUE(second.Eof());
    EXPECT_EQ(second.RecordCount(), 0);

    // With the writer closed, the next handle writes again.
    first.Close();
    third.SetFilename(Path("L.DBF"));
    third.Open();
    EXPECT_FALSE(third.ReadOnly());
    third.AppendBlank();
    third.PutFieldByName("KODA", "D");
    third.Post();
    second.GotoBOF();
    EXPECT_EQ(second.GetFieldByName("KODA"), "D");
}

namespace {

// A child process that opens `path` for writing as another program would (a description of its
// own with a lock over the whole file), says whether it got the lock through a pipe, and keeps it
// until the parent closes its end. It does not use the engine: a forked child shares the parent's
// open descriptions, and with them the parent's locks.
class OtherProgram {
public:
    explicit OtherProgram(const std::string& path)
    {
        int toParent[2], toChild[2];
        if (::pipe(toParent) != 0 || ::pipe(toChild) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(toParent[0]);
            ::close(toChild[1]);
            char said = 'e';
            int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
            struct flock fl {};
            fl.l_type = F_WRLCK;
            fl.l_whence = SEEK_SET;
            if (fd >= 0)
                said = ::fcntl(fd, F_OFD_SETLK, &fl) == 0 ? 'o' : 'l';
            (void)!::write(toParent[1], &said, 1);
            char c;
            (void)!::read(toChild[0], &c, 1); // until the parent closes its end
            ::_exit(0);
        }
    ::close(toParent[1]);
        ::close(toChild[0]);
        release_ = toChild[1];
        if (::read(toParent[0], &said_, 1) != 1)
            said_ = '?';
        ::close(toParent[0]);
    }
    ~OtherProgram()
    {
        ::close(release_);
        int status = 0;
        if (pid_ > 0)
            ::waitpid(pid_, &status, 0);
    }
    // 'o' locked the file, 'l' found it locked, 'e' could not open it.
    char Said() const { return said_; }

private:
    pid_t pid_ = -1;
    int release_ = -1;
    char said_ = '?';
};

} // namespace

// Another program is still kept out, and keeps this one out, whichever handle holds the lock.
TEST_F(DbfTest, AnotherProgramsOpenTableKeepsThisOneOut)
{
    WriteBytes(Path("L.DBF"), RawDbf(kTwoFields, {" A"}));
    {
        OtherProgram other(Path("L.DBF"));
        ASSERT_EQ(other.Said(), 'o');
        TXBase t;
        t.SetFilename(Path("L.DBF"));
        EXPECT_EQ(RaisedCode([&] { t.Open(); }), 61);
        EXPECT_FALSE(t.Active());
        EXPECT_FALSE(t.DBFCreate(Path("L.DBF"), {"X=C1"}));
        t.SetReadWithoutLock(true); // looking needs no lock
        t.Open();
        EXPECT_TRUE(t.ReadOnly());
        EXPECT_EQ(t.GetFieldByName("KODA"), "A");
    }
    TXBase first, second;
    first.SetFilename(Path("L.DBF"));
    second.SetFilename(Path("L.DBF"));
    first.Open();
    second.Open();
    EXPECT_EQ(OtherProgram(Path("L.DBF")).Said(), 'l');
    first.Close();
    EXPECT_EQ(OtherProgram(Path("L.DBF")).Said(), 'l') << "the second handle holds the lock on";
    second.Close();
    EXPECT_EQ(OtherProgram(Path("L.DBF")).Said(), 'o');
}

TEST_F(DbfTest, FileNamesAreFoundWhateverTheirCase)
{
    fs::create_directories(dir_ / "Sub");
    WriteBytes(dir_ / "Sub" / "kg000ss0.dbf", RawDbf(kTwoFields, {" A"}));
    for (std::string name : {"Sub/KG000SS0.DBF", "Sub/KG000SS0", "Sub/kg000ss0.DBF", "Sub\\KG000SS0"}) {
        TXBase t;
        t.SetFilename(Path(name));
        t.Open();
        EXPECT_EQ(t.GetFieldByName("KODA"), "A") << name;
    }
    TXBase t;
    t.SetFilename(Path("sub/KG000SS0")); // folders are not searched
    EXPECT_EQ(RaisedCode([&] { t.Open(); }), 60);
}

// Arbitrary bytes never crash the engine or read outside its buffers (checked under ASan).
TEST_F(DbfTest, ArbitraryBytesAreReadSafely)
{
    std::mt19937 rng(12345);
    const std::string base = RawDbf({{"A", 'C', 3}, {"B", 'N', 5, 2}, {"M", 'M', 10}, {"D", 'D', 8}},
                                    {" abc 12.5         1 20240305", "*xyz  1.0         2 2024"}, 0x83);
    std::string dbt(2048, 'm');
    for (int round = 0; round < 400; ++round) {
        std::string bytes = base;
        int flips = 1 + static_cast<int>(rng() % 8);
        for (int i = 0; i < flips; ++i)
            bytes[rng() % bytes.size()] = static_cast<char>(rng());
        if (round % 5 == 0)
            bytes.resize(rng() % bytes.size());
        WriteBytes(Path("Z.DBF"), bytes);
        dbt[rng() % dbt.size()] = '\x1A';
        WriteBytes(Path("Z.DBT"), dbt.substr(0, rng() % dbt.size()));
        TXBase t;
        t.OnError = [](int, const std::string&) {};
        try {
            t.SetFilename(Path("Z.DBF"));
            t.Open();
            for (t.GotoBOF(); !t.Eof(); t.GotoNext())
                for (int f = 1; f <= t.FieldCount(); ++f) {
                    std::string v = t.GetFieldByNumber(f);
                    t.GetFieldDat(t.GetFieldName(f));
                    t.GetFieldNum(t.GetFieldName(f));
                    if (t.GetFieldType(f) == zvt::dbf::xbfMemo)
                        t.GetMemoData(t.GetFieldInt(t.GetFieldName(f)));
                }
        } catch (const EXBaseException&) {
        }
    }
}
