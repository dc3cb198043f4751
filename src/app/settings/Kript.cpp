/*
 * Enciphers a password into 15 characters and back, stores it in the profile under "BAZA_" plus
 * the database name, and chooses the password of a CONNECT line. Each position has a mask: the
 * key-stream character XORed with the fixed text's character. Enciphering adds the table offset to
 * the padded, upper-cased password character and XORs the sum with the mask. Deciphering XORs
 * first and subtracts after. shraniGeslo and vzemiGeslo read the [KRIPT] constants on every call
 * and pass the text through zapisVrednosti or branjeVrednosti.
 */
#include "settings/Kript.h"

#include "codepage/CodePage.h"

namespace zvt {

namespace {

const QString kKriptSection = QStringLiteral("KRIPT");
const QString kBuiltInSection = QStringLiteral("VGRAJENA_GESLA");

QString upperUnits(const QString &s)
{
    // Unit by unit, so the length never changes (a full case mapping would turn one
    // character into two).
    QString out = s;
    for (QChar &c : out)
        c = c.toUpper();
    return out;
}

// The 15 characters of the key stream: the key word from its end, each character followed
// by one of the database name, repeated, upper-cased.
bool keyStream(const QString &instanca, const QString &kljuc, QString &k, QString *error)
{
    if (instanca.isEmpty()) {
        if (error)
            *error = QStringLiteral("Ime baze za shranjeno geslo je prazno");
        return false;
    }
    // Each key-word character adds two characters to one round, so two characters give 4 per round
    // and the 5 repeats give 20, enough for 15; a single character would give only 10.
    if (kljuc.size() < 2) {
        if (error)
            *error = QStringLiteral("Uporabnik \"%1\" za shranjeno geslo je krajši od dveh znakov").arg(kljuc);
        return false;
    }
    QString one;
    // Worked: for database "AB" and key word "XYZ", i=3 adds Z and B (3 % 2 = 1), i=2 adds Y and
    // A, and i=1 adds X and B, giving "ZBYAXB". Five repeats cut to 15 give "ZBYAXBZBYAXBZBY".
    for (qsizetype i = kljuc.size(); i >= 1; --i) {
        one += kljuc.at(i - 1);
        one += instanca.at(i % instanca.size());
    }
    // Upper-casing the stream means names whose letters differ only in case give the same stream.
    k = upperUnits(one.repeated(5).left(TKript::Dolzina));
    return k.size() == TKript::Dolzina;
}

// Only the fixed text can have a wrong length here, since the offset table is a fixed array of 15.
// Both cipher loops index the fixed text from 0 to 14.
bool validConstants(const KriptKonstante &c, QString *error)
{
    if (c.fiksniTekst.size() != KriptKonstante::Dolzina) {
        if (error)
            *error = QStringLiteral("[KRIPT] FIKSNI_TEKST mora imeti 15 znakov");
        return false;
    }
    return true;
}

bool isHex(const QString &s)
{
    for (QChar c : s) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f')))
            return false;
    }
    return true;
}

}  // namespace

KriptKonstante KriptKonstante::privzete()
{
    KriptKonstante k;
    k.fiksniTekst = QStringLiteral("ZVT*gozdnik#903");
    k.odmiki = {3, -2, 5, 1, -4, 7, 2, -1, 6, -3, 4, -6, 2, 1, -5};
    return k;
}

bool KriptKonstante::izNastavitev(const IniFile &ini, KriptKonstante &out, QString *error)
{
    // Starts from the built-in constants, so either key may be set alone; working on a copy leaves
    // `out` untouched on any refusal.
    KriptKonstante k = privzete();
    if (ini.contains(kKriptSection, QStringLiteral("FIKSNI_TEKST"))) {
        k.fiksniTekst = ini.readString(kKriptSection, QStringLiteral("FIKSNI_TEKST"));
        if (!validConstants(k, error))
            return false;
    }
    if (ini.contains(kKriptSection, QStringLiteral("ODMIKI"))) {
        const QStringList parts = ini.readString(kKriptSection, QStringLiteral("ODMIKI")).split(QLatin1Char(','));
        // Exactly 15 parts are needed, so "1,2" fails before any number is parsed. The loop stops
        // at the first part that is not a whole number in range, such as "7x" or "101".
        bool ok = parts.size() == Dolzina;
        for (qsizetype i = 0; ok && i < parts.size(); ++i) {
            const int v = parts.at(i).trimmed().toInt(&ok);
            ok = ok && v >= -100 && v <= 100;
            if (ok)
                k.odmiki[size_t(i)] = v;
        }
        if (!ok) {
            if (error)
                *error = QStringLiteral("[KRIPT] ODMIKI mora biti 15 celih števil od -100 do 100, ločenih z vejicami");
            return false;
        }
    }
    out = k;
    return true;
}

