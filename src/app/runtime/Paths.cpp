/*
 * Helpers for paths and text files: forward-slash folder names, paths matched to the disk without
 * regard to case, text files read and written in the code page, and command files read with their
 * encoding checked. All writing goes through fileWriteCalls, so a test can make write and fsync
 * fail. A whole file is written to a temporary file beside it, synced and renamed over the old
 * one, then its directory is synced. An append that fails is undone by truncating the file or
 * removing it. Each failure is reported through the optional error string.
 */
#include "runtime/Paths.h"

#include "codepage/CodePage.h"
#include "runtime/FileWriteCalls.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zvt {

QString normalizirajMapo(const QString &dir)
{
    QString d = dir;
    d.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // An empty folder stays empty, meaning the current directory, and does not become the root
    // "/". Example: "C:\data" gives "C:/data/".
    if (!d.isEmpty() && !d.endsWith(QLatin1Char('/')))
        d += QLatin1Char('/');
    return d;
}

namespace {

QString systemReason(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

// The entry of `dir` named `name` without regard to case; empty when there is none.
QString matchInDirectory(const QString &dir, const QString &name)
{
    // An empty path built so far means the current directory.
    QDir d(dir.isEmpty() ? QStringLiteral(".") : dir);
    // With several names that differ only in case, the first in QDir's name order wins.
    QStringList entries = d.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return {};
}

}  // namespace

QString najdiPot(const QString &path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const bool absolute = p.startsWith(QLatin1Char('/'));
    const QStringList parts = p.split(QLatin1Char('/'));
    QString built = absolute ? QStringLiteral("/") : QString();
    // Once a part has no match, its directory is not there, so every later part is taken as
    // written.
    bool matching = true;
    for (qsizetype i = absolute ? 1 : 0; i < parts.size(); ++i) {
        const QString &part = parts.at(i);
        const bool last = i == parts.size() - 1;
        QString chosen = part;
        // Empty parts (from "//" or a trailing "/"), "." and ".." are kept as written.
        if (matching && !part.isEmpty() && part != QLatin1String(".") && part != QLatin1String("..")) {
            const QString candidate = built + part;
            // A name that exists exactly as written is kept even if other entries differ from it
            // only in case. Example: "data\Lunamemo.TXT" with "data/LUNAMEMO.txt" on disk gives
            // "data/LUNAMEMO.txt".
            if (!QFileInfo::exists(candidate)) {
                const QString found = matchInDirectory(built, part);
                if (found.isEmpty())
                    matching = false;
                else
                    chosen = found;
            }
        }
        built += chosen;
        // A path ending in "/" splits into a last empty part, so the trailing slash stays: "a/b/"
        // gives "a/b/".
        if (!last)
            built += QLatin1Char('/');
    }
    return built;
}

FileDirNameResult FileDirName(const QString &niz)
{
    FileDirNameResult r;
    // The later separator of either kind wins: "a/b\c.dbf" gives FileDir "a/b\" and fileName
    // "c.dbf".
    const qsizetype cut = std::max(niz.lastIndexOf(QLatin1Char('\\')), niz.lastIndexOf(QLatin1Char('/')));
    if (cut < 0) {
        r.fileName = niz;
    } else {
        r.FileDir = niz.left(cut + 1);
        r.fileName = niz.mid(cut + 1);
    }
    r.fileNameTooLong = r.fileName.size() > MaxFileNameLength;
    return r;
}

bool readTextLines(const QString &path, QStringList &lines, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Datoteke %1 ni mogoče brati: %2").arg(path, f.errorString());
        return false;
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        if (error)
            *error = QStringLiteral("Datoteke %1 ni mogoče brati: %2").arg(path, f.errorString());
        return false;
    }
    QStringList out;
    // "a\nb\n" splits into "a", "b" and an empty last piece, which the loop drops. An empty file
    // gives no lines.
    const QList<QByteArray> raw = bytes.split('\n');
    for (qsizetype i = 0; i < raw.size(); ++i) {
        QByteArray line = raw.at(i);
        if (i == raw.size() - 1 && line.isEmpty())
            break;  // the line end of the last line
        // Every trailing CR goes, so "x\r\r" gives "x".
        while (line.endsWith('\r'))
            line.chop(1);
        QString text;
        CodePageError cpError;
        // An empty line skips the conversion and gives an empty string.
        if (!line.isEmpty() && !fromCodePage(line, text, &cpError)) {
            if (error)
                *error = QStringLiteral("%1, vrstica %2: %3").arg(path).arg(i + 1).arg(cpError.message);
            return false;
        }
        out << text;
    }
    // `lines` changes only on success; after a failure it keeps what the caller had.
    lines = out;
    return true;
}

