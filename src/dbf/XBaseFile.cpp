// POSIX file layer of the DBF engine: pread/pwrite on plain descriptors, Linux open-file-description
// locks for the share mode (an open table keeps other programs from writing it; the handles of one
// process share one lock), and the case-insensitive lookup that lets X.DBF find x.dbf.
#include "dbf/XBaseFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <map>
#include <mutex>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zvt::dbf {
namespace {

// What the handles of this process on one file (one device and inode) share: the descriptor that
// holds the file's lock, and a count of the writes made through any of them. Open file description
// locks conflict between descriptions even inside one process, so a second open of a file this
// process holds does not take a lock of its own: it uses the locked description of the first, and
// the lock lasts until the last such handle is closed.
using FileKey = std::pair<dev_t, ino_t>;

struct SharedFile {
    FileKey key;
    std::atomic<std::uint64_t> writes{0};
    int lockedFd = -1;      // the locked description; -1 while only unlocked readers are open
    bool writable = false;  // the locked description was opened for writing
    int lockedHandles = 0;  // handles using lockedFd
    int writers = 0;        // handles that write (at most one)

    ~SharedFile()
    {
        if (lockedFd >= 0)
            ::close(lockedFd); // closing the description drops its lock
    }
};

std::mutex gRegistryLock;
std::map<FileKey, std::weak_ptr<SharedFile>>& Registry()
{
    static std::map<FileKey, std::weak_ptr<SharedFile>> registry;
    return registry;
}

// The shared state of the file `fd` refers to, made when this process has no handle on it. Called
// with gRegistryLock held.
std::shared_ptr<SharedFile> SharedFor(const FileKey& key)
{
    auto& registry = Registry();
    auto it = registry.find(key);
    if (it != registry.end())
        if (std::shared_ptr<SharedFile> shared = it->second.lock())
            return shared;
    auto shared = std::make_shared<SharedFile>();
    shared->key = key;
    registry[key] = shared;
    return shared;
}

// The handles this process has open on `key`, or nullptr. Called with gRegistryLock held.
std::shared_ptr<SharedFile> OpenShared(const FileKey& key)
{
    auto& registry = Registry();
    auto it = registry.find(key);
    if (it == registry.end())
        return nullptr;
    std::shared_ptr<SharedFile> shared = it->second.lock();
    if (!shared)
        registry.erase(it);
    return shared;
}

// Reads go through a small window of the file kept in memory, because the engine reads one record
// at a time and the refreshes scan tables from start to end. Writes go straight to the file (so a
// failure is reported by the operation that caused it) and update the window. Other programs
// cannot make the window stale while a handle of this process holds the lock; a write through
// another handle of this process drops it (see SharedFile::writes).
class PosixFile final : public XBaseFile {
public:
    enum class Kind {
        Locked,   // uses the shared locked description
        Unlocked, // a reader with a description of its own and no lock
    };

    PosixFile(std::shared_ptr<SharedFile> shared, int fd, Kind kind, bool readOnly, bool writer)
        : shared_(std::move(shared)), fd_(fd), kind_(kind), readOnly_(readOnly), writer_(writer),
          writesAtOpen_(shared_->writes.load())
    {
    }

    ~PosixFile() override
    {
        std::lock_guard<std::mutex> guard(gRegistryLock);
        if (kind_ == Kind::Unlocked) {
            ::close(fd_);
        } else {
            if (writer_)
                --shared_->writers;
            if (--shared_->lockedHandles == 0) {
                ::close(shared_->lockedFd);
                shared_->lockedFd = -1;
            }
        }
        if (shared_.use_count() == 1)
            Registry().erase(shared_->key);
        shared_.reset(); // under the lock, so that no open finds a half-released state
    }

    std::int64_t ReadAt(std::uint64_t offset, void* data, std::size_t size) override
    {
        std::uint64_t others = OtherWrites();
        if (others != windowOthers_) {
            windowLen_ = 0;
            windowOthers_ = others;
        }
        if (size > kWindow / 4)
            return RawRead(offset, data, size);
        if (offset < windowStart_ || offset + size > windowStart_ + windowLen_) {
            std::int64_t n = RawRead(offset, window_, kWindow);
            if (n < 0) {
                windowLen_ = 0;
                return -1;
            }
            windowStart_ = offset;
            windowLen_ = static_cast<std::size_t>(n);
        }
        std::size_t from = static_cast<std::size_t>(offset - windowStart_);
        std::size_t n = std::min(size, windowLen_ - std::min(from, windowLen_));
        std::memcpy(data, window_ + from, n);
        return static_cast<std::int64_t>(n);
    }

