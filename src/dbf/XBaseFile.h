// The file layer under the DBF table object: the only place that talks to the operating system.
//
// TXBase reads and writes its table and memo files through XBaseFile and finds, opens and creates
// them through XBaseFileSystem. The POSIX implementation (PosixFileSystem) uses pread/pwrite and
// Linux open-file-description locks, shared by all handles of one process on the same file; tests put their own XBaseFileSystem in front of it to make an
// open, a read or a write fail and so reach the engine's error paths.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace zvt::dbf {

// One open file. Offsets are absolute; there is no file position.
class XBaseFile {
public:
    virtual ~XBaseFile() = default;
    // Reads up to `size` bytes at `offset`. Returns the number of bytes read (fewer at the end of
    // the file, 0 past it) or -1 when the read fails.
    virtual std::int64_t ReadAt(std::uint64_t offset, void* data, std::size_t size) = 0;
    // Writes all `size` bytes at `offset`; false when the write fails or is short.
    virtual bool WriteAt(std::uint64_t offset, const void* data, std::size_t size) = 0;
    // Sets the file's length; false on failure.
    virtual bool Truncate(std::uint64_t size) = 0;
    // The file's length in bytes, or -1 on failure.
    virtual std::int64_t Size() = 0;
    // True when the file could only be opened for reading; every write then fails.
    virtual bool ReadOnly() const = 0;
    // How many writes other handles of this process made to the same file since this one was
    // opened (a truncation counts as a write). A reader compares it with the figure it saw last
    // to know that what it holds from the file may be out of date.
    virtual std::uint64_t OtherWrites() const { return 0; }
};

enum class XBaseOpenStatus {
    Ok,
    Missing,  // no such file
    Locked,   // another open holds a conflicting lock (another program has the table open)
    Denied,   // exists but cannot be opened even for reading
};

class XBaseFileSystem {
public:
    virtual ~XBaseFileSystem() = default;
    // The name under which `path` exists: `path` itself, or else the entry of its folder whose name
    // equals the last component without regard to case. Empty when there is neither.
    virtual std::string Locate(const std::string& path) = 0;
    // Opens an existing file for reading and writing, or for reading only when writing is not
    // permitted (permissions, read-only media). A file opened for writing is locked against other
    // programs' writers and readers that lock; a file opened for reading is locked against other
    // programs' writers. A file this process already holds open is not locked against itself: the
    // new handle shares the lock of the open one and reads only, unless no handle of this process
    // writes the file.
    virtual std::unique_ptr<XBaseFile> Open(const std::string& path, XBaseOpenStatus& status) = 0;
    // Opens an existing file for reading only and takes no lock, so that looking at a file never
    // keeps a writer out. A layer without locks may open it as Open does.
    virtual std::unique_ptr<XBaseFile> OpenWithoutLock(const std::string& path, XBaseOpenStatus& status)
    {
        return Open(path, status);
    }
    // Creates `path` empty for reading and writing, replacing an existing file of that name unless
    // another program holds it locked or this process has it open (then status Locked and nothing
    // is changed).
    virtual std::unique_ptr<XBaseFile> Create(const std::string& path, XBaseOpenStatus& status) = 0;
};

// The process-wide POSIX file system, used by every table unless a test sets another.
XBaseFileSystem& PosixFileSystem();

} // namespace zvt::dbf
