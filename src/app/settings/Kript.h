// Stored credentials: passwords kept in MONITOR.INI per database and user, enciphered by
// the program's own scrambler, so that unattended runs and repeated logins need no typed
// password.
//
// An entry is the key (the user) in the section "BAZA_" + database name; its value is the
// 15 enciphered characters. The scrambler can produce any 16-bit character, and a profile
// line cannot hold all of them (line breaks, blanks and quotes at the ends, characters
// outside Windows-1250). A value is therefore written as the 15 characters in double quotes
// when they survive the file as they are, and otherwise as "#" followed by the 15
// characters as 60 hexadecimal digits (4 per character). Both forms read back exactly.
#pragma once

#include "settings/IniFile.h"

#include <QString>

#include <array>

namespace zvt {

// The scrambler's fixed text and offset table. A site whose passwords were stored by
// another build sets them in the section "KRIPT" (keys "FIKSNI_TEKST", 15 characters, and
// "ODMIKI", 15 integers from -100 to 100 separated by commas); without them the program's
// own constants apply.
struct KriptKonstante {
    static constexpr int Dolzina = 15;
    QString fiksniTekst;
    std::array<int, Dolzina> odmiki{};

    static KriptKonstante privzete();
    // The constants of the profile; false with `error` when the section holds a malformed
    // value (then `out` is left as it was).
    static bool izNastavitev(const IniFile &ini, KriptKonstante &out, QString *error = nullptr);
};

class TKript {
public:
    static constexpr int Dolzina = KriptKonstante::Dolzina;
    static inline const QString SectionPrefix = QStringLiteral("BAZA_");

    // Enciphers `niz` (upper-cased, padded with blanks to 15 characters) with the key stream
    // of `instanca` and `kljuc`. Refused with `error` for an empty database name, a key word
    // shorter than two characters and a password longer than 15 characters.
    static bool kriptiraj(const QString &instanca, const QString &kljuc, const QString &niz, QString &out,
                          QString *error = nullptr, const KriptKonstante &k = KriptKonstante::privzete());
    // Deciphers a stored value of exactly 15 characters; trailing blanks are removed.
    static bool deKriptiraj(const QString &instanca, const QString &kljuc, const QString &niz, QString &out,
                            QString *error = nullptr, const KriptKonstante &k = KriptKonstante::privzete());

    // The profile text of 15 enciphered characters, and back.
    static QString zapisVrednosti(const QString &enciphered);
    static bool branjeVrednosti(const QString &stored, QString &enciphered);

    // The password stored for the database and user, or empty when there is none or it
    // cannot be used (then `error` says why; the caller falls back to its next source).
    static QString vzemiGeslo(const IniFile &ini, const QString &instanca, const QString &upor,
                              QString *error = nullptr);
    // Stores `geslo` for the database and user: "*" stores nothing, an empty password is
    // written as an empty value. An empty `upor` is replaced by `uporTren`, and if that is
    // empty too by "*****". The entry is enciphered with the key it is stored under, so it
    // reads back. Refused with `error` (nothing written) as for kriptiraj.
    static bool shraniGeslo(IniFile &ini, const QString &instanca, const QString &upor, const QString &uporTren,
                            const QString &geslo, QString *error = nullptr);
    // Stores the three schema passwords of an installation under "VRBA", "LUNA_UTIL" and
    // "FAKTUR"; "*" skips one. Stops at the first refusal.
    static bool shraniGesla(IniFile &ini, const QString &instanca, const QString &sVrba, const QString &sLunaUtil,
                            const QString &sFaktur, QString *error = nullptr);
};

// The built-in password selected by the code "1" to "4" of a CONNECT line. The passwords
// live only in the settings (section "VGRAJENA_GESLA", keys "1" to "4"); a code whose
// password is not set selects nothing (empty).
QString vgrajenoGeslo(const IniFile &ini, const QString &koda);

// Resolves the password of a CONNECT line for database `instanca` and user `upor` from its
// password word `geslo` into `sGeslo`: a word of two or more characters is the password;
// otherwise the stored password, else for the codes "1" to "4" the built-in password.
// Returns `pautoG`: true when a password was found, false when `sGeslo` kept its value.
bool connectGeslo(const IniFile &ini, const QString &instanca, const QString &upor, QString &sGeslo,
                  const QString &geslo, QString *error = nullptr);

}  // namespace zvt
