// zvt_dbf_bench: times the DBF table object on the work the transfers give it, and the
// same work done with shapelib's DBF access as a reference.
//
//   write  N records of a 12-field table: Insert, PutFieldByName per field, Post
//   read   all N records back, every field by number
//   seek   K Seeks on a code field over the first M records (linear scans, as the
//          refreshes do them)
//
// Each of the three is done in S slices, the two sides taking turns (see Stopwatch below).
//
// Usage: zvt_dbf_bench [--records N] [--seek-records M] [--seeks K] [--slices S] [--dir DIR]
// Defaults: N = 1,000,000, M = 100,000, K = 1,000, S = 20, DIR a new folder under $TMPDIR.
// Prints a Markdown table with both timings and the ratio ZVT / shapelib.
#include "dbf/XBase.h"

#include <shapefil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

using zvt::dbf::TXBase;
using Clock = std::chrono::steady_clock;

struct Field {
    const char *name;
    char type;
    int length;
    int decimals;
};

// A table shaped like the transfer files: the POPRAVI mark, a key, codes, texts, a
// date, amounts and the stamps.
const Field Fields[] = {
    {"POPRAVI", 'C', 1, 0},  {"SIFRA", 'N', 10, 0},   {"CODE_055", 'C', 10, 0}, {"NAZIV", 'C', 40, 0},
    {"OPIS", 'C', 60, 0},    {"DATUM", 'D', 8, 0},    {"ZNESEK", 'N', 12, 2},   {"KOLICINA", 'N', 8, 0},
    {"AKTIVEN", 'L', 1, 0},  {"CODE_061", 'C', 10, 0}, {"USER_IPL", 'C', 20, 0}, {"DATUMIPL", 'C', 19, 0},
};
constexpr int FieldCount = int(sizeof Fields / sizeof Fields[0]);
constexpr int CodeField = 2;  // CODE_055, 0-based: unique per record, the seek key

// The values of record i (1-based). Texts cycle through a small pool so that making
// them costs next to nothing; key and code are unique.
struct Row {
    std::string text[FieldCount];
    long long sifra = 0;
    double znesek = 0;
    int kolicina = 0;
};

std::string code(long long i)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "K%08lld", i);
    return buf;
}

void makeRow(long long i, Row &row)
{
    // Windows-1250 bytes, as the transfers store them.
    static const char *names[] = {"Zdravstveni dom Ljubljana", "Splo\x9A" "na bolni\x9A" "ni\xE8" "a Celje",
                                  "Ambulanta dru\x9E" "inske medicine", "Laboratorij", "Fizioterapija",
                                  "Zobozdravstvo za odrasle", "Patrona\x9E" "a"};
    row.sifra = i;
    row.znesek = double(i % 100000) / 100.0;
    row.kolicina = int(i % 1000);
    char buf[64];
    row.text[0].assign(i % 10 == 0 ? 1 : 0, '*');
    row.text[1] = std::to_string(i);
    row.text[2] = code(i);
    row.text[3] = names[i % 7];
    row.text[4] = "Opis storitve in postopka, ki se prena\x9A" "a med instalacijami";
    std::snprintf(buf, sizeof buf, "2024%02d%02d", int(i % 12) + 1, int(i % 28) + 1);
    row.text[5] = buf;
    std::snprintf(buf, sizeof buf, "%.2f", row.znesek);
    row.text[6] = buf;
    row.text[7] = std::to_string(row.kolicina);
    row.text[8].assign(1, (i % 2) ? 'T' : 'F');
    row.text[9] = code(i % 5000);
    row.text[10] = "VRBA";
    row.text[11] = "05.03.2024 10:15:00";
}

double seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// Each piece of work is done in slices, the two sides taking turns (ZVT, shapelib, ZVT, ...),
// each side keeping its table open between its slices; a side's time is the sum of its slices.
// On a shared machine a noisy second then slows both sides alike instead of one of them.
struct Stopwatch {
    double total = 0;
    template <class F>
    void time(F &&work)
    {
        const auto start = Clock::now();
        work();
        total += seconds(start);
    }
};

// The first and one past the last item of slice `s` of `slices` over items [1, count].
void sliceBounds(long long count, int slices, int s, long long &from, long long &to)
{
    from = 1 + count * s / slices;
    to = 1 + count * (s + 1) / slices;
}

// ---- ZVT's table object

struct ZvtWriter {
    TXBase table;
    Row row;
    void open(const std::string &path)
    {
        std::vector<std::string> specs;
        for (const Field &f : Fields) {
            char spec[32];
            std::snprintf(spec, sizeof spec, "%s=%c%d,%d", f.name, f.type, f.length, f.decimals);
            specs.push_back(spec);
        }
        if (!table.DBFCreate(path, specs)) {
            std::fprintf(stderr, "zvt: cannot create %s\n", path.c_str());
            std::exit(1);
        }
        table.SetFilename(path);
        table.Open();
    }
    void records(long long from, long long to)
    {
        for (long long i = from; i < to; ++i) {
            makeRow(i, row);
            table.Insert();
            for (int f = 0; f < FieldCount; ++f)
                table.PutFieldByName(Fields[f].name, row.text[f]);
            table.Post();
        }
    }
    void close() { table.Close(); }
};

