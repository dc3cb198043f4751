// TXBase: one open dBase III table, a cursor and the current record in memory.
//
// Invariants kept while a table is open:
// - FNumRecords, FHeaderLen and FRecordLen mirror the header; the header bytes are composed from
//   them only when the header is written (WriteHeader).
// - The fields fill the record exactly (1 + sum of lengths == FRecordLen <= MaxRecordLen), so field
//   access never needs a bounds check beyond the field number. Opening refuses files that break this.
// - The file holds at least FHeaderLen + FNumRecords * FRecordLen bytes, and less than one record
//   more (besides a closing 0x1A): every path that writes keeps it so, and opening refuses a file
//   whose header counts fewer records than it holds.
// - The cursor is 0, a record number, or FNumRecords + 1; the buffer is blank for 0 and past the end.
#include "dbf/XBase.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iostream>
#include <mutex>

namespace zvt::dbf {
namespace {

char gDateOrder = 'D';
char gDateSeparator = '.';

std::uint32_t GetU32(const unsigned char* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

int GetU16(const unsigned char* p) { return int(p[0]) | int(p[1]) << 8; }

void PutU32(unsigned char* p, std::uint32_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}

void PutU16(unsigned char* p, int v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

// memmove that also takes the null data of an empty view.
void CopyBytes(char* dst, const char* src, std::size_t n)
{
    if (n > 0)
        std::memmove(dst, src, n);
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// Blanks and control characters, as the classic Trim functions see them.
bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string_view TrimRightView(std::string_view s)
{
    std::size_t n = s.size();
    while (n > 0 && IsBlankOrControl(s[n - 1]))
        --n;
    return s.substr(0, n);
}

std::string_view TrimView(std::string_view s)
{
    s = TrimRightView(s);
    std::size_t i = 0;
    while (i < s.size() && IsBlankOrControl(s[i]))
        ++i;
    return s.substr(i);
}

// Whole text as a decimal integer (leading blanks allowed); false when it is not one or overflows.
bool ParseInt(std::string_view s, long long& out)
{
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    s = s.substr(i);
    if (!s.empty() && s[0] == '+')
        s = s.substr(1);
    if (s.empty() || s[0] == '+')
        return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// A number written with '.' (or ',' by another installation) as decimal point; false otherwise.
bool ParseNumber(std::string_view s, double& out)
{
    s = TrimView(s);
    char buf[64];
    if (s.empty() || s.size() >= sizeof buf)
        return false;
    std::memcpy(buf, s.data(), s.size());
    std::size_t n = s.size();
    buf[n] = '\0';
    if (std::memchr(buf, '.', n) == nullptr)
        std::replace(buf, buf + n, ',', '.');
    const char* b = buf;
    if (*b == '+')
        ++b;
    const char* digits = *b == '-' ? b + 1 : b;
    if (!(std::isdigit(static_cast<unsigned char>(*digits)) || *digits == '.'))
        return false; // no "inf", "nan" or bare signs
    auto [p, ec] = std::from_chars(b, buf + n, out);
    return ec == std::errc() && p == buf + n;
}

// Fixed-point text of `v` with `decimals` places, from its 18 significant digits rounded half away
// from zero, '.' as decimal point; scientific form from 1e18 on. Empty when `v` is not finite.
std::string FormatFixed(double v, int decimals)
{
    if (!std::isfinite(v))
        return {};
    decimals = std::clamp(decimals, 0, 18);
    char buf[64];
    if (std::fabs(v) >= 1e18) {
        std::snprintf(buf, sizeof buf, "%.17E", v);
        return buf;
    }
    std::snprintf(buf, sizeof buf, "%.17e", std::fabs(v)); // d.ddddddddddddddddde+XX
    char digits[20];
    int nd = 0;
    for (const char* p = buf; *p != 'e'; ++p)
        if (*p != '.')
            digits[nd++] = *p;
    int exp10 = std::atoi(std::strchr(buf, 'e') + 1);
    int intDigits = exp10 + 1;           // digits before the point
    int keep = intDigits + decimals;      // digits that stay after rounding
    std::string kept;
    if (keep >= 0) {
        kept.assign(digits, static_cast<std::size_t>(std::min(keep, nd)));
        if (keep < nd && digits[keep] >= '5') {
            int i = static_cast<int>(kept.size()) - 1;
            while (i >= 0 && kept[i] == '9')
                kept[i--] = '0';
            if (i >= 0)
                ++kept[i];
            else {
                kept.insert(kept.begin(), '1');
                ++intDigits;
            }
        }
    }
    auto digitAt = [&](int i) { return i >= 0 && i < static_cast<int>(kept.size()) ? kept[i] : '0'; };
    std::string out;
    for (int i = 0; i < intDigits; ++i)
        out += digitAt(i);
    if (out.empty())
        out = "0";
    if (decimals > 0) {
        out += '.';
        for (int j = 0; j < decimals; ++j)
            out += digitAt(intDigits + j);
    }
    if (v < 0 && out.find_first_not_of("0.") != std::string::npos)
        out.insert(out.begin(), '-');
    return out;
}

// Whether a field of this type can have this length. Types the engine does not know only need
// some length.
bool LengthFitsType(char type, int length)
{
    if (length < 1)
        return false;
    switch (type) {
    case 'D': return length == 8;
    case 'L': return length == 1;
    case 'M': return length == 10;
    case 'N':
    case 'F': return length <= 20;
    default: return true;
    }
}

// Where the last path component starts; both separators count.
std::size_t LastComponent(std::string_view path)
{
    std::size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? 0 : slash + 1;
}

} // namespace

// ---------------------------------------------------------------- life, reporter

TXBase::TXBase() : FileSystem(&PosixFileSystem()) {}

TXBase::~TXBase()
{
    if (!FActive)
        return;
    try {
        Close();
    } catch (...) {
        // A destructor must not raise; Close has released the files whatever happened.
    }
}

void TXBase::SetFileSystem(XBaseFileSystem* fs) { FileSystem = fs != nullptr ? fs : &PosixFileSystem(); }

const char* TXBase::ErrorText(int code)
{
    switch (code) {
    case 0: return "DBF FILE ALREADY OPEN ! ";
    case 1: return "File Open : SetFileName not allowed ";
    case 2: return "FillHeaderInfo  : SIZE   Read Field  # ";
    case 3: return "ReadARecord     : OUT OF RANGE   Rec # ";
    case 4: return "WriteARecord    : OUT OF RANGE   Rec # ";
    case 5: return "GotoRecord      : OUT OF RANGE   Rec # ";
    case 6: return "GetFieldName    : Bad FIELD number   # ";
    case 7: return "GetFieldType    : Bad FIELD number   # ";
    case 8: return "GetFieldSize    : Bad FIELD number   # ";
    case 9: return "GetFieldDecimal : Bad FIELD number   # ";
    case 10: return "Information for Debugging ! Field not found ";
    case 11: return "UpdateMEMOData  : Bad FIELD number   # ";
    case 12: return "GetFieldByNumber: Bad FIELD number   # ";
    case 13: return "GetFieldByName  : FIELD NOT Found ";
    case 14: return "UpdateFieldData : Bad FIELD number   # ";
    case 15: return "PutFieldByNumber: Bad FIELD number   # ";
    case 16: return "GetMEMOData     : READ FILE    field # ";
    case 17: return "PutFieldByName  : FIELD NOT Found ";
    case 20: return "DBF FILE CLOSED : New Close Impossible ! ";
    case 21: return "DECIMAL POINT OUT OF GOOD POSITION  field # ";
    case 22: return "PutField        : VALUE CUT TO FIELD LENGTH field # ";
    case 23: return "DBFCreate       : MORE THAN 128 FIELDS   # ";
    case 24: return "DBFCreate       : FIELD NAME REPEATED  field # ";
    case 25: return "DBFCreate       : RECORD OVER 4800 BYTES # ";
    case 26: return "DBFCreate       : CREATE OR WRITE FAILED ";
    case 27: return "DBFCopyFile     : CREATE OR WRITE FAILED ";
    case 50: return "DBase3 FILE NOT OPEN ";
    case 51: return "FillHeaderInfo  : HEADER Read Fail   # ";
    case 52: return "FillHeaderInfo  : BUFF   Read Field  # ";
    case 53: return "ReadARecord     : READBUFFER  Record # ";
    case 54: return "WriteARecord    : WRITE ERROR Record # ";
    case 55: return "AppendBlank     : WRITE ERROR Record # ";
    case 56: return "FillHeaderInfo  : MORE THAN 128 FIELDS  # ";
    case 57: return "FillHeaderInfo  : RECORD OVER 4800 BYTES # ";
    case 58: return "FillHeaderInfo  : RECORD LENGTH NOT 1 + FIELDS # ";
    case 59: return "FillHeaderInfo  : FILE SHORTER THAN RECORDS  # ";
    case 60: return "DBF FILE NOT EXISTING ; OPEN impossible ";
    case 61: return "DBF FILE LOCKED BY ANOTHER PROGRAM ; OPEN impossible ";
    case 62: return "DBF FILE NOT READABLE ; OPEN impossible ";
    case 63: return "UpdateMEMOData  : WRITE ERROR  Block # ";
    case 64: return "FillHeaderInfo  : BAD FIELD LENGTH   field # ";
    case 65: return "FillHeaderInfo  : BAD FIELD DECIMALS field # ";
    case 66: return "FillHeaderInfo  : BAD HEADER LENGTH  # ";
    case 67: return "FillHeaderInfo  : MORE RECORDS THAN HEADER COUNT # ";
    case 99: return "COMPILING PROBLEM : SIZE OF Structures  ";
    default: return "UNKNOWN ERROR ??  # ";
    }
}

void TXBase::ReportError(int code, long long number) { ReportErrorOn(code, number, FFileName); }

void TXBase::ReportErrorOn(int code, long long number, const std::string& fileName, const std::string& detail)
{
    std::string text = ErrorText(code);
    std::string message = "ERROR:" + std::to_string(code) + " *\r" + text;
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, "# ") == 0)
        message += std::to_string(number);
    message += detail;
    message += "\r on File ";
    message += fileName;
    FLastErrorCode = code;
    FLastErrorMessage = message;
    if (OnError)
        OnError(code, message);
    if (FDebugErr) {
        if (OnDebugMessage)
            OnDebugMessage(message);
        else
            std::cerr << message << '\n';
        return;
    }
    if (code >= 50)
        throw EXBaseException(code, message);
}

void TXBase::ClearLastError()
{
    FLastErrorCode = -1;
    FLastErrorMessage.clear();
}

// ---------------------------------------------------------------- names and dates

std::string TXBase::StandardDBFName(std::string_view Text)
{
    std::string name(TrimView(Text));
    if (name.empty())
        return "WORK.DBF";
    if (name.find('.', LastComponent(name)) == std::string::npos)
        name += ".DBF";
    return name;
}

void TXBase::SetFilename(std::string_view name)
{
    if (FActive) {
        ReportError(1);
        return;
    }
    FFileName = StandardDBFName(name);
}

void TXBase::DBFSetDateAMJ(unsigned char* ZAMJ3)
{
    static std::mutex guard; // std::localtime shares one result between callers
    std::time_t now = std::time(nullptr);
    std::tm local{};
    {
        std::lock_guard<std::mutex> lock(guard);
        if (const std::tm* t = std::localtime(&now))
            local = *t;
    }
    ZAMJ3[0] = static_cast<unsigned char>(local.tm_year % 100);
    ZAMJ3[1] = static_cast<unsigned char>(local.tm_mon + 1);
    ZAMJ3[2] = static_cast<unsigned char>(local.tm_mday);
}

void TXBase::SetDateFormat(char orderLetter, char separator)
{
    gDateOrder = orderLetter;
    gDateSeparator = separator;
}

char TXBase::DateOrder() { return gDateOrder; }
char TXBase::DateSeparator() { return gDateSeparator; }

std::string TXBase::PadLeft(std::string_view Text, int CPT)
{
    std::size_t n = static_cast<std::size_t>(std::max(CPT, 0));
    if (Text.size() >= n)
        return std::string(Text.substr(Text.size() - n));
    return std::string(n - Text.size(), ' ') + std::string(Text);
}

std::string TXBase::PadRight(std::string_view Text, int CPT)
{
    std::size_t n = static_cast<std::size_t>(std::max(CPT, 0));
    if (Text.size() >= n)
        return std::string(Text.substr(0, n));
    return std::string(Text) + std::string(n - Text.size(), ' ');
}

// The existing file a created file must replace (whatever the case of its name), else the name
// with '\' read as a folder separator.
std::string TXBase::ResolveForCreate(const std::string& name)
{
    std::string found = FileSystem->Locate(name);
    if (!found.empty())
        return found;
    std::string path = name;
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// ---------------------------------------------------------------- opening and closing

void TXBase::SetActive(bool value)
{
    if (value)
        Open();
    else
        Close();
}

void TXBase::Open()
{
    if (FActive) {
        ReportError(0);
        return;
    }
    if (FFileName.empty())
        FFileName = StandardDBFName("");
    std::string path = FileSystem->Locate(FFileName);
    XBaseOpenStatus status = XBaseOpenStatus::Missing;
    std::unique_ptr<XBaseFile> file;
    if (!path.empty())
        file = FReadWithoutLock ? FileSystem->OpenWithoutLock(path, status) : FileSystem->Open(path, status);
    if (!file) {
        ReportError(status == XBaseOpenStatus::Locked   ? xbeLocked
                    : status == XBaseOpenStatus::Denied ? xbeNotReadable
                                                        : xbeNotExisting);
        return;
    }
    DBFile = std::move(file);
    FOtherWritesSeen = DBFile->OtherWrites();
    FOpenedPath = path;
    FActive = true;
    FDBFUpdated = false;
    try {
        FillHeaderInfo();
    } catch (...) {
        ReleaseFiles();
        throw;
    }
    if (!FActive)
        return; // refused while DebugErr kept the error from raising
    if (Header[0] == 0x83 || Header[0] == 0x84)
        OpenMemo();
}

// Reads the header and the field descriptors, and refuses files that the buffers cannot hold or
// whose header does not match the file. On refusal the table is closed again (the error raises,
// unless DebugErr only shows it).
void TXBase::FillHeaderInfo()
{
    auto refuse = [this](int code, long long number, const std::string& detail = {}) {
        ReleaseFiles();
        ReportErrorOn(code, number, FFileName, detail);
    };
    std::int64_t got = DBFile->ReadAt(0, Header.data(), Header.size());
    if (got != static_cast<std::int64_t>(Header.size())) {
        Header.fill(0);
        return refuse(xbeHeaderRead, got < 0 ? 0 : got);
    }
    FNumRecords = GetU32(&Header[4]);
    FHeaderLen = GetU16(&Header[8]);
    FRecordLen = GetU16(&Header[10]);
    NumFields = std::max((FHeaderLen - 32) / 32, 0);
    if (NumFields > MaxFields)
        return refuse(xbeTooManyFields, NumFields);
    if (FRecordLen > MaxRecordLen)
        return refuse(xbeRecordTooLong, FRecordLen);

    // Record 1 starts at HeaderLen, so a header length one byte off shifts every field of every
    // record by one. Only the exact length is believed, or one more when that byte is 0x00 (some
    // writers put a 0x00 after the terminator).
    const int plainHeaderLen = 32 * NumFields + 33;
    bool headerLenOk = FHeaderLen == plainHeaderLen;
    if (FHeaderLen == plainHeaderLen + 1) {
        unsigned char extra = 0xFF;
        std::int64_t n = DBFile->ReadAt(static_cast<std::uint64_t>(plainHeaderLen), &extra, 1);
        if (n < 0)
            return refuse(xbeHeaderRead, plainHeaderLen + 1);
        headerLenOk = n == 1 && extra == 0x00;
        if (n == 0)
            return refuse(xbeRecordsBeyondFile, FNumRecords); // the file ends inside the header
    }
    if (!headerLenOk)
        return refuse(xbeHeaderLength, FHeaderLen,
                      " ; " + std::to_string(NumFields) + " FIELDS NEED " + std::to_string(plainHeaderLen));

    std::int64_t size = DBFile->Size();
    std::uint64_t need = static_cast<std::uint64_t>(FHeaderLen) +
                         static_cast<std::uint64_t>(FNumRecords) * static_cast<std::uint64_t>(FRecordLen);
    if (size < 0 || static_cast<std::uint64_t>(size) < need)
        return refuse(xbeRecordsBeyondFile, FNumRecords);

    int offset = 2; // first field after the deletion flag, 1-based
    for (int i = 1; i <= NumFields; ++i) {
        unsigned char d[32] = {};
        got = DBFile->ReadAt(32u * static_cast<unsigned>(i), d, sizeof d);
        if (got < 0)
            return refuse(xbeFieldRead, i);
        if (got < 32)
            ReportError(xbeFieldSize, i); // silent; the missing bytes read as 0
        FieldInfo& f = Fields[static_cast<std::size_t>(i - 1)];
        f.nameLen = 0;
        while (f.nameLen < 11 && d[f.nameLen] != 0) {
            f.name[f.nameLen] = Upper(static_cast<char>(d[f.nameLen]));
            ++f.nameLen;
        }
        f.name[f.nameLen] = '\0';
        f.nameFindable = f.nameLen < 11; // an 11-byte name has no end and cannot be looked up
        f.type = static_cast<char>(d[11]);
        f.offset = offset;
        f.length = d[16];
        f.decimals = d[17];
        offset += f.length;
        // A descriptor that lies about its length moves every field after it; refuse it rather
        // than read each record shifted.
        if (!LengthFitsType(f.type, f.length))
            return refuse(xbeFieldLength, i, " " + DescribeField(f));
        if (f.decimals > 0 && f.decimals >= f.length)
            return refuse(xbeFieldDecimals, i, " " + DescribeField(f));
    }
    if (FRecordLen != offset - 1)
        return refuse(xbeRecordLength, FRecordLen, " ; FIELDS NEED " + std::to_string(offset - 1));

    // More bytes after the records than the end-of-file byte and a part of a record: the header
    // counts fewer records than the file holds, and the rest would be dropped without a word.
    std::uint64_t surplus = static_cast<std::uint64_t>(size) - need;
    if (surplus > 0) {
        unsigned char last = 0;
        bool endMark = DBFile->ReadAt(static_cast<std::uint64_t>(size) - 1, &last, 1) == 1 && last == 0x1A;
        if (endMark)
            --surplus;
        if (surplus >= static_cast<std::uint64_t>(FRecordLen)) {
            std::uint64_t holds = (static_cast<std::uint64_t>(size) - FHeaderLen - (endMark ? 1 : 0)) /
                                  static_cast<std::uint64_t>(FRecordLen);
            return refuse(xbeRecordsAfterCount, FNumRecords, " ; FILE SIZE HOLDS " + std::to_string(holds));
        }
    }
    ReadARecord(1);
}

// The memo file: the table's name up to the first '.' of its last component, then ".DBT". A memo
// file that is missing or cannot be opened leaves the table readable; memo reads then report 16.
void TXBase::OpenMemo()
{
    std::size_t start = LastComponent(FOpenedPath);
    std::size_t dot = FOpenedPath.find('.', start);
    std::string name = FOpenedPath.substr(0, dot) + ".DBT";
    std::string path = FileSystem->Locate(name);
    if (path.empty())
        return;
    XBaseOpenStatus status;
    MemoFile = FReadWithoutLock ? FileSystem->OpenWithoutLock(path, status) : FileSystem->Open(path, status);
    DBTHeader.fill(0);
    if (MemoFile && MemoFile->ReadAt(0, DBTHeader.data(), DBTHeader.size()) < 0)
        DBTHeader.fill(0);
}

// A field as a field line, NAME=TLENGTH,DECIMALS, for messages; bytes that are not printable
// ASCII are shown as \xNN.
std::string TXBase::DescribeField(const FieldInfo& f)
{
    std::string out;
    auto put = [&out](char c) {
        unsigned char b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F) {
            out += c;
            return;
        }
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02X", b);
        out += hex;
    };
    for (int i = 0; i < f.nameLen; ++i)
        put(f.name[i]);
    out += '=';
    put(f.type);
    out += std::to_string(f.length) + ',' + std::to_string(f.decimals);
    return out;
}

void TXBase::ReleaseFiles()
{
    MemoFile.reset();
    DBFile.reset();
    FActive = false;
    FModified = false;
    FCurrentRecord = 0;
    FNumRecords = 0;
    NumFields = 0;
    FRecordLen = 0;
    FHeaderLen = 0;
}

// Stamps today's date and writes the header; a failure is reported as a write error of record 0.
bool TXBase::WriteHeader()
{
    DBFSetDateAMJ(&Header[1]);
    PutU32(&Header[4], static_cast<std::uint32_t>(FNumRecords));
    PutU16(&Header[8], FHeaderLen);
    PutU16(&Header[10], FRecordLen);
    if (DBFile->WriteAt(0, Header.data(), Header.size()))
        return true;
    ReportError(xbeRecordWrite, 0);
    return false;
}

void TXBase::Close()
{
    if (!FActive) {
        ReportError(xbeClosed);
        return;
    }
    try {
        if (FAutoUpdate && FModified)
            WriteARecord();
        if (FDBFUpdated)
            WriteHeader();
    } catch (...) {
        ReleaseFiles();
        throw;
    }
    ReleaseFiles();
}

bool TXBase::ReadOnly() const { return DBFile && DBFile->ReadOnly(); }

// ---------------------------------------------------------------- records and navigation

void TXBase::ReadARecord(long long recnum)
{
    FModified = false;
    if (recnum >= 1 && recnum <= FNumRecords) {
        FCurrentRecord = recnum;
        std::uint64_t pos = static_cast<std::uint64_t>(FHeaderLen) +
                            static_cast<std::uint64_t>(FRecordLen) * static_cast<std::uint64_t>(recnum - 1);
        if (DBFile->ReadAt(pos, RecordBuffer.data(), static_cast<std::size_t>(FRecordLen)) != FRecordLen) {
            std::memset(RecordBuffer.data(), ' ', static_cast<std::size_t>(FRecordLen));
            ReportError(xbeRecordRead, recnum);
        }
        return;
    }
    std::memset(RecordBuffer.data(), ' ', static_cast<std::size_t>(FRecordLen));
    if (recnum == 0 || recnum == FNumRecords + 1) {
        FCurrentRecord = recnum;
        return;
    }
    FCurrentRecord = FNumRecords + 1;
    ReportError(xbeReadRange, recnum);
}

void TXBase::WriteARecord()
{
    if (!FActive) {
        ReportError(xbeNotOpen);
        return;
    }
    if (FCurrentRecord < 1 || FCurrentRecord > FNumRecords) {
        FModified = false;
        ReportError(xbeWriteRange, FCurrentRecord);
        return;
    }
    std::uint64_t pos = static_cast<std::uint64_t>(FHeaderLen) +
                        static_cast<std::uint64_t>(FRecordLen) * static_cast<std::uint64_t>(FCurrentRecord - 1);
    if (!DBFile->WriteAt(pos, RecordBuffer.data(), static_cast<std::size_t>(FRecordLen))) {
        ReportError(xbeRecordWrite, FCurrentRecord); // the record stays modified in memory
        return;
    }
    FDBFUpdated = true;
    FModified = false;
}

// Another handle of this program on the same file has written since the header was read: take
// the record count it left (the fields cannot change while a handle holds the file). Records are
// read afresh anyway, and the file layer drops what it held of the file.
void TXBase::FollowOtherHandles()
{
    std::uint64_t others = DBFile->OtherWrites();
    if (others == FOtherWritesSeen)
        return;
    FOtherWritesSeen = others;
    std::array<unsigned char, 32> header;
    if (DBFile->ReadAt(0, header.data(), header.size()) != static_cast<std::int64_t>(header.size()))
        return; // the record read that follows reports the failure
    std::int64_t size = DBFile->Size();
    std::uint64_t count = GetU32(&header[4]);
    // Never beyond the records the file holds, whatever state the writer is in.
    if (size >= FHeaderLen && FRecordLen > 0)
        count = std::min<std::uint64_t>(count, static_cast<std::uint64_t>(size - FHeaderLen) / FRecordLen);
    else
        count = 0;
    Header = header;
    FNumRecords = static_cast<long long>(count);
}

void TXBase::GotoRecord(long long Recnum)
{
    if (!FActive) {
        ReportError(xbeNotOpen);
        return;
    }
    if (FAutoUpdate && FModified)
        WriteARecord();
    bool allowed = true;
    if (OnChanging)
        OnChanging(*this, allowed);
    if (!allowed)
        return;
    FollowOtherHandles();
    ReadARecord(Recnum);
}

void TXBase::GotoBOF() { GotoRecord(1); }
void TXBase::GotoEOF() { GotoRecord(FNumRecords); }
void TXBase::GotoNext() { GotoRecord(FCurrentRecord + 1); }
void TXBase::GotoPrev() { GotoRecord(FCurrentRecord - 1); }

void TXBase::RefreshRecord()
{
    if (!FActive) {
        ReportError(xbeNotOpen);
        return;
    }
    FollowOtherHandles();
    ReadARecord(FCurrentRecord);
}

void TXBase::AppendBlank()
{
    if (!FActive) {
        ReportError(xbeNotOpen);
        return;
    }
    long long old = FNumRecords;
    std::memset(RecordBuffer.data(), ' ', static_cast<std::size_t>(FRecordLen));
    FModified = false;
    FNumRecords = old + 1;
    FCurrentRecord = FNumRecords;
    std::uint64_t pos = static_cast<std::uint64_t>(FHeaderLen) +
                        static_cast<std::uint64_t>(FRecordLen) * static_cast<std::uint64_t>(old);
    bool ok = old < 0xFFFFFFFFLL && DBFile->WriteAt(pos, RecordBuffer.data(), static_cast<std::size_t>(FRecordLen));
    const bool recordWritten = ok;
    if (ok) {
        PutU32(&Header[4], static_cast<std::uint32_t>(FNumRecords));
        ok = DBFile->WriteAt(0, Header.data(), Header.size());
    }
    if (!ok) {
        // A record written without its count would be a record more than the header says.
        if (recordWritten)
            DBFile->Truncate(pos);
        FNumRecords = old;
        PutU32(&Header[4], static_cast<std::uint32_t>(old));
        ReportError(xbeAppendWrite, old + 1);
        return;
    }
    FDBFUpdated = true;
    if (OnAppended)
        OnAppended(*this);
}

void TXBase::Insert() { AppendBlank(); }

void TXBase::Post()
{
    if (FModified)
        WriteARecord();
}

void TXBase::PostChanges() { Post(); }

bool TXBase::Deleted() const { return FActive && RecordBuffer[0] == '*'; }

void TXBase::SetDeleted(bool value)
{
    if (!FActive)
        return;
    bool allowed = true;
    if (OnDeleting)
        OnDeleting(*this, allowed);
    if (!allowed)
        return;
    RecordBuffer[0] = value ? '*' : ' ';
    FModified = true;
}

// ---------------------------------------------------------------- field metadata

int TXBase::GetFieldNumberFromName(std::string_view Text)
{
    // popravi and POPRAVI find POPRAVI; Popravi does not (only a text starting with a lower-case
    // letter is upper-cased). "NAME rest" looks up NAME.
    std::size_t blank = Text.find(' ');
    if (blank != std::string_view::npos && blank > 0)
        Text = Text.substr(0, blank);
    if (Text.size() <= 10) {
        char key[11];
        bool upper = !Text.empty() && static_cast<unsigned char>(Text[0]) > 96;
        for (std::size_t i = 0; i < Text.size(); ++i)
            key[i] = upper ? Upper(Text[i]) : Text[i];
        for (int i = 0; i < NumFields; ++i) {
            const FieldInfo& f = Fields[static_cast<std::size_t>(i)];
            if (f.nameLen == Text.size() && f.nameFindable && std::memcmp(f.name, key, Text.size()) == 0)
                return i + 1;
        }
    }
    if (FDebugErr)
        ReportError(xbeFieldNotFoundDebug);
    return 0;
}

std::string TXBase::GetFieldName(int FieldNo)
{
    if (!FieldOk(FieldNo)) {
        ReportError(xbeFieldName, FieldNo);
        return {};
    }
    const FieldInfo& f = Fields[static_cast<std::size_t>(FieldNo - 1)];
    return std::string(f.name, std::min<std::size_t>(f.nameLen, 10));
}

TFieldType TXBase::GetFieldType(int FieldNo)
{
    if (!FieldOk(FieldNo)) {
        ReportError(xbeFieldType, FieldNo);
        return xbfUnknown;
    }
    switch (Fields[static_cast<std::size_t>(FieldNo - 1)].type) {
    case 'C': return xbfChar;
    case 'D': return xbfDate;
    case 'N': return xbfNumber;
    case 'L': return xbfLogic;
    case 'M': return xbfMemo;
    default: return xbfUnknown;
    }
}

char TXBase::GetFieldTypeChar(int FieldNo)
{
    if (!FieldOk(FieldNo)) {
        ReportError(xbeFieldType, FieldNo);
        return ' ';
    }
    return Fields[static_cast<std::size_t>(FieldNo - 1)].type;
}

int TXBase::GetFieldSize(int FieldNo)
{
    if (!FieldOk(FieldNo)) {
        ReportError(xbeFieldSizeNo, FieldNo);
        return 0;
    }
    return Fields[static_cast<std::size_t>(FieldNo - 1)].length;
}

int TXBase::GetFieldDecimals(int FieldNo)
{
    if (!FieldOk(FieldNo)) {
        ReportError(xbeFieldDecimal, FieldNo);
        return 0;
    }
    return Fields[static_cast<std::size_t>(FieldNo - 1)].decimals;
}

// ---------------------------------------------------------------- reading fields

std::string TXBase::GetFieldByNumber(int FieldNum)
{
    if (!FieldOk(FieldNum)) {
        ReportError(xbeGetFieldNo, FieldNum);
        return {};
    }
    const FieldInfo& f = Fields[static_cast<std::size_t>(FieldNum - 1)];
    std::string_view raw(RecordBuffer.data() + f.offset - 1, static_cast<std::size_t>(f.length));
    return std::string(TrimRightView(raw));
}

std::string_view TXBase::GetFieldRaw(int FieldNum) const
{
    if (FieldNum < 1 || FieldNum > static_cast<int>(Fields.size()))
        return {};
    const FieldInfo& f = Fields[static_cast<std::size_t>(FieldNum - 1)];
    return std::string_view(RecordBuffer.data() + f.offset - 1, static_cast<std::size_t>(f.length));
}

std::string TXBase::GetFieldByName(std::string_view FieldName)
{
    int n = GetFieldNumberFromName(FieldName);
    if (n == 0) {
        ReportError(xbeGetFieldName);
        return {};
    }
    return GetFieldByNumber(n);
}

std::string TXBase::FieldByName(std::string_view FieldName) { return GetFieldByName(FieldName); }
std::string TXBase::GetFieldStr(std::string_view FieldName) { return GetFieldByName(FieldName); }

long long TXBase::GetFieldInt(std::string_view FieldName)
{
    long long v = 0;
    return ParseInt(GetFieldByName(FieldName), v) ? v : 0;
}

double TXBase::GetFieldNum(std::string_view FieldName)
{
    double v = 0;
    return ParseNumber(GetFieldByName(FieldName), v) ? v : 0.0;
}

std::string TXBase::GetFieldDat(std::string_view FieldName)
{
    std::string s = GetFieldByName(FieldName).substr(0, 12);
    auto part = [&s](std::size_t from, std::size_t n) { return from < s.size() ? s.substr(from, n) : std::string(); };
    std::string y = part(0, 4), m = part(4, 2), d = part(6, 2);
    char sep = DateSeparator();
    if (sep != '/' && sep != '-' && sep != '.')
        sep = '/';
    switch (Upper(DateOrder())) {
    case 'M': return m + sep + d + sep + y;
    case 'Y': return y + sep + m + sep + d;
    default: return d + sep + m + sep + y;
    }
}

std::string TXBase::GetMemoData(long long BlockNo)
{
    std::string text;
    std::int64_t size = MemoFile ? MemoFile->Size() : -1;
    if (size < 0 || BlockNo < 0 || BlockNo >= size / 512 + 1) {
        ReportError(xbeMemoRead, BlockNo); // no memo file, or a block beyond it
        return text;
    }
    std::uint64_t pos = 512u * static_cast<std::uint64_t>(BlockNo);
    char piece[512];
    for (;;) {
        std::int64_t got = MemoFile->ReadAt(pos, piece, sizeof piece);
        if (got < 0) {
            ReportError(xbeMemoRead, BlockNo);
            break;
        }
        std::size_t from = text.empty() ? 0 : text.size() - 1; // the pair may straddle two pieces
        text.append(piece, static_cast<std::size_t>(got));
        std::size_t end = text.find("\x1A\x1A", from);
        if (end != std::string::npos) {
            text.resize(end);
            break;
        }
        if (got < static_cast<std::int64_t>(sizeof piece))
            break; // end of the file without the end mark: all there is
        pos += sizeof piece;
    }
    std::replace(text.begin(), text.end(), '\x8D', '\x0D');
    return text;
}

int TXBase::DBFReadRecordToBuffer(char* BUFFER, int CPT)
{
    int n = std::clamp(std::min(CPT, FRecordLen), 0, MaxRecordLen);
    if (n > 0)
        std::memcpy(BUFFER, RecordBuffer.data(), static_cast<std::size_t>(n));
    return n;
}

// ---------------------------------------------------------------- writing fields

void TXBase::PutFieldByNumber(int FieldNo, std::string_view TEXT)
{
    if (!FieldOk(FieldNo)) {
        ReportError(xbeUpdateFieldNo, FieldNo);
        return;
    }
    const FieldInfo& f = Fields[static_cast<std::size_t>(FieldNo - 1)];
    char* dst = RecordBuffer.data() + f.offset - 1;
    std::size_t len = static_cast<std::size_t>(f.length);
    std::string_view lost;
    if (f.type == 'N' || f.type == 'M') { // right-aligned; a longer text keeps its last characters
        if (TEXT.size() >= len) {
            lost = TEXT.substr(0, TEXT.size() - len);
            CopyBytes(dst, TEXT.data() + lost.size(), len);
        } else {
            CopyBytes(dst + len - TEXT.size(), TEXT.data(), TEXT.size());
            std::memset(dst, ' ', len - TEXT.size());
        }
    } else { // left-aligned; a longer text is cut at the right
        if (TEXT.size() >= len) {
            lost = TEXT.substr(len);
            CopyBytes(dst, TEXT.data(), len);
        } else {
            CopyBytes(dst, TEXT.data(), TEXT.size());
            std::memset(dst + TEXT.size(), ' ', len - TEXT.size());
        }
    }
    FModified = true;
    if (lost.find_first_not_of(' ') != std::string_view::npos)
        ReportError(xbeValueCut, FieldNo);
    if (f.type == 'N' && f.decimals > 0) {
        // A blank value (no number) has no decimal point to misplace.
        int point = f.length - f.decimals; // 1-based
        bool blank = std::all_of(dst, dst + len, [](char c) { return c == ' '; });
        if (!blank && (point < 1 || dst[point - 1] != '.'))
            ReportError(xbeDecimalPoint, FieldNo);
    }
}

void TXBase::PutFieldByName(std::string_view FieldName, std::string_view Data)
{
    int n = GetFieldNumberFromName(FieldName);
    if (n == 0) {
        ReportError(xbePutFieldName);
        return;
    }
    PutFieldByNumber(n, Data);
}

void TXBase::PutFieldByName(std::string_view FieldName, long long Data)
{
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, Data);
    PutFieldByName(FieldName, std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)));
}

