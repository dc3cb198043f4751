// Helpers for the DBF engine tests: a scratch folder per test, raw file bytes, hand-built DBF
// files (independent of DBFCreate, so layouts are checked against bytes, not against the engine),
// and a file layer that fails on demand.
#pragma once

#include "dbf/XBase.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace dbftest {

using zvt::dbf::TXBase;
namespace fs = std::filesystem;

inline std::string ReadBytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const fs::path& p, const std::string& bytes)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline void PutLE(std::string& s, std::size_t at, std::uint32_t v, int width)
{
    for (int i = 0; i < width; ++i)
        s[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

inline std::uint32_t GetLE(const std::string& s, std::size_t at, int width)
{
    std::uint32_t v = 0;
    for (int i = width - 1; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(s[at + static_cast<std::size_t>(i)]);
    return v;
}

struct RawField {
    std::string name; // up to 11 bytes, written as given
    char type;
    int length;
    int decimals = 0;
};

// A dBase III file as another program might write it: header, descriptors, 0x0D, records.
// Each record text is the whole record including the deletion flag, padded with blanks.
inline std::string RawDbf(const std::vector<RawField>& fields, const std::vector<std::string>& records,
                          unsigned char version = 3)
{
    int recordLen = 1;
    for (const RawField& f : fields)
        recordLen += f.length;
    std::string s(32 + 32 * fields.size() + 1, '\0');
    s[0] = static_cast<char>(version);
    s[1] = 24, s[2] = 3, s[3] = 5;
    PutLE(s, 4, static_cast<std::uint32_t>(records.size()), 4);
    PutLE(s, 8, static_cast<std::uint32_t>(s.size()), 2);
    PutLE(s, 10, static_cast<std::uint32_t>(recordLen), 2);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        std::size_t d = 32 * (i + 1);
        s.replace(d, fields[i].name.size(), fields[i].name);
        s[d + 11] = fields[i].type;
        s[d + 16] = static_cast<char>(fields[i].length);
        s[d + 17] = static_cast<char>(fields[i].decimals);
    }
    s.back() = 0x0D;
    for (const std::string& r : records) {
        std::string rec = r;
        rec.resize(static_cast<std::size_t>(recordLen), ' ');
        s += rec;
    }
    return s;
}

// A scratch folder removed after the test.
class DbfTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        static std::mt19937_64 rng(std::random_device{}());
        dir_ = fs::temp_directory_path() / ("zvt_dbf_" + std::to_string(rng()));
        fs::create_directories(dir_);
        TXBase::SetDateFormat('D', '.');
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(dir_, ec);
        TXBase::SetDateFormat('D', '.');
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    // Records every error a table reports, silent ones too.
    void Watch(TXBase& t) { t.OnError = [this](int code, const std::string&) { codes_.push_back(code); }; }

    fs::path dir_;
    std::vector<int> codes_;
};

// A file layer in front of the POSIX one that fails the n-th read or write (counted from 1 over
// all files it opened), or opens every file as if it lay on read-only media.
class FaultyFileSystem : public zvt::dbf::XBaseFileSystem {
public:
    int failRead = 0;  // fail this read (0: never)
    int failWrite = 0; // fail this write (0: never)
    bool readOnly = false;
    int reads = 0, writes = 0;

    std::string Locate(const std::string& path) override { return zvt::dbf::PosixFileSystem().Locate(path); }
    std::unique_ptr<zvt::dbf::XBaseFile> Open(const std::string& path, zvt::dbf::XBaseOpenStatus& status) override
    {
        auto f = zvt::dbf::PosixFileSystem().Open(path, status);
        return f ? std::make_unique<File>(*this, std::move(f)) : nullptr;
    }
    std::unique_ptr<zvt::dbf::XBaseFile> Create(const std::string& path, zvt::dbf::XBaseOpenStatus& status) override
    {
        auto f = zvt::dbf::PosixFileSystem().Create(path, status);
        return f ? std::make_unique<File>(*this, std::move(f)) : nullptr;
    }

private:
    class File : public zvt::dbf::XBaseFile {
    public:
        File(FaultyFileSystem& owner, std::unique_ptr<zvt::dbf::XBaseFile> inner) : o_(owner), f_(std::move(inner)) {}
        std::int64_t ReadAt(std::uint64_t offset, void* data, std::size_t size) override
        {
            return ++o_.reads == o_.failRead ? -1 : f_->ReadAt(offset, data, size);
        }
        bool WriteAt(std::uint64_t offset, const void* data, std::size_t size) override
        {
            if (o_.readOnly || ++o_.writes == o_.failWrite)
                return false;
            return f_->WriteAt(offset, data, size);
        }
        bool Truncate(std::uint64_t size) override { return !o_.readOnly && f_->Truncate(size); }
        std::int64_t Size() override { return f_->Size(); }
        bool ReadOnly() const override { return o_.readOnly || f_->ReadOnly(); }
        std::uint64_t OtherWrites() const override { return f_->OtherWrites(); }

    private:
        FaultyFileSystem& o_;
        std::unique_ptr<zvt::dbf::XBaseFile> f_;
    };
};

} // namespace dbftest
