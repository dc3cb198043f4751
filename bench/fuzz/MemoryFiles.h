// Table and memo files kept in memory, so that the fuzz target runs the DBF table object
// on its input without touching the disk.
#pragma once

#include "dbf/XBaseFile.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zvt::fuzz {

// Holds a reference to a byte vector it does not own, normally an entry of
// MemoryFileSystem::files, so that vector must outlive the file object, and every write lands in
// the map at once.
class MemoryFile : public zvt::dbf::XBaseFile {
public:
    explicit MemoryFile(std::vector<unsigned char> &data) : data_(data) {}
    std::int64_t ReadAt(std::uint64_t offset, void *out, std::size_t size) override
    {
        if (offset >= data_.size())
            return 0;
        // A read crossing the end is cut to the bytes present: with 10 bytes, offset 8 and 4
        // asked, 2 are copied.
        const std::size_t n = std::min<std::uint64_t>(size, data_.size() - offset);
        std::memcpy(out, data_.data() + offset, n);
        return std::int64_t(n);
    }
    bool WriteAt(std::uint64_t offset, const void *in, std::size_t size) override
    {
        // Large enough for any table the engine accepts; beyond it a write fails, as a full disk would.
        if (offset + size > (64u << 20))
            return false;
        // Writing past the end grows the vector, and any gap before the offset is filled with zero
        // bytes.
        if (data_.size() < offset + size)
            data_.resize(offset + size);
        std::memcpy(data_.data() + offset, in, size);
        return true;
    }
    bool Truncate(std::uint64_t size) override
    {
        // The same 64 MiB cap as WriteAt, so a file cannot be grown past it this way either.
        if (size > (64u << 20))
            return false;
        data_.resize(size);
        return true;
    }
    std::int64_t Size() override { return std::int64_t(data_.size()); }
    bool ReadOnly() const override { return false; }

private:
    std::vector<unsigned char> &data_;
};

class MemoryFileSystem : public zvt::dbf::XBaseFileSystem {
public:
    std::map<std::string, std::vector<unsigned char>> files;

    std::string Locate(const std::string &path) override
    {
        // An exact name wins; otherwise the first name in map order that matches ignoring ASCII
        // case, so "fuzz.dbt" finds "FUZZ.DBT". An empty result means not found.
        if (files.count(path))
            return path;
        for (const auto &entry : files)
            if (sameIgnoringCase(entry.first, path))
                return entry.first;
        return {};
    }
    std::unique_ptr<zvt::dbf::XBaseFile> Open(const std::string &path, zvt::dbf::XBaseOpenStatus &status) override
    {
        const std::string found = Locate(path);
        if (found.empty()) {
            status = zvt::dbf::XBaseOpenStatus::Missing;
            return nullptr;
        }
        status = zvt::dbf::XBaseOpenStatus::Ok;
        return std::make_unique<MemoryFile>(files[found]);
    }
    std::unique_ptr<zvt::dbf::XBaseFile> Create(const std::string &path, zvt::dbf::XBaseOpenStatus &status) override
    {
        status = zvt::dbf::XBaseOpenStatus::Ok;
        // Unlike Open, no case folding: the exact path gets a new entry or has its old bytes
        // discarded.
        auto &data = files[path];
        data.clear();
        return std::make_unique<MemoryFile>(data);
    }

private:
    static bool sameIgnoringCase(const std::string &a, const std::string &b)
    {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
               });
    }
};

// The fuzz input holds both files: a 4-byte little-endian length of the table file, the
// table file, then the memo file.
inline void splitInput(const std::uint8_t *data, std::size_t size, std::vector<unsigned char> &dbf,
                       std::vector<unsigned char> &dbt)
{
    // Input too short for the length prefix is taken whole as the table file, with no memo.
    if (size < 4) {
        dbf.assign(data, data + size);
        dbt.clear();
        return;
    }
    const std::uint32_t declared = std::uint32_t(data[0]) | std::uint32_t(data[1]) << 8 | std::uint32_t(data[2]) << 16 |
                                   std::uint32_t(data[3]) << 24;
    // The declared length is clamped to what follows the prefix: 100 bytes declaring 1000 give a
    // 96-byte table and an empty memo; declaring 10 gives 10 and 86.
    const std::size_t dbfSize = std::min<std::size_t>(declared, size - 4);
    dbf.assign(data + 4, data + 4 + dbfSize);
    dbt.assign(data + 4 + dbfSize, data + size);
}

}  // namespace zvt::fuzz