void TXBase::UpdFieldStr(std::string_view FieldName, std::string_view Data) { PutFieldByName(FieldName, Data); }

void TXBase::UpdFieldInt(std::string_view FieldName, long long Data)
{
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, Data);
    std::size_t len = static_cast<std::size_t>(r.ptr - buf);
    if (len > 16) { // the text is limited to 16 characters; say so rather than store a wrong number
        ReportError(xbeValueCut, GetFieldNumberFromName(FieldName));
        len = 16;
    }
    PutFieldByName(FieldName, std::string_view(buf, len));
}

void TXBase::UpdFieldNum(std::string_view FieldName, double Data)
{
    int n = GetFieldNumberFromName(FieldName);
    int decimals = n > 0 ? Fields[static_cast<std::size_t>(n - 1)].decimals : 2;
    std::string text = FormatFixed(Data, decimals);
    if (text.empty())
        text = "0.00";
    if (text.size() > 23)
        text.resize(23);
    PutFieldByNumber(n, text);
}

void TXBase::UpdFieldNum2D(std::string_view FieldName, double Data)
{
    std::string text = FormatFixed(Data, 2);
    PutFieldByName(FieldName, text.empty() ? std::string("0.00") : text.substr(0, 23));
}

void TXBase::UpdFieldNum5D(std::string_view FieldName, double Data)
{
    std::string text = FormatFixed(Data, 5);
    PutFieldByName(FieldName, text.empty() ? std::string("0.00000") : text.substr(0, 23));
}