namespace {

// The lines of a text as read from a file: split at LF, without the CRs that end them, and
// without the line end of the last line.
QList<QByteArray> rawLines(const QByteArray &bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    for (QByteArray &line : lines) {
        while (line.endsWith('\r'))
            line.chop(1);
    }
    return lines;
}

enum class Utf8Form {
    Ascii,      // nothing beyond ASCII: the same text in either encoding
    MultiByte,  // valid UTF-8 with characters beyond ASCII
    Invalid,    // not UTF-8
};

Utf8Form utf8Form(const QByteArray &bytes)
{
    bool multiByte = false;
    // Lead bytes C0 and C1 are left out of the two-byte range because they can only start overlong
    // forms, and F5 to FF are not accepted as lead bytes at all.
    for (qsizetype i = 0; i < bytes.size();) {
        const unsigned char c = static_cast<unsigned char>(bytes.at(i));
        if (c < 0x80) {
            ++i;
            continue;
        }
        int follow = 0;
        char32_t code = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            follow = 1;
            code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            follow = 2;
            code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            follow = 3;
            code = c & 0x07;
        } else {
            return Utf8Form::Invalid;
        }
        // The continuation bytes lie at i + 1 to i + follow, so i + follow must be a valid index:
        // with size 2, i = 0 and follow = 1 the check passes.
        if (i + follow >= bytes.size())
            return Utf8Form::Invalid;
        for (int k = 1; k <= follow; ++k) {
            const unsigned char next = static_cast<unsigned char>(bytes.at(i + k));
            if ((next & 0xC0) != 0x80)
                return Utf8Form::Invalid;
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and code points past Unicode are not UTF-8.
        if ((follow == 2 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF)))
            || (follow == 3 && (code < 0x10000 || code > 0x10FFFF)))
            return Utf8Form::Invalid;
        multiByte = true;
        i += follow + 1;
    }
    return multiByte ? Utf8Form::MultiByte : Utf8Form::Ascii;
}

// The position of the first control character of a line other than the tab, or -1.
qsizetype controlCharacter(const QString &line)
{
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char16_t c = line.at(i).unicode();
        // DEL (0x7F) counts as a control character too; only the tab is allowed.
        if ((c < 0x20 && c != u'\t') || c == 0x7F)
            return i;
    }
    return -1;
}

}  // namespace

bool readCommandFile(const QString &path, QStringList &lines, QString *error)
{
    auto fail = [&](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    const QByteArray name = QFile::encodeName(path);
    // stat() does not open: a FIFO would block here until a writer came.
    struct stat st {};
    // Checked by stat before opening so that a FIFO or a device is refused without being opened.
    if (::stat(name.constData(), &st) != 0)
        return fail(QStringLiteral("Datoteke %1 ni mogoče brati: %2").arg(path, systemReason(errno)));
    if (!S_ISREG(st.st_mode))
        return fail(QStringLiteral("Ukazna datoteka %1 ni navadna datoteka.").arg(path));
    if (st.st_size > MaxCommandFileSize)
        return fail(QStringLiteral("Ukazna datoteka %1 je večja od 1 MB (%2 bajtov).").arg(path).arg(qint64(st.st_size)));

    // Opened without blocking and checked again, in case the name was replaced meanwhile.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fail(QStringLiteral("Datoteke %1 ni mogoče brati: %2").arg(path, systemReason(errno)));
    QByteArray bytes;
    int err = 0;
    if (::fstat(fd, &st) != 0) {
        err = errno;
    } else if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(QStringLiteral("Ukazna datoteka %1 ni navadna datoteka.").arg(path));
    } else {
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                err = errno;
                break;
            }
            if (n == 0)
                break;
            bytes.append(buffer, n);
            // Stops once the limit is passed, so a file that grew after the stat is not read on
            // and on.
            if (bytes.size() > MaxCommandFileSize)
                break;
        }
    }
    ::close(fd);
    // The errno of a failed fstat or read is kept in `err` and reported only after the descriptor
    // is closed.
    if (err != 0)
        return fail(QStringLiteral("Datoteke %1 ni mogoče brati: %2").arg(path, systemReason(err)));
    if (bytes.size() > MaxCommandFileSize)
        return fail(QStringLiteral("Ukazna datoteka %1 je večja od 1 MB.").arg(path));

    static const QByteArray utf8Mark("\xEF\xBB\xBF");
    const bool utf8 = bytes.startsWith(utf8Mark);
    if (utf8)
        bytes.remove(0, utf8Mark.size());
    // Without the mark, a file that is UTF-8 throughout was saved as UTF-8: read as
    // Windows-1250 its letters would silently become others.
    const bool utf8WithoutMark = !utf8 && utf8Form(bytes) == Utf8Form::MultiByte;
    static const QString saveHint = QStringLiteral("shranite datoteko v kodni strani Windows-1250 ali v UTF-8 z oznako BOM.");
    const QList<QByteArray> raw = rawLines(bytes);
    QStringList out;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QByteArray &line = raw.at(i);
        const QString where = QStringLiteral("%1, vrstica %2: ").arg(path).arg(i + 1);
        const Utf8Form form = utf8Form(line);
        QString text;
        if (utf8) {
            if (form == Utf8Form::Invalid)
                return fail(where + QStringLiteral("datoteka je označena kot UTF-8 (BOM), vrstica pa ni veljaven UTF-8."));
            text = QString::fromUtf8(line);
        } else {
            if (utf8WithoutMark && form == Utf8Form::MultiByte)
                return fail(where + QStringLiteral("besedilo je zapisano v UTF-8 brez oznake BOM, ne v Windows-1250; ")
                            + saveHint);
            CodePageError cpError;
            if (!line.isEmpty() && !fromCodePage(line, text, &cpError)) {
                QString message = where + cpError.message;
                if (form == Utf8Form::MultiByte)
                    message += QStringLiteral(" Besedilo je videti zapisano v UTF-8 brez oznake BOM; ") + saveHint;
                return fail(message);
            }
        }
        // Checked after decoding, so the rule holds for UTF-8 and Windows-1250 files alike.
        const qsizetype control = controlCharacter(text);
        if (control >= 0)
            return fail(where + QStringLiteral("kontrolni znak (koda %1) ni veljavno besedilo ukazne datoteke.")
                                    .arg(int(text.at(control).unicode())));
        out << text;
    }
    lines = out;
    return true;
}

