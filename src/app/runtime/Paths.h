// Paths and text files as the transfer installations exchange them.
//
// Settings and command files written on Windows name paths with backslashes and in any
// letter case; on Linux the same names must still find the same files. Everything here
// accepts both separators, builds paths with '/', finds a file without regard to the case
// of its name, and reads and writes text as Windows-1250 with CR LF line ends.
#pragma once

#include <QString>
#include <QStringList>

namespace zvt {

// A directory as the program uses it: as a prefix for file names. Backslashes become '/',
// and a non-empty directory without its closing separator gets one. An empty directory
// stays empty (the current directory).
QString normalizirajMapo(const QString &dir);

// The path of an existing file or directory whose name matches `path` without regard to
// case, component by component; where nothing matches, the rest of `path` as given (so a
// file created there gets the given name). An exact match is preferred over a case-folded
// one. Both separators are accepted.
QString najdiPot(const QString &path);

// Result of FileDirName: the directory part (up to and including the last separator) and
// the file name after it.
struct FileDirNameResult {
    QString fileName;
    QString FileDir;
    // The file name is longer than the 100 characters that file names may have here; it is
    // given whole all the same, so a caller never opens a file other than the one named.
    bool fileNameTooLong = false;
};

// Splits a path at its last separator ('\' or '/'). Without a separator the whole path is
// the file name and the directory is empty; a path ending in a separator has an empty
// file name.
FileDirNameResult FileDirName(const QString &niz);

constexpr qsizetype MaxFileNameLength = 100;

// Reads a Windows-1250 text file into lines; LF and CR LF line ends are both accepted and
// no CR stays in a line. On failure `error` names the file and, for a byte the code page
// does not define, its line.
bool readTextLines(const QString &path, QStringList &lines, QString *error = nullptr);

constexpr qint64 MaxCommandFileSize = 1024 * 1024;

// Reads a command file into lines, as readTextLines does, but first refuses, without reading,
// what is not a regular file (a FIFO or a device would block the run or never end) and a
// file over 1 MB. A file that begins with the UTF-8 byte-order mark is read as UTF-8. Any
// other file must be Windows-1250 text: a byte the code page does not define, a control
// character other than the tab, or text that is UTF-8 without the mark (which Windows-1250
// would turn into other letters, a password into a wrong one) is refused with the line named.
bool readCommandFile(const QString &path, QStringList &lines, QString *error = nullptr);

// Converts lines to Windows-1250 bytes, each followed by CR LF. On failure `error` names
// the line and the character (prefixed with `what`, the file the lines are meant for).
bool encodeLines(const QStringList &lines, const QString &what, QByteArray &out, QString *error = nullptr);

// Who may read a file that a writer creates; an existing file keeps its permissions.
enum class NewFileAccess {
    Default,    // as the umask allows
    OwnerOnly,  // 0600: the file may hold passwords
};

// Replaces the file with `bytes`: they are written under a temporary name in the same
// directory, every write and the sync to disk are checked, and only then the temporary
// file is renamed over the file and the directory synced. On any failure the temporary
// file is removed, the previous file stays as it was and `error` names the file and the
// system's reason. A symbolic link is followed: the file it points to is replaced.
bool writeFileBytes(const QString &path, const QByteArray &bytes, NewFileAccess access, QString *error = nullptr);

// Rewrites a text file with the lines (Windows-1250, CR LF) through writeFileBytes, so a
// failure leaves the previous file as it was.
bool writeTextFile(const QString &path, const QStringList &lines, QString *error = nullptr);

// Appends lines to a text file (Windows-1250, CR LF), creating the file if it is missing.
// Nothing is written when a line cannot be encoded. The write and the sync to disk are
// checked; when either fails the file is cut back to its previous length (a file that was
// missing is removed again) and `error` names the file and the system's reason.
bool appendTextLines(const QString &path, const QStringList &lines, QString *error = nullptr);

}  // namespace zvt