void TXBase::UpdFieldDat(std::string_view FieldName, std::string_view Data)
{
    // An empty date stays empty instead of becoming 01.01.0000.
    if (TrimView(Data).empty()) {
        PutFieldByName(FieldName, std::string_view());
        return;
    }
    char order = Upper(DateOrder());
    long long group[4] = {0, 0, 0, 0};
    int g = 1;
    bool seenDigit = false;
    for (char c : Data) {
        bool digit = c >= '0' && c <= '9';
        if (!seenDigit && !digit)
            continue; // leading non-digits count as the digit 0
        seenDigit = seenDigit || digit;
        if (!digit)
            ++g;
        else if (g <= 3 && group[g] < 100000)
            group[g] = group[g] * 10 + (c - '0');
    }
    long long day = group[1], month = group[2], year = group[3];
    if (order == 'M') {
        month = group[1];
        day = group[2];
    } else if (order == 'Y') {
        year = group[1];
        month = group[2];
        day = group[3];
    }
    day = std::clamp(day, 1LL, 31LL);
    month = std::clamp(month, 1LL, 12LL);
    year = std::clamp(year, 0LL, 9999LL);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04lld%02lld%02lld", year, month, day);
    PutFieldByName(FieldName, std::string_view(buf, 8));
}

// Memo texts are written at the next free block and take as many whole blocks as they need; the
// memo header is written back at once, so the next text never overlays this one.
void TXBase::UpdateMemoData(int FieldNo, std::string_view Text)
{
    if (!FieldOk(FieldNo) || !MemoFile) {
        ReportError(xbeMemoFieldNo, FieldNo);
        return;
    }
    // A next-free block beyond the end of the memo file is not believed: texts go at the end.
    std::int64_t size = MemoFile->Size();
    std::uint64_t endBlock = size < 0 ? 1 : std::max<std::uint64_t>((static_cast<std::uint64_t>(size) + 511) / 512, 1);
    std::uint64_t block = std::clamp<std::uint64_t>(GetU32(&DBTHeader[0]), 1, endBlock);
    std::string data(Text);
    data += "\x1A\x1A";
    std::uint64_t blocks = (data.size() + 511) / 512;
    std::uint32_t next = GetU32(&DBTHeader[0]);
    PutU32(&DBTHeader[0], static_cast<std::uint32_t>(block + blocks));
    if (block + blocks > 0xFFFFFFFFu || !MemoFile->WriteAt(512u * block, data.data(), data.size()) ||
        !MemoFile->WriteAt(0, DBTHeader.data(), DBTHeader.size())) {
        PutU32(&DBTHeader[0], next);
        ReportError(xbeMemoWrite, static_cast<long long>(block));
        return;
    }
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, block);
    PutFieldByNumber(FieldNo, std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)));
}