// Every line, the last included, ends in CRLF, and an empty list gives no bytes. `out` is set only
// when every line converts.
bool encodeLines(const QStringList &lines, const QString &what, QByteArray &out, QString *error)
{
    QByteArray all;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray bytes;
        CodePageError cpError;
        if (!toCodePage(lines.at(i), bytes, &cpError)) {
            if (error)
                *error = QStringLiteral("%1, vrstica %2: %3").arg(what).arg(i + 1).arg(cpError.message);
            return false;
        }
        all += bytes;
        all += "\r\n";
    }
    out = all;
    return true;
}

namespace {

QString cannotWrite(const QString &path, int err)
{
    return QStringLiteral("Datoteke %1 ni mogoče zapisati: %2").arg(path, systemReason(err));
}

// Writes all of `bytes`, going on after short writes and interrupted calls. 0 or the errno
// of the failure.
int writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    std::size_t left = std::size_t(bytes.size());
    while (left > 0) {
        const ssize_t n = fileWriteCalls().write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // A write that returns 0 makes no progress, so it is reported as a full disk and the loop
        // does not spin.
        if (n == 0)
            return ENOSPC;  // no progress: the device takes nothing more
        data += n;
        left -= std::size_t(n);
    }
    return 0;
}

int syncFile(int fd)
{
    // Repeated only on EINTR; any other failure is returned at once.
    while (fileWriteCalls().fsync(fd) != 0) {
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

// Syncs the directory so that a created or renamed entry survives a crash. File systems that
// cannot sync a directory (EINVAL) have nothing more to do.
int syncDirectory(const QByteArray &dir)
{
    const int fd = ::open(dir.isEmpty() ? "." : dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int err = syncFile(fd);
    ::close(fd);
    // EINVAL from a directory fsync counts as success.
    return err == EINVAL ? 0 : err;
}

// "a/b" gives "a", "/x" gives "/" and "x" gives ".".
QByteArray directoryOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArray(".");
    return slash == 0 ? QByteArray("/") : path.left(slash);
}

}  // namespace

FileWriteCalls &fileWriteCalls()
{
    // Set up once, on first use; tests assign through the returned reference and put
    // systemFileWriteCalls back when they are done.
    static FileWriteCalls calls = systemFileWriteCalls();
    return calls;
}

FileWriteCalls systemFileWriteCalls()
{
    return FileWriteCalls{::write, ::fsync};
}

bool writeFileBytes(const QString &path, const QByteArray &bytes, NewFileAccess access, QString *error)
{
    auto fail = [&](int err) {
        if (error)
            *error = cannotWrite(path, err);
        return false;
    };
    // A link is followed, so the file it names is replaced and the link stays.
    QString target = path;
    const QFileInfo info(path);
    // A link whose target does not exist fails exists(), so the path itself is replaced.
    if (info.isSymLink() && info.exists())
        target = info.canonicalFilePath();
    const QByteArray targetName = QFile::encodeName(target);

    struct stat old {};
    // An existing file keeps its permission bits. A new file with Default access keeps mode 0: it
    // is created with 0666 under the umask and no fchmod follows.
    const bool existed = ::stat(targetName.constData(), &old) == 0;
    mode_t mode = 0;
    if (existed)
        mode = old.st_mode & 07777;
    else if (access == NewFileAccess::OwnerOnly)
        mode = S_IRUSR | S_IWUSR;

    // The temporary file lies beside the file: a rename within one file system replaces it
    // in one step.
    const QByteArray dir = directoryOf(targetName);
    QByteArray tempName;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        // A hidden name made of the file's name and a random base-36 number, in the same
        // directory.
        tempName = dir + "/." + targetName.mid(targetName.lastIndexOf('/') + 1) + '.'
            + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        // Created for the owner only; the final permissions follow before anything is written.
        fd = ::open(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode ? S_IRUSR | S_IWUSR : 0666);
        // A name that already exists is tried again with a new number, up to 100 times; any other
        // error fails at once.
        if (fd < 0 && errno != EEXIST)
            return fail(errno);
    }
    if (fd < 0)
        return fail(EEXIST);

    int err = 0;
    if (mode != 0 && ::fchmod(fd, mode) != 0)
        err = errno;
    if (err == 0)
        err = writeAll(fd, bytes);
    if (err == 0)
        err = syncFile(fd);
    // Network file systems may report a failed write only when the file is closed.
    if (::close(fd) != 0 && err == 0 && errno != EINTR)
        err = errno;
    if (err == 0 && ::rename(tempName.constData(), targetName.constData()) != 0)
        err = errno;
    if (err != 0) {
        ::unlink(tempName.constData());
        return fail(err);
    }
    // Reached only after the rename: the new file is in place, so this failure gets its own
    // message while still returning false.
    err = syncDirectory(dir);
    if (err != 0) {
        if (error)
            *error = QStringLiteral("Datoteka %1 je zapisana, njen vpis v mapo pa ni zagotovo shranjen na disk: %2")
                         .arg(path, systemReason(err));
        return false;
    }
    return true;
}

