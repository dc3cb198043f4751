/*
 * Keeps long texts as a list of key and value entries that is read once from the store file in the
 * transfer directory and written back whole. ShraniLongText and PreberiLongText both call
 * ensureLoaded before they touch the entries, so the first of them decides when the file is read.
 * ShraniLongText puts a marker into the field in place of a stored text, and PreberiLongText turns
 * a marker back into the decoded text. Keys compare without regard to case, and a lookup sees only
 * the first entry under a key.
 */
#include "runtime/LongTextStore.h"

#include "codepage/CodePage.h"
#include "runtime/Paths.h"

#include <QFileInfo>

namespace zvt {

bool LongTextStore::GetFileStringList(const QString &currSaveDir, QString *error)
{
    if (m_loaded)
        return true;
    // najdiPot matches each part of the path to the disk without regard to case, so a store file
    // saved as "lunamemo.txt" is still found.
    const QString path = najdiPot(normalizirajMapo(currSaveDir) + FileName);
    QList<Entry> entries;
    if (QFileInfo(path).isFile()) {
        QStringList lines;
        if (!readTextLines(path, lines, error))
            return false;
        for (const QString &line : lines) {
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            // The line is split at its first "=", so the Base64 value may hold "=" padding:
            // "K1=QUJD" gives key "K1" and value "QUJD". A "=" at position 0 would give an empty
            // key.
            if (eq <= 0)
                continue;  // an empty line, or a line that names no entry
            entries.append({line.left(eq), line.mid(eq + 1)});
        }
    }
    // Assigned only after the whole file has been read, so a read that fails leaves the store
    // empty and unloaded and a later call tries again.
    m_entries = entries;
    m_loaded = true;
    return true;
}

bool LongTextStore::SaveFileStringList(const QString &dir, QString *error) const
{
    // A store that was never loaded is not written, so a run that never used it does not replace
    // the file with an empty one.
    if (!m_loaded)
        return true;
    QStringList lines;
    lines.reserve(m_entries.size());
    for (const Entry &e : m_entries)
        lines << e.key + QLatin1Char('=') + e.value;
    return writeTextFile(najdiPot(normalizirajMapo(dir) + FileName), lines, error);
}

bool LongTextStore::ensureLoaded(QString *error)
{
    if (m_loaded)
        return true;
    if (!m_directory) {
        m_loaded = true;  // a store without a file: it starts empty
        return true;
    }
    // The directory is asked for only now, at first use, not when the store is built.
    return GetFileStringList(m_directory(), error);
}

qsizetype LongTextStore::indexOf(const QString &key) const
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).key.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void LongTextStore::remove(const QString &key)
{
    // Walks backwards so that removeAt does not shift entries that have not been checked yet.
    for (qsizetype i = m_entries.size() - 1; i >= 0; --i) {
        if (m_entries.at(i).key.compare(key, Qt::CaseInsensitive) == 0)
            m_entries.removeAt(i);
    }
}

qsizetype LongTextStore::removeKeysStartingWith(const QString &prefix, const std::function<bool(const QString &)> &keep)
{
    const qsizetype before = m_entries.size();
    // An empty `keep` keeps nothing: every key with the prefix goes.
    m_entries.removeIf([&](const Entry &e) { return e.key.startsWith(prefix, Qt::CaseInsensitive) && !(keep && keep(e.key)); });
    return before - m_entries.size();
}

