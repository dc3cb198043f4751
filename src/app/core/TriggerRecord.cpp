/*
 * Keeps on disk, per run, the names of triggers switched off, so that a later login can find and
 * switch on triggers that a killed run left off. An entry is a pair of files in the zvt-prozilci
 * folder: a .lst list and a .lock file, both named after alias, schema and process id. The run
 * holds a write lock on the .lock file for as long as the entry exists. m_held maps each entry's
 * base path to that descriptor and to the names written. leftBehind treats any entry whose lock it
 * can take as abandoned.
 */
#include "core/TriggerRecord.h"

#include "runtime/Paths.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <fcntl.h>
#include <unistd.h>

namespace zvt {

namespace {

const QString kFolder = QStringLiteral("zvt-prozilci");

// "my db~x" gives "MY_DB_X": a '~' or '/' in an alias or schema cannot split the entry name or
// leave the folder.
QString plainName(const QString &s)
{
    QString out = s.toUpper();
    static const QRegularExpression other(QStringLiteral("[^A-Z0-9_$#.-]"));
    out.replace(other, QStringLiteral("_"));
    return out;
}

// Takes the write lock of an open lock file without waiting.
bool lockFile(int fd)
{
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    // l_start and l_len stay zero, so the lock covers the whole file. An open-file-description
    // lock belongs to the descriptor, so the probe descriptor that leftBehind opens and closes
    // does not drop a lock this run holds.
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

}  // namespace

TriggerRecord::TriggerRecord(QString folder) : m_folder(std::move(folder)) {}

TriggerRecord::~TriggerRecord()
{
    // A run that ends with triggers still off (their switch-on failed) leaves its entry for
    // the next login.
    for (const Held &h : std::as_const(m_held))
        if (h.lockFd >= 0)
            ::close(h.lockFd);
}

QString TriggerRecord::entryBase(const QString &alias, const QString &schema) const
{
    // With the pid in the name, each run has its own entry per alias and schema, e.g.
    // "ALIAS~SCHEMA~4711".
    return QDir(m_folder).filePath(kFolder + QLatin1Char('/') + plainName(alias) + QLatin1Char('~') + plainName(schema)
                                   + QLatin1Char('~') + QString::number(::getpid()));
}

bool TriggerRecord::switchingOff(const QString &alias, const QString &schema, const QStringList &names, QString *error)
{
    if (names.isEmpty())
        return true;
    const QString base = entryBase(alias, schema);
    // A new base starts with lockFd -1; each failure below removes it again, so a later call
    // retries from scratch.
    Held &h = m_held[base];
    if (h.lockFd < 0) {
        if (!QDir().mkpath(QDir(m_folder).filePath(kFolder))) {
            if (error)
                *error = QStringLiteral("Mape %1 ni mogoče ustvariti").arg(QDir(m_folder).filePath(kFolder));
            m_held.remove(base);
            return false;
        }
        h.path = base + QStringLiteral(".lst");
        h.lockFd = ::open(QFile::encodeName(base + QStringLiteral(".lock")).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (h.lockFd < 0 || !lockFile(h.lockFd)) {
            if (error)
                *error = QStringLiteral("Zapisa o izklopljenih prožilcih %1 ni mogoče zakleniti").arg(base + QStringLiteral(".lock"));
            if (h.lockFd >= 0)
                ::close(h.lockFd);
            m_held.remove(base);
            return false;
        }
    }
    // The names are merged without duplicates, and h.names changes only after the write succeeded.
    QStringList all = h.names;
    for (const QString &n : names)
        if (!all.contains(n))
            all << n;
    if (!writeTextFile(h.path, all, error))
        return false;
    h.names = all;
    return true;
}

void TriggerRecord::switchedOn(const QString &alias, const QString &schema, const QStringList &names)
{
    const QString base = entryBase(alias, schema);
    auto it = m_held.find(base);
    if (it == m_held.end())
        return;
    for (const QString &n : names)
        it->names.removeAll(n);
    if (!it->names.isEmpty()) {
        writeTextFile(it->path, it->names);
        return;
    }
    // Both files go while the lock is still held, so no leftBehind probe can lock the entry and
    // read it as abandoned.
    QFile::remove(it->path);
    QFile::remove(base + QStringLiteral(".lock"));
    ::close(it->lockFd);
    m_held.erase(it);
}

QList<TriggerRecord::Entry> TriggerRecord::leftBehind(const QString &alias) const
{
    QList<Entry> out;
    const QDir dir(QDir(m_folder).filePath(kFolder));
    const QString prefix = plainName(alias) + QLatin1Char('~');
    // The prefix "ALIAS~" matches entries of every schema and process for that alias.
    for (const QString &f : dir.entryList({prefix + QStringLiteral("*.lst")}, QDir::Files)) {
        const QString path = dir.filePath(f);
        const QString lock = path.chopped(4) + QStringLiteral(".lock");
        const int fd = ::open(QFile::encodeName(lock).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            continue;
        // Held by this run, or by another live one: not left behind.
        bool held = false;
        for (const Held &h : m_held)
            if (h.path == path)
                held = true;
        // The lock is taken only as a test and is released by the close just below.
        const bool free = !held && lockFile(fd);
        ::close(fd);
        if (!free)
            continue;
        Entry e;
        e.path = path;
        // An entry whose list cannot be read is left out.
        if (readTextLines(path, e.names))
            out << e;
    }
    return out;
}

void TriggerRecord::forget(const Entry &entry)
{
    QFile::remove(entry.path);
    QFile::remove(entry.path.chopped(4) + QStringLiteral(".lock"));
}

}  // namespace zvt