// ---------------------------------------------------------------- search

long long TXBase::Seek(std::string_view key, bool fromstart)
{
    if (fromstart)
        GotoBOF();
    int n = GetFieldNumberFromName(FSearchField);
    while (!Eof()) {
        bool equal;
        if (n > 0) {
            const FieldInfo& f = Fields[static_cast<std::size_t>(n - 1)];
            equal = TrimRightView(std::string_view(RecordBuffer.data() + f.offset - 1,
                                                   static_cast<std::size_t>(f.length))) == key;
        } else {
            equal = GetFieldByName(FSearchField) == key;
        }
        if (equal)
            return FCurrentRecord;
        long long before = FCurrentRecord;
        GotoNext();
        if (FCurrentRecord == before)
            return -1; // the move was refused (OnChanging, or not open while DebugErr)
    }
    return -1;
}

// ---------------------------------------------------------------- whole-file operations

bool TXBase::DBFZap(long long /*CPTREC*/)
{
    if (!FActive) {
        ReportError(xbeNotOpen);
        return false;
    }
    long long old = FNumRecords;
    FNumRecords = 0;
    bool written = false;
    try {
        written = WriteHeader();
    } catch (...) {
        FNumRecords = old;
        throw;
    }
    if (!written) { // DebugErr kept the error from raising
        FNumRecords = old;
        return false;
    }
    // The file is cut to the header alone whatever CPTREC asks for: room for records that the
    // header does not count would make the file one that opening refuses.
    if (!DBFile->Truncate(static_cast<std::uint64_t>(FHeaderLen))) {
        ReleaseFiles();
        ReportError(xbeRecordWrite, 0);
        return false;
    }
    ReleaseFiles();
    Open();
    if (!FActive)
        return false;
    FDBFUpdated = true;
    return true;
}

