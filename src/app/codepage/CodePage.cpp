#include "CodePage.h"

#include <QList>
#include <QSysInfo>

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
    const bool printable = c >= 0x20 && !(c >= 0x7f && c < 0xa0) && c != 0xfffd && text.at(0).isPrint();
    return printable ? QStringLiteral("'%1' (%2)").arg(text, code) : code;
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

bool CodePage::encode(QStringView text, QByteArray &out, CodePageError *error) const
{
    if (!isValid()) {
        d->fail(error, CodePageError::Kind::System, d->invalid);
        return false;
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
        d->fail(error, CodePageError::Kind::Unencodable,
                QStringLiteral("character %1 at position %2 cannot be written in code page %3")
                    .arg(describeCharacter(c)).arg(index + 1).arg(d->name));
        if (error) {
            error->position = index + 1;
            error->character = c;
        }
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
        d->fail(error, CodePageError::Kind::Undefined,
                QStringLiteral("byte 0x%1 at position %2 is not defined in code page %3")
                    .arg(QString::number(b, 16).toUpper().rightJustified(2, QLatin1Char('0')))
                    .arg(stopAt + 1)
                    .arg(d->name));
        if (error) {
            error->position = qsizetype(stopAt) + 1;
            error->byte = b;
        }
        return false;
    }
    d->fail(error, CodePageError::Kind::System, QStringLiteral("conversion from code page %1 failed").arg(d->name));
    return false;
}

namespace {
std::mutex currentLock;
std::shared_ptr<const CodePage> &currentSlot()
{
    static std::shared_ptr<const CodePage> slot;
    return slot;
}
}  // namespace

std::shared_ptr<const CodePage> CodePage::current()
{
    std::lock_guard guard(currentLock);
    auto &slot = currentSlot();
    if (!slot)
        slot = std::make_shared<const CodePage>(QString::fromLatin1(DefaultName));
    return slot;
}

bool CodePage::setCurrent(const QString &name, QString *error)
{
    auto candidate = std::make_shared<const CodePage>(name);
    if (!candidate->isValid()) {
        if (error)
            *error = candidate->validationError();
        return false;
    }
    std::lock_guard guard(currentLock);
    currentSlot() = std::move(candidate);
    return true;
}

bool toCodePage(QStringView text, QByteArray &out, CodePageError *error)
{
    return CodePage::current()->encode(text, out, error);
}

bool fromCodePage(QByteArrayView bytes, QString &out, CodePageError *error)
{
    return CodePage::current()->decode(bytes, out, error);
}

}  // namespace zvt
