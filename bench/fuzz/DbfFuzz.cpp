// Fuzz target: opens the table (and memo) file of the input with the DBF table object and
// reads every field of every record, the memo texts included, as a refresh would.
// Errors the engine raises are expected; crashes, hangs and sanitizer reports are not.
#include "MemoryFiles.h"
#include "dbf/XBase.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using zvt::dbf::EXBaseException;
    using zvt::dbf::TXBase;

    zvt::fuzz::MemoryFileSystem fs;
    zvt::fuzz::splitInput(data, size, fs.files["FUZZ.DBF"], fs.files["FUZZ.DBT"]);
    TXBase table;
    table.SetFileSystem(&fs);
    table.SetAutoUpdate(false);
    table.SetFilename("FUZZ.DBF");
    try {
        table.Open();
    } catch (const EXBaseException &) {
        return 0;
    }
    // The record count is bounded by the file's size once opened; the cap only keeps one
    // input from taking long.
    const long long records = std::min<long long>(table.RecordCount(), 2000);
    for (long long r = 0; r <= records + 1; ++r) {
        try {
            table.GotoRecord(r);
            (void)table.Deleted();
            for (int f = 0; f <= table.FieldCount() + 1; ++f) {
                const std::string value = table.GetFieldByNumber(f);
                const std::string name = table.GetFieldName(f);
                (void)table.GetFieldByName(name);
                if (table.GetFieldType(f) == zvt::dbf::xbfMemo)
                    (void)table.GetMemoData(std::strtoll(value.c_str(), nullptr, 10));
                else if (table.GetFieldType(f) == zvt::dbf::xbfNumber)
                    (void)table.GetFieldNum(name);
                else if (table.GetFieldType(f) == zvt::dbf::xbfDate)
                    (void)table.GetFieldDat(name);
            }
        } catch (const EXBaseException &) {
        }
    }
    try {
        if (table.FieldCount() > 0) {
            table.SetSearchField(table.GetFieldName(1));
            (void)table.Seek("K00000001", true);
        }
        table.Close();
    } catch (const EXBaseException &) {
    }
    return 0;
}
