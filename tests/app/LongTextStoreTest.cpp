/*
 * Tests pin down LongTextStore, which keeps texts too long for a database field in a keyed file
 * and puts a marker into the field instead. ShraniLongText decides from the field kind and the
 * length what the field gets and whether an entry is kept. PreberiLongText turns a marker back
 * into the stored text, and both return a Result of ok, value and error. On first use the store
 * loads LUNAMEMO.txt from the directory named by its constructor's function. SaveFileStringList
 * and GetFileStringList write and read the file for a directory passed with each call.
 */
#include "runtime/LongTextStore.h"
#include "TestSupport.h"

#include <QFileInfo>
#include <QTemporaryDir>

using namespace zvt;
using zvt::test::readBytes;
using zvt::test::writeBytes;

namespace {

using Field = LongTextField;

TEST(LongTextStore, WhatGoesIntoTheField)
{
    // The cases set the limits. A memo keeps up to 8 units and gets "MEMOSAVE" from 9 on. A
    // character field keeps up to 255 and gets "MEMO_SAVEDINFILE" from 256 on. Other kinds are
    // never stored. A short text equal to a marker is stored anyway, since reading the field back
    // would look up an entry.
    struct Case {
        const char *what;
        QString value;
        Field field;
        QString fieldValue;  // what the field gets
        bool stored;
    } cases[] = {
        {"memo of 8", QString(8, QLatin1Char('m')), Field::Memo, QString(8, QLatin1Char('m')), false},
        {"memo of 9", QString(9, QLatin1Char('m')), Field::Memo, QStringLiteral("MEMOSAVE"), true},
        {"character of 255", QString(255, QLatin1Char('c')), Field::Character, QString(255, QLatin1Char('c')), false},
        {"character of 256", QString(256, QLatin1Char('c')), Field::Character, QStringLiteral("MEMO_SAVEDINFILE"), true},
        {"other kind", QString(1000, QLatin1Char('n')), Field::Other, QString(1000, QLatin1Char('n')), false},
        // Short texts that would read back as a marker are stored, or they would be lost.
        {"memo equal to the marker", QStringLiteral("MEMOSAVE"), Field::Memo, QStringLiteral("MEMOSAVE"), true},
        {"character equal to the marker", QStringLiteral("MEMO_SAVEDINFILE"), Field::Character,
         QStringLiteral("MEMO_SAVEDINFILE"), true},
        {"character marker in a memo", QStringLiteral("MEMO_SAVE"), Field::Memo, QStringLiteral("MEMOSAVE"), true},
    };
    for (const Case &c : cases) {
        LongTextStore store;
        const LongTextStore::Result r = store.ShraniLongText(QStringLiteral("T1;1;OPIS"), c.value, c.field);
        ASSERT_TRUE(r.ok) << c.what;
        EXPECT_EQ(r.value, c.fieldValue) << c.what;
        // Keys match without case: stored as T1;1;OPIS, found as t1;1;opis.
        EXPECT_EQ(store.contains(QStringLiteral("t1;1;opis")), c.stored) << c.what;
        // Whatever went into the field reads back as the text.
        const LongTextStore::Result back = store.PreberiLongText(QStringLiteral("T1;1;OPIS"), r.value, c.field);
        ASSERT_TRUE(back.ok) << c.what << ": " << back.error.toStdString();
        EXPECT_EQ(back.value, c.value) << c.what;
    }
}

TEST(LongTextStore, ShortValueRemovesTheEntryOfALongOne)
{
    LongTextStore store;
    ASSERT_TRUE(store.ShraniLongText(QStringLiteral("K"), QString(300, QLatin1Char('x')), Field::Character).ok);
    EXPECT_TRUE(store.contains(QStringLiteral("K")));
    // The short value goes into the field. The entry left from the long value under the same key,
    // given here in another case, is removed.
    ASSERT_TRUE(store.ShraniLongText(QStringLiteral("k"), QStringLiteral("short"), Field::Character).ok);  // any case
    EXPECT_FALSE(store.contains(QStringLiteral("K")));
    EXPECT_EQ(store.size(), 0);
}

TEST(LongTextStore, MarkerWithoutItsEntryIsAnError)
{
    LongTextStore store;
    // A memo value counts as a marker even with a character before MEMOSAVE. With no entry for the
    // key, the read fails with an empty value and an error that names the key.
    const LongTextStore::Result memo = store.PreberiLongText(QStringLiteral("K"), QStringLiteral("xMEMOSAVE"), Field::Memo);
    EXPECT_FALSE(memo.ok);
    EXPECT_TRUE(memo.value.isEmpty());
    EXPECT_TRUE(memo.error.contains(QStringLiteral("K")));
    EXPECT_FALSE(store.PreberiLongText(QStringLiteral("K"), QStringLiteral("MEMO_SAVEDINFILE"), Field::Character).ok);
    // Values that are no markers pass unchanged.
    EXPECT_EQ(store.PreberiLongText(QStringLiteral("K"), QStringLiteral("MEMO_SAVEDINFILE "), Field::Character).value,
              QStringLiteral("MEMO_SAVEDINFILE "));
    EXPECT_EQ(store.PreberiLongText(QStringLiteral("K"), QStringLiteral("MEMOSAVE"), Field::Other).value,
              QStringLiteral("MEMOSAVE"));
}

TEST(LongTextStore, RefusesWhatTheFileCannotHold)
{
    const QString longText = QString(300, QLatin1Char('x'));
    struct Case {
        const char *what;
        QString key, value;
    } cases[] = {
        {"key with =", QStringLiteral("A=B"), longText},
        {"key with a line break", QStringLiteral("A\nB"), longText},
        {"empty key", QString(), longText},
        {"text outside Windows-1250", QStringLiteral("K"), longText + QStringLiteral("Ω")},
    };
    // Each of these keys or texts cannot become one line of the file. So the call fails, the field
    // value is empty, the error is filled and nothing is kept.
    for (const Case &c : cases) {
        LongTextStore store;
        const LongTextStore::Result r = store.ShraniLongText(c.key, c.value, Field::Character);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_TRUE(r.value.isEmpty()) << c.what;
        EXPECT_FALSE(r.error.isEmpty()) << c.what;
        EXPECT_EQ(store.size(), 0) << c.what;
    }
}

TEST(LongTextStore, FileIsBase64OfWindows1250Bytes)
{
    QTemporaryDir tmp;
    QString saveDir = tmp.path();
    // The lambda captures saveDir by reference, so the store sees the current value each time it
    // calls the function.
    LongTextStore store([&] { return saveDir; });
    const QString text = QStringLiteral("Šifra ") + QString(300, QLatin1Char('z')) + QStringLiteral("\r\nčž");
    ASSERT_TRUE(store.ShraniLongText(QStringLiteral("T1;7;OPIS"), text, Field::Character).ok);
    ASSERT_TRUE(store.SaveFileStringList(tmp.path()));

    // The expected line is the key as given, '=', and the Base64 of the text's Windows-1250 bytes,
    // ended by CRLF. The CRLF inside the text is carried inside the Base64, so it cannot break the
    // line.
    QByteArray bytes = "\x8aifra " + QByteArray(300, 'z') + "\r\n\xe8\x9e";
    EXPECT_EQ(readBytes(tmp.path() + QStringLiteral("/LUNAMEMO.txt")), "T1;7;OPIS=" + bytes.toBase64() + "\r\n");

    // A second store on the same directory loads the file on its first read and resolves the
    // marker from it.
    LongTextStore again([&] { return saveDir; });
    const LongTextStore::Result r = again.PreberiLongText(QStringLiteral("t1;7;opis"), QStringLiteral("MEMO_SAVEDINFILE"),
                                                          Field::Character);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.value, text);
}