    bool WriteAt(std::uint64_t offset, const void* data, std::size_t size) override
    {
        if (readOnly_)
            return false;
        CountWrite();
        const auto* p = static_cast<const char*>(data);
        std::size_t done = 0;
        while (done < size) {
            ssize_t n = ::pwrite(fd_, p + done, size - done, static_cast<off_t>(offset + done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                windowLen_ = 0; // part of it may have been written
                return false;
            }
            done += static_cast<std::size_t>(n);
        }
        // Keep the window in step where the write overlaps it.
        std::uint64_t lo = std::max(offset, windowStart_);
        std::uint64_t hi = std::min(offset + size, windowStart_ + windowLen_);
        if (lo < hi)
            std::memcpy(window_ + (lo - windowStart_), p + (lo - offset), static_cast<std::size_t>(hi - lo));
        return true;
    }

    bool Truncate(std::uint64_t size) override
    {
        windowLen_ = 0;
        if (readOnly_)
            return false;
        CountWrite();
        return ::ftruncate(fd_, static_cast<off_t>(size)) == 0;
    }

    std::int64_t Size() override
    {
        struct stat st {};
        if (::fstat(fd_, &st) != 0)
            return -1;
        return static_cast<std::int64_t>(st.st_size);
    }

    bool ReadOnly() const override { return readOnly_; }

    std::uint64_t OtherWrites() const override { return shared_->writes.load() - writesAtOpen_ - ownWrites_; }

private:
    static constexpr std::size_t kWindow = 32 * 1024;

    void CountWrite()
    {
        ++ownWrites_;
        shared_->writes.fetch_add(1);
    }

    std::int64_t RawRead(std::uint64_t offset, void* data, std::size_t size)
    {
        auto* p = static_cast<char*>(data);
        std::size_t done = 0;
        while (done < size) {
            ssize_t n = ::pread(fd_, p + done, size - done, static_cast<off_t>(offset + done));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return -1;
            }
            if (n == 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        return static_cast<std::int64_t>(done);
    }

    std::shared_ptr<SharedFile> shared_;
    int fd_;
    Kind kind_;
    bool readOnly_;
    bool writer_;
    std::uint64_t writesAtOpen_;
    std::uint64_t ownWrites_ = 0;
    std::uint64_t windowOthers_ = 0;
    std::uint64_t windowStart_ = 0;
    std::size_t windowLen_ = 0;
    char window_[kWindow];
};

bool IsRegularFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool SameIgnoringCase(const char* a, const std::string& b)
{
    std::size_t i = 0;
    for (; a[i] != '\0' && i < b.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'a' && x <= 'z')
            x = static_cast<unsigned char>(x - 32);
        if (y >= 'a' && y <= 'z')
            y = static_cast<unsigned char>(y - 32);
        if (x != y)
            return false;
    }
    return a[i] == '\0' && i == b.size();
}

// Takes a lock over the whole file on this open file description. False only when another
// description holds a conflicting lock; file systems without lock support are let through.
bool LockWhole(int fd, bool forWriting)
{
    struct flock fl {};
    fl.l_type = forWriting ? F_WRLCK : F_RDLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0;
    if (::fcntl(fd, F_OFD_SETLK, &fl) == 0)
        return true;
    return !(errno == EAGAIN || errno == EACCES);
}

class PosixFs final : public XBaseFileSystem {
public:
    std::string Locate(const std::string& given) override
    {
        if (IsRegularFile(given))
            return given;
        // Paths written for Windows use '\'; here it separates folders too.
        std::string path = given;
        for (char& c : path)
            if (c == '\\')
                c = '/';
        if (path != given && IsRegularFile(path))
            return path;
        std::size_t slash = path.rfind('/');
        std::string dir = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
        std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        if (name.empty())
            return {};
        DIR* d = ::opendir(dir.c_str());
        if (d == nullptr)
            return {};
        std::string found;
        while (dirent* e = ::readdir(d)) {
            if (!SameIgnoringCase(e->d_name, name))
                continue;
            std::string candidate = slash == std::string::npos ? std::string(e->d_name) : dir + e->d_name;
            // Several names differing only in case: take the smallest, so the choice is stable.
            if (IsRegularFile(candidate) && (found.empty() || candidate < found))
                found = candidate;
        }
        ::closedir(d);
        return found;
    }

