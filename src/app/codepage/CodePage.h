// The one place where ZVT turns its Unicode strings into the single-byte text of the
// transfer files and back.
//
// Transfer files carry no code-page mark, so both installations must agree on one code
// page; ZVT uses Windows-1250 unless told otherwise. Windows-1250 is converted by a table of
// its own; any other code page by glibc's iconv. Nothing is ever replaced silently: a character the code page cannot
// hold, or a byte it does not define, makes the call fail and the error says which
// character or byte it was and where it stood.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <memory>

namespace zvt {

// Why a conversion failed. `position` is 1-based: the character position in the Unicode
// text for encoding, the byte position for decoding.
struct CodePageError {
    enum class Kind { None, Unencodable, Undefined, System };
    Kind kind = Kind::None;
    qsizetype position = 0;
    char32_t character = 0;  // the Unicode character that could not be encoded
    unsigned char byte = 0;  // the byte that could not be decoded
    QString codePage;
    QString message;         // a complete sentence for logs and error output
};

class CodePage {
public:
    // The code page ZVT uses unless set otherwise.
    static constexpr const char *DefaultName = "WINDOWS-1250";

    // A converter for the named single-byte code page (an iconv name such as
    // "WINDOWS-1250", "CP1250" or "ISO-8859-2"). Check isValid() before use.
    explicit CodePage(const QString &name);
    ~CodePage();
    CodePage(const CodePage &) = delete;
    CodePage &operator=(const CodePage &) = delete;

    bool isValid() const;
    // Why the code page could not be used (unknown to iconv, or not a single-byte page
    // that keeps ASCII as it is); empty when valid.
    QString validationError() const;
    QString name() const;

    // Unicode text to code-page bytes. On failure `out` is left unchanged.
    bool encode(QStringView text, QByteArray &out, CodePageError *error = nullptr) const;
    // Code-page bytes to Unicode text. On failure `out` is left unchanged.
    bool decode(QByteArrayView bytes, QString &out, CodePageError *error = nullptr) const;

    // The process-wide code page of the transfer files. setCurrent() refuses a name that
    // isValid() would refuse and keeps the previous code page then. Reading it takes no lock;
    // every page made current is kept until the process ends.
    static std::shared_ptr<const CodePage> current();
    static bool setCurrent(const QString &name, QString *error = nullptr);

private:
    void unencodable(QStringView text, qsizetype index, CodePageError *error) const;

    struct Impl;
    std::unique_ptr<Impl> d;
};

// Shorthands over CodePage::current().
bool toCodePage(QStringView text, QByteArray &out, CodePageError *error = nullptr);
bool fromCodePage(QByteArrayView bytes, QString &out, CodePageError *error = nullptr);

}  // namespace zvt
