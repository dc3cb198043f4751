// Creation of transfer files: from a list of fields, and for a whole table from the data
// dictionary. Every value travels as text, so numbers and dates become character fields;
// long texts get a memo field that holds the long-text store's marker.
#pragma once

#include <QList>
#include <QSet>
#include <QString>

namespace zvt {
class RunUi;
}

namespace zvt::transfer {

class TransferContext;

// One DBF field to create.
struct tipDBFStruktura {
    QString polje;
    QString tip;  // DBF type letter
    int dolzina = 0;
    int decimalk = 0;
};

// The DBF field of an Oracle column (`prirediTip`): numbers C with one place more when they
// have decimals, DATE C(19), LONG/CLOB/BLOB M(10), everything else C of its length.
tipDBFStruktura prirediTip(const QString &ime, const QString &tip, int dolzina, int decimalk);

// Creates the empty DBF `path` with the fields. A field name longer than a DBF field name, a
// length out of range, more fields than a DBF table holds, or a record wider than a DBF record
// are refused. Gives an empty text, or the reason.
QString createDbfFile(const QString &path, const QList<tipDBFStruktura> &entries);

// The same; on failure shows "Neuspešno kreiranje tabele:", the path and the reason, and gives
// false.
bool CreateDBFFromStructure(RunUi &ui, const QString &path, const QList<tipDBFStruktura> &entries);

// The fields of the transfer file of `owner`.`table` from the dictionary (`quCol`, never through
// the schema substitution): POPRAVI C(1) first, then every column; PR908CXR gets CODE_055 C(10)
// last. A VARCHAR2 column wider than a DBF field becomes a field of 255 characters and is named
// in `longColumns`: its longer texts travel through the long-text store.
QList<tipDBFStruktura> dictionaryFields(TransferContext &ctx, const QString &owner, const QString &table,
                                        QSet<QString> *longColumns = nullptr);

// Creates "<dir><tabela>.DBF" (the transfer directory when `dir` is empty) for the whole table
// `upor`.`tabela` from the dictionary: POPRAVI C(1) first, then every column; PR908CXR gets
// CODE_055 C(10) last.
bool generirajDBF(TransferContext &ctx, const QString &upor, const QString &tabela, const QString &dir = QString());

// With `detail` and a "." in the last component of `name`: `name` up to and including that
// dot; otherwise `name` unchanged.
QString TransferDBFName(const QString &name, bool detail);

}  // namespace zvt::transfer
