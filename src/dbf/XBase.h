// TXBase: the DBF table object through which ZVT reads, writes and creates every DBF transfer file.
//
// One instance holds one open dBase III table, a cursor on one record and a copy of that record in
// memory; reads and writes go straight to the file (no caching beyond the current record). Two
// instances of one program may hold the same file: the second one reads only, and follows what the
// first one writes (record count and records) from its next move on. Text is
// std::string holding single-byte code-page bytes: the engine never converts text, callers do.
//
// Errors go through one reporter. Codes below 50 are silent: the operation returns its neutral
// result (empty text, 0, false), and the error is still recorded as the last error and passed to
// OnError. Codes 50 and above raise EXBaseException. With DebugErr set nothing is raised and every
// message goes to OnDebugMessage instead (the desktop shows it in a box).
//
// Record layout, limits and field encodings are those of dBase III: a 32-byte header, 32-byte field
// descriptors, a 0x0D terminator, then fixed-length records whose first byte is the deletion flag.
// At most 128 fields, records of at most 4800 bytes, fields of at most 255 bytes.
#pragma once

#include "dbf/XBaseFile.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zvt::dbf {

enum TFieldType { xbfUnknown, xbfChar, xbfDate, xbfNumber, xbfLogic, xbfMemo };

// Raised for error codes 50 and above; what() is the full message built by the reporter.
class EXBaseException : public std::runtime_error {
public:
    EXBaseException(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
    int Code() const noexcept { return code_; }

private:
    int code_;
};

// Error codes of the engine. The first group is silent, 50 and above raise.
enum XBaseError : int {
    xbeAlreadyOpen = 0,       // "DBF FILE ALREADY OPEN ! "
    xbeSetFileName = 1,       // "File Open : SetFileName not allowed "
    xbeFieldSize = 2,         // a field descriptor was cut short
    xbeReadRange = 3,         // ReadARecord out of range
    xbeWriteRange = 4,        // WriteARecord out of range
    xbeGotoRange = 5,
    xbeFieldName = 6,
    xbeFieldType = 7,
    xbeFieldSizeNo = 8,
    xbeFieldDecimal = 9,
    xbeFieldNotFoundDebug = 10,
    xbeMemoFieldNo = 11,
    xbeGetFieldNo = 12,
    xbeGetFieldName = 13,
    xbeUpdateFieldNo = 14,
    xbePutFieldNo = 15,
    xbeMemoRead = 16,
    xbePutFieldName = 17,
    xbeClosed = 20,
    xbeDecimalPoint = 21,
    xbeValueCut = 22,          // a put lost characters other than blanks to fit the field
    xbeCreateTooManyFields = 23, // DBFCreate refused: more than 128 fields
    xbeCreateNameClash = 24,   // DBFCreate refused: two fields would get the same name
    xbeCreateRecordTooLong = 25, // DBFCreate refused: record over 4800 bytes
    xbeCreateFailed = 26,      // DBFCreate could not create or write the file
    xbeCopyFailed = 27,        // DBFCopyFile could not create or write the copy
    xbeNotOpen = 50,
    xbeHeaderRead = 51,
    xbeFieldRead = 52,
    xbeRecordRead = 53,
    xbeRecordWrite = 54,
    xbeAppendWrite = 55,
    xbeTooManyFields = 56,     // file declares more than 128 fields
    xbeRecordTooLong = 57,     // file's record length over 4800 bytes
    xbeRecordLength = 58,      // file's record length is not 1 + the sum of its field lengths
    xbeRecordsBeyondFile = 59, // file's record count needs more bytes than the file holds
    xbeNotExisting = 60,
    xbeLocked = 61,            // another program holds the table open
    xbeNotReadable = 62,       // the file exists but cannot be opened
    xbeMemoWrite = 63,         // writing a memo text failed
    xbeFieldLength = 64,       // a field descriptor's length is 0 or one its type cannot have
    xbeFieldDecimals = 65,     // a field descriptor's decimals are not smaller than its length
    xbeHeaderLength = 66,      // header length is not 32 x fields + 33 (or + 34 ending in 0x00)
    xbeRecordsAfterCount = 67, // the file holds a whole record more than the header counts
    xbeCompiling = 99,
};

class TXBase {
public:
    // Buffer limits of the table object.
    static constexpr int MaxFields = 128;
    static constexpr int MaxRecordLen = 4800;

    // Events. OnChanging is asked before the cursor moves, OnDeleting before the deletion flag
    // changes; both receive `allowed` set to true. OnAppended is told after a record is appended.
    using TXBChangeEvent = std::function<void(TXBase& sender, bool& allowed)>;
    using TXBDeleteEvent = std::function<void(TXBase& sender, bool& allowed)>;
    using TNotifyEvent = std::function<void(TXBase& sender)>;