LongTextStore::Result LongTextStore::ShraniLongText(const QString &AKeyCode, const QString &AValue,
                                                    LongTextField AFieldType, bool always)
{
    Result r;
    r.value = AValue;
    bool store = false;
    QString marker;
    switch (AFieldType) {
    case LongTextField::Memo:
        // A short memo that ends in the marker would be taken for one when read back, and one
        // that starts with a blank would lose it: a memo field is right-aligned, so the
        // blanks before its text are the field's, not the text's.
        store = AValue.size() >= MemoLimit || AValue.endsWith(MemoMarker) || AValue.startsWith(QLatin1Char(' '));
        marker = MemoMarker;
        break;
    case LongTextField::Character:
        store = AValue.size() >= CharacterLimit || AValue == CharacterMarker;
        marker = CharacterMarker;
        break;
    case LongTextField::Other:
        return r;
    }
    store = store || always;
    QString loadError;
    // Loaded even when the value is not stored, because a short value still has to remove an
    // earlier entry under its key.
    if (!ensureLoaded(&loadError))
        return {false, {}, loadError};
    // Counts only Memo and Character values, since Other has already returned, and only after the
    // store has loaded.
    ++m_shranjevanja;
    if (!store) {
        remove(AKeyCode);
        return r;
    }
    // On reading back, a "=" in the key would split the line at the wrong place and a line break
    // would split the entry into two lines.
    if (AKeyCode.isEmpty() || AKeyCode.contains(QLatin1Char('=')) || AKeyCode.contains(QLatin1Char('\r'))
        || AKeyCode.contains(QLatin1Char('\n'))) {
        return {false, {}, QStringLiteral("Ključ dolgega besedila \"%1\" ni veljaven za %2").arg(AKeyCode, FileName)};
    }
    QByteArray bytes;
    CodePageError cpError;
    if (!toCodePage(AValue, bytes, &cpError))
        return {false, {}, QStringLiteral("Dolgega besedila %1 ni mogoče shraniti: %2").arg(AKeyCode, cpError.message)};
    // Base64 is pure ASCII, so taking it as Latin-1 keeps it exact.
    const QString encoded = QString::fromLatin1(bytes.toBase64());
    const qsizetype i = indexOf(AKeyCode);
    if (i >= 0) {
        m_entries[i].value = encoded;
        // keep only the first entry under the key
        for (qsizetype j = m_entries.size() - 1; j > i; --j) {
            if (m_entries.at(j).key.compare(AKeyCode, Qt::CaseInsensitive) == 0)
                m_entries.removeAt(j);
        }
    } else {
        m_entries.append({AKeyCode, encoded});
    }
    // The marker replaces the value only when the text was stored; otherwise `r.value` stays
    // `AValue`.
    r.value = marker;
    return r;
}

bool LongTextStore::isMarker(const QString &AValue, LongTextField AFieldType)
{
    return (AFieldType == LongTextField::Memo && AValue.endsWith(MemoMarker))
        || (AFieldType == LongTextField::Character && AValue == CharacterMarker);
}

LongTextStore::Result LongTextStore::PreberiLongText(const QString &AKeyCode, const QString &AValue,
                                                     LongTextField AFieldType)
{
    if (!isMarker(AValue, AFieldType)) {
        if (AFieldType != LongTextField::Memo)
            return {true, AValue, {}};
        // A short memo stands right-aligned in its field.
        qsizetype i = 0;
        // Only leading blanks go, trailing ones stay: "   abc " gives "abc ".
        while (i < AValue.size() && AValue.at(i) == QLatin1Char(' '))
            ++i;
        return {true, AValue.mid(i), {}};
    }
    QString loadError;
    if (!ensureLoaded(&loadError))
        return {false, {}, loadError};
    const qsizetype i = indexOf(AKeyCode);
    if (i < 0)
        return {false, {}, QStringLiteral("Dolgo besedilo %1 manjka v %2").arg(AKeyCode, FileName)};
    // Stored values are single lines of standard Base64; anything else is a damaged entry.
    const auto decoded = QByteArray::fromBase64Encoding(m_entries.at(i).value.trimmed().toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    // The trim drops blanks or a CR left around the value in the file; any other character outside
    // Base64 fails the decode.
    if (!decoded)
        return {false, {}, QStringLiteral("Dolgo besedilo %1 v %2 ni veljaven Base64").arg(AKeyCode, FileName)};
    const QByteArray bytes = *decoded;
    QString text;
    CodePageError cpError;
    // An empty decoded text skips the conversion and gives an empty string.
    if (!bytes.isEmpty() && !fromCodePage(bytes, text, &cpError))
        return {false, {}, QStringLiteral("Dolgo besedilo %1 v %2: %3").arg(AKeyCode, FileName, cpError.message)};
    return {true, text, {}};
}

}  // namespace zvt
