/*
 * Writes a preparation's DBF files into temporaries named "<path>.zvt-tmp". Each one is opened
 * through add, create or addFixed, which return the temporary's table to fill. appendRow fills it.
 * commit closes and fsyncs every temporary, saves the long-text store, and renames each temporary
 * over its file, syncing the folder. abandon, also run by the destructor and on any commit
 * failure, closes the tables and deletes whatever temporaries are still listed.
 */
#include "transfer/PreparedFiles.h"

#include "transfer/TransferContext.h"
#include "transfer/TransferDbf.h"

#include "runtime/LongTextStore.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace zvt::transfer {

namespace {

// Reads errno, so it must be called right after the failing system call, before anything else can
// change it.
QString reason()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Syncs a file or folder to the disk; false when the system refused.
bool syncPath(const QString &path, bool folder)
{
    // A folder is opened with O_DIRECTORY, so that fsync on it makes a rename inside it durable.
    const int fd = ::open(QFile::encodeName(path).constData(), folder ? (O_RDONLY | O_DIRECTORY) : O_RDONLY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

PreparedFiles::PreparedFiles(TransferContext &ctx) : m_ctx(ctx) {}

PreparedFiles::~PreparedFiles()
{
    abandon();
}

dbf::TXBase *PreparedFiles::add(const QString &path, QString *error)
{
    File f;
    f.path = path;
    f.temporary = path + QStringLiteral(".zvt-tmp");
    f.old = std::make_unique<dbf::TXBase>();
    try {
        f.old->SetFilename(path.toLocal8Bit().toStdString());
        f.old->Open();
        // The remove runs after the old file has opened and before the structure is copied, so a
        // stale temporary cannot block the copy.
        QFile::remove(f.temporary);  // left by a run that was killed
        if (!f.old->DBFCopyStruct(f.temporary.toLocal8Bit().toStdString())) {
            if (error)
                *error = path + QStringLiteral(": ") + QString::fromStdString(f.old->LastErrorMessage());
            return nullptr;
        }
        f.fresh = std::make_unique<dbf::TXBase>();
        f.fresh->SetFilename(f.temporary.toLocal8Bit().toStdString());
        f.fresh->Open();
    } catch (const std::exception &e) {
        QFile::remove(f.temporary);
        if (error)
            *error = path + QStringLiteral(": ") + QString::fromLocal8Bit(e.what());
        return nullptr;
    }
    m_files.push_back(std::move(f));
    // The table lives on the heap behind a unique_ptr, so this pointer stays valid when later
    // additions make m_files reallocate.
    return m_files.back().fresh.get();
}

dbf::TXBase *PreparedFiles::create(const QString &path, const QList<tipDBFStruktura> &fields, QString *error)
{
    File f;
    f.path = path;
    f.temporary = path + QStringLiteral(".zvt-tmp");
    QFile::remove(f.temporary);  // left by a run that was killed
    QString why = createDbfFile(f.temporary, fields);
    if (why.isEmpty()) {
        try {
            f.fresh = std::make_unique<dbf::TXBase>();
            f.fresh->SetFilename(f.temporary.toLocal8Bit().toStdString());
            f.fresh->Open();
        } catch (const std::exception &e) {
            why = QString::fromLocal8Bit(e.what());
        }
    }
    if (!why.isEmpty()) {
        QFile::remove(f.temporary);
        if (error)
            *error = why;
        return nullptr;
    }
    m_files.push_back(std::move(f));
    return m_files.back().fresh.get();
}

dbf::TXBase *PreparedFiles::addFixed(const QString &path, const LayoutFields &layout, const QList<RequiredField> &required,
                                     QString *error)
{
    QString why;
    // An existing file keeps its own fields and is only checked. A missing one is built from the
    // layout.
    if (QFileInfo(path).isFile()) {
        dbf::TXBase *t = add(path, error);
        // The temporary carries a copy of the old file's structure, so checking it checks the old
        // file's fields.
        if (t && !(why = checkFields(*t, required)).isEmpty()) {
            if (error)
                *error = why;
            return nullptr;
        }
        return t;
    }
    QList<tipDBFStruktura> fields;
    if (!layout(fields, &why)) {
        if (error)
            *error = path + QStringLiteral(": ") + why;
        return nullptr;
    }
    dbf::TXBase *t = create(path, fields, &why);
    if (!t && error)
        *error = QStringLiteral("Neuspešno kreiranje tabele:") + path + QStringLiteral("\r\n") + why;
    return t;
}

void PreparedFiles::appendRow(dbf::TXBase &table, const QList<QPair<QString, QString>> &values)
{
    for (const auto &p : values) {
        // First pass: only values that are unknown fields, have a negative encoded length, or are
        // longer than their field are written here, so that write throws before Insert adds a
        // record.
        const qsizetype length = encodedLength(p.second);
        const int field = table.GetFieldNumberFromName(p.first.toUpper().toStdString());
        // The write refuses such a value with the precise reason before it touches the record.
        if (field == 0 || length < 0 || length > table.GetFieldSize(field))
            writeDbfText(table, p.first, p.second);
    }
    table.Insert();
    // Second pass: every value goes into the new record, then Post stores it.
    for (const auto &p : values)
        writeDbfText(table, p.first, p.second);
    table.Post();
}

bool PreparedFiles::commit(const QString &dir, QString *error, bool saveStore)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        abandon();
        return false;
    };
    for (File &f : m_files) {
        try {
            // Each table is closed before its fsync, so the synced file holds all its records.
            f.fresh->Close();
        } catch (const std::exception &e) {
            return fail(f.path + QStringLiteral(": ") + QString::fromLocal8Bit(e.what()));
        }
        if (!syncPath(f.temporary, false))
            return fail(QStringLiteral("Napaka pri pisanju v: %1 (%2)").arg(f.temporary, reason()));
    }
    LongTextStore &store = m_ctx.longTexts();
    // The store is saved after every temporary is synced and before any rename, so no renamed file
    // names a text the store lacks.
    if (saveStore && store.isLoaded()) {
        QString why;
        if (!store.SaveFileStringList(dir, &why))
            return fail(why);
    }
    for (File &f : m_files) {
        // Renames run in list order. When one fails, fail() calls abandon, which removes only the
        // temporaries still listed, and files renamed earlier stay replaced.
        if (::rename(QFile::encodeName(f.temporary).constData(), QFile::encodeName(f.path).constData()) != 0)
            return fail(QStringLiteral("Napaka pri pisanju v: %1 (%2)").arg(f.path, reason()));
        // Clearing the name keeps abandon from deleting a file that now sits under its real path.
        f.temporary.clear();
        if (f.old)
            f.old->Close();
        // A failed folder sync is not reported; the rename has already happened.
        syncPath(QFileInfo(f.path).absolutePath(), true);
    }
    m_files.clear();
    return true;
}

void PreparedFiles::abandon()
{
    for (File &f : m_files) {
        try {
            // Exceptions are swallowed here so that the destructor never throws and every
            // temporary is still removed.
            if (f.fresh && f.fresh->Active())
                f.fresh->Close();
        } catch (...) {
        }
        if (!f.temporary.isEmpty())
            QFile::remove(f.temporary);
        try {
            if (f.old && f.old->Active())
                f.old->Close();
        } catch (...) {
        }
    }
    m_files.clear();
}

}  // namespace zvt::transfer
