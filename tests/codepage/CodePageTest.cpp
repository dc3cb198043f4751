/*
 * Tests CodePage, which converts between QString and single-byte code pages. A failure fills
 * CodePageError with a kind, a 1-based position and the offending byte or character. On failure
 * both directions leave the output argument as it was. Windows-1250 is the process-wide default,
 * and its conversions are checked against iconv for every byte and for every non-surrogate UTF-16
 * unit. setCurrent changes the process-wide page that toCodePage and fromCodePage use, and it
 * keeps the previous page when the name is refused.
 */
#include "codepage/CodePage.h"

#include <QList>

#include <gtest/gtest.h>

#include <cstring>
#include <iconv.h>
#include <set>
#include <string>

using zvt::CodePage;
using zvt::CodePageError;

namespace {

// Each int is truncated to a char, so bytes above 0x7F can be written as plain numbers instead of
// string escapes.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

}  // namespace

TEST(CodePage, DefaultIsWindows1250)
{
    // This holds whatever order the tests run in, because ProcessWideSetterKeepsOldPageOnBadName
    // restores the default page at its end.
    EXPECT_EQ(CodePage::current()->name(), QStringLiteral("WINDOWS-1250"));
    EXPECT_TRUE(CodePage::current()->isValid());
}

// Slovenian and other Central European letters, and the euro sign, against their
// Windows-1250 bytes, in both directions.
TEST(CodePage, Windows1250Letters)
{
    struct Case {
        const char16_t *text;
        QByteArray encoded;
    };
    // The empty string must encode to an empty array and decode back to an empty string.
    const Case cases[] = {
        {u"čšž", bytes({0xE8, 0x9A, 0x9E})},
        {u"ČŠŽ", bytes({0xC8, 0x8A, 0x8E})},
        {u"đć", bytes({0xF0, 0xE6})},
        {u"ĐĆ", bytes({0xD0, 0xC6})},
        {u"€", bytes({0x80})},
        {u"Žiga Čuk, 5 €", QByteArray("\x8Eiga \xC8uk, 5 \x80")},
        {u"", QByteArray()},
    };
    CodePage page(QStringLiteral("WINDOWS-1250"));
    ASSERT_TRUE(page.isValid());
    for (const Case &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        QByteArray out;
        CodePageError error;
        ASSERT_TRUE(page.encode(text, out, &error)) << error.message.toStdString();
        EXPECT_EQ(out.toHex(), c.encoded.toHex()) << text.toStdString();
        QString back;
        ASSERT_TRUE(page.decode(c.encoded, back, &error)) << error.message.toStdString();
        EXPECT_EQ(back, text);
    }
}

// The same for Windows-1250 (converted by table) and ISO-8859-2 (converted by iconv), neither
// of which holds these characters.
TEST(CodePage, CharacterOutsideCodePageIsRefusedWithPosition)
{
    struct Case {
        std::u16string text;
        qsizetype position;
        char32_t character;
    };
    // Positions are 1-based and counted in characters, not UTF-16 units. In "Ž😀x" the emoji is at
    // position 2, and the lone surrogate in "ab?c" is reported at 3 as U+FFFD.
    const Case cases[] = {
        {u"ñ", 1, U'ñ'},
        {u"abcα", 4, U'α'},
        {u"Ž😀x", 2, U'😀'},  // a surrogate pair counts as one character
        {u"šp\u4E2D", 3, U'中'},
        {{u'a', u'b', char16_t(0xD800), u'c'}, 3, 0xFFFD},  // a lone surrogate is the replacement character
        {{u'a', char16_t(0xDC00)}, 2, 0xFFFD},
    };
    for (const char *name : {"WINDOWS-1250", "ISO-8859-2"}) {
        CodePage page(QString::fromLatin1(name));
        ASSERT_TRUE(page.isValid()) << name;
        for (const Case &c : cases) {
            const QString text = QString::fromUtf16(c.text.data(), qsizetype(c.text.size()));
            SCOPED_TRACE(std::string(name) + " " + std::to_string(c.position));
            // The output is preset so that a failed encode can be shown to leave no partial bytes
            // behind.
            QByteArray out("untouched");
            CodePageError error;
            EXPECT_FALSE(page.encode(text, out, &error));
            EXPECT_EQ(out, QByteArray("untouched"));
            EXPECT_EQ(error.kind, CodePageError::Kind::Unencodable);
            EXPECT_EQ(error.position, c.position);
            EXPECT_EQ(error.character, c.character);
            EXPECT_TRUE(error.message.contains(QStringLiteral("position %1").arg(c.position))) << error.message.toStdString();
            EXPECT_TRUE(error.message.contains(QString::fromLatin1(name)));
        }
    }
    // Pins the exact message, with the character, its U+ code, its position and the page name.
    CodePage page(QStringLiteral("WINDOWS-1250"));
    CodePageError error;
    QByteArray out;
    page.encode(u"abcα", out, &error);
    EXPECT_EQ(error.message, QStringLiteral("character 'α' (U+03B1) at position 4 cannot be written in code page WINDOWS-1250"));
}