struct ZvtReader {
    TXBase table;
    long long checksum = 0, found = 0;
    void open(const std::string &path)
    {
        table.SetFilename(path);
        table.Open();
        table.SetSearchField(Fields[CodeField].name);
    }
    long long count() const { return table.RecordCount(); }
    void records(long long from, long long to)
    {
        for (long long r = from; r < to; ++r) {
            table.GotoRecord(r);
            for (int f = 1; f <= FieldCount; ++f)
                checksum += static_cast<long long>(table.GetFieldByNumber(f).size());
        }
    }
    void seek(long long k)
    {
        if (table.Seek(code(k), true) == k)
            ++found;
    }
    void close() { table.Close(); }
};

// ---- shapelib

struct ShpWriter {
    DBFHandle h = nullptr;
    Row row;
    void open(const std::string &path)
    {
        h = DBFCreate(path.c_str());
        if (!h) {
            std::fprintf(stderr, "shapelib: cannot create %s\n", path.c_str());
            std::exit(1);
        }
        for (const Field &f : Fields) {
            const DBFFieldType type = f.type == 'N' ? (f.decimals ? FTDouble : FTInteger)
                                      : f.type == 'D' ? FTDate
                                      : f.type == 'L' ? FTLogical
                                                      : FTString;
            DBFAddField(h, f.name, type, f.length, f.decimals);
        }
    }
    void records(long long from, long long to)
    {
        for (long long i = from; i < to; ++i) {
            makeRow(i, row);
            const int r = int(i - 1);
            for (int f = 0; f < FieldCount; ++f) {
                switch (Fields[f].type) {
                case 'N':
                    if (f == 1)
                        DBFWriteIntegerAttribute(h, r, f, int(row.sifra));
                    else if (Fields[f].decimals)
                        DBFWriteDoubleAttribute(h, r, f, row.znesek);
                    else
                        DBFWriteIntegerAttribute(h, r, f, row.kolicina);
                    break;
                case 'L':
                    DBFWriteLogicalAttribute(h, r, f, row.text[f][0]);
                    break;
                case 'D':
                    DBFWriteAttributeDirectly(h, r, f, row.text[f].data());
                    break;
                default:
                    DBFWriteStringAttribute(h, r, f, row.text[f].c_str());
                }
            }
        }
    }
    void close() { DBFClose(h); }
};

struct ShpReader {
    DBFHandle h = nullptr;
    long long checksum = 0, found = 0;
    void open(const std::string &path) { h = DBFOpen(path.c_str(), "rb"); }
    long long count() const { return DBFGetRecordCount(h); }
    void records(long long from, long long to)
    {
        for (long long r = from; r < to; ++r)
            for (int f = 0; f < FieldCount; ++f)
                checksum += static_cast<long long>(std::strlen(DBFReadStringAttribute(h, int(r - 1), f)));
    }
    void seek(long long k)
    {
        const std::string key = code(k);
        const int n = DBFGetRecordCount(h);
        for (int r = 0; r < n; ++r) {
            if (key == DBFReadStringAttribute(h, r, CodeField)) {
                if (r + 1 == k)
                    ++found;
                break;
            }
        }
    }
    void close() { DBFClose(h); }
};

struct Timings {
    double zvt = 0, shp = 0;
};

// Writes `records` records to each side's file in `slices` turns.
Timings writeBoth(const std::string &zvtPath, const std::string &shpPath, long long records, int slices)
{
    Stopwatch zt, st;
    ZvtWriter zvt;
    ShpWriter shp;
    for (int s = 0; s < slices; ++s) {
        long long from, to;
        sliceBounds(records, slices, s, from, to);
        zt.time([&] {
            if (s == 0)
                zvt.open(zvtPath);
            zvt.records(from, to);
            if (s == slices - 1)
                zvt.close();
        });
        st.time([&] {
            if (s == 0)
                shp.open(shpPath);
            shp.records(from, to);
            if (s == slices - 1)
                shp.close();
        });
    }
    return {zt.total, st.total};
}