long long TXBase::DBFPack(int /*BIDON*/)
{
    if (!FActive) {
        ReportError(xbeNotOpen);
        return 0;
    }
    if (FAutoUpdate && FModified)
        WriteARecord(); // packing moves the cursor, so a pending change is written first
    long long read = 0, kept = 0;
    bool skipped = false;
    const std::size_t len = static_cast<std::size_t>(FRecordLen);
    for (long long r = 1; r <= FNumRecords; ++r) {
        std::uint64_t from = static_cast<std::uint64_t>(FHeaderLen) + len * static_cast<std::uint64_t>(r - 1);
        if (DBFile->ReadAt(from, RecordBuffer.data(), len) != FRecordLen) {
            ReportError(xbeRecordWrite, read);
            return read;
        }
        ++read;
        if (RecordBuffer[0] == '*') {
            skipped = true;
            continue;
        }
        ++kept;
        if (skipped) {
            std::uint64_t to = static_cast<std::uint64_t>(FHeaderLen) + len * static_cast<std::uint64_t>(kept - 1);
            if (!DBFile->WriteAt(to, RecordBuffer.data(), len)) {
                ReportError(xbeRecordWrite, read);
                return read;
            }
        }
    }
    FNumRecords = kept;
    if (!WriteHeader())
        return read; // DebugErr kept the error from raising
    // The records left behind the kept ones are cut off, so the header counts all the file holds.
    std::uint64_t end = static_cast<std::uint64_t>(FHeaderLen) + len * static_cast<std::uint64_t>(kept);
    std::int64_t size = DBFile->Size();
    if (size < 0 || (static_cast<std::uint64_t>(size) > end && !DBFile->Truncate(end))) {
        ReportError(xbeRecordWrite, 0);
        return read;
    }
    if (skipped)
        FDBFUpdated = true;
    std::memset(RecordBuffer.data(), ' ', len);
    FCurrentRecord = 0;
    FModified = false;
    return read;
}