bool TKript::kriptiraj(const QString &instanca, const QString &kljuc, const QString &niz, QString &out, QString *error,
                       const KriptKonstante &c)
{
    if (niz.size() > Dolzina) {
        if (error)
            *error = QStringLiteral("Geslo je daljše od 15 znakov; shraniti ga ni mogoče");
        return false;
    }
    QString k;
    if (!validConstants(c, error) || !keyStream(instanca, kljuc, k, error))
        return false;
    // Padding before cutting gives every password 15 characters: "abc" becomes "ABC" followed by
    // 12 blanks.
    const QString p = upperUnits((niz + QString(Dolzina, QLatin1Char(' '))).left(Dolzina));
    QString r(Dolzina, QChar());
    for (int i = 0; i < Dolzina; ++i) {
        // Position i takes the offset of i + 1, wrapping round, so position 14 uses odmiki[0];
        // deKriptiraj picks it the same way.
        const int t = c.odmiki[size_t((i + 1) % Dolzina)];
        const char16_t m = k.at(i).unicode() ^ c.fiksniTekst.at(i).unicode();
        // The sum is cut to 16 bits before the XOR, so a code of 1 with offset -2 becomes 0xFFFF.
        // The subtraction in deKriptiraj wraps back the same way, which makes the round trip exact
        // for every code.
        r[i] = QChar(char16_t(char16_t(p.at(i).unicode() + t) ^ m));
    }
    out = r;
    return true;
}

bool TKript::deKriptiraj(const QString &instanca, const QString &kljuc, const QString &niz, QString &out,
                         QString *error, const KriptKonstante &c)
{
    if (niz.size() != Dolzina) {
        if (error)
            *error = QStringLiteral("Shranjeno geslo nima 15 znakov");
        return false;
    }
    QString k;
    if (!validConstants(c, error) || !keyStream(instanca, kljuc, k, error))
        return false;
    QString r(Dolzina, QChar());
    for (int i = 0; i < Dolzina; ++i) {
        const int t = c.odmiki[size_t((i + 1) % Dolzina)];
        const char16_t m = k.at(i).unicode() ^ c.fiksniTekst.at(i).unicode();
        r[i] = QChar(char16_t((niz.at(i).unicode() ^ m) - t));
    }
    // Removes the padding kriptiraj added, together with any blanks the password itself ended in.
    // The result is upper case, as it was enciphered.
    while (r.endsWith(QLatin1Char(' ')))
        r.chop(1);
    out = r;
    return true;
}

QString TKript::zapisVrednosti(const QString &enciphered)
{
    bool plain = enciphered.size() == Dolzina;
    for (QChar c : enciphered) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.isSurrogate())
            plain = false;
    }
    QByteArray bytes;
    if (plain && toCodePage(enciphered, bytes)) {
        // The quotes keep blanks at the ends; reading removes exactly this pair.
        return QLatin1Char('"') + enciphered + QLatin1Char('"');
    }
    // Each unit becomes 4 upper-case hex digits, so a unit 0x0A gives "000A" and the value has 1 +
    // 60 characters, the length branjeVrednosti checks for.
    QString hex = QStringLiteral("#");
    for (QChar c : enciphered)
        hex += QStringLiteral("%1").arg(uint(c.unicode()), 4, 16, QLatin1Char('0')).toUpper();
    return hex;
}

