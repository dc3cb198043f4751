/*
 * Writes a result file through a temporary beside it. open() creates the folder and truncates the
 * temporary. addLine() encodes each line to the code page with CR LF into a buffer that is written
 * out once it reaches 64 KiB. commit() flushes, fsyncs, closes and renames the temporary over the
 * result file, then syncs its directory. The first encoding or write error is kept in m_error and
 * reported by commit(); discard() closes and deletes an uncommitted temporary, so reopening or
 * destroying the object leaves the previous result file as it was.
 */
#include "transfer/ResultFile.h"

#include "runtime/FileWriteCalls.h"
#include "runtime/Paths.h"
#include "runtime/RunLog.h"

#include "codepage/CodePage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace zvt::transfer {

namespace {

// The buffer is written once it holds at least this many bytes, so it can pass the limit by up to
// one line.
constexpr qsizetype kBuffer = 64 * 1024;

QString reason()
{
    // Reads errno as it stands, so callers must take the reason before any other call can change
    // errno.
    return QString::fromLocal8Bit(std::strerror(errno));
}

}  // namespace

ResultFile::~ResultFile()
{
    discard();
}

void ResultFile::discard()
{
    // Only an open temporary is deleted; after a successful commit m_fd is -1 and the renamed file
    // stays.
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
        QFile::remove(m_temporary);
    }
}

bool ResultFile::open(const QString &dir, const QString &name, QString *error)
{
    // Reopening drops any temporary that was never committed.
    discard();
    const QString folder = najdiPot(normalizirajMapo(dir) + QLatin1String(ResultDirectory));
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("Direktorija %1 ni mogoče ustvariti").arg(folder);
        return false;
    }
    m_path = potRezultata(dir, name);
    m_temporary = m_path + QStringLiteral(".zvt-tmp");
    // O_TRUNC empties a temporary left over from an earlier run, so no stale bytes precede the new
    // lines.
    m_fd = ::open(QFile::encodeName(m_temporary).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (m_fd < 0) {
        if (error)
            *error = QStringLiteral("Napaka pri pisanju v: %1 (%2)").arg(m_path, reason());
        return false;
    }
    // Reset per file so line numbers and the first-error rule start fresh.
    m_lines = 0;
    m_error.clear();
    m_buffer.clear();
    return true;
}

void ResultFile::flush()
{
    const char *p = m_buffer.constData();
    qsizetype left = m_buffer.size();
    // Partial writes advance p. With 70000 bytes buffered and a write of 65536, left becomes 4464
    // and the loop writes again.
    while (left > 0 && m_error.isEmpty()) {
        const ssize_t n = fileWriteCalls().write(m_fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes counts as an error too, since retrying it could loop forever.
        if (n <= 0) {
            m_error = QStringLiteral("Napaka pri pisanju v: %1 (%2)").arg(m_path, n < 0 ? reason() : QStringLiteral("nič zapisano"));
            break;
        }
        p += n;
        left -= n;
    }
    // Cleared even after an error: nothing more is written once m_error is set.
    m_buffer.clear();
}

void ResultFile::addLine(const QString &line)
{
    ++m_lines;
    if (!m_error.isEmpty() || m_fd < 0)
        return;
    QByteArray bytes;
    CodePageError e;
    if (!toCodePage(line, bytes, &e)) {
        m_error = QStringLiteral("Napaka pri pisanju v: %1 (vrstica %2: %3)").arg(m_path).arg(m_lines).arg(e.message);
        return;
    }
    m_buffer += bytes;
    m_buffer += "\r\n";
    if (m_buffer.size() >= kBuffer)
        flush();
}

bool ResultFile::commit(QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        discard();
        return false;
    };
    if (m_fd < 0)
        return fail(QStringLiteral("Napaka pri pisanju v: %1 (datoteka ni odprta)").arg(m_path));
    flush();
    if (!m_error.isEmpty())
        return fail(m_error);
    // fsync comes before rename, so the file that takes the result's name already holds its data
    // on disk.
    if (fileWriteCalls().fsync(m_fd) != 0)
        return fail(QStringLiteral("Napaka pri pisanju v: %1 (%2)").arg(m_path, reason()));
    if (::close(m_fd) != 0) {
        // m_fd is cleared before fail() so discard() does not close the descriptor again; the
        // temporary is removed here instead.
        m_fd = -1;
        QFile::remove(m_temporary);
        return fail(QStringLiteral("Napaka pri pisanju v: %1 (%2)").arg(m_path, reason()));
    }
    m_fd = -1;
    if (::rename(QFile::encodeName(m_temporary).constData(), QFile::encodeName(m_path).constData()) != 0) {
        // The reason is taken before QFile::remove can change errno.
        const QString why = reason();
        QFile::remove(m_temporary);
        if (error)
            *error = QStringLiteral("Napaka pri pisanju v: %1 (%2)").arg(m_path, why);
        return false;
    }
    // Syncing the directory makes the rename durable. Its failure is ignored and commit still
    // succeeds.
    const int d = ::open(QFile::encodeName(QFileInfo(m_path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d >= 0) {
        ::fsync(d);
        ::close(d);
    }
    return true;
}

}  // namespace zvt::transfer
