// The transfer files a catalogue preparation writes: their fields come from the data dictionary
// at the time of the preparation (POPRAVI first, then every column of the table), their rows go
// into temporaries beside them, and the files are replaced whole only when every row was
// written. A failed or cancelled preparation keeps the files of the previous one.
//
// A VARCHAR2 column wider than a DBF field becomes a field of 255 characters; its texts of 256
// characters and more travel through the long-text store under the table, the column and the
// row's source key. Memo and CLOB columns (M fields) always travel through the store, whatever
// their length, so that the field holds only the marker.
#pragma once

#include "transfer/DbfCreation.h"
#include "transfer/PreparationRun.h"
#include "transfer/PreparedFiles.h"

#include "dbf/XBase.h"

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

#include <memory>
#include <vector>

namespace zvt::transfer {
class TransferContext;
}

namespace zvt::catalogues {

class CatalogueFiles {
public:
    CatalogueFiles(transfer::TransferContext &ctx, const QString &dir);
    ~CatalogueFiles();
    CatalogueFiles(const CatalogueFiles &) = delete;
    CatalogueFiles &operator=(const CatalogueFiles &) = delete;

    // Creates the empty temporary of "<dir><table>.DBF" with the dictionary's fields of VRBA's
    // `table`. A table the DBF cannot hold shows "Neuspešno kreiranje tabele:", the path and the
    // reason, and gives nullptr.
    dbf::TXBase *create(const QString &table);

    // Appends a row of (field, text) to `table`'s file; the texts of long columns go through
    // the long-text store under `sourceKey`. Throws RowError for a value that cannot travel
    // whole (nothing of the row is written then).
    void appendRow(const QString &table, const QString &sourceKey, QList<QPair<QString, QString>> values);

    // Puts every file in place (the long-text store first, when it was used). False with
    // `error`; the files not yet replaced keep their old contents.
    bool commit(QString *error);
    void abandon();

    // How the preparation writing these files ends: they are abandoned or put in place.
    transfer::PreparationRun ending(transfer::TransferResult &result, transfer::PreparationTexts texts);

    const QString &dir() const { return m_dir; }

private:
    struct File {
        QString table;
        QSet<QString> longColumns;
        QSet<QString> memoColumns;
        dbf::TXBase *dbf = nullptr;
    };
    File *file(const QString &table);

    transfer::TransferContext &m_ctx;
    QString m_dir;
    transfer::PreparedFiles m_prepared;
    std::vector<File> m_files;
    bool m_longTextsUsed = false;
};

}  // namespace zvt::catalogues
