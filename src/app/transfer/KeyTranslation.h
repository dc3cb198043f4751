// Codes turned into local keys. References between rows travel as codes; the refresh turns
// each code into the key the row with that code has at this installation.
//
// CodeTranslation asks a statement for the local key of a code and remembers every answer for
// the run, found or not. MasterKeyLookup translates a column that holds the source
// installation's key of a master row: the master table's transfer file gives that row's code,
// and the code gives the local key.
#pragma once

#include "dbf/XBase.h"

#include <QHash>
#include <QString>

#include <memory>
#include <optional>

class TOracleDataSet;

namespace zvt::transfer {

class TransferContext;

class CodeTranslation {
public:
    CodeTranslation();
    ~CodeTranslation();
    // `sql` selects the local key as column SIFRA for the code bound to :KODA.
    void prepare(TransferContext &ctx, const QString &sql);
    // The local key of `code`, or nothing when this installation has no row with the code.
    // Statement errors throw.
    std::optional<QString> localKey(const QString &code);

private:
    std::unique_ptr<TOracleDataSet> m_query;
    QHash<QString, std::optional<QString>> m_known;
};

// What a lookup found for a value of the row.
struct Translation {
    bool blank = false;          // the row names no master row
    std::optional<QString> key;  // the local key, when there is one
    QString code;                // the master row's code (empty when the source key is unknown)
    bool notInMaster = false;    // the master's file has no row with the source key
};

class MasterKeyLookup {
public:
    MasterKeyLookup();
    ~MasterKeyLookup();
    // Opens the master table's transfer file `masterFile` with `keyField` (which holds the
    // source keys) as search field, and prepares the code lookup `sql` (see CodeTranslation)
    // on `codeField`. False when the file cannot be opened (shown).
    bool open(TransferContext &ctx, const QString &masterFile, const QString &keyField, const QString &codeField,
              const QString &sql);
    // Translates a source key (blanks on either side ignored).
    Translation translate(const QString &sourceKey);

private:
    static QString trimmedKey(const QString &s);

    std::unique_ptr<dbf::TXBase> m_file;
    QString m_codeField;
    CodeTranslation m_codes;
    QHash<QString, Translation> m_known;
};

// Searches a child file for the records of one master without losing its place: from the
// current record forward and, on a miss, again from the first record up to where it started,
// so it works whether or not the file is in key order.
class ChildSearch {
public:
    ChildSearch(dbf::TXBase &table, const QString &field);
    // Moves to a record whose field (trailing blanks removed) equals `key`; false when no record
    // has it (the position is then where it was).
    bool find(const QString &key);

private:
    dbf::TXBase &m_table;
    std::string m_field;
};

}  // namespace zvt::transfer