    TXBChangeEvent OnChanging;
    TXBDeleteEvent OnDeleting;
    TNotifyEvent OnAppended;
    // Receives every reported error, silent ones included, with its code and full message.
    std::function<void(int code, const std::string& message)> OnError;
    // Receives the message of every error while DebugErr is set (instead of raising).
    // When empty, such messages go to standard error.
    std::function<void(const std::string& message)> OnDebugMessage;

    TXBase();
    ~TXBase(); // closes an open table; never raises
    TXBase(const TXBase&) = delete;
    TXBase& operator=(const TXBase&) = delete;

    // The file layer used by this table (tests put a faulty one in); nullptr restores the POSIX one.
    // Set only while the table is closed.
    void SetFileSystem(XBaseFileSystem* fs);

    // ---- properties
    const std::string& Filename() const { return FFileName; }
    void SetFilename(std::string_view name); // error 1 while active; stores StandardDBFName(name)
    bool Active() const { return FActive; }
    void SetActive(bool value);               // true: Open, false: Close
    void Open();
    void Close();
    bool AutoUpdate() const { return FAutoUpdate; }
    void SetAutoUpdate(bool value) { FAutoUpdate = value; }
    bool DebugErr() const { return FDebugErr; }
    void SetDebugErr(bool value) { FDebugErr = value; }
    bool Deleted() const;
    void SetDeleted(bool value);
    long long Recno() const { return FCurrentRecord; }
    long long RecordCount() const { return FNumRecords; }
    int FieldCount() const { return NumFields; }
    bool Bof() const { return FCurrentRecord < 2; }
    bool Eof() const { return FNumRecords < FCurrentRecord; }
    bool LastRec() const { return FCurrentRecord == FNumRecords; }
    bool Modified() const { return FModified; }
    int RecordLength() const { return FRecordLen; }
    const std::string& SearchField() const { return FSearchField; }
    void SetSearchField(std::string_view name) { FSearchField = std::string(name); }
    // True when the open file could only be opened for reading: no write permission, a second
    // handle on a file this program has open already, or opened without lock.
    bool ReadOnly() const;
    // Open the file for reading only and without a lock, so that looking at a table never keeps a
    // transfer out (another program may change it meanwhile). Takes effect at the next Open.
    bool ReadWithoutLock() const { return FReadWithoutLock; }
    void SetReadWithoutLock(bool value) { FReadWithoutLock = value; }

    // The last reported error (code -1 and empty message when none since construction or
    // ClearLastError).
    int LastErrorCode() const { return FLastErrorCode; }
    const std::string& LastErrorMessage() const { return FLastErrorMessage; }
    void ClearLastError();

    // ---- navigation (record numbers are 1-based; 0 is before the first, RecordCount()+1 past the last)
    void GotoRecord(long long Recnum);
    void GotoBOF();
    void GotoEOF(); // the last record, not past it
    void GotoNext();
    void GotoPrev();
    void RefreshRecord();

    // ---- field metadata (field numbers are 1-based)
    int GetFieldNumberFromName(std::string_view Text);
    std::string GetFieldName(int FieldNo);
    TFieldType GetFieldType(int FieldNo);
    char GetFieldTypeChar(int FieldNo);
    int GetFieldSize(int FieldNo);
    int GetFieldDecimals(int FieldNo);

    // ---- reading the current record
    std::string GetFieldByNumber(int FieldNum);
    std::string GetFieldByName(std::string_view FieldName);
    // The field's bytes in the current record as they stand, blanks and all (empty for a field
    // the table does not have).
    std::string_view GetFieldRaw(int FieldNum) const;
    std::string FieldByName(std::string_view FieldName);
    std::string GetFieldStr(std::string_view FieldName);
    long long GetFieldInt(std::string_view FieldName);
    double GetFieldNum(std::string_view FieldName);
    std::string GetFieldDat(std::string_view FieldName);
    // Reads the memo text that starts at memo block `BlockNo` (the number a memo field holds).
    std::string GetMemoData(long long BlockNo);
    // Copies min(CPT, RecordLength(), 4800) bytes of the record buffer into BUFFER; returns the count.
    int DBFReadRecordToBuffer(char* BUFFER, int CPT);

    // ---- writing the current record (in memory; Post writes it to the file)
    void PutFieldByNumber(int FieldNo, std::string_view TEXT);
    void PutFieldByName(std::string_view FieldName, std::string_view Data);
    void PutFieldByName(std::string_view FieldName, long long Data);
    void UpdFieldStr(std::string_view FieldName, std::string_view Data);
    void UpdFieldInt(std::string_view FieldName, long long Data);
    void UpdFieldNum(std::string_view FieldName, double Data);
    void UpdFieldNum2D(std::string_view FieldName, double Data);
    void UpdFieldNum5D(std::string_view FieldName, double Data);
    void UpdFieldDat(std::string_view FieldName, std::string_view Data);
    void UpdateMemoData(int FieldNo, std::string_view Text);