bool TXBase::DBFCopyFile(std::string_view DBFName, long long CPTREC, bool CopyDELETED)
{
    if (!FActive) {
        ReportError(xbeNotOpen);
        return false;
    }
    if (FAutoUpdate && FModified)
        WriteARecord(); // the copy is taken from the file, so it must hold the pending change
    FollowOtherHandles();
    std::string name = StandardDBFName(DBFName);
    auto fail = [&] {
        ReportErrorOn(xbeCopyFailed, 0, name);
        return false;
    };
    XBaseOpenStatus status;
    std::unique_ptr<XBaseFile> copy = FileSystem->Create(ResolveForCreate(name), status);
    if (!copy)
        return fail();
    const std::size_t hlen = static_cast<std::size_t>(std::min(FHeaderLen, MaxRecordLen));
    const std::size_t len = static_cast<std::size_t>(FRecordLen);
    std::array<char, MaxRecordLen> buf;
    if (DBFile->ReadAt(0, buf.data(), hlen) != static_cast<std::int64_t>(hlen) || !copy->WriteAt(0, buf.data(), hlen))
        return fail();
    std::uint32_t count = 0;
    for (long long r = 1; r <= FNumRecords && (CPTREC < 1 || count < CPTREC); ++r) {
        std::uint64_t from = static_cast<std::uint64_t>(FHeaderLen) + len * static_cast<std::uint64_t>(r - 1);
        if (DBFile->ReadAt(from, buf.data(), len) != FRecordLen)
            return fail();
        if (buf[0] == '*' && !CopyDELETED)
            continue;
        if (!copy->WriteAt(hlen + len * count, buf.data(), len))
            return fail();
        ++count;
    }
    unsigned char n[4];
    PutU32(n, count);
    if (!copy->WriteAt(4, n, sizeof n))
        return fail();
    return true;
}

