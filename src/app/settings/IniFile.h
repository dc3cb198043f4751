// MONITOR.INI read and written the way the Windows profile functions do it, so that a file
// written by hand or by the program on Windows means the same here.
//
// Sections and keys are found without regard to case; a value is trimmed and one pair of
// surrounding quotes (double or single) is removed; of duplicate sections or keys the first
// wins. Rewriting keeps every other line (comments, order, unknown keys) as it was; a new
// key goes to the end of its section and a new section to the end of the file. Values are
// not escaped: a value that one line cannot hold (a line break) is refused, not mangled.
// The file is Windows-1250 text with CR LF line ends (LF is read too) and is created
// readable by its owner only, since it may hold passwords.
#pragma once

#include <QString>
#include <QStringList>

namespace zvt {

class IniFile {
public:
    IniFile() = default;
    explicit IniFile(const QString &path) : m_path(path) {}

    QString path() const { return m_path; }

    // Reads the file. A missing file is an empty profile. On failure (unreadable file, a byte
    // Windows-1250 does not define) `error` names the file and line and the profile is left
    // as it was.
    bool load(QString *error = nullptr);
    // Writes the profile back (temporary file, then rename). A new file, and the directory
    // it lies in when missing, are created for the owner only (0600, 0700); an existing
    // file keeps its permissions.
    bool save(QString *error = nullptr) const;

    // The profile as text lines, without line ends; for setting up and inspecting profiles.
    QStringList lines() const { return m_lines; }
    void setLines(const QStringList &lines) { m_lines = lines; }

    bool contains(const QString &section, const QString &key) const;
    // The value of the key (trimmed, surrounding quotes removed), or `defaultValue`.
    QString readString(const QString &section, const QString &key, const QString &defaultValue = {}) const;
    // Sets the key. Refused (false, `error` set, nothing changed) for a section, key or
    // value that one line cannot hold, a key with "=" or beginning with ";" or "[", a section
    // with "]", and any character Windows-1250 cannot hold.
    bool writeString(const QString &section, const QString &key, const QString &value, QString *error = nullptr);
    // Removes the first line of the key in the first section of that name.
    void deleteKey(const QString &section, const QString &key);

    // Removes the whitespace around a value and one pair of matching surrounding quotes.
    static QString profileValue(const QString &raw);

private:
    // Index of the header line of the first section named `section`, or -1.
    qsizetype findSection(const QString &section) const;
    // Index of the first line of `key` in the section whose header is at `header`, or -1.
    qsizetype findKey(qsizetype header, const QString &key) const;
    // Index one past the last line that belongs to the section whose header is at `header`.
    qsizetype sectionEnd(qsizetype header) const;

    QString m_path;
    QStringList m_lines;
};

}  // namespace zvt
