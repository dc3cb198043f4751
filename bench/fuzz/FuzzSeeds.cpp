// Writes the starting corpus of the DBF fuzz target: small valid tables made by the table
// object itself, each packed with its memo file as the fuzz target expects its input.
// Usage: zvt_dbf_fuzz_seeds DIR
#include "MemoryFiles.h"
#include "dbf/XBase.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using zvt::dbf::TXBase;

void writeSeed(const std::string &dir, const std::string &name, const std::vector<unsigned char> &dbf,
               const std::vector<unsigned char> &dbt)
{
    std::ofstream out(dir + "/" + name, std::ios::binary);
    const std::uint32_t n = std::uint32_t(dbf.size());
    const unsigned char length[4] = {static_cast<unsigned char>(n), static_cast<unsigned char>(n >> 8),
                                     static_cast<unsigned char>(n >> 16), static_cast<unsigned char>(n >> 24)};
    out.write(reinterpret_cast<const char *>(length), 4);
    out.write(reinterpret_cast<const char *>(dbf.data()), std::streamsize(dbf.size()));
    out.write(reinterpret_cast<const char *>(dbt.data()), std::streamsize(dbt.size()));
}

struct Row {
    std::vector<std::pair<std::string, std::string>> values;
    bool deleted = false;
};

// Creates a table in memory, appends the rows and returns the file system holding it.
void makeTable(zvt::fuzz::MemoryFileSystem &fs, const std::vector<std::string> &fields, const std::vector<Row> &rows)
{
    TXBase table;
    table.SetFileSystem(&fs);
    table.DBFCreate("SEED.DBF", fields);
    table.SetFilename("SEED.DBF");
    table.Open();
    for (const Row &row : rows) {
        table.Insert();
        for (const auto &[field, value] : row.values)
            table.PutFieldByName(field, value);
        if (row.deleted)
            table.SetDeleted(true);
        table.Post();
    }
    table.Close();
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "Usage: zvt_dbf_fuzz_seeds DIR\n");
        return 1;
    }
    const std::string dir = argv[1];
    const std::vector<unsigned char> none;
    {
        zvt::fuzz::MemoryFileSystem fs;
        makeTable(fs, {}, {});
        writeSeed(dir, "no-fields", fs.files["SEED.DBF"], none);
    }
    {
        zvt::fuzz::MemoryFileSystem fs;
        makeTable(fs, {"POPRAVI=C1", "SIFRA=N10,0", "CODE_055=C10"}, {});
        writeSeed(dir, "no-records", fs.files["SEED.DBF"], none);
    }
    {
        zvt::fuzz::MemoryFileSystem fs;
        makeTable(fs, {"POPRAVI=C1", "SIFRA=N10,0", "CODE_055=C10", "NAZIV=C40", "DATUM=D", "ZNESEK=N8,2", "AKTIVEN=L"},
                  {{{{"POPRAVI", "*"}, {"SIFRA", "1"}, {"CODE_055", "K00000001"}, {"NAZIV", "\x8Ailo \xC8\x9E"},
                     {"DATUM", "20240305"}, {"ZNESEK", "   12.50"}, {"AKTIVEN", "T"}}},
                   {{{"SIFRA", "2"}, {"CODE_055", "K00000002"}, {"NAZIV", "brisan"}}, true},
                   {{{"SIFRA", "3"}, {"CODE_055", "K00000003"}, {"ZNESEK", "   -1.00"}, {"DATUM", "19991231"}}}});
        writeSeed(dir, "all-types", fs.files["SEED.DBF"], none);
    }
    {
        // A table with a memo file, as foreign programs hand them over: version byte 0x83
        // and a .DBT whose header names the next free block.
        zvt::fuzz::MemoryFileSystem fs;
        makeTable(fs, {"SIFRA=N5,0", "OPIS=M"}, {});
        fs.files["SEED.DBF"][0] = 0x83;
        std::vector<unsigned char> dbt(512, 0);
        dbt[0] = 1;
        dbt[5] = 2;  // block size 512
        fs.files["SEED.DBT"] = dbt;
        TXBase table;
        table.SetFileSystem(&fs);
        table.SetFilename("SEED.DBF");
        table.Open();
        const std::string texts[] = {"kratko besedilo", "vrstica 1\r\nvrstica 2\x8D\nkonec", std::string(600, 'x')};
        for (const std::string &text : texts) {
            table.Insert();
            table.PutFieldByName("SIFRA", std::to_string(table.Recno()));
            table.UpdateMemoData(2, text);
            table.Post();
        }
        table.Close();
        writeSeed(dir, "memo", fs.files["SEED.DBF"], fs.files["SEED.DBT"]);
    }
    return 0;
}