// Every byte either decodes to one character that encodes back to the same byte, or is
// reported as undefined; Windows-1250 leaves exactly five bytes undefined.
TEST(CodePage, AllBytesRoundTripOrAreReported)
{
    // A byte that decodes must give exactly one code point, and no two bytes may give the same
    // one, which the seen set enforces. It must also encode back to itself. A byte that does not
    // decode is reported with position 1, because the field is that one byte.
    CodePage page(QStringLiteral("WINDOWS-1250"));
    std::set<int> undefined;
    std::set<char32_t> seen;
    for (int b = 0; b < 256; ++b) {
        const QByteArray one(1, char(b));
        QString text;
        CodePageError error;
        if (!page.decode(one, text, &error)) {
            EXPECT_EQ(error.kind, CodePageError::Kind::Undefined);
            EXPECT_EQ(error.byte, b);
            EXPECT_EQ(error.position, 1);
            undefined.insert(b);
            continue;
        }
        const QList<uint> ucs4 = text.toUcs4();
        ASSERT_EQ(ucs4.size(), 1) << "byte " << b;
        EXPECT_TRUE(seen.insert(ucs4[0]).second) << "two bytes decode to U+" << std::hex << ucs4[0];
        QByteArray back;
        ASSERT_TRUE(page.encode(text, back, &error)) << error.message.toStdString();
        EXPECT_EQ(back, one) << "byte " << b;
    }
    EXPECT_EQ(undefined, (std::set<int>{0x81, 0x83, 0x88, 0x90, 0x98}));
}

// Windows-1250 is converted by a table of its own; it must agree with iconv on every byte and on
// every UTF-16 unit, under each of its names.
TEST(CodePage, Windows1250TableAgreesWithIconv)
{
    // UTF-32LE gives 4 bytes per character on the Unicode side, so a defined byte decodes to
    // exactly 4 bytes.
    iconv_t toUnicode = iconv_open("UTF-32LE", "WINDOWS-1250");
    iconv_t fromUnicode = iconv_open("WINDOWS-1250", "UTF-32LE");
    ASSERT_NE(toUnicode, reinterpret_cast<iconv_t>(-1));
    ASSERT_NE(fromUnicode, reinterpret_cast<iconv_t>(-1));
    // One conversion of `in`; false when iconv refuses it.
    auto convert = [](iconv_t cd, const char *in, size_t inLength, QByteArray &result) {
        // Clears any shift state that an earlier failed conversion may have left in the
        // descriptor.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char buffer[16];
        char *inPtr = const_cast<char *>(in);
        char *outPtr = buffer;
        size_t outLeft = sizeof buffer;
        // iconv returns (size_t)-1 when a byte or character has no mapping, and the lambda reports
        // that as false.
        if (iconv(cd, &inPtr, &inLength, &outPtr, &outLeft) == size_t(-1))
            return false;
        result = QByteArray(buffer, qsizetype(outPtr - buffer));
        return true;
    };

    // The name is also given in lower case and under two other names, and each must resolve to the
    // same conversion.
    for (const char *name : {"WINDOWS-1250", "windows-1250", "CP1250", "MS-EE"}) {
        SCOPED_TRACE(name);
        CodePage page(QString::fromLatin1(name));
        ASSERT_TRUE(page.isValid());
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            QByteArray expected;
            const bool defined = convert(toUnicode, &byte, 1, expected);
            QString text;
            CodePageError error;
            ASSERT_EQ(page.decode(QByteArray(1, byte), text, &error), defined) << "byte " << b;
            if (!defined) {
                EXPECT_EQ(error.kind, CodePageError::Kind::Undefined);
                EXPECT_EQ(error.byte, b);
                continue;
            }
            ASSERT_EQ(expected.size(), 4);
            char32_t c;
            memcpy(&c, expected.constData(), 4);
            EXPECT_EQ(text, QString::fromUcs4(&c, 1)) << "byte " << b;
        }
    }

    CodePage page(QStringLiteral("WINDOWS-1250"));
    int encodable = 0;
    // Runs over every code point below 0x10000, except surrogates, and needs CodePage and iconv to
    // agree on whether each one can be encoded and on its byte.
    for (char32_t u = 0; u < 0x10000; ++u) {
        if (u >= 0xD800 && u <= 0xDFFF)
            continue;  // surrogates are not characters; see CharacterOutsideCodePageIsRefusedWithPosition
        QByteArray expected;
        const bool known = convert(fromUnicode, reinterpret_cast<const char *>(&u), 4, expected);
        QByteArray out;
        CodePageError error;
        const QString text{QChar(char16_t(u))};  // not fromUcs4, which drops a byte order mark
        ASSERT_EQ(page.encode(text, out, &error), known) << "U+" << std::hex << uint(u);
        if (known) {
            ++encodable;
            EXPECT_EQ(out, expected) << "U+" << std::hex << uint(u);
        } else {
            EXPECT_EQ(error.kind, CodePageError::Kind::Unencodable);
            EXPECT_EQ(error.character, u);
            EXPECT_EQ(error.position, 1);
        }
    }
    // 251 is 256 bytes minus the 5 undefined ones, and each defined byte has its own character.
    EXPECT_EQ(encodable, 251);
    iconv_close(toUnicode);
    iconv_close(fromUnicode);
}

