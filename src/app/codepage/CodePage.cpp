#include "codepage/CodePage.h"

#include <QList>
#include <QSysInfo>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <mutex>
#include <vector>

namespace zvt {

namespace {

// iconv's name for UTF-32 in this machine's byte order, so that QString::toUcs4() output
// can be handed over as it is.
const char *hostUtf32()
{
    return QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-32LE" : "UTF-32BE";
}

QString describeCharacter(char32_t c)
{
    const QString code = QStringLiteral("U+") + QString::number(uint(c), 16).toUpper().rightJustified(4, QLatin1Char('0'));
    const QString text = QString::fromUcs4(&c, 1);
    // fromUcs4 drops a byte-order mark (U+FEFF): such a character has no text to show.
    const bool printable = c >= 0x20 && !(c >= 0x7f && c < 0xa0) && c != 0xfffd && !text.isEmpty() && text.at(0).isPrint();
    return printable ? QStringLiteral("'%1' (%2)").arg(text, code) : code;
}

// Windows-1250, the code page of nearly every transfer file, is converted by table: going through
// iconv and a UCS-4 copy for every field took a fifth of a refresh. The table must agree with
// iconv byte for byte (the tests compare all 256 bytes and every UTF-16 unit).
//
// Bytes 0x80 to 0xFF as UTF-16; 0 marks the five bytes the code page leaves undefined (0x81,
// 0x83, 0x88, 0x90, 0x98). Bytes below 0x80 are ASCII.
constexpr char16_t Windows1250High[128] = {
    0x20AC, 0,      0x201A, 0,      0x201E, 0x2026, 0x2020, 0x2021, 0,      0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0,      0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// The inverse for encoding: for each UTF-16 unit from 0x80 on, its byte, or 0 when the code page
// has none.
struct Windows1250Encoding {
    unsigned char byte[0x10000] = {};
    constexpr Windows1250Encoding()
    {
        for (int i = 0; i < 128; ++i)
            if (Windows1250High[i] != 0)
                byte[Windows1250High[i]] = static_cast<unsigned char>(0x80 + i);
    }
};
constexpr Windows1250Encoding Windows1250Low{};

bool isWindows1250(const QString &name)
{
    for (const char *alias : {"WINDOWS-1250", "CP1250", "MS-EE"})
        if (name.compare(QLatin1String(alias), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The character a QString holds at UTF-16 index `i`, as QString::toUcs4() sees it: a surrogate
// pair is one character, a lone surrogate is U+FFFD. `units` receives how many units it takes.
char32_t characterAt(QStringView text, qsizetype i, qsizetype &units)
{
    const char16_t c = text[i].unicode();
    units = 1;
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
        units = 2;
        return QChar::surrogateToUcs4(c, text[i + 1].unicode());
    }
    if (QChar::isSurrogate(c))
        return 0xFFFD;
    return c;
}

// One iconv descriptor with the lock that serialises its use: a descriptor keeps shift
// state between calls and must not be shared by two conversions at once.
struct Converter {
    iconv_t cd = reinterpret_cast<iconv_t>(-1);
    std::mutex lock;

    bool open(const char *to, const char *from)
    {
        cd = iconv_open(to, from);
        return cd != reinterpret_cast<iconv_t>(-1);
    }
    ~Converter()
    {
        if (cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(cd);
    }

    enum class Result { Ok, IllegalInput, Incomplete, Failed };

    // Converts all of `in` into `out` (resized to what was produced). On IllegalInput or
    // Incomplete, `stopAt` is the offset in `in` of the input that could not be converted.
    Result run(const char *in, size_t inLength, std::vector<char> &out, size_t &stopAt)
    {
        std::lock_guard guard(lock);
        iconv(cd, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
        out.resize(inLength * 4 + 16);
        char *inPtr = const_cast<char *>(in);
        size_t inLeft = inLength;
        size_t produced = 0;
        for (;;) {
            char *outPtr = out.data() + produced;
            size_t outLeft = out.size() - produced;
            const size_t rc = iconv(cd, inLeft ? &inPtr : nullptr, inLeft ? &inLeft : nullptr, &outPtr, &outLeft);
            produced = size_t(outPtr - out.data());
            if (rc != size_t(-1)) {
                if (inLeft == 0) {
                    out.resize(produced);
                    return Result::Ok;
                }
                continue;
            }
            if (errno == E2BIG) {
                out.resize(out.size() * 2);
                continue;
            }
            stopAt = size_t(inPtr - in);
            out.resize(produced);
            if (errno == EILSEQ)
                return Result::IllegalInput;
            if (errno == EINVAL)
                return Result::Incomplete;
            return Result::Failed;
        }
    }
};

}  // namespace

struct CodePage::Impl {
    QString name;
    QString invalid;  // why the code page cannot be used; empty when it can
    bool windows1250 = false;  // converted by table, without iconv
    Converter encoder;  // UTF-32 -> code page
    Converter decoder;  // code page -> UTF-32

    void fail(CodePageError *error, CodePageError::Kind kind, const QString &message) const
    {
        if (!error)
            return;
        *error = CodePageError();
        error->kind = kind;
        error->codePage = name;
        error->message = message;
    }

    // `c` at character position `position` (1-based) has no byte in this code page.
    void unencodable(CodePageError *error, char32_t c, qsizetype position) const
    {
        fail(error, CodePageError::Kind::Unencodable,
             QStringLiteral("character %1 at position %2 cannot be written in code page %3")
                 .arg(describeCharacter(c)).arg(position).arg(name));
        if (error) {
            error->position = position;
            error->character = c;
        }
    }

    // Byte `b` at byte position `position` (1-based) is not defined in this code page.
    void undefined(CodePageError *error, unsigned char b, qsizetype position) const
    {
        fail(error, CodePageError::Kind::Undefined,
             QStringLiteral("byte 0x%1 at position %2 is not defined in code page %3")
                 .arg(QString::number(b, 16).toUpper().rightJustified(2, QLatin1Char('0')))
                 .arg(position)
                 .arg(name));
        if (error) {
            error->position = position;
            error->byte = b;
        }
    }

    // A code page for transfer files must map each byte to at most one character and keep
    // printable ASCII unchanged: names, numbers and dates in DBF files are ASCII.
    QString checkSingleByte()
    {
        std::vector<char> out;
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            size_t stopAt = 0;
            const auto rc = decoder.run(&byte, 1, out, stopAt);
            if (rc == Converter::Result::IllegalInput)
                continue;  // undefined byte: reported when met
            if (rc != Converter::Result::Ok || out.size() != 4)
                return QStringLiteral("code page %1 is not a single-byte code page").arg(name);
            char32_t c;
            memcpy(&c, out.data(), 4);
            if (b >= 0x20 && b < 0x7f && c != char32_t(b))
                return QStringLiteral("code page %1 does not keep ASCII characters unchanged").arg(name);
        }
        return {};
    }
};

CodePage::CodePage(const QString &name) : d(std::make_unique<Impl>())
{
    d->name = name.trimmed();
    const QByteArray iconvName = d->name.toLatin1();
    if (d->name.isEmpty()) {
        d->invalid = QStringLiteral("no code page name given");
    } else if (isWindows1250(d->name)) {
        d->windows1250 = true;
    } else if (!d->encoder.open(iconvName.constData(), hostUtf32()) || !d->decoder.open(hostUtf32(), iconvName.constData())) {
        d->invalid = QStringLiteral("unknown code page %1").arg(d->name);
    } else {
        d->invalid = d->checkSingleByte();
    }
}

CodePage::~CodePage() = default;

bool CodePage::isValid() const { return d->invalid.isEmpty(); }
QString CodePage::validationError() const { return d->invalid; }
QString CodePage::name() const { return d->name; }

// Reports the character at UTF-16 index `index` of `text` as unencodable, with its position
// counted in characters as the iconv path counts them (a surrogate pair is one).
void CodePage::unencodable(QStringView text, qsizetype index, CodePageError *error) const
{
    if (!error)
        return;
    qsizetype position = 1;
    qsizetype units = 1;
    for (qsizetype i = 0; i < index; i += units, ++position)
        characterAt(text, i, units);
    d->unencodable(error, characterAt(text, index, units), position);
}

bool CodePage::encode(QStringView text, QByteArray &out, CodePageError *error) const
{
    if (!isValid()) {
        d->fail(error, CodePageError::Kind::System, d->invalid);
        return false;
    }
    if (d->windows1250) {
        QByteArray bytes(text.size(), Qt::Uninitialized);
        char *to = bytes.data();
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            if (c < 0x80) {
                to[i] = char(c);
                continue;
            }
            const unsigned char b = Windows1250Low.byte[c];
            if (b == 0) {
                unencodable(text, i, error);
                return false;
            }
            to[i] = char(b);
        }
        out = std::move(bytes);
        return true;
    }
    const QList<uint> ucs4 = text.toUcs4();
    std::vector<char> bytes;
    size_t stopAt = 0;
    const auto rc = d->encoder.run(reinterpret_cast<const char *>(ucs4.constData()), size_t(ucs4.size()) * 4, bytes, stopAt);
    if (rc == Converter::Result::Ok) {
        out = QByteArray(bytes.data(), qsizetype(bytes.size()));
        return true;
    }
    if (rc == Converter::Result::IllegalInput || rc == Converter::Result::Incomplete) {
        const qsizetype index = qsizetype(stopAt / 4);
        const char32_t c = index < ucs4.size() ? char32_t(ucs4.at(index)) : 0;
        d->unencodable(error, c, index + 1);
        return false;
    }
    d->fail(error, CodePageError::Kind::System, QStringLiteral("conversion to code page %1 failed").arg(d->name));
    return false;
}

bool CodePage::decode(QByteArrayView bytes, QString &out, CodePageError *error) const
{
    if (!isValid()) {
        d->fail(error, CodePageError::Kind::System, d->invalid);
        return false;
    }
    if (d->windows1250) {
        QString text(bytes.size(), Qt::Uninitialized);
        char16_t *to = reinterpret_cast<char16_t *>(text.data());
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const unsigned char b = static_cast<unsigned char>(bytes[i]);
            if (b < 0x80) {
                to[i] = b;
                continue;
            }
            const char16_t c = Windows1250High[b - 0x80];
            if (c == 0) {
                d->undefined(error, b, i + 1);
                return false;
            }
            to[i] = c;
        }
        out = std::move(text);
        return true;
    }
    std::vector<char> chars;
    size_t stopAt = 0;
    const auto rc = d->decoder.run(bytes.data(), size_t(bytes.size()), chars, stopAt);
    if (rc == Converter::Result::Ok) {
        std::vector<char32_t> ucs4(chars.size() / 4);
        if (!ucs4.empty())
            memcpy(ucs4.data(), chars.data(), ucs4.size() * 4);
        out = QString::fromUcs4(ucs4.data(), qsizetype(ucs4.size()));
        return true;
    }
    if (rc == Converter::Result::IllegalInput || rc == Converter::Result::Incomplete) {
        const unsigned char b = stopAt < size_t(bytes.size()) ? static_cast<unsigned char>(bytes[qsizetype(stopAt)]) : 0;
        d->undefined(error, b, qsizetype(stopAt) + 1);
        return false;
    }
    d->fail(error, CodePageError::Kind::System, QStringLiteral("conversion from code page %1 failed").arg(d->name));
    return false;
}

namespace {

// The current code page is read on every conversion, so reading it takes no lock: it is an atomic
// pointer to an owner kept in `allSlots`. Every page ever made current is kept for the life of
// the process (it is set a handful of times), so a pointer read once stays valid; the owners go
// when the program ends.
std::mutex setLock;
std::atomic<const std::shared_ptr<const CodePage> *> currentSlot{nullptr};
std::vector<std::unique_ptr<const std::shared_ptr<const CodePage>>> allSlots;

const std::shared_ptr<const CodePage> *keep(std::shared_ptr<const CodePage> page)
{
    allSlots.push_back(std::make_unique<const std::shared_ptr<const CodePage>>(std::move(page)));
    return allSlots.back().get();
}

const std::shared_ptr<const CodePage> &currentOwner()
{
    if (const auto *slot = currentSlot.load(std::memory_order_acquire))
        return *slot;
    std::lock_guard guard(setLock);
    if (const auto *slot = currentSlot.load(std::memory_order_acquire))
        return *slot;
    const auto *slot = keep(std::make_shared<const CodePage>(QString::fromLatin1(CodePage::DefaultName)));
    currentSlot.store(slot, std::memory_order_release);
    return *slot;
}

}  // namespace

std::shared_ptr<const CodePage> CodePage::current() { return currentOwner(); }

bool CodePage::setCurrent(const QString &name, QString *error)
{
    auto candidate = std::make_shared<const CodePage>(name);
    if (!candidate->isValid()) {
        if (error)
            *error = candidate->validationError();
        return false;
    }
    std::lock_guard guard(setLock);
    currentSlot.store(keep(std::move(candidate)), std::memory_order_release);
    return true;
}

bool toCodePage(QStringView text, QByteArray &out, CodePageError *error)
{
    return currentOwner()->encode(text, out, error);
}

bool fromCodePage(QByteArrayView bytes, QString &out, CodePageError *error)
{
    return currentOwner()->decode(bytes, out, error);
}

}  // namespace zvt