TEST(LongTextStore, LoadsOnFirstUseAndSavesIntoTheGivenDirectory)
{
    QTemporaryDir first, second;
    // The file name is in mixed case, with a blank line and a damaged entry BAD on an LF line.
    // Loading must still succeed.
    ASSERT_TRUE(writeBytes(first.path() + QStringLiteral("/lunamemo.TXT"),
                           "OLD=" + QByteArray(20, 'o').toBase64() + "\r\n\r\nBAD=***\n"));
    QString saveDir = first.path();
    LongTextStore store([&] { return saveDir; });
    // Constructing the store reads nothing.
    EXPECT_FALSE(store.isLoaded());
    // Saving a store that was never used writes nothing.
    ASSERT_TRUE(store.SaveFileStringList(second.path()));
    EXPECT_FALSE(QFileInfo::exists(second.path() + QStringLiteral("/LUNAMEMO.txt")));

    ASSERT_TRUE(store.ShraniLongText(QStringLiteral("NEW"), QString(10, QLatin1Char('n')), Field::Memo).ok);
    EXPECT_TRUE(store.isLoaded());
    // The old entry is present after the first ShraniLongText, so the load ran before the new
    // entry was added and both survive saving.
    EXPECT_TRUE(store.contains(QStringLiteral("old")));  // loaded before the first entry was added

    // The directory changed after loading (a PREPARE moved it): saving goes where it is told.
    saveDir = second.path();
    // SaveFileStringList writes to its argument, not to the directory the store loaded from.
    ASSERT_TRUE(store.SaveFileStringList(second.path()));
    LongTextStore reread;
    // GetFileStringList reads the directory it is given, without a constructor function.
    ASSERT_TRUE(reread.GetFileStringList(second.path()));
    EXPECT_EQ(reread.PreberiLongText(QStringLiteral("OLD"), QStringLiteral("MEMO_SAVEDINFILE"), Field::Character).value,
              QString(20, QLatin1Char('o')));
    EXPECT_EQ(reread.PreberiLongText(QStringLiteral("new"), QStringLiteral("MEMOSAVE"), Field::Memo).value,
              QString(10, QLatin1Char('n')));
    // A damaged entry is an error, not an empty text.
    EXPECT_FALSE(reread.PreberiLongText(QStringLiteral("BAD"), QStringLiteral("MEMOSAVE"), Field::Memo).ok);

    // Saving into the first directory rewrites the existing file, whatever the case of its name.
    ASSERT_TRUE(store.SaveFileStringList(first.path()));
    EXPECT_EQ(QDir(first.path()).entryList(QDir::Files), QStringList{QStringLiteral("lunamemo.TXT")});
}

TEST(LongTextStore, UnreadableStoreIsAnErrorNotAnEmptyStore)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(writeBytes(tmp.path() + QStringLiteral("/LUNAMEMO.txt"), "K=\x98\r\n"));  // undefined byte
    LongTextStore store([&] { return tmp.path(); });
    // The load on first use fails on the undefined byte. So the store stays unloaded, and the call
    // fails with an error that names LUNAMEMO.txt.
    const LongTextStore::Result r = store.ShraniLongText(QStringLiteral("X"), QString(300, QLatin1Char('x')), Field::Character);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QStringLiteral("LUNAMEMO.txt")));
    EXPECT_FALSE(store.isLoaded());
    // Nothing is saved over the file that could not be read.
    ASSERT_TRUE(store.SaveFileStringList(tmp.path()));
    EXPECT_EQ(readBytes(tmp.path() + QStringLiteral("/LUNAMEMO.txt")), QByteArray("K=\x98\r\n"));
}

}  // namespace
