// The table object on open files: navigation, field access, puts and their fitting rules, dates,
// records, search and the whole-file operations.
#include "DbfTestSupport.h"

using namespace dbftest;
using zvt::dbf::EXBaseException;

namespace {

// SIFRA N(6,2), IME C(5), DATUM D, POPRAVI C(1); records hold SIFRA 1..n as text "  n.00".
class TableTest : public DbfTest {
protected:
    // Builds a file whose records are raw text. Each record is a blank deletion flag, SIFRA
    // right-aligned in 6 bytes, IME left-aligned in 5, the fixed date 20240305 and "*", so
    // 1+6+5+8+1 = 21 bytes. For i = 3 the record is "   3.00R3   20240305*".
    std::string MakeTable(const std::string& name, int records)
    {
        std::vector<std::string> recs;
        for (int i = 1; i <= records; ++i) {
            char buf[64];
            std::snprintf(buf, sizeof buf, " %6s%-5s%8s%s", (std::to_string(i) + ".00").c_str(),
                          ("R" + std::to_string(i)).c_str(), "20240305", "*");
            recs.push_back(buf);
        }
        std::string path = Path(name);
        WriteBytes(path, RawDbf({{"SIFRA", 'N', 6, 2}, {"IME", 'C', 5}, {"DATUM", 'D', 8}, {"POPRAVI", 'C', 1}}, recs));
        return path;
    }
    // Opens the table MakeTable built under the name T.DBF and calls Watch right after Open. Later
    // checks compare codes_ against the codes expected from the calls that follow.
    void OpenTable(TXBase& t, int records)
    {
        t.SetFilename(MakeTable("T.DBF", records));
        t.Open();
        Watch(t);
    }
};

} // namespace

TEST_F(TableTest, EmptyTableOpensAtRecordOneBeyondTheEnd)
{
    TXBase t;
    OpenTable(t, 0);
    // With no records the cursor stands on record 1, which counts both as past the end and as
    // before the start.
    EXPECT_EQ(t.Recno(), 1);
    EXPECT_TRUE(t.Eof());
    EXPECT_TRUE(t.Bof());
    // A field read there comes back empty and no code is recorded.
    EXPECT_EQ(t.GetFieldByName("IME"), "");
    char buf[32];
    // DBFReadRecordToBuffer still returns the full record length, 21, and the buffer holds only
    // blanks.
    ASSERT_EQ(t.DBFReadRecordToBuffer(buf, 32), 21);
    EXPECT_EQ(std::string(buf, 21), std::string(21, ' '));
    EXPECT_TRUE(codes_.empty());
}

TEST_F(TableTest, NavigationLimits)
{
    TXBase t;
    OpenTable(t, 5);
    EXPECT_EQ(t.GetFieldByName("IME"), "R1");
    t.GotoEOF();
    EXPECT_EQ(t.Recno(), 5) << "GotoEOF is the last record, not past it";
    EXPECT_TRUE(t.LastRec());
    EXPECT_FALSE(t.Eof());
    EXPECT_EQ(t.GetFieldByName("IME"), "R5");
    // One step past the last record reaches Eof, where every field reads empty.
    t.GotoNext();
    EXPECT_TRUE(t.Eof());
    EXPECT_EQ(t.GetFieldByName("IME"), "");

    // Record 0 is the Bof position, and reaching it records no code.
    t.GotoRecord(0);
    EXPECT_TRUE(t.Bof());
    EXPECT_EQ(t.GetFieldByName("IME"), "");
    EXPECT_TRUE(codes_.empty());

    // Asking for record 10 of 5 leaves the cursor at 6, one past the end, and records code 3
    // without throwing.
    t.GotoRecord(t.RecordCount() + 5);
    EXPECT_EQ(t.Recno(), 6);
    EXPECT_EQ(codes_, std::vector<int>{3}) << "out of range is silent";
    EXPECT_EQ(t.GetFieldByName("IME"), "");

    // GotoBOF stands on record 1, so one GotoPrev reaches 0. A second GotoPrev lands on
    // RecordCount()+1, like any other out-of-range move.
    t.GotoBOF();
    t.GotoPrev();
    EXPECT_EQ(t.Recno(), 0);
    t.GotoPrev(); // below 0 is out of range too
    EXPECT_EQ(t.Recno(), 6);
}

