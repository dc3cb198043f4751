/*
 * Reads a general-table structure file into SplosnaStruktura and checks what it read.
 * ParseStructure walks the header lines (TABELA, KLJUC, AUTO) up to the STRUKTURA line and then
 * reads one column per line. It passes header values through a caller-given substitution, and
 * every key, AUTO and column name through a PreverjanjeStolpcev such as SlovarStolpcev, which asks
 * dba_tab_columns. The fixed arrays aKljuc and aKolone hold entries from index 0 and end at the
 * first empty name; kljuci, kolone and kolona rely on this. Parse errors are thrown as
 * NapakaStrukture; preveriImena and checkNumberingStatement return a message, empty when all
 * passes.
 */
#include "general/Struktura.h"

#include "oracle/OracleQuery.h"
#include "runtime/RunUi.h"
#include "oracle/SqlAdapter.h"
#include "transfer/TransferContext.h"

#include <QRegularExpression>

namespace zvt {

void SplosnaStruktura::pocisti()
{
    // Resetting every slot empties the names, so kljuci() and kolone() return nothing until a
    // parse fills them.
    aKljuc.fill(tipKljuc{});
    aKolone.fill(tipKolone{});
}

QList<tipKljuc> SplosnaStruktura::kljuci() const
{
    QList<tipKljuc> out;
    for (const tipKljuc &k : aKljuc) {
        // The first empty name ends the list; entries after such a gap are never returned.
        if (k.imePolja.isEmpty())
            break;
        out << k;
    }
    return out;
}

QList<tipKolone> SplosnaStruktura::kolone() const
{
    QList<tipKolone> out;
    for (const tipKolone &k : aKolone) {
        if (k.imePolja.isEmpty())
            break;
        out << k;
    }
    return out;
}

const tipKolone *SplosnaStruktura::kolona(const QString &ime) const
{
    for (const tipKolone &k : aKolone) {
        if (k.imePolja.isEmpty())
            break;
        // Case-insensitive; the pointer points into aKolone and holds only while the description
        // is not changed or cleared.
        if (k.imePolja.compare(ime, Qt::CaseInsensitive) == 0)
            return &k;
    }
    return nullptr;
}

QString SplosnaStruktura::currTabela() const
{
    // Example "ABC.TAB": currTabela gives "TAB" and predpona gives "ABC." with its dot; without a
    // dot the whole name and an empty prefix.
    const qsizetype pika = tabela.indexOf(QLatin1Char('.'));
    return pika < 0 ? tabela : tabela.mid(pika + 1);
}

QString SplosnaStruktura::predpona() const
{
    const qsizetype pika = tabela.indexOf(QLatin1Char('.'));
    return pika < 0 ? QString() : tabela.left(pika + 1);
}

bool SlovarStolpcev::ColumnExists(const QString &owner, const QString &table, const QString &column, bool show)
{
    // "#####" is no column: it only records the owner and table for later calls and returns false
    // without a query. ParseStructure sends it on TABELA, so names are checked against the last
    // TABELA read.
    if (column == QLatin1String("#####")) {
        // Without a prefix the owner is the given one or the upper-cased session user, and the
        // table stays as given; "ABC.TAB" gives owner "ABC" and table "TAB", cut to 30 characters.
        m_lastnik = owner.isEmpty() ? m_ctx.user().toUpper() : owner;
        m_tabela = table;
        if (const qsizetype pika = table.indexOf(QLatin1Char('.')); pika >= 0) {
            m_lastnik = table.left(pika);
            m_tabela = table.mid(pika + 1).left(30);
        }
        return false;
    }
    bool obstaja = false;
    try {
        TOracleDataSet qu(&m_ctx.session());
        qu.SQL() << QStringLiteral(
            "select count(*) obstaja from dba_tab_columns where owner=:lastnik  and table_name=:tabela and column_name=:kolona");
        qu.DeclareVariable(QStringLiteral("lastnik"), otString);
        qu.DeclareVariable(QStringLiteral("tabela"), otString);
        qu.DeclareVariable(QStringLiteral("kolona"), otString);
        qu.SetVariable(QStringLiteral("lastnik"), m_lastnik);
        qu.SetVariable(QStringLiteral("tabela"), m_tabela);
        qu.SetVariable(QStringLiteral("kolona"), column);
        qu.Open();
        // The column exists only when the count is exactly 1; no row or an Oracle error counts as
        // missing.
        obstaja = !qu.Eof() && qu.FieldAsInteger(QStringLiteral("obstaja")) == 1;
        qu.Close();
    } catch (const EOracleError &) {
        obstaja = false;
    }
    // The warning appears only with `show`; ParseStructure passes true for every real key, AUTO
    // and column name.
    if (!obstaja && show)
        m_ctx.ui().showMessage(m_lastnik + QLatin1Char('.') + m_tabela + QStringLiteral("  polje: ") + column
                                   + QStringLiteral("  NE OBSTAJA!"),
                               DialogKind::Warning);
    return obstaja;
}

namespace {

// The first `limit` characters of `text`; `cut` is set when what falls away is more than
// blanks (blanks at the end of a value mean nothing: values are trimmed).
QString upTo(const QString &text, qsizetype limit, bool &cut)
{
    // With limit 3, "abc  " gives "abc" with cut false, and "abcd" gives "abc" with cut true.
    cut = text.size() > limit && !QStringView(text).mid(limit).trimmed().isEmpty();
    return text.left(limit);
}

}  // namespace

QString NextListItem(QString &line, bool *cut)
{
    if (cut)
        *cut = false;
    // Without a comma the whole trimmed line is the item and the line is emptied, so later calls
    // return empty strings.
    const qsizetype vejica = line.indexOf(QLatin1Char(','));
    if (vejica < 0) {
        const QString vse = line.trimmed();
        line.clear();
        return vse;
    }
    // For example "ID, U, N" returns "ID" and leaves " U, N"; the rest is cut to MaxStructureValue
    // and the cut is reported.
    const QString prvi = line.left(vejica).trimmed();
    bool odrezano = false;
    line = upTo(line.mid(vejica + 1), MaxStructureValue, odrezano);
    if (cut)
        *cut = odrezano;
    return prvi;
}

QString checkNumberingStatement(const QString &statement)
{
    using oracle::SqlToken;
    std::vector<SqlToken> t;
    try {
        // A statement the tokenizer cannot read is refused with the tokenizer's message.
        t = oracle::tokenize(statement);
    } catch (const std::exception &e) {
        return QString::fromStdString(e.what());
    }
    const size_t n = t.size();
    auto word = [&](size_t i, const char *w) {
        return i < n && t[i].kind == SqlToken::Ident && t[i].upper == QLatin1String(w);
    };
    auto is = [&](size_t i, SqlToken::Kind k) { return i < n && t[i].kind == k; };
    if (n == 0)
        return QStringLiteral("stavka ni");

    // A semicolon is allowed only as the last token, INTO is refused anywhere, and so is FOR
    // directly followed by UPDATE; other SELECT text passes.
    if (word(0, "SELECT")) {
        for (size_t i = 0; i < n; ++i) {
            if (t[i].kind == SqlToken::Semi && i + 1 != n)
                return QStringLiteral("za stavkom SELECT sledi še en stavek");
            if (word(i, "INTO"))
                return QStringLiteral("stavek SELECT ne sme imeti INTO");
            if (word(i, "FOR") && word(i + 1, "UPDATE"))
                return QStringLiteral("stavek SELECT ne sme imeti FOR UPDATE");
        }
        return {};
    }

    // [begin] :naslednji := [owner.]getSequence('literal') [;] [end [;]]
    size_t i = 0;
    // Anything else must match the pattern exactly. For "begin :naslednji :=
    // owner.getSequence('X'); end;" there are 12 tokens: BEGIN 0, bind 1, := 2, owner and dot 3–4,
    // getSequence('X') 5–8, ';' 9, END 10, ';' 11, so i ends at 12 == n.
    const bool block = word(0, "BEGIN");
    if (block)
        ++i;
    bool ok = is(i, SqlToken::Bind) && t[i].text.compare(QLatin1String("naslednji"), Qt::CaseInsensitive) == 0;
    // Once ok is false the later index steps no longer matter, because the result is the error
    // message anyway.
    ok = ok && is(++i, SqlToken::Op) && t[i].text == QLatin1String(":=");
    ++i;
    // An optional owner, plain or quoted, followed by a dot is skipped.
    if (ok && (is(i, SqlToken::Ident) || is(i, SqlToken::QuotedIdent)) && is(i + 1, SqlToken::Dot))
        i += 2;
    ok = ok && word(i, "GETSEQUENCE") && is(i + 1, SqlToken::LParen) && is(i + 2, SqlToken::String)
        && is(i + 3, SqlToken::RParen);
    i += 4;
    if (ok && is(i, SqlToken::Semi))
        ++i;
    if (ok && block) {
        ok = word(i, "END");
        ++i;
        if (ok && is(i, SqlToken::Semi))
            ++i;
    }
    // i != n refuses any tokens left after the pattern.
    if (!ok || i != n)
        return QStringLiteral("dovoljen je en sam stavek SELECT ali blok "
                              "begin :naslednji := getSequence('...'); end;");
    return {};
}

namespace {

int celoStevilo(const QString &besedilo, bool prazno0, const QString &kje, const QString &kaj)
{
    const QString t = besedilo.trimmed();
    // Empty gives 0 only with prazno0; otherwise toInt fails on empty text and the call throws, so
    // an empty length throws while empty decimals give 0.
    if (t.isEmpty() && prazno0)
        return 0;
    bool ok = false;
    const int v = t.toInt(&ok);
    if (!ok)
        throw NapakaStrukture(QStringLiteral("%1: %2 \"%3\" ni celo število").arg(kje, kaj, besedilo));
    return v;
}

}  // namespace

int ParseStructure(const QStringList &meDyn, SplosnaStruktura &opis, const std::function<QString(const QString &)> &zamenjaj,
                   PreverjanjeStolpcev &preveri, const QString &imeDatoteke)
{
    // Messages name the file, or a generic text when no name is given; kje numbers lines from 1.
    const QString datoteka = imeDatoteke.isEmpty() ? QStringLiteral("strukturna datoteka") : imeDatoteke;
    auto kje = [&](qsizetype i) { return QStringLiteral("%1, vrstica %2").arg(datoteka).arg(i + 1); };

    bool napaka = false;
    // Only AUTO is reset here; aKljuc is not, so a file without KLJUC keeps whatever keys the
    // description held.
    opis.poljeAuto.clear();
    opis.sekAuto.clear();

    qsizetype i = 0;
    for (; i < meDyn.size(); ++i) {
        const QString &vrstica = meDyn.at(i);
        // Any line containing STRUKTURA, in any position and in upper case, ends the header.
        if (vrstica.contains(QLatin1String("STRUKTURA")))
            break;
        const qsizetype enacaj = vrstica.indexOf(QLatin1Char('='));
        const QString kljuc = (enacaj < 0 ? vrstica : vrstica.left(enacaj)).trimmed();
        // Only TABELA, KLJUC and AUTO with '=' are known, and only they are refused when their
        // value would be cut; any other line clears AUTO.
        const bool znanKljuc = enacaj >= 0
            && (kljuc == QLatin1String("TABELA") || kljuc == QLatin1String("KLJUC") || kljuc == QLatin1String("AUTO"));
        bool odrezano = false;
        const QString surova = enacaj < 0 ? QString() : upTo(vrstica.mid(enacaj + 1), MaxStructureValue, odrezano);
        if (znanKljuc && odrezano)
            throw NapakaStrukture(QStringLiteral("%1: vrednost za \"=\" je daljša od %2 znakov in bi bila odrezana")
                                      .arg(kje(i))
                                      .arg(MaxStructureValue));
        // Header values pass through the schema substitution, which replaces a prefix only
        // where a blank or another separator precedes it: hence the leading blank.
        const QString vrednost = zamenjaj(QLatin1Char(' ') + surova).trimmed();
        if (enacaj >= 0 && kljuc == QLatin1String("TABELA")) {
            opis.tabela = vrednost;
            // tabela gets the substituted value, while tabelaZapisana keeps the text as written in
            // the file.
            opis.tabelaZapisana = surova.trimmed();
            // Sets the check context, so KLJUC and AUTO must come after TABELA to be checked
            // against this table.
            preveri.ColumnExists(QString(), opis.tabela, QStringLiteral("#####"), false);
        } else if (enacaj >= 0 && kljuc == QLatin1String("KLJUC")) {
            QString ostanek = vrednost;
            // The trailing comma lets the last item go the same way: "ID N, DATUM D" yields "ID
            // N", then "DATUM D", then an empty rest ends the loop.
            if (!ostanek.endsWith(QLatin1Char(',')))
                ostanek += QLatin1Char(',');
            int n = 0;
            while (!ostanek.isEmpty()) {
                const qsizetype vejica = ostanek.indexOf(QLatin1Char(','));
                const QString postavka = ostanek.left(vejica).trimmed();
                bool odrezanKljuc = false;
                ostanek = upTo(ostanek.mid(vejica + 1), MaxStructureValue, odrezanKljuc);
                if (odrezanKljuc)
                    throw NapakaStrukture(QStringLiteral("%1: ostanek ključa za vejico je daljši od %2 znakov in bi bil odrezan")
                                              .arg(kje(i))
                                              .arg(MaxStructureValue));
                // Checked before writing, so MaxKljucev items fit and one more throws.
                if (n >= SplosnaStruktura::MaxKljucev)
                    throw NapakaStrukture(QStringLiteral("%1: ključ ima več kot %2 stolpcev").arg(kje(i)).arg(SplosnaStruktura::MaxKljucev));
                const qsizetype presledek = postavka.indexOf(QLatin1Char(' '));
                tipKljuc &k = opis.aKljuc[size_t(n++)];
                // An item without a blank becomes a type with an empty name, and that empty name
                // ends kljuci() at this key.
                if (presledek < 0) {
                    k.imePolja.clear();
                    k.tipPolja = postavka.toUpper();
                } else {
                    k.imePolja = postavka.left(presledek).trimmed();
                    k.tipPolja = postavka.mid(presledek + 1).trimmed().toUpper();
                }
                // A missing key column only makes the result -1; parsing goes on.
                if (!preveri.ColumnExists(QString(), opis.tabela, k.imePolja, true))
                    napaka = true;
            }
        } else if (enacaj >= 0 && kljuc == QLatin1String("AUTO")) {
            const qsizetype presledek = vrednost.indexOf(QLatin1Char(' '));
            // The first blank splits the value: before it the column, after it the statement,
            // upper-cased whole, literals included.
            opis.poljeAuto = presledek < 0 ? vrednost : vrednost.left(presledek);
            opis.sekAuto = presledek < 0 ? QString() : vrednost.mid(presledek + 1).trimmed().toUpper();
            // What the refresh would run: it comes from a file beside the DBF files.
            if (!opis.sekAuto.isEmpty()) {
                // The statement is checked as it would run; a refused one fails the parse with its
                // line.
                if (const QString zakaj = checkNumberingStatement(opis.sekAuto); !zakaj.isEmpty())
                    throw NapakaStrukture(QStringLiteral("%1: stavek za številčenje (AUTO) ni dovoljen: %2").arg(kje(i), zakaj));
            }
            if (!preveri.ColumnExists(QString(), opis.tabela, opis.poljeAuto, true))
                napaka = true;
        } else {
            // Any other header line, a blank one too, ends the numbering setting: the editors
            // write AUTO right before STRUKTURA, and a file edited in between has none.
            opis.poljeAuto.clear();
            opis.sekAuto.clear();
        }
    }

    // Without it the header would be all there is: a preparation with no columns, a refresh
    // that fails every row.
    if (i >= meDyn.size())
        throw NapakaStrukture(QStringLiteral("%1: manjka vrstica STRUKTURA, ki začne seznam stolpcev").arg(datoteka));

    // Only the names are cleared: the lists end at the first empty name, so stale fields past the
    // new count are never read.
    for (tipKolone &k : opis.aKolone)
        k.imePolja.clear();

    int n = 0;
    int poz = 1;
    // Column line: name, "U" for update, type, length, decimals, one dropped item, translation
    // column, translation table; missing items read as empty.
    for (++i; i < meDyn.size(); ++i) {
        QString vrstica = meDyn.at(i);
        bool odrezano = false;
        // Every item of the line goes through here; a rest that the limit cut would give
        // the column other items (a translation lost, another length).
        auto naslednja = [&]() {
            const QString postavka = NextListItem(vrstica, &odrezano);
            if (odrezano)
                throw NapakaStrukture(QStringLiteral("%1: ostanek vrstice za vejico je daljši od %2 znakov in bi bil odrezan")
                                          .arg(kje(i))
                                          .arg(MaxStructureValue));
            return postavka;
        };
        const QString ime = NextListItem(vrstica, &odrezano);
        // A blank line or an empty first item ends the column list; later lines are ignored.
        if (ime.isEmpty())
            break;
        if (odrezano)
            throw NapakaStrukture(QStringLiteral("%1: ostanek vrstice za vejico je daljši od %2 znakov in bi bil odrezan")
                                      .arg(kje(i))
                                      .arg(MaxStructureValue));
        if (n >= SplosnaStruktura::MaxKolon)
            throw NapakaStrukture(QStringLiteral("%1: več kot %2 stolpcev").arg(kje(i)).arg(SplosnaStruktura::MaxKolon));
        tipKolone k;
        k.imePolja = ime;
        if (!preveri.ColumnExists(QString(), opis.tabela, ime, true))
            napaka = true;
        // Only exactly "U" marks the column for update; "u" does not.
        k.update = naslednja() == QLatin1String("U");
        k.tipPolja = naslednja().toUpper();
        // A line holding only a name gets an empty type, and its empty length throws here.
        k.dolzina = celoStevilo(naslednja(), false, kje(i), QStringLiteral("dolžina"));
        k.decMest = celoStevilo(naslednja(), true, kje(i), QStringLiteral("decimalna mesta"));
        // Positions start at 1 and add up the lengths: lengths 10 and 5 give 1 and 11, and the
        // next column starts at 16.
        k.pozOd = poz;
        poz += k.dolzina;
        // The sixth item is read and dropped, so the translation column and table are the seventh
        // and eighth.
        naslednja();
        k.mKolona = naslednja();
        k.mTabela = naslednja();
        opis.aKolone[size_t(n++)] = k;
    }
    // -1 when any checked name was missing, otherwise the number of columns.
    return napaka ? -1 : n;
}

bool jeIdentifikator(const QString &ime)
{
    // A letter first, then up to 29 letters, digits, '_', '$' or '#': 1 to 30 characters, so an
    // empty name fails.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9_$#]{0,29}$"));
    return re.match(ime).hasMatch();
}

bool jeImeTabele(const QString &ime)
{
    // "A.B.C" fails, "A." splits into "A" and "" and fails, "TAB" and "ABC.TAB" pass.
    const QStringList deli = ime.split(QLatin1Char('.'));
    if (deli.size() > 2)
        return false;
    for (const QString &d : deli)
        if (!jeIdentifikator(d))
            return false;
    return true;
}

QString preveriImena(const SplosnaStruktura &opis)
{
    // Checks the table, AUTO, keys and columns in that order and returns the first failure.
    if (!jeImeTabele(opis.tabela))
        return QStringLiteral("Ime tabele \"%1\" ni navadno ime tabele").arg(opis.tabela);
    if (!opis.poljeAuto.isEmpty() && !jeIdentifikator(opis.poljeAuto))
        return QStringLiteral("%1: ime stolpca \"%2\" (AUTO) ni navadno ime").arg(opis.tabela, opis.poljeAuto);
    for (const tipKljuc &k : opis.kljuci())
        if (!jeIdentifikator(k.imePolja))
            return QStringLiteral("%1: ime ključa \"%2\" ni navadno ime").arg(opis.tabela, k.imePolja);
    for (const tipKolone &k : opis.kolone()) {
        if (!jeIdentifikator(k.imePolja))
            return QStringLiteral("%1: ime stolpca \"%2\" ni navadno ime").arg(opis.tabela, k.imePolja);
        // A translated column needs an identifier as its column and a table name as its table, so
        // an empty translation table fails.
        if (!k.mKolona.isEmpty() && (!jeIdentifikator(k.mKolona) || !jeImeTabele(k.mTabela)))
            return QStringLiteral("%1: stolpec %2 se prevaja prek \"%3\" v \"%4\", ki nista navadni imeni")
                .arg(opis.tabela, k.imePolja, k.mKolona, k.mTabela);
    }
    return {};
}

QString kljuciZaStran(const SplosnaStruktura &opis, const QString &locilo)
{
    QStringList imena;
    for (const tipKljuc &k : opis.kljuci())
        imena << k.imePolja;
    return imena.join(locilo);
}

QString autoZaStran(const SplosnaStruktura &opis)
{
    if (opis.poljeAuto.isEmpty())
        return {};
    // E.g. poljeAuto "ID" and sekAuto "SELECT ..." give " ID,  SELECT ..."; the result is empty
    // when there is no AUTO column.
    return QLatin1Char(' ') + opis.poljeAuto + QStringLiteral(",  ") + opis.sekAuto;
}

}  // namespace zvt
