/*
 * Keeps a profile as its raw lines, so editing one value leaves comments, order and blank lines
 * elsewhere untouched. Each lookup rescans the lines: a section runs from its header to the next
 * header, and section and key names compare case-insensitively after trimming. load adopts the
 * path actually found, writeString changes only memory, and save encodes everything and then
 * replaces the file in one step.
 */
#include "settings/IniFile.h"

#include "codepage/CodePage.h"
#include "runtime/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zvt {

namespace {

// The first character that is not white space, or a null character.
QChar firstNonSpace(const QString &line)
{
    for (QChar c : line) {
        if (!c.isSpace())
            return c;
    }
    return QChar();
}

// The section name of a header line "[name]"; false for other lines.
bool sectionName(const QString &line, QString &name)
{
    if (firstNonSpace(line) != QLatin1Char('['))
        return false;
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return false;
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    // A header without ']' takes the rest of the line as its name, so "[Baza" names "Baza"; any
    // text after ']' is ignored.
    name = (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
    return true;
}

// The key and raw value of a "key=value" line; false for other lines. Views into `line`,
// so that looking a key up allocates nothing.
bool keyLine(const QString &line, QStringView &key, QStringView &rawValue)
{
    const QChar first = firstNonSpace(line);
    // Comments, headers and blank lines are never key lines, even when they contain '='.
    if (first.isNull() || first == QLatin1Char(';') || first == QLatin1Char('['))
        return false;
    // The split is at the first '=', so a value may hold '=': "a=b=c" gives key "a" and value
    // "b=c".
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return false;
    key = QStringView(line).left(eq).trimmed();
    if (key.isEmpty())
        return false;
    rawValue = QStringView(line).mid(eq + 1);
    return true;
}

bool holdsLineBreak(const QString &s)
{
    // A CR or LF would turn one written line into two; a NUL is refused along with them.
    return s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n')) || s.contains(QChar(0));
}

}  // namespace

QString IniFile::profileValue(const QString &raw)
{
    QString v = raw.trimmed();
    if (v.size() >= 2) {
        const QChar first = v.front();
        // Only a matching pair is stripped: "x" in double quotes gives x, a mixed pair stays, and
        // a single quote character is kept as it is.
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && v.back() == first)
            v = v.mid(1, v.size() - 2);
    }
    return v;
}

bool IniFile::load(QString *error)
{
    const QString actual = najdiPot(m_path);
    // A missing profile is not an error: it loads as empty, and m_path keeps the given name, so
    // save creates the file there.
    if (!QFileInfo::exists(actual)) {
        m_lines.clear();
        return true;
    }
    QStringList lines;
    if (!readTextLines(actual, lines, error))
        return false;
    // Adopting the found path makes save write back to the file that was read, whatever the case
    // of its name.
    m_path = actual;
    m_lines = lines;
    return true;
}

bool IniFile::save(QString *error) const
{
    QByteArray bytes;
    // Encoding comes first, so a line the code page cannot hold fails before any directory or file
    // is touched.
    if (!encodeLines(m_lines, m_path, bytes, error))
        return false;
    const QFileInfo info(m_path);
    const QString dir = info.absolutePath();
    if (!QFileInfo(dir).isDir()) {
        if (!QDir().mkpath(dir)) {
            if (error)
                *error = QStringLiteral("Direktorija %1 ni mogoče ustvariti").arg(dir);
            return false;
        }
        // A directory created here is limited to its owner, to match the owner-only profile
        // written next.
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // A new profile is for its owner only; an existing one keeps its permissions.
    return writeFileBytes(m_path, bytes, NewFileAccess::OwnerOnly, error);
}

qsizetype IniFile::findSection(const QString &section) const
{
    const QString wanted = section.trimmed();
    QString name;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (sectionName(m_lines.at(i), name) && name.compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

qsizetype IniFile::sectionEnd(qsizetype header) const
{
    QString name;
    for (qsizetype i = header + 1; i < m_lines.size(); ++i) {
        if (sectionName(m_lines.at(i), name))
            return i;
    }
    return m_lines.size();
}

qsizetype IniFile::findKey(qsizetype header, const QString &key) const
{
    const QString wanted = key.trimmed();
    // The search stops at the next header, so a key of the same name in a later section is not
    // found.
    const qsizetype end = sectionEnd(header);
    QStringView k, v;
    for (qsizetype i = header + 1; i < end; ++i) {
        if (keyLine(m_lines.at(i), k, v) && k.compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool IniFile::contains(const QString &section, const QString &key) const
{
    const qsizetype header = findSection(section);
    return header >= 0 && findKey(header, key) >= 0;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const qsizetype header = findSection(section);
    if (header < 0)
        return defaultValue;
    const qsizetype line = findKey(header, key);
    if (line < 0)
        return defaultValue;
    QStringView k, raw;
    keyLine(m_lines.at(line), k, raw);
    return profileValue(raw.toString());
}

bool IniFile::writeString(const QString &section, const QString &key, const QString &value, QString *error)
{
    auto refuse = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("%1: [%2] %3: %4").arg(m_path, section, key, why);
        return false;
    };
    const QString s = section.trimmed();
    const QString k = key.trimmed();
    // A ']' would end the header early, and the name would not read back the same.
    if (s.isEmpty() || holdsLineBreak(s) || s.contains(QLatin1Char(']')))
        return refuse(QStringLiteral("neveljavno ime razdelka"));
    // An '=' would move the split point, and a leading ';' or '[' would read back as a comment or
    // a header.
    if (k.isEmpty() || holdsLineBreak(k) || k.contains(QLatin1Char('=')) || k.startsWith(QLatin1Char(';'))
        || k.startsWith(QLatin1Char('[')))
        return refuse(QStringLiteral("neveljaven ključ"));
    if (holdsLineBreak(value))
        return refuse(QStringLiteral("vrednost vsebuje prelom vrstice"));
    const QString line = k + QLatin1Char('=') + value;
    QByteArray bytes;
    CodePageError cpError;
    // Trial-encodes both the header and the line, so a character Windows-1250 lacks is refused now
    // instead of failing the later save.
    if (!toCodePage(QStringLiteral("[%1]").arg(s), bytes, &cpError) || !toCodePage(line, bytes, &cpError))
        return refuse(cpError.message);

    const qsizetype header = findSection(s);
    if (header < 0) {
        // A new section goes at the end, parted by one blank line unless the lines already end in
        // a blank one.
        if (!m_lines.isEmpty() && !m_lines.constLast().trimmed().isEmpty())
            m_lines << QString();
        m_lines << QStringLiteral("[%1]").arg(s) << line;
        return true;
    }
    const qsizetype existing = findKey(header, k);
    if (existing >= 0) {
        // Rewrites the first matching key in place, keeping its position in the section.
        m_lines[existing] = line;
        return true;
    }
    // After the last non-blank line of the section, so blank lines that part it from the
    // next section stay where they are.
    qsizetype at = sectionEnd(header);
    // Example: header at 3, keys at 4 and 5, a blank at 6, next header at 7; at steps back from 7
    // to 6, and the key goes in before the blank.
    while (at > header + 1 && m_lines.at(at - 1).trimmed().isEmpty())
        --at;
    m_lines.insert(at, line);
    return true;
}

void IniFile::deleteKey(const QString &section, const QString &key)
{
    const qsizetype header = findSection(section);
    if (header < 0)
        return;
    const qsizetype line = findKey(header, key);
    // A missing section or key leaves the lines unchanged; only the first matching key line is
    // removed.
    if (line >= 0)
        m_lines.removeAt(line);
}

}  // namespace zvt