bool TKript::branjeVrednosti(const QString &stored, QString &enciphered)
{
    // readString has already taken off the quotes, so the quoted form arrives as 15 characters; an
    // unquoted 15-character value is accepted the same way.
    if (stored.size() == Dolzina) {
        enciphered = stored;
        return true;
    }
    if (stored.size() == 1 + 4 * Dolzina && stored.startsWith(QLatin1Char('#')) && isHex(stored.mid(1))) {
        QString r;
        for (int i = 0; i < Dolzina; ++i)
            r += QChar(char16_t(stored.mid(1 + 4 * i, 4).toUShort(nullptr, 16)));
        enciphered = r;
        return true;
    }
    return false;
}

QString TKript::vzemiGeslo(const IniFile &ini, const QString &instanca, const QString &upor, QString *error)
{
    const QString section = SectionPrefix + instanca;
    const QString stored = ini.readString(section, upor);
    // No entry, or the empty value shraniGeslo writes for an empty password, means no stored
    // password and leaves `error` untouched.
    if (stored.isEmpty())
        return {};
    KriptKonstante c;
    if (!KriptKonstante::izNastavitev(ini, c, error))
        return {};
    QString enciphered;
    if (!branjeVrednosti(stored, enciphered)) {
        if (error)
            *error = QStringLiteral("%1: shranjeno geslo [%2] %3 ni veljavno").arg(ini.path(), section, upor);
        return {};
    }
    QString geslo;
    if (!deKriptiraj(instanca, upor, enciphered, geslo, error, c))
        return {};
    return geslo;
}

bool TKript::shraniGeslo(IniFile &ini, const QString &instanca, const QString &upor, const QString &uporTren,
                         const QString &geslo, QString *error)
{
    if (geslo == QLatin1String("*"))
        return true;
    if (instanca.isEmpty()) {
        if (error)
            *error = QStringLiteral("Ime baze za shranjeno geslo je prazno");
        return false;
    }
    QString key = upor.isEmpty() ? uporTren : upor;
    if (key.isEmpty())
        key = QStringLiteral("*****");
    QString value;
    if (!geslo.isEmpty()) {
        KriptKonstante c;
        QString enciphered;
        // The entry is enciphered with the key it is stored under; vzemiGeslo deciphers with the
        // user it looks up, and the upper-cased stream makes their case irrelevant.
        if (!KriptKonstante::izNastavitev(ini, c, error)
            || !kriptiraj(instanca, key.toUpper(), geslo, enciphered, error, c))
            return false;
        value = zapisVrednosti(enciphered);
    }
    return ini.writeString(SectionPrefix + instanca.toUpper(), key, value, error);
}

bool TKript::shraniGesla(IniFile &ini, const QString &instanca, const QString &sVrba, const QString &sLunaUtil,
                         const QString &sFaktur, QString *error)
{
    const QString baza = instanca.toUpper();
    // Writes in the order VRBA, FAKTUR, LUNA_UTIL; a refusal leaves the entries written before it
    // in `ini`.
    return shraniGeslo(ini, baza, QStringLiteral("VRBA"), {}, sVrba, error)
        && shraniGeslo(ini, baza, QStringLiteral("FAKTUR"), {}, sFaktur, error)
        && shraniGeslo(ini, baza, QStringLiteral("LUNA_UTIL"), {}, sLunaUtil, error);
}

QString vgrajenoGeslo(const IniFile &ini, const QString &koda)
{
    if (koda.size() != 1 || koda.at(0) < u'1' || koda.at(0) > u'4')
        return {};
    return ini.readString(kBuiltInSection, koda);
}

bool connectGeslo(const IniFile &ini, const QString &instanca, const QString &upor, QString &sGeslo,
                  const QString &geslo, QString *error)
{
    // Two or more characters are the password itself, so the codes "1" to "4" and an empty word
    // try the stored password first.
    if (geslo.size() >= 2) {
        sGeslo = geslo;
        return true;
    }
    const QString stored = TKript::vzemiGeslo(ini, instanca, upor, error);
    if (!stored.isEmpty()) {
        sGeslo = stored;
        return true;
    }
    // May be reached with `error` already set by vzemiGeslo, so a true result can still come with
    // an error text.
    const QString builtIn = vgrajenoGeslo(ini, geslo);
    if (!builtIn.isEmpty()) {
        sGeslo = builtIn;
        return true;
    }
    return false;
}

}  // namespace zvt