TEST_F(TableTest, MovingWritesAModifiedRecordOnlyWithAutoUpdate)
{
    TXBase t;
    OpenTable(t, 3);
    // AutoUpdate is on after Open, so GotoNext writes the pending put before leaving record 1.
    t.PutFieldByName("IME", "NOVO");
    EXPECT_TRUE(t.Modified());
    t.GotoNext();
    t.GotoBOF();
    EXPECT_EQ(t.GetFieldByName("IME"), "NOVO");

    // Without AutoUpdate a move discards the pending put, and coming back re-reads "NOVO" from the
    // file.
    t.SetAutoUpdate(false);
    t.PutFieldByName("IME", "DRUGO");
    t.GotoNext();
    t.GotoBOF();
    EXPECT_EQ(t.GetFieldByName("IME"), "NOVO");
    t.PutFieldByName("IME", "DRUGO");
    t.Close(); // without AutoUpdate closing drops the change as well
    t.Open();
    EXPECT_EQ(t.GetFieldByName("IME"), "NOVO");
}

TEST_F(TableTest, OnChangingCanHoldTheCursor)
{
    TXBase t;
    OpenTable(t, 3);
    int asked = 0;
    // The handler refuses every move. GotoRecord(3) asks it once, and the cursor stays on record
    // 1.
    t.OnChanging = [&](TXBase&, bool& allowed) {
        ++asked;
        allowed = false;
    };
    t.GotoRecord(3);
    EXPECT_EQ(t.Recno(), 1);
    EXPECT_EQ(asked, 1);
    // A Seek from the top needs a move; the first refusal makes it return -1.
    t.SetSearchField("IME");
    EXPECT_EQ(t.Seek("R3", false), -1) << "a refused move ends the search instead of looping";
}