// Reads every record of each side's file, or (with `keys`) seeks each key, in `slices` turns.
Timings readBoth(const std::string &zvtPath, const std::string &shpPath, const std::vector<long long> *keys,
                 int slices, ZvtReader &zvt, ShpReader &shp)
{
    Stopwatch zt, st;
    long long count = 0;
    for (int s = 0; s < slices; ++s) {
        auto slice = [&](auto &side, const std::string &path) {
            if (s == 0) {
                side.open(path);
                count = keys ? static_cast<long long>(keys->size()) : side.count();
            }
            long long from, to;
            sliceBounds(count, slices, s, from, to);
            if (keys)
                for (long long i = from; i < to; ++i)
                    side.seek((*keys)[static_cast<size_t>(i - 1)]);
            else
                side.records(from, to);
            if (s == slices - 1)
                side.close();
        };
        zt.time([&] { slice(zvt, zvtPath); });
        st.time([&] { slice(shp, shpPath); });
    }
    return {zt.total, st.total};
}

long long argValue(int &i, int argc, char **argv)
{
    if (i + 1 >= argc) {
        std::fprintf(stderr, "zvt_dbf_bench: %s needs a value\n", argv[i]);
        std::exit(1);
    }
    return std::atoll(argv[++i]);
}

void line(const char *what, double zvt, double shp)
{
    std::printf("| %-32s | %10.3f | %10.3f | %6.2f |\n", what, zvt, shp, shp > 0 ? zvt / shp : 0.0);
}

}  // namespace

int main(int argc, char **argv)
{
    long long records = 1000000, seekRecords = 100000, seeks = 1000;
    int slices = 20;
    std::string dir;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--records")
            records = argValue(i, argc, argv);
        else if (a == "--seek-records")
            seekRecords = argValue(i, argc, argv);
        else if (a == "--seeks")
            seeks = argValue(i, argc, argv);
        else if (a == "--slices")
            slices = int(argValue(i, argc, argv));
        else if (a == "--dir" && i + 1 < argc)
            dir = argv[++i];
        else {
            std::fprintf(stderr, "Usage: zvt_dbf_bench [--records N] [--seek-records M] [--seeks K] [--slices S] [--dir DIR]\n");
            return 1;
        }
    }
    if (records < 1 || seekRecords < 1 || seeks < 0 || slices < 1) {
        std::fprintf(stderr, "zvt_dbf_bench: counts must be positive\n");
        return 1;
    }
    namespace fs = std::filesystem;
    bool ownDir = false;
    if (dir.empty()) {
        std::string tmpl = (fs::temp_directory_path() / "zvt_dbf_bench.XXXXXX").string();
        if (!mkdtemp(tmpl.data())) {
            std::perror("zvt_dbf_bench: mkdtemp");
            return 1;
        }
        dir = tmpl;
        ownDir = true;
    }
    const std::string zvtBig = dir + "/ZVT_BIG.DBF", shpBig = dir + "/shp_big.dbf";
    const std::string zvtSmall = dir + "/ZVT_SEEK.DBF", shpSmall = dir + "/shp_seek.dbf";

    std::mt19937_64 random(20240305);
    std::vector<long long> keys(static_cast<size_t>(seeks));
    for (long long &k : keys)
        k = 1 + (long long)(random() % (unsigned long long)seekRecords);

    ZvtReader zvtRead, zvtSeek;
    ShpReader shpRead, shpSeek;
    const Timings write = writeBoth(zvtBig, shpBig, records, slices);
    const Timings read = readBoth(zvtBig, shpBig, nullptr, slices, zvtRead, shpRead);
    writeBoth(zvtSmall, shpSmall, seekRecords, 1);
    const Timings seek = readBoth(zvtSmall, shpSmall, &keys, slices, zvtSeek, shpSeek);
    const double zw = write.zvt, sw = write.shp, zr = read.zvt, sr = read.shp, zs = seek.zvt, ss = seek.shp;
    const long long zvtSum = zvtRead.checksum, shpSum = shpRead.checksum, zvtFound = zvtSeek.found,
                    shpFound = shpSeek.found;

    std::printf("| %-32s | %10s | %10s | %6s |\n", "work", "ZVT s", "shapelib s", "ratio");
    std::printf("|%s|%s|%s|%s|\n", std::string(34, '-').c_str(), std::string(12, '-').c_str(), std::string(12, '-').c_str(),
                std::string(8, '-').c_str());
    char what[64];
    std::snprintf(what, sizeof what, "write %lld records", records);
    line(what, zw, sw);
    std::snprintf(what, sizeof what, "read %lld records x 12 fields", records);
    line(what, zr, sr);
    std::snprintf(what, sizeof what, "%lld seeks over %lld records", seeks, seekRecords);
    line(what, zs, ss);
    std::printf("\nfile sizes: ZVT %lld bytes, shapelib %lld bytes; text read: ZVT %lld bytes, shapelib %lld bytes; "
                "seeks found: ZVT %lld, shapelib %lld of %lld\n",
                (long long)fs::file_size(zvtBig), (long long)fs::file_size(shpBig), zvtSum, shpSum, zvtFound, shpFound, seeks);
    if (ownDir)
        fs::remove_all(dir);
    return zvtFound == seeks && shpFound == seeks ? 0 : 1;
}