    std::unique_ptr<XBaseFile> Open(const std::string& path, XBaseOpenStatus& status) override
    {
        bool readOnly = false;
        int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM || errno == ETXTBSY)) {
            readOnly = true;
            fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        }
        if (fd < 0) {
            status = errno == ENOENT ? XBaseOpenStatus::Missing : XBaseOpenStatus::Denied;
            return nullptr;
        }
        FileKey key;
        if (!KeyOf(fd, key)) {
            ::close(fd);
            status = XBaseOpenStatus::Denied;
            return nullptr;
        }
        std::lock_guard<std::mutex> guard(gRegistryLock);
        std::shared_ptr<SharedFile> shared = SharedFor(key);
        if (shared->lockedFd >= 0) {
            // This process holds the file already: share its lock; write only when no handle does.
            ::close(fd);
            bool writer = shared->writable && shared->writers == 0;
            ++shared->lockedHandles;
            if (writer)
                ++shared->writers;
            status = XBaseOpenStatus::Ok;
            int lockedFd = shared->lockedFd;
            return std::make_unique<PosixFile>(std::move(shared), lockedFd, PosixFile::Kind::Locked, !writer, writer);
        }
        if (!LockWhole(fd, !readOnly)) {
            ::close(fd);
            status = XBaseOpenStatus::Locked;
            return nullptr;
        }
        shared->lockedFd = fd;
        shared->writable = !readOnly;
        shared->lockedHandles = 1;
        shared->writers = readOnly ? 0 : 1;
        status = XBaseOpenStatus::Ok;
        return std::make_unique<PosixFile>(std::move(shared), fd, PosixFile::Kind::Locked, readOnly, !readOnly);
    }

    std::unique_ptr<XBaseFile> OpenWithoutLock(const std::string& path, XBaseOpenStatus& status) override
    {
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            status = errno == ENOENT ? XBaseOpenStatus::Missing : XBaseOpenStatus::Denied;
            return nullptr;
        }
        FileKey key;
        if (!KeyOf(fd, key)) {
            ::close(fd);
            status = XBaseOpenStatus::Denied;
            return nullptr;
        }
        std::lock_guard<std::mutex> guard(gRegistryLock);
        status = XBaseOpenStatus::Ok;
        return std::make_unique<PosixFile>(SharedFor(key), fd, PosixFile::Kind::Unlocked, true, false);
    }

    std::unique_ptr<XBaseFile> Create(const std::string& path, XBaseOpenStatus& status) override
    {
        // Not O_TRUNC: a file another open holds must stay untouched, so lock first, then empty it.
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) {
            status = XBaseOpenStatus::Denied;
            return nullptr;
        }
        FileKey key;
        if (!KeyOf(fd, key)) {
            ::close(fd);
            status = XBaseOpenStatus::Denied;
            return nullptr;
        }
        std::lock_guard<std::mutex> guard(gRegistryLock);
        if (OpenShared(key)) { // a table of this process has it open
            ::close(fd);
            status = XBaseOpenStatus::Locked;
            return nullptr;
        }
        if (!LockWhole(fd, true)) {
            ::close(fd);
            status = XBaseOpenStatus::Locked;
            return nullptr;
        }
        if (::ftruncate(fd, 0) != 0) {
            ::close(fd);
            status = XBaseOpenStatus::Denied;
            return nullptr;
        }
        std::shared_ptr<SharedFile> shared = SharedFor(key);
        shared->lockedFd = fd;
        shared->writable = true;
        shared->lockedHandles = 1;
        shared->writers = 1;
        status = XBaseOpenStatus::Ok;
        return std::make_unique<PosixFile>(std::move(shared), fd, PosixFile::Kind::Locked, false, true);
    }

private:
    static bool KeyOf(int fd, FileKey& key)
    {
        struct stat st {};
        if (::fstat(fd, &st) != 0)
            return false;
        key = {st.st_dev, st.st_ino};
        return true;
    }
};

} // namespace

XBaseFileSystem& PosixFileSystem()
{
    static PosixFs fs;
    return fs;
}

} // namespace zvt::dbf