TEST(CodePage, UndefinedByteInsideTextIsReportedWithPosition)
{
    CodePage page(QStringLiteral("WINDOWS-1250"));
    QString out = QStringLiteral("untouched");
    CodePageError error;
    // The defined 0x9A decodes, and the first undefined byte, 0x90 in fourth place, fails the
    // whole field. The earlier contents of the output stay as they were.
    EXPECT_FALSE(page.decode(QByteArray("ab\x9A\x90z"), out, &error));
    EXPECT_EQ(out, QStringLiteral("untouched"));
    EXPECT_EQ(error.position, 4);
    EXPECT_EQ(error.byte, 0x90);
    EXPECT_EQ(error.message, QStringLiteral("byte 0x90 at position 4 is not defined in code page WINDOWS-1250"));

    // Each undefined byte, first or last in a field.
    for (int b : {0x81, 0x83, 0x88, 0x90, 0x98}) {
        SCOPED_TRACE(b);
        for (const QByteArray &field : {QByteArray(1, char(b)) + "abc", QByteArray("abc") + char(b)}) {
            EXPECT_FALSE(page.decode(field, out, &error));
            EXPECT_EQ(error.kind, CodePageError::Kind::Undefined);
            EXPECT_EQ(error.byte, b);
            // The expected position is indexOf + 1, which is 1 for a leading byte and 4 for a
            // trailing one after "abc".
            EXPECT_EQ(error.position, field.indexOf(char(b)) + 1);
        }
    }
}

TEST(CodePage, UnusableNamesAreRefused)
{
    // The empty name, an unknown name and three other names are expected to be refused. A page
    // built from any of them is invalid, gives a validation message, and fails encode with the
    // System kind.
    for (const char *name : {"", "NO-SUCH-PAGE", "UTF-8", "UTF-16", "EBCDIC-US"}) {
        CodePage page(QString::fromLatin1(name));
        EXPECT_FALSE(page.isValid()) << name;
        EXPECT_FALSE(page.validationError().isEmpty()) << name;
        QByteArray out;
        CodePageError error;
        EXPECT_FALSE(page.encode(u"a", out, &error)) << name;
        EXPECT_EQ(error.kind, CodePageError::Kind::System);
    }
}

TEST(CodePage, ProcessWideSetterKeepsOldPageOnBadName)
{
    QString error;
    // The refused name appears in the error text, and the current page stays Windows-1250.
    EXPECT_FALSE(CodePage::setCurrent(QStringLiteral("NO-SUCH-PAGE"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("NO-SUCH-PAGE")));
    EXPECT_EQ(CodePage::current()->name(), QStringLiteral("WINDOWS-1250"));

    // ISO-8859-2 holds č but not the euro sign.
    ASSERT_TRUE(CodePage::setCurrent(QStringLiteral("ISO-8859-2"), &error)) << error.toStdString();
    QByteArray out;
    EXPECT_TRUE(zvt::toCodePage(u"č", out));
    EXPECT_EQ(out, QByteArray("\xE8"));
    EXPECT_FALSE(zvt::toCodePage(u"€", out));

    // Restores the default so that later tests, including DefaultIsWindows1250, see Windows-1250
    // again.
    ASSERT_TRUE(CodePage::setCurrent(QString::fromLatin1(CodePage::DefaultName)));
    EXPECT_TRUE(zvt::toCodePage(u"€", out));
    EXPECT_EQ(out, QByteArray("\x80"));
    QString text;
    EXPECT_TRUE(zvt::fromCodePage(QByteArray("\x8A"), text));
    EXPECT_EQ(text, QStringLiteral("Š"));
}