    // ---- records
    void AppendBlank();
    void Insert();
    void Post();
    void PostChanges();
    // Linear search on SearchField(): the record number of the first record whose field equals
    // `key`, or -1 (cursor then past the last record).
    long long Seek(std::string_view key, bool fromstart);

    // ---- whole-file operations
    // Empties the table and cuts the file to its header; CPTREC is not used (room for records the
    // header does not count would make a file that opening refuses).
    bool DBFZap(long long CPTREC);
    // Removes the deleted records in place and cuts the file after the kept ones; returns the
    // number of records read. BIDON is not used.
    long long DBFPack(int BIDON = 0);
    bool DBFCopyFile(std::string_view DBFName, long long CPTREC, bool CopyDELETED);
    bool DBFExtractStruct(std::vector<std::string>& DBFFields, bool VFIX);
    bool DBFCopyStruct(std::string_view DBFName);
    // Creates an empty table from field lines such as "SIFRA=N10,0" or "CODE_055=C10".
    // Refuses (false, reported) more than 128 fields, names that clash after upper-casing and
    // cutting to 10 characters, and records over 4800 bytes.
    bool DBFCreate(std::string_view DBFName, const std::vector<std::string>& DBFFields);

    // ---- helpers
    // Year modulo 100, month and day of the local date into three bytes.
    static void DBFSetDateAMJ(unsigned char* ZAMJ3);
    // Trims blanks; empty becomes WORK.DBF; a last path component without '.' gets ".DBF".
    static std::string StandardDBFName(std::string_view Text);
    // Right-aligns in CPT bytes: blanks on the left, or only the last CPT characters.
    static std::string PadLeft(std::string_view Text, int CPT);
    // Left-aligns in CPT bytes: blanks on the right, or only the first CPT characters.
    static std::string PadRight(std::string_view Text, int CPT);

    // The program's fixed date format: order letter ('D', 'M' or 'Y', the first letter of the short
    // date format) and separator. Process-wide; defaults 'D' and '.' ("DD.MM.YYYY").
    static void SetDateFormat(char orderLetter, char separator);
    static char DateOrder();
    static char DateSeparator();

    // The reporter: builds "ERROR:" code " *\r" text [number] "\r on File " name and raises,
    // records or shows it as the rules above say.
    void ReportError(int code, long long number = 0);
    // The fixed message text of a code.
    static const char* ErrorText(int code);

private:
    struct FieldInfo {
        char name[12];       // up to the first 0x00 of the descriptor, upper-cased
        unsigned char nameLen;
        bool nameFindable;   // false when the 11 name bytes hold no 0x00
        char type;           // type letter as stored
        int offset;          // 1-based offset in the record counting the deletion flag as byte 1
        int length;
        int decimals;
    };

    // `detail` follows the number in the message (figures that explain it).
    void ReportErrorOn(int code, long long number, const std::string& fileName, const std::string& detail = {});
    static std::string DescribeField(const FieldInfo& f);
    void FillHeaderInfo();
    void ReadARecord(long long recnum);
    void FollowOtherHandles();
    void WriteARecord();
    bool WriteHeader();
    void OpenMemo();
    void ReleaseFiles();
    bool FieldOk(int FieldNo) const { return FieldNo >= 1 && FieldNo <= NumFields; }
    std::string ResolveForCreate(const std::string& name);

    std::string FFileName;
    long long FCurrentRecord = 0;
    long long FNumRecords = 0; // header: NumRecords
    int FHeaderLen = 0;        // header: HeaderLen
    int FRecordLen = 0;        // header: RecordLen
    int NumFields = 0;
    std::string FOpenedPath;   // the name the file was found under
    bool FActive = false;
    bool FModified = false;
    bool FAutoUpdate = true;
    bool FDebugErr = false;
    std::array<unsigned char, 32> Header{};
    std::unique_ptr<XBaseFile> DBFile;
    std::array<FieldInfo, MaxFields> Fields{};
    std::array<char, MaxRecordLen> RecordBuffer{};
    std::unique_ptr<XBaseFile> MemoFile;
    std::array<unsigned char, 512> DBTHeader{};
    bool FDBFUpdated = false;
    bool FReadWithoutLock = false;
    std::uint64_t FOtherWritesSeen = 0; // DBFile->OtherWrites() when the header was last read
    std::string FSearchField;
    XBaseFileSystem* FileSystem;
    int FLastErrorCode = -1;
    std::string FLastErrorMessage;
};

} // namespace zvt::dbf
