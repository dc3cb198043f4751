// The transfer files a preparation writes, replaced whole or not at all.
//
// Each file's rows go into a temporary beside it, made with the file's own fields, while the
// old file stays open (and so locked against other programs). When the row loop has ended (rows
// counted as errors included), the long-text store is written whole first, since one store
// serves every table in the folder and its new texts must be there before any file names them,
// then each temporary is synced and renamed over its file and the folder is synced. A signal,
// a kill, a write failure, a statement error or "Prekini" leaves the old files as they were.
#pragma once

#include "dbf/XBase.h"
#include "transfer/DbfCreation.h"
#include "transfer/TransferDbf.h"

#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace zvt::transfer {

class TransferContext;

class PreparedFiles {
public:
    explicit PreparedFiles(TransferContext &ctx);
    ~PreparedFiles();
    PreparedFiles(const PreparedFiles &) = delete;
    PreparedFiles &operator=(const PreparedFiles &) = delete;

    // Opens the existing transfer file `path` and an empty temporary with its fields beside it.
    // Gives the temporary's table, or nullptr with `error` naming the file and the reason.
    dbf::TXBase *add(const QString &path, QString *error);

    // A new transfer file `path` with `fields` (there need be no old one): gives the empty
    // temporary's table, or nullptr with `error` giving the reason.
    dbf::TXBase *create(const QString &path, const QList<tipDBFStruktura> &fields, QString *error);

    // A transfer file of a fixed layout: an existing file is opened as `add` does and must have
    // every field of `required`; a missing one is made as `create` does, with the fields
    // `layout` gives (or the error it gives, after the path). Gives the temporary's table, or
    // nullptr with `error` saying why ("Neuspešno kreiranje tabele:", the path and the reason
    // when the file cannot be made).
    using LayoutFields = std::function<bool(QList<tipDBFStruktura> &fields, QString *error)>;
    dbf::TXBase *addFixed(const QString &path, const LayoutFields &layout, const QList<RequiredField> &required, QString *error);

    // Appends one record to `table` with the texts of `values` (field, text). Every value is
    // checked first, so a row that cannot travel whole does not travel at all (RowError).
    static void appendRow(dbf::TXBase &table, const QList<QPair<QString, QString>> &values);

    // Puts the files in place: the long-text store is saved into `dir` first, when it is loaded
    // and `saveStore` is set. False with `error` when something could not be written; then the
    // files that were not yet replaced keep their old contents.
    bool commit(const QString &dir, QString *error, bool saveStore = true);
    // Removes the temporaries; the old files stay as they were (also done on destruction).
    void abandon();

private:
    struct File {
        QString path, temporary;
        std::unique_ptr<dbf::TXBase> old, fresh;
    };
    TransferContext &m_ctx;
    std::vector<File> m_files;
};

}  // namespace zvt::transfer
