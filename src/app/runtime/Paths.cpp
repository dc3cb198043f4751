#include "Paths.h"

#include "CodePage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace zvt {

QString normalizirajMapo(const QString &dir)
{
    QString d = dir;
    d.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!d.isEmpty() && !d.endsWith(QLatin1Char('/')))
        d += QLatin1Char('/');
    return d;
}

namespace {

// The entry of `dir` named `name` without regard to case; empty when there is none.
QString matchInDirectory(const QString &dir, const QString &name)
{
    QDir d(dir.isEmpty() ? QStringLiteral(".") : dir);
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
    bool matching = true;
    for (qsizetype i = absolute ? 1 : 0; i < parts.size(); ++i) {
        const QString &part = parts.at(i);
        const bool last = i == parts.size() - 1;
        QString chosen = part;
        if (matching && !part.isEmpty() && part != QLatin1String(".") && part != QLatin1String("..")) {
            const QString candidate = built + part;
            if (!QFileInfo::exists(candidate)) {
                const QString found = matchInDirectory(built, part);
                if (found.isEmpty())
                    matching = false;
                else
                    chosen = found;
            }
        }
        built += chosen;
        if (!last)
            built += QLatin1Char('/');
    }
    return built;
}

FileDirNameResult FileDirName(const QString &niz)
{
    FileDirNameResult r;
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
    const QList<QByteArray> raw = bytes.split('\n');
    for (qsizetype i = 0; i < raw.size(); ++i) {
        QByteArray line = raw.at(i);
        if (i == raw.size() - 1 && line.isEmpty())
            break;  // the line end of the last line
        while (line.endsWith('\r'))
            line.chop(1);
        QString text;
        CodePageError cpError;
        if (!line.isEmpty() && !fromCodePage(line, text, &cpError)) {
            if (error)
                *error = QStringLiteral("%1, vrstica %2: %3").arg(path).arg(i + 1).arg(cpError.message);
            return false;
        }
        out << text;
    }
    lines = out;
    return true;
}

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

bool writeTextFile(const QString &path, const QStringList &lines, QString *error)
{
    QByteArray bytes;
    if (!encodeLines(lines, path, bytes, error))
        return false;
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        if (error)
            *error = QStringLiteral("Datoteke %1 ni mogoče zapisati: %2").arg(path, f.errorString());
        return false;
    }
    return true;
}

bool appendTextLines(const QString &path, const QStringList &lines, QString *error)
{
    QByteArray bytes;
    if (!encodeLines(lines, path, bytes, error))
        return false;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append) || f.write(bytes) != bytes.size() || !f.flush()) {
        if (error)
            *error = QStringLiteral("Datoteke %1 ni mogoče zapisati: %2").arg(path, f.errorString());
        return false;
    }
    f.close();
    if (f.error() != QFileDevice::NoError) {
        if (error)
            *error = QStringLiteral("Datoteke %1 ni mogoče zapisati: %2").arg(path, f.errorString());
        return false;
    }
    return true;
}

}  // namespace zvt