TEST_F(TableTest, FieldNamesAreFoundByTheLookupRules)
{
    TXBase t;
    OpenTable(t, 1);
    // Names in all capitals or all lowercase match, and so does one with only its first letter
    // lowercase. A name with only its first letter uppercase does not match. Text after a blank is
    // ignored, while a leading blank, a shorter or longer name, or empty text gives 0.
    struct Case {
        const char* name;
        int number;
    } cases[] = {
        {"POPRAVI", 4}, {"popravi", 4}, {"Popravi", 0}, {"pOPRAVI", 4}, {"POPRAVI xyz", 4},
        {" POPRAVI", 0}, {"POPRAV", 0},  {"POPRAVIX", 0}, {"", 0},         {"SIFRA", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(t.GetFieldNumberFromName(c.name), c.number) << '"' << c.name << '"';
    EXPECT_TRUE(codes_.empty()) << "error 10 only with DebugErr";

    // Reads by name follow the same rules: "Popravi" finds nothing and reads empty, while
    // "popravi" reads POPRAVI's "*".
    EXPECT_EQ(t.GetFieldByName("Popravi"), "");
    EXPECT_EQ(t.GetFieldByName("popravi"), "*");
    // A put to an unknown name records 13 and then 17, and the record stays unmodified.
    t.PutFieldByName("NIMA", "x");
    EXPECT_EQ(codes_, (std::vector<int>{13, 17}));
    EXPECT_FALSE(t.Modified());
}

TEST_F(TableTest, BadFieldNumbersGiveNeutralResults)
{
    TXBase t;
    OpenTable(t, 1);
    // 0 lies before the first field, 5 is one past the four fields, and -1 is negative; each gives
    // the neutral result.
    for (int n : {0, 5, -1}) {
        codes_.clear();
        EXPECT_EQ(t.GetFieldName(n), "");
        EXPECT_EQ(t.GetFieldType(n), zvt::dbf::xbfUnknown);
        EXPECT_EQ(t.GetFieldTypeChar(n), ' ');
        EXPECT_EQ(t.GetFieldSize(n), 0);
        EXPECT_EQ(t.GetFieldDecimals(n), 0);
        EXPECT_EQ(t.GetFieldByNumber(n), "");
        t.PutFieldByNumber(n, "1");
        // The seven calls record one code each, in call order, and both type queries share code 7.
        EXPECT_EQ(codes_, (std::vector<int>{6, 7, 7, 8, 9, 12, 14})) << n;
    }
    // Valid numbers still report their types: N gives xbfNumber and D gives xbfDate.
    EXPECT_EQ(t.GetFieldType(1), zvt::dbf::xbfNumber);
    EXPECT_EQ(t.GetFieldType(3), zvt::dbf::xbfDate);
}

// What a put stores, and which silent error says the value did not fit as given.
TEST_F(DbfTest, PutsFitTheTextToTheField)
{
    // C, D and L text is padded or cut at the right, while N and M text is padded or cut at the
    // left. A cut that drops more than blanks records 22. In N(6,2) the point belongs at byte
    // 6-2-1 = 3. "12.50" stores as " 12.50" with its point there. "12.5" stores as "  12.5" with
    // the point at 4, which records 21 but keeps the value.
    struct Case {
        char type;
        int length, decimals;
        std::string text, stored;
        std::vector<int> codes;
    } cases[] = {
        {'C', 5, 0, "ABCDEFGHIJ", "ABCDE", {22}},
        {'N', 5, 0, "ABCDEFGHIJ", "FGHIJ", {22}},
        {'M', 10, 0, "17", "        17", {}},
        {'L', 1, 0, "T", "T", {}},
        {'D', 8, 0, "2024", "2024    ", {}},
        {'C', 3, 0, "AB   ", "AB ", {}},             // only blanks lost: nothing was cut
        {'N', 6, 2, "12.5", "  12.5", {21}},         // stored anyway
        {'N', 6, 2, "12.50", " 12.50", {}},
        {'N', 6, 2, "", "      ", {}},               // a blank number has no point to misplace
        {'N', 6, 2, "1234.567", "34.567", {22, 21}},
        {'N', 3, 2, "1", "  1", {21}},               // the point belongs in the first byte
    };
    // For N(3,2) the point's byte is 3-2-1 = 0, so "1" stored as "  1" records 21. "1234.567" is
    // first cut to its rightmost six bytes, "34.567" (22), and its point at byte 2 then gives 21.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type + std::to_string(c.length) + "," + std::to_string(c.decimals) + " <- " + c.text);
        WriteBytes(Path("P.DBF"), RawDbf({{"F", c.type, c.length, c.decimals}}, {""}));
        TXBase t;
        t.SetFilename(Path("P.DBF"));
        t.Open();
        Watch(t);
        codes_.clear();
        t.PutFieldByNumber(1, c.text);
        EXPECT_EQ(codes_, c.codes);
        EXPECT_TRUE(t.Modified());
        char rec[300];
        int n = t.DBFReadRecordToBuffer(rec, sizeof rec);
        // rec[0] is the deletion flag, so the field starts at rec+1 and fills the other n-1 bytes.
        EXPECT_EQ(std::string(rec + 1, static_cast<std::size_t>(n - 1)), c.stored);
        // In every case PadLeft returns exactly length bytes, by cutting at the left or padding
        // with blanks at the left; PadRight does the same at the right.
        EXPECT_EQ(TXBase::PadLeft(c.text, c.length).size(), static_cast<std::size_t>(c.length));
    }
    EXPECT_EQ(TXBase::PadLeft("ABCDEFGHIJ", 5), "FGHIJ");
    EXPECT_EQ(TXBase::PadLeft("12", 4), "  12");
    EXPECT_EQ(TXBase::PadRight("ABCDEFGHIJ", 5), "ABCDE");
    EXPECT_EQ(TXBase::PadRight("12", 4), "12  ");
}

TEST_F(TableTest, ReadingTrimsTrailingBlanksAndControlCharacters)
{
    // The record text begins with the blank deletion flag, so the field holds "ab" followed by CR,
    // LF, tab and a blank, and a read drops all four.
    WriteBytes(Path("R.DBF"), RawDbf({{"A", 'C', 6}}, {std::string(" ab\r\n\t ")}));
    TXBase t;
    t.SetFilename(Path("R.DBF"));
    t.Open();
    EXPECT_EQ(t.GetFieldByNumber(1), "ab");
    t.PutFieldByNumber(1, "  x");
    EXPECT_EQ(t.GetFieldByNumber(1), "  x") << "leading blanks stay";
}

TEST_F(TableTest, NumbersReadAndWritten)
{
    TXBase t;
    OpenTable(t, 1);
    // GetFieldInt accepts only whole integer text, signed or with leading blanks. GetFieldNum also
    // accepts a point or a comma as the decimal mark. Empty text, partly numeric text, "inf" and a
    // lone sign give 0 from both.
    struct Read {
        std::string text;
        long long i;
        double d;
    } reads[] = {
        {"12", 12, 12.0}, {"  -7", -7, -7.0}, {"12.50", 0, 12.5}, {"1,5", 0, 1.5},
        {"", 0, 0.0},     {"12a", 0, 0.0},   {"inf", 0, 0.0},    {"-", 0, 0.0},
    };
    for (const Read& r : reads) {
        t.PutFieldByName("IME", r.text);
        EXPECT_EQ(t.GetFieldInt("IME"), r.i) << r.text;
        EXPECT_DOUBLE_EQ(t.GetFieldNum("IME"), r.d) << r.text;
    }
    // The 13-digit text keeps its rightmost six digits in N(6,2), "890123", which reads back as an
    // integer.
    t.PutFieldByName("SIFRA", std::string("1234567890123"));
    EXPECT_EQ(t.GetFieldInt("SIFRA"), 890123);

    // UpdFieldNum formats with the field's two decimals. 0.125 rounds up to 0.13, but 2.675 gives
    // 2.67 because the double lies just below 2.675. -0.001 rounds to a plain "0.00" without a
    // sign.
    struct Write {
        double v;
        const char* stored; // in N(6,2)
    } writes[] = {{12.5, " 12.50"}, {0.125, "  0.13"}, {2.675, "  2.67"}, {-3, " -3.00"}, {-0.001, "  0.00"}, {0, "  0.00"}};
    codes_.clear();
    for (const Write& w : writes) {
        t.UpdFieldNum("SIFRA", w.v);
        char rec[32];
        t.DBFReadRecordToBuffer(rec, sizeof rec);
        EXPECT_EQ(std::string(rec + 1, 6), w.stored) << w.v;
    }
    EXPECT_TRUE(codes_.empty());
    // In the C(5) field the two-decimal "1.50" fits. With five decimals, "1.50000" is cut at the
    // right to "1.500" and records 22.
    t.UpdFieldNum2D("IME", 1.5);
    EXPECT_EQ(t.GetFieldByName("IME"), "1.50");
    t.UpdFieldNum5D("IME", 1.5);
    EXPECT_EQ(t.GetFieldByName("IME"), "1.500") << "cut at the right in a C field";
    EXPECT_EQ(codes_, std::vector<int>{22});
    codes_.clear();
    t.UpdFieldNum("NIMA", 1.5);
    EXPECT_EQ(codes_, std::vector<int>{14}) << "UpdFieldNum stores by number";
    codes_.clear();
    t.PutFieldByName("IME", 42LL);
    EXPECT_EQ(t.GetFieldByName("IME"), "42");
    // -12345 is six characters, so the C(5) field keeps "-1234" and records 22.
    t.UpdFieldInt("IME", -12345);
    EXPECT_EQ(t.GetFieldByName("IME"), "-1234");
    EXPECT_EQ(codes_, std::vector<int>{22});
}

TEST_F(TableTest, DatesFollowTheFixedFormat)
{
    TXBase t;
    OpenTable(t, 1);
    // SetDateFormat is static, so the format applies to every table. 'd', 'M' and 'Y' change order
    // and separator as listed, and the 'X' entry with ',' shows day-month-year with '/'.
    struct Shown {
        char order, sep;
        const char* text;
    } shown[] = {{'D', '.', "05.03.2024"}, {'d', '-', "05-03-2024"}, {'M', '/', "03/05/2024"},
                 {'Y', '-', "2024-03-05"}, {'X', ',', "05/03/2024"}};
    for (const Shown& s : shown) {
        TXBase::SetDateFormat(s.order, s.sep);
        EXPECT_EQ(t.GetFieldDat("DATUM"), s.text) << s.order << s.sep;
    }
    // Back in day.month.year, a blank date shows only its two separators, and with ';' as the
    // separator both become '/'.
    TXBase::SetDateFormat('D', '.');
    t.PutFieldByName("DATUM", "");
    EXPECT_EQ(t.GetFieldDat("DATUM"), "..");
    TXBase::SetDateFormat('D', ';');
    EXPECT_EQ(t.GetFieldDat("DATUM"), "//");

    // UpdFieldDat reads the numbers in the order set, and any non-digit separates them or is
    // skipped. A two-digit year stays 0099, a date with day, month and year all too large becomes
    // 99991231, and zero day and month become 01. Parts after the third are ignored, and blank
    // text stores eight blanks.
    struct Typed {
        char order;
        const char* text;
        const char* stored;
    } typed[] = {
        {'D', "5.3.2024", "20240305"}, {'D', "1.2.99", "00990201"},   {'D', "40.13.12345", "99991231"},
        {'D', " x5/3/2024", "20240305"}, {'D', "0.0.0", "00000101"}, {'M', "3/5/2024", "20240305"},
        {'Y', "2024-3-5", "20240305"},  {'D', "5.3.2024.7.8", "20240305"}, {'D', "   ", "        "},
    };
    for (const Typed& c : typed) {
        TXBase::SetDateFormat(c.order, '.');
        t.UpdFieldDat("DATUM", c.text);
        char rec[32];
        t.DBFReadRecordToBuffer(rec, sizeof rec);
        // DATUM starts at byte 12, after the flag, SIFRA's 6 bytes and IME's 5.
        EXPECT_EQ(std::string(rec + 12, 8), c.stored) << c.order << " " << c.text;
    }
}

TEST_F(TableTest, AppendBlankAddsAWholeBlankRecordWithoutPostingThePreviousOne)
{
    TXBase t;
    OpenTable(t, 2);
    int asked = 0, appended = 0;
    // OnChanging only counts calls, which shows that AppendBlank never asks it.
    t.OnChanging = [&](TXBase&, bool&) { ++asked; };
    t.OnAppended = [&](TXBase& sender) {
        ++appended;
        EXPECT_EQ(sender.Recno(), sender.RecordCount());
    };
    // This put on record 1 is still pending when AppendBlank runs, and it is dropped rather than
    // posted.
    t.PutFieldByName("IME", "LOST");
    t.AppendBlank();
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(appended, 1);
    EXPECT_EQ(t.RecordCount(), 3);
    EXPECT_FALSE(t.Modified());
    t.PutFieldByName("IME", "NEW");
    t.Insert();
    t.Close();
    std::string b = ReadBytes(Path("T.DBF"));
    // The header is 32 bytes, plus four 32-byte field descriptors and a terminator byte, 161 in
    // all. Records are 21 bytes, and the record count is stored little-endian at bytes 4 to 7.
    const std::size_t h = 32 * 4 + 33, len = 21;
    EXPECT_EQ(GetLE(b, 4, 4), 4u);
    ASSERT_EQ(b.size(), h + 4 * len);
    // IME of record 1 starts at h + 1 + 6, after the flag and SIFRA.
    EXPECT_EQ(b.substr(h + 7, 5), "R1   ") << "the change before AppendBlank was not posted";
    // The fourth record, which Insert added, is all blanks in the file.
    EXPECT_EQ(b.substr(h + 3 * len), std::string(len, ' '));
}

TEST_F(TableTest, DeletedFlagAndOnDeleting)
{
    TXBase t;
    OpenTable(t, 1);
    bool allow = false;
    // OnDeleting decides through allow. While it refuses, SetDeleted(true) changes neither the
    // flag nor Modified.
    t.OnDeleting = [&](TXBase&, bool& allowed) { allowed = allow; };
    t.SetDeleted(true);
    EXPECT_FALSE(t.Deleted());
    EXPECT_FALSE(t.Modified());
    allow = true;
    t.SetDeleted(true);
    EXPECT_TRUE(t.Deleted());
    // After Post, RefreshRecord reads the record again from the file, which now holds the flag.
    t.Post();
    t.RefreshRecord();
    EXPECT_TRUE(t.Deleted());
    t.SetDeleted(false);
    EXPECT_FALSE(t.Deleted());
}

TEST_F(TableTest, SeekComparesTheSearchFieldExactly)
{
    TXBase t;
    OpenTable(t, 5);
    t.SetSearchField("IME");
    // Seek with true searches from the top and returns the record number. With false it searches
    // from the current record, so after record 3 "R2" is missing and the cursor ends at Eof.
    EXPECT_EQ(t.Seek("R3", true), 3);
    EXPECT_EQ(t.Seek("R2", false), -1) << "from the current record on";
    EXPECT_TRUE(t.Eof());
    EXPECT_EQ(t.Seek("R2", true), 2);
    // The match is case-sensitive and against the whole value without its trailing blanks, so "r2"
    // and the prefix "R" both fail.
    EXPECT_EQ(t.Seek("r2", true), -1);
    EXPECT_EQ(t.Seek("R", true), -1);
    t.SetSearchField("SIFRA");
    EXPECT_EQ(t.Seek("4.00", true), -1) << "leading blanks are part of the value";
    EXPECT_EQ(t.Seek("  4.00", true), 4);
}

TEST_F(TableTest, ZapEmptiesTheFileToItsHeader)
{
    TXBase t;
    OpenTable(t, 1000);
    // h is the 161-byte header of this four-field file.
    const std::size_t h = 32 * 4 + 33;
    t.GotoRecord(500);
    // Zapping from record 500 leaves the table open and empty at record 1, with the file cut to
    // its header.
    ASSERT_TRUE(t.DBFZap(0));
    EXPECT_TRUE(t.Active());
    EXPECT_EQ(t.RecordCount(), 0);
    EXPECT_EQ(t.Recno(), 1);
    EXPECT_EQ(ReadBytes(Path("T.DBF")).size(), h);
    // One blank record appended after the zap makes the file exactly 21 bytes longer.
    t.AppendBlank();
    t.Close();
    EXPECT_EQ(ReadBytes(Path("T.DBF")).size(), h + 21);

    t.Open();
    // With a nonzero argument the result is the same header-only file, with a count of 0.
    ASSERT_TRUE(t.DBFZap(7));
    EXPECT_EQ(t.RecordCount(), 0);
    t.Close();
    std::string b = ReadBytes(Path("T.DBF"));
    EXPECT_EQ(b.size(), h) << "no room is left for records the header does not count";
    EXPECT_EQ(GetLE(b, 4, 4), 0u);
    t.Open(); // a zapped file opens again
    EXPECT_EQ(t.RecordCount(), 0);
    t.Close();

    // A table that was never opened cannot be zapped: DBFZap throws.
    TXBase closed;
    EXPECT_THROW(closed.DBFZap(0), EXBaseException);
}

TEST_F(TableTest, PackRemovesDeletedRecordsInPlace)
{
    TXBase t;
    OpenTable(t, 5);
    // Records 2 and 4 are flagged, and the cursor then returns to record 1.
    for (int r : {2, 4}) {
        t.GotoRecord(r);
        t.SetDeleted(true);
    }
    t.GotoBOF();
    const std::size_t before = ReadBytes(Path("T.DBF")).size();
    // DBFPack returns 5 here, as many records as the table held, and leaves 3 records with the
    // cursor at 0.
    EXPECT_EQ(t.DBFPack(), 5);
    EXPECT_EQ(t.RecordCount(), 3);
    EXPECT_EQ(t.Recno(), 0);
    std::vector<std::string> names;
    for (t.GotoBOF(); !t.Eof(); t.GotoNext())
        names.push_back(t.GetFieldByName("IME"));
    EXPECT_EQ(names, (std::vector<std::string>{"R1", "R3", "R5"}));
    t.Close();
    std::string b = ReadBytes(Path("T.DBF"));
    EXPECT_EQ(b.size(), before - 2 * 21) << "the file is cut after the kept records";
    // The header's record count drops to 3 as well.
    EXPECT_EQ(GetLE(b, 4, 4), 3u);
    t.Open(); // and so opens again
    EXPECT_EQ(t.RecordCount(), 3);
}

TEST_F(TableTest, PackWritesAPendingChangeFirst)
{
    TXBase t;
    OpenTable(t, 2);
    t.GotoRecord(2);
    // The put on record 2 is still pending when DBFPack runs; packing writes it first, so it
    // survives.
    t.PutFieldByName("IME", "KEPT");
    t.DBFPack();
    t.GotoRecord(2);
    EXPECT_EQ(t.GetFieldByName("IME"), "KEPT");
}

TEST_F(TableTest, CopyFileSkipsDeletedRecordsAndStopsAtTheCount)
{
    TXBase t;
    OpenTable(t, 5);
    t.GotoRecord(2);
    t.SetDeleted(true);
    // Record 2 is flagged, and record 3 has a pending put that every copy shows as "PEND".
    t.GotoRecord(3);
    t.PutFieldByName("IME", "PEND");
    // A count of 0 or less copies all records. A positive count limits the records written and
    // counts only copied ones, so 2 without deleted records gives R1 and PEND. With true the
    // flagged R2 is copied too.
    struct Case {
        long long count;
        bool deleted;
        std::vector<std::string> names;
    } cases[] = {
        {0, false, {"R1", "PEND", "R4", "R5"}},
        {0, true, {"R1", "R2", "PEND", "R4", "R5"}},
        {2, false, {"R1", "PEND"}},
        {-1, false, {"R1", "PEND", "R4", "R5"}},
        {50, true, {"R1", "R2", "PEND", "R4", "R5"}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(t.DBFCopyFile(Path("C.DBF"), c.count, c.deleted));
        TXBase copy;
        copy.SetFilename(Path("C.DBF"));
        copy.Open();
        std::vector<std::string> names;
        for (; !copy.Eof(); copy.GotoNext())
            names.push_back(copy.GetFieldByName("IME"));
        EXPECT_EQ(names, c.names) << c.count << c.deleted;
        // Each copy is exactly a 161-byte header plus 21 bytes per copied record.
        EXPECT_EQ(ReadBytes(Path("C.DBF")).size(), 32u * 4 + 33 + 21 * c.names.size());
    }
    Watch(t);
    EXPECT_FALSE(t.DBFCopyFile(Path("T.DBF"), 0, true)) << "not over the open table itself";
    EXPECT_EQ(codes_, std::vector<int>{27});
    // The refused copy leaves the table with its 5 records.
    EXPECT_EQ(t.RecordCount(), 5);
}

TEST_F(TableTest, ATableOnlyReadIsLeftByteForByte)
{
    std::string path = MakeTable("T.DBF", 20);
    std::string before = ReadBytes(path);
    TXBase t;
    t.SetFilename(path);
    t.Open();
    // A Seek, a full scan with date reads and an out-of-range GotoRecord change nothing on disk,
    // not even the header date.
    t.SetSearchField("IME");
    t.Seek("R7", true);
    for (t.GotoBOF(); !t.Eof(); t.GotoNext())
        t.GetFieldDat("DATUM");
    t.GotoRecord(99);
    t.Close();
    EXPECT_EQ(ReadBytes(path), before);
}

TEST_F(TableTest, CloseStampsTheDateOnlyAfterAChange)
{
    std::string path = MakeTable("T.DBF", 2);
    TXBase t;
    t.SetFilename(path);
    t.Open();
    // One put makes Close write the date bytes 1 to 3 of the header. DBFSetDateAMJ gives today's
    // three bytes to compare with.
    t.PutFieldByName("IME", "X");
    t.Close();
    std::string b = ReadBytes(path);
    unsigned char today[3];
    TXBase::DBFSetDateAMJ(today);
    EXPECT_EQ(b.substr(1, 3), std::string(reinterpret_cast<char*>(today), 3));
}

TEST_F(TableTest, FileNameCannotChangeWhileOpen)
{
    TXBase t;
    OpenTable(t, 1);
    std::string name = t.Filename();
    // SetFilename is refused while the table is open, and the old name stays.
    t.SetFilename("OTHER");
    EXPECT_EQ(t.Filename(), name);
    // With the refused rename, this Open on an open table and the second Close, the recorded codes
    // run 1, 0, 20.
    t.Open();
    t.Close();
    t.Close();
    EXPECT_EQ(codes_, (std::vector<int>{1, 0, 20}));
    // Once the table is closed the name is taken, with ".DBF" appended.
    t.SetFilename("OTHER");
    EXPECT_EQ(t.Filename(), "OTHER.DBF");
}