bool writeTextFile(const QString &path, const QStringList &lines, QString *error)
{
    QByteArray bytes;
    if (!encodeLines(lines, path, bytes, error))
        return false;
    return writeFileBytes(path, bytes, NewFileAccess::Default, error);
}

bool appendTextLines(const QString &path, const QStringList &lines, QString *error)
{
    QByteArray bytes;
    if (!encodeLines(lines, path, bytes, error))
        return false;
    const QByteArray name = QFile::encodeName(path);
    bool created = false;
    // An existing file is opened without O_CREAT. A missing one is then created with O_EXCL, so
    // `created` is true only when this call made the file.
    int fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        created = fd >= 0;
    }
    if (fd < 0) {
        if (error)
            *error = cannotWrite(path, errno);
        return false;
    }
    struct stat before {};
    // The size before writing is what a failed append is cut back to.
    int err = ::fstat(fd, &before) != 0 ? errno : 0;
    const bool sizeKnown = err == 0;
    if (err == 0)
        err = writeAll(fd, bytes);
    if (err == 0)
        err = syncFile(fd);
    if (err == 0) {
        if (::close(fd) != 0 && errno != EINTR)
            err = errno;
        // Set to -1 even when close failed, so the undo below truncates by name.
        fd = -1;
    }
    // Only a newly created file has a new directory entry that needs syncing.
    if (err == 0 && created)
        err = syncDirectory(directoryOf(name));
    if (err == 0)
        return true;

    // The file goes back to what it was, so a failed append leaves no half line behind.
    bool restored = true;
    if (created)
        restored = ::unlink(name.constData()) == 0;
    else if (sizeKnown)  // else nothing was written
        restored = fd >= 0 ? ::ftruncate(fd, before.st_size) == 0 : ::truncate(name.constData(), before.st_size) == 0;
    if (fd >= 0)
        ::close(fd);
    if (error) {
        *error = cannotWrite(path, err);
        if (!restored)
            *error += QStringLiteral(" (datoteke ni bilo mogoče vrniti v prejšnje stanje)");
    }
    return false;
}

}  // namespace zvt