bool TXBase::DBFExtractStruct(std::vector<std::string>& DBFFields, bool VFIX)
{
    if (!FActive)
        return false;
    DBFFields.clear();
    char buf[64];
    for (int i = 1; i <= NumFields; ++i) {
        const FieldInfo& f = Fields[static_cast<std::size_t>(i - 1)];
        std::string name = GetFieldName(i);
        if (VFIX)
            std::snprintf(buf, sizeof buf, "%-10s=%c%03d,%03d", name.c_str(), f.type, f.length, f.decimals);
        else
            std::snprintf(buf, sizeof buf, "%s=%c%d,%d", name.c_str(), f.type, f.length, f.decimals);
        DBFFields.emplace_back(buf);
    }
    return true;
}

bool TXBase::DBFCopyStruct(std::string_view DBFName)
{
    std::vector<std::string> fields;
    if (!DBFExtractStruct(fields, false)) {
        ReportError(xbeNotOpen); // not an empty table made from a closed one
        return false;
    }
    return DBFCreate(DBFName, fields);
}

bool TXBase::DBFCreate(std::string_view DBFName, const std::vector<std::string>& DBFFields)
{
    struct Spec {
        std::string name;
        char type;
        int length, decimals;
    };
    std::string fileName = StandardDBFName(DBFName);
    if (DBFFields.size() > static_cast<std::size_t>(MaxFields)) {
        ReportErrorOn(xbeCreateTooManyFields, static_cast<long long>(DBFFields.size()), fileName);
        return false;
    }
    auto toInt = [](std::string_view s, int fallback) {
        long long v = 0;
        return ParseInt(s, v) ? static_cast<int>(std::clamp(v, -1000000LL, 1000000LL)) : fallback;
    };
    std::vector<Spec> specs;
    int recordLen = 1;
    for (std::size_t i = 0; i < DBFFields.size(); ++i) {
        std::string_view line = DBFFields[i];
        Spec s;
        std::string text;
        std::size_t eq = line.find('=');
        if (eq != std::string_view::npos) {
            s.name = std::string(TrimView(line.substr(0, eq)));
            for (char& c : s.name)
                c = Upper(c);
            if (s.name.size() > 10)
                s.name.resize(10);
            text = std::string(TrimView(line.substr(eq + 1))) + ' ';
        } else {
            s.name = "FIELD" + std::to_string(i);
            text = std::string(TrimView(line)) + ' ';
        }
        char first = Upper(text[0]);
        if (std::strchr("CNDLM", first) != nullptr && first != '\0') {
            s.type = first;
            text.erase(0, 1);
        } else {
            s.type = 'C';
        }
        std::size_t comma = text.find(',');
        std::string_view lenText = TrimView(std::string_view(text).substr(0, comma));
        std::string_view decText = comma == std::string::npos ? std::string_view("0")
                                                               : TrimView(std::string_view(text).substr(comma + 1));
        if (lenText.empty())
            lenText = "10";
        if (decText.empty())
            decText = "0";
        s.length = std::clamp(toInt(lenText, 8), 1, 255);
        s.decimals = std::max(toInt(decText, 0), 0);
        switch (s.type) {
        case 'D': s.length = 8; s.decimals = 0; break;
        case 'L': s.length = 1; s.decimals = 0; break;
        case 'M': s.length = 10; s.decimals = 0; break;
        case 'N':
            s.length = std::min(s.length, 18);
            if (s.length < 3)
                s.decimals = 0;
            s.decimals = std::min(s.decimals, s.length - 2);
            break;
        default: s.decimals = 0; break;
        }
        for (const Spec& other : specs)
            if (other.name == s.name) {
                ReportErrorOn(xbeCreateNameClash, static_cast<long long>(i) + 1, fileName);
                return false;
            }
        recordLen += s.length;
        specs.push_back(std::move(s));
    }
    if (recordLen > MaxRecordLen) {
        ReportErrorOn(xbeCreateRecordTooLong, recordLen, fileName);
        return false;
    }

    // The whole header block is composed first and written at once.
    const int headerLen = 32 * static_cast<int>(specs.size()) + 33;
    std::vector<unsigned char> image(static_cast<std::size_t>(headerLen), 0);
    image[0] = 3;
    DBFSetDateAMJ(&image[1]);
    PutU16(&image[8], headerLen);
    PutU16(&image[10], recordLen);
    int offset = 0;
    for (std::size_t i = 0; i < specs.size(); ++i) {
        unsigned char* d = &image[32 * (i + 1)];
        std::memcpy(d, specs[i].name.data(), specs[i].name.size());
        d[11] = static_cast<unsigned char>(specs[i].type);
        PutU32(&d[12], static_cast<std::uint32_t>(offset));
        d[16] = static_cast<unsigned char>(specs[i].length);
        d[17] = static_cast<unsigned char>(specs[i].decimals);
        std::memset(&d[24], 0xFF, 7);
        offset += specs[i].length;
    }
    image[static_cast<std::size_t>(headerLen - 1)] = 0x0D;

    XBaseOpenStatus status;
    std::unique_ptr<XBaseFile> file = FileSystem->Create(ResolveForCreate(fileName), status);
    if (!file || !file->WriteAt(0, image.data(), image.size())) {
        ReportErrorOn(xbeCreateFailed, 0, fileName);
        return false;
    }
    return true;
}

} // namespace zvt::dbf
