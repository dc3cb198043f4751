// The store of long texts that do not fit into a DBF field.
//
// A preparation hands every text value to ShraniLongText before writing it into a DBF
// field: a long value is kept in the store under a key the caller forms, and the field
// gets a marker. A refresh hands every DBF value to PreberiLongText, which gives the stored
// text back in place of the marker. The store travels beside the DBF files as
// "LUNAMEMO.txt": one line per entry, key "=" Base64 of the text's Windows-1250 bytes.
#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace zvt {

// The DBF field kinds that matter to the store.
enum class LongTextField { Character, Memo, Other };

class LongTextStore {
public:
    static inline const QString FileName = QStringLiteral("LUNAMEMO.txt");
    static inline const QString MemoMarker = QStringLiteral("MEMOSAVE");
    static inline const QString CharacterMarker = QStringLiteral("MEMO_SAVEDINFILE");
    static constexpr qsizetype MemoLimit = 9;         // memo texts from this length are stored
    static constexpr qsizetype CharacterLimit = 256;  // character texts from this length are stored

    // The result of ShraniLongText or PreberiLongText. On failure `value` is empty and
    // `error` says why; the caller reports it for its row and writes nothing.
    struct Result {
        bool ok = true;
        QString value;
        QString error;
    };

    // `currSaveDir` gives the transfer directory at the moment of first use, when the store
    // loads itself; without it the store starts empty until GetFileStringList is called.
    explicit LongTextStore(std::function<QString()> currSaveDir = {}) : m_directory(std::move(currSaveDir)) {}

    // Loads the store from "LUNAMEMO.txt" in `currSaveDir` on first use (GetFileStringList);
    // later calls do nothing. A missing file is an empty store. False with `error` when the
    // file exists but cannot be read; the store then stays unloaded.
    bool GetFileStringList(const QString &currSaveDir, QString *error = nullptr);
    bool isLoaded() const { return m_loaded; }

    // Saves the store, if it was loaded, to "LUNAMEMO.txt" in `dir` (SaveFileStringList). The
    // file is written under a temporary name and renamed, so a failure keeps the old file.
    bool SaveFileStringList(const QString &dir, QString *error = nullptr) const;

    // What goes into the DBF field for `AValue`. Memo values of 9 characters and more, and
    // character values of 256 characters and more, are stored and give the marker; shorter
    // ones give themselves and remove an earlier entry under the key. A value that would
    // read back as a marker, and a memo value that starts with a blank (a memo field is
    // right-aligned), are stored too, whatever their length. Other field kinds pass
    // unchanged. Fails for a key the store file cannot hold ("=", a line break, empty) and
    // for a text Windows-1250 cannot hold. With `always`, a text of any length is stored and
    // gives the marker (a family whose column always travels through the store).
    Result ShraniLongText(const QString &AKeyCode, const QString &AValue, LongTextField AFieldType, bool always = false);

    // The text for the DBF value `AValue`: a memo value ending in "MEMOSAVE" and a character
    // value equal to "MEMO_SAVEDINFILE" are replaced by the entry under the key; a marker
    // whose entry is missing or undecodable is an error, never an empty text. Any other memo
    // value loses the blanks its right-aligned field put before it.
    Result PreberiLongText(const QString &AKeyCode, const QString &AValue, LongTextField AFieldType);
    // True when PreberiLongText would look `AValue` up in the store: the key needs building
    // only then.
    static bool isMarker(const QString &AValue, LongTextField AFieldType);

    qsizetype size() const { return m_entries.size(); }
    // How many texts of character and memo fields went through ShraniLongText so far; a
    // preparation whose run changed it used the store and saves it beside its files.
    quint64 shranjevanja() const { return m_shranjevanja; }
    bool contains(const QString &key) const { return indexOf(key) >= 0; }
    // Removes the entries whose key begins with `prefix` (case-insensitively) and that `keep`
    // does not name; gives how many went. A family that owns a key space clears only its own
    // old texts, so texts of other tables prepared into the same folder stay.
    qsizetype removeKeysStartingWith(const QString &prefix, const std::function<bool(const QString &)> &keep = {});

private:
    struct Entry {
        QString key;
        QString value;  // Base64 as stored
    };
    bool ensureLoaded(QString *error);
    qsizetype indexOf(const QString &key) const;
    void remove(const QString &key);

    QList<Entry> m_entries;
    bool m_loaded = false;
    quint64 m_shranjevanja = 0;
    std::function<QString()> m_directory;
};

}  // namespace zvt
