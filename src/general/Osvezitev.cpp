#include "general/Osvezitev.h"

#include "general/Priprava.h"
#include "general/Struktura.h"

#include "transfer/ColumnValues.h"
#include "transfer/KeyTranslation.h"
#include "transfer/Numbering.h"
#include "transfer/RefreshRun.h"
#include "transfer/TransferContext.h"
#include "transfer/TransferDbf.h"

#include "formats/DateText.h"
#include "formats/NumberText.h"
#include "oracle/OracleQuery.h"
#include "oracle/OracleSession.h"
#include "runtime/Paths.h"
#include "runtime/RunLog.h"

#include <QHash>

#include <memory>
#include <optional>

namespace zvt {

using namespace transfer;

QVariant vrednostStolpca(TransferContext &ctx, const SplosnaStruktura &opis, dbf::TXBase &table, const QString &name,
                         const QStringList &kljuc, bool pad, int length, const QString &type)
{
    const QString polje = dbfText(table, name);
    if (isNumberType(type))
        return numberValue(polje, type, name);
    if (type == QLatin1String("DATE"))
        return polje.isEmpty() ? QVariant() : QVariant(polje);
    QString v = polje;
    // A text longer than its column is not cut here: the database refuses it for this row.
    if (const LongTextField vrsta = longTextKind(type); vrsta != LongTextField::Other) {
        v = longTextOf(ctx, kljucDolgegaBesedila(opis, name, kljuc), name, v, vrsta);
    }
    if (pad)
        v = PadCharKey(v, length, type);
    if (v.isEmpty() && isClobType(type))
        return {};  // no text: the column stays NULL rather than an empty text
    return v;
}

namespace {

// A key column with what the refresh needs of it.
struct KeyColumn {
    QString imePolja, tipPolja;
    int dolzina = 0;
    MasterKeyLookup *prevod = nullptr;
    int poljeDBF = 0;  // field number in the DBF, 0 when it has none
    bool znaki = false;   // a CHAR/VARCHAR2 type: the key is padded as its type wants
    bool besedilo = false;  // bound as text (characters or a date), else as a whole number
};

// A column with what every row needs of it, worked out once: the row loop then reads fields by
// number and compares by position, without looking names up or upper-casing them per row.
struct ColumnPlan {
    tipKolone k;
    QString ime;  // upper-cased: the bind variable
    int poljeDBF = 0;  // field number in the DBF, 0 when it has none
    int poljeVrstice = -1;  // position in the existence query's row, -1 until known
    MasterKeyLookup *prevod = nullptr;
    bool stevilo = false, datum = false, znaki = false;
    LongTextField dolgo = LongTextField::Other;
};

class GeneralRefresh : public RefreshRun {
public:
    GeneralRefresh(TransferContext &ctx, const SplosnaStruktura &opis, const GeneralRefreshOptions &options,
                   std::function<void(Counter, const QString &)> counters)
        : RefreshRun(ctx, options.checkOnly), opis(opis), options(options), counters(std::move(counters))
    {
    }

protected:
    QString label() const override { return opis.tabela; }
    QString resultName() const override { return imeRezultataTabele(opis.tabela); }
    QString resultTitle() const override { return QStringLiteral("TABELA :") + opis.tabela; }
    bool open(QString &message) override;
    dbf::TXBase &mainFile() override { return taDBF; }
    void refreshRow() override;
    void rowAbandoned() override { quDyn.Close(); }
    QString journalKind() const override { return opis.tabela; }
    QStringList logLines() const override
    {
        return {logLine(true, QStringLiteral("  ") + opis.tabela.toUpper() + QStringLiteral("  INS:") + stevec(Counter::Inserted)
                                  + QStringLiteral("  UPD:") + stevec(Counter::Updated) + QStringLiteral("  ERR:")
                                  + stevec(Counter::Errors))};
    }
    QString endQuestion() const override
    {
        return (checkOnly() ? QStringLiteral("Konec preverjanja tabele ") : QStringLiteral("Konec osveževanja tabele ")) + opis.tabela
               + QStringLiteral(".       PREGLED?") + QStringLiteral("\r") + QStringLiteral("\n");
    }
    QString closingMessage() const override { return QStringLiteral("Konec osveževanja ") + opis.tabela; }

private:
    QString stevec(Counter c) const { return counterText(opis.tabela, c); }
    void stej(Counter c) { count(opis.tabela, c); }
    void counted(const QString &, Counter role, qint64 value) override
    {
        if (counters)
            counters(role, QString::number(value));
    }
    void napakaStavka(const QString &kljucTxt, const QString &sporocilo)
    {
        statementFailed(opis.tabela, QStringLiteral("NAPAKA \r\n") + kljucTxt + QStringLiteral("\r\n\r\n") + sporocilo);
    }
    bool pripraviPrevode();
    void pripraviStavke();
    void pripraviNacrt();
    // The local key of the master row whose source key the row's column holds; nothing when
    // the master row or its code is unknown here (the column and code are noted).
    std::optional<QString> lokalniKljuc(const QString &stolpec, int poljeDBF, MasterKeyLookup &p);
    // The text of DBF field `poljeDBF` in the current record, read once per row.
    QString polje(int poljeDBF, const QString &ime);
    // The value the current record gives a column (see vrednostStolpca).
    QVariant vrednost(const ColumnPlan &c);
    // The DBF key values of the current record, for the long-text keys.
    const QStringList &kljucDBF();

    const SplosnaStruktura &opis;
    const GeneralRefreshOptions &options;
    std::function<void(Counter, const QString &)> counters;

    QList<tipKolone> kolone;
    QList<KeyColumn> kljuci;
    std::vector<std::unique_ptr<MasterKeyLookup>> prevodi;
    QHash<QString, MasterKeyLookup *> prevodPoStolpcu;
    QList<tipKolone> posodobljivi;  // flagged "U", ticked, not a key nor the numbered column
    std::vector<ColumnPlan> vstavljeni;  // the columns the insert writes
    std::vector<ColumnPlan> primerjani;  // posodobljivi
    int poljePopravi = 0;
    bool poljaVrsticeZnana = false;

    // The fields read in the current record: a field's text is decoded once per row.
    std::vector<QString> prebrano;
    std::vector<quint64> prebranoVVrstici;
    quint64 vrstica = 0;
    QStringList kljucDBFVrstice;
    quint64 kljucDBFVVrstici = 0;

    TOracleQuery quInsert{nullptr}, quUpdate{nullptr};
    TOracleDataSet quDyn{nullptr};
    Numbering stevilcenje;

    dbf::TXBase taDBF;
    QString brezSifre;  // "COLUMN (code)" of the first translation that found no local key
    // The current row's key values and texts (none for a key without a local key) and the
    // values a new row is written with; kept between rows for their storage.
    QList<QVariant> kljucVrednosti;
    std::vector<std::optional<QString>> kljucBesedila;
    QList<QVariant> vrednostiVrstice;
};

bool GeneralRefresh::pripraviPrevode()
{
    for (const tipKolone &k : kolone) {
        if (k.mKolona.isEmpty())
            continue;
        auto p = std::make_unique<MasterKeyLookup>();
        const QString sql = QStringLiteral("select ") + k.imePolja + QStringLiteral(" SIFRA from ") + opis.predpona() + k.mTabela
                            + QStringLiteral("  where ") + k.mKolona + QStringLiteral(" =:KODA");
        if (!p->open(ctx(), TransferDBFName(k.mTabela, true), k.imePolja, k.mKolona, sql))
            return false;
        prevodPoStolpcu.insert(k.imePolja.toUpper(), p.get());
        prevodi.push_back(std::move(p));
    }
    return true;
}

void GeneralRefresh::pripraviStavke()
{
    quInsert.SetSession(&ctx().session());
    quUpdate.SetSession(&ctx().session());
    quDyn.SetSession(&ctx().session());

    // Insert.
    QStringList stolpci, vrednosti, clobi;
    if (!opis.poljeAuto.isEmpty()) {
        stolpci << opis.poljeAuto;
        vrednosti << QLatin1Char(':') + opis.poljeAuto;
        quInsert.DeclareVariable(opis.poljeAuto, otInteger);
    }
    for (const tipKolone &k : kolone) {
        if (k.imePolja.compare(opis.poljeAuto, Qt::CaseInsensitive) == 0)
            continue;
        const QString ime = k.imePolja.toUpper();
        stolpci << ime;
        if (k.tipPolja == QLatin1String("DATE"))
            vrednosti << formats::toDateFragment(ime);
        else if (isClobType(k.tipPolja))
            vrednosti << QStringLiteral("empty_clob()");
        else
            vrednosti << QLatin1Char(':') + ime;
        if (isClobType(k.tipPolja)) {
            clobi << ime;
            quInsert.DeclareVariable(ime, otCLOB);
        } else if (k.tipPolja == QLatin1String("LONG")) {
            quInsert.DeclareVariable(ime, otString);
        } else {
            DeclareColumnVariable(ctx(), quInsert, ime, k.tipPolja);
        }
    }
    auto vracanje = [](const QStringList &c) {
        if (c.isEmpty())
            return QString();
        QStringList v;
        for (const QString &i : c)
            v << QLatin1Char(':') + i;
        return QStringLiteral(" returning ") + c.join(QLatin1Char(',')) + QStringLiteral(" into ") + v.join(QLatin1Char(','));
    };
    quInsert.SQL() << QStringLiteral("insert into ") + opis.tabela << QStringLiteral(" (") + stolpci.join(QLatin1Char(',')) + QStringLiteral(") ")
                   << QStringLiteral(" values(") + vrednosti.join(QLatin1Char(',')) + QStringLiteral(") ");
    if (!clobi.isEmpty())
        quInsert.SQL() << vracanje(clobi);

    // Update: the compared columns are set, the key columns (translated ones too) select the row.
    QStringList set, kljucni, clobiU;
    for (const KeyColumn &k : kljuci) {
        if (k.tipPolja == QLatin1String("DATE"))
            kljucni << k.imePolja + QLatin1Char('=') + formats::toDateFragment(k.imePolja);
        else
            kljucni << k.imePolja + QStringLiteral("=:") + k.imePolja;
        DeclareColumnVariable(ctx(), quUpdate, k.imePolja, k.tipPolja);
    }
    for (const tipKolone &k : posodobljivi) {
        const QString ime = k.imePolja.toUpper();
        if (k.tipPolja == QLatin1String("DATE")) {
            set << ime + QLatin1Char('=') + formats::toDateFragment(ime);
            DeclareColumnVariable(ctx(), quUpdate, ime, k.tipPolja);
        } else if (isClobType(k.tipPolja)) {
            set << ime + QStringLiteral("=empty_clob()");
            clobiU << ime;
            quUpdate.DeclareVariable(ime, otCLOB);
        } else if (k.tipPolja == QLatin1String("LONG")) {
            set << ime + QStringLiteral("=:") + ime;
            quUpdate.DeclareVariable(ime, otString);
        } else {
            set << ime + QStringLiteral("=:") + ime;
            DeclareColumnVariable(ctx(), quUpdate, ime, k.tipPolja);
        }
    }
    quUpdate.SQL() << QStringLiteral("update ") + opis.tabela << QStringLiteral(" set ") + set.join(QLatin1Char(',')) + QLatin1Char(' ')
                   << QStringLiteral("  where ") + kljucni.join(QStringLiteral(" and "));
    if (!clobiU.isEmpty())
        quUpdate.SQL() << vracanje(clobiU);

    // Existence check. A DATE key is compared with its time, so keys stamped during the day
    // are found as well as those at midnight.
    QStringList pogoji;
    for (const KeyColumn &k : kljuci) {
        if (k.tipPolja == QLatin1String("DATE"))
            pogoji << k.imePolja + QLatin1Char('=') + formats::toDateFragment(k.imePolja);
        else
            pogoji << k.imePolja + QStringLiteral("=:") + k.imePolja;
        quDyn.DeclareVariable(k.imePolja, isCharType(k.tipPolja) || k.tipPolja.contains(QLatin1String("DATE")) ? otString : otInteger);
    }
    quDyn.SQL() << QStringLiteral("select * from ") + opis.tabela + QStringLiteral(" where ") + pogoji.join(QStringLiteral(" and "));
}

QString GeneralRefresh::polje(int poljeDBF, const QString &ime)
{
    if (poljeDBF <= 0 || size_t(poljeDBF) >= prebrano.size())
        return dbfText(taDBF, poljeDBF, ime);
    if (prebranoVVrstici[size_t(poljeDBF)] != vrstica) {
        prebrano[size_t(poljeDBF)] = dbfText(taDBF, poljeDBF, ime);
        prebranoVVrstici[size_t(poljeDBF)] = vrstica;
    }
    return prebrano[size_t(poljeDBF)];
}

const QStringList &GeneralRefresh::kljucDBF()
{
    if (kljucDBFVVrstici != vrstica) {
        kljucDBFVrstice.clear();
        for (const KeyColumn &k : std::as_const(kljuci))
            kljucDBFVrstice << trimRight(polje(k.poljeDBF, k.imePolja));
        kljucDBFVVrstici = vrstica;
    }
    return kljucDBFVrstice;
}

QVariant GeneralRefresh::vrednost(const ColumnPlan &c)
{
    if (c.prevod) {
        const std::optional<QString> v = lokalniKljuc(c.k.imePolja, c.poljeDBF, *c.prevod);
        if (!v || v->isEmpty())
            return {};
        return c.stevilo ? numberValue(*v, c.k.tipPolja, c.k.imePolja) : QVariant(*v);
    }
    // What vrednostStolpca gives, from the text read once: only a long-text marker needs the
    // row's key and the store, and goes through vrednostStolpca itself, as does every memo
    // text (the store takes the blanks of its right-aligned field off).
    const QString besedilo = polje(c.poljeDBF, c.k.imePolja);
    if (c.stevilo)
        return numberValue(besedilo, c.k.tipPolja, c.k.imePolja);
    if (c.datum)
        return besedilo.isEmpty() ? QVariant() : QVariant(besedilo);
    if (c.dolgo == LongTextField::Memo || (c.dolgo != LongTextField::Other && LongTextStore::isMarker(besedilo, c.dolgo)))
        return vrednostStolpca(ctx(), opis, taDBF, c.k.imePolja, kljucDBF(), false, c.k.dolzina, c.k.tipPolja);
    if (besedilo.isEmpty() && isClobType(c.k.tipPolja))
        return {};
    return besedilo;
}

void GeneralRefresh::pripraviNacrt()
{
    auto nacrt = [&](const tipKolone &k) {
        ColumnPlan c;
        c.k = k;
        c.ime = k.imePolja.toUpper();
        c.poljeDBF = taDBF.GetFieldNumberFromName(k.imePolja.toStdString());
        c.prevod = prevodPoStolpcu.value(c.ime);
        c.stevilo = isNumberType(k.tipPolja);
        c.datum = k.tipPolja == QLatin1String("DATE");
        c.znaki = k.tipPolja == QLatin1String("CHAR");
        c.dolgo = longTextKind(k.tipPolja);
        return c;
    };
    for (const tipKolone &k : std::as_const(kolone))
        if (k.imePolja.compare(opis.poljeAuto, Qt::CaseInsensitive) != 0)
            vstavljeni.push_back(nacrt(k));
    for (const tipKolone &k : std::as_const(posodobljivi))
        primerjani.push_back(nacrt(k));
    for (KeyColumn &k : kljuci)
        k.poljeDBF = taDBF.GetFieldNumberFromName(k.imePolja.toStdString());
    poljePopravi = taDBF.GetFieldNumberFromName("POPRAVI");
    prebrano.assign(size_t(taDBF.FieldCount()) + 1, QString());
    prebranoVVrstici.assign(prebrano.size(), 0);
}

std::optional<QString> GeneralRefresh::lokalniKljuc(const QString &stolpec, int poljeDBF, MasterKeyLookup &p)
{
    const Translation t = p.translate(polje(poljeDBF, stolpec));
    if (t.blank)
        return QString();
    if (t.key)
        return trimRight(*t.key);
    // A row that names a master row the master's file does not hold: the files do not fit
    // together (or one was damaged), and the row cannot be read right.
    if (t.notInMaster)
        throw RowError(QStringLiteral("%1: vrstice %2 ni v matični datoteki").arg(stolpec.toUpper(), trimRight(polje(poljeDBF, stolpec))));
    if (brezSifre.isEmpty())
        brezSifre = stolpec.toUpper() + QStringLiteral(" (koda ") + t.code + QLatin1Char(')');
    return std::nullopt;
}

bool GeneralRefresh::open(QString &message)
{
    if (const QString slabo = preveriImena(opis); !slabo.isEmpty()) {
        message = slabo;
        return false;
    }
    kolone = opis.kolone();
    for (const tipKljuc &k : opis.kljuci()) {
        KeyColumn t{k.imePolja, k.tipPolja, 0, nullptr};
        if (const tipKolone *c = opis.kolona(k.imePolja))
            t.dolzina = c->dolzina;
        t.znaki = k.tipPolja.contains(QLatin1String("CHAR"));
        t.besedilo = isCharType(k.tipPolja) || k.tipPolja.contains(QLatin1String("DATE"));
        kljuci << t;
    }
    if (!pripraviPrevode())
        return false;
    for (KeyColumn &k : kljuci)
        k.prevod = prevodPoStolpcu.value(k.imePolja.toUpper());
    for (const tipKolone &k : kolone) {
        const bool kljuc = std::any_of(kljuci.cbegin(), kljuci.cend(),
                                       [&](const KeyColumn &t) { return t.imePolja.compare(k.imePolja, Qt::CaseInsensitive) == 0; });
        if (k.update && !kljuc && k.imePolja.compare(opis.poljeAuto, Qt::CaseInsensitive) != 0 && options.updated
            && options.updated(k.imePolja))
            posodobljivi << k;
    }

    if (!opis.poljeAuto.isEmpty() && !stevilcenje.prepare(ctx(), opis.sekAuto, opis.tabela, opis.poljeAuto))
        return false;
    pripraviStavke();

    QString ime = options.structureFile;
    ime.chop(4);
    const FileDirNameResult deli = FileDirName(ime);
    const QString pot = najdiPot(deli.FileDir + QString::fromStdString(dbf::TXBase::StandardDBFName(deli.fileName.toStdString())));
    taDBF.SetFilename(pot.toLocal8Bit().toStdString());
    try {
        taDBF.Open();
    } catch (const dbf::EXBaseException &e) {
        message = QStringLiteral("NE MOREM ODPRETI tabele: ") + pot + QStringLiteral(" (") + QString::fromLocal8Bit(e.what()) + QLatin1Char(')');
        return false;
    }
    // Every column the insert writes must have its field: a missing one would be written as
    // NULL over the target's value.
    QList<RequiredField> polja;
    for (const tipKolone &k : kolone) {
        if (k.imePolja.compare(opis.poljeAuto, Qt::CaseInsensitive) == 0)
            continue;
        polja << RequiredField{k.imePolja, isNumberType(k.tipPolja) ? FieldUse::Number : FieldUse::Text};
    }
    if (const QString slabo = checkFields(taDBF, polja); !slabo.isEmpty()) {
        message = pot + QStringLiteral(": ") + slabo;
        return false;
    }
    pripraviNacrt();
    return true;
}

void GeneralRefresh::refreshRow()
{
    ++vrstica;
    // The row's reads (translations, the existence query) in the transaction its writes will
    // use: otherwise every query is a read transaction of its own before the row's own one.
    // Rows that write nothing leave it open for the next row, as a batch does.
    ctx().session().StartTransaction();
    const bool oznacena = polje(poljePopravi, QStringLiteral("popravi")) == QLatin1String("*");
    brezSifre.clear();

    // Key values; their texts for messages and result lines are joined only when needed.
    kljucVrednosti.clear();
    kljucBesedila.clear();
    bool neznan = false;
    for (const KeyColumn &k : std::as_const(kljuci)) {
        QString v;
        if (k.prevod) {
            const std::optional<QString> l = lokalniKljuc(k.imePolja, k.poljeDBF, *k.prevod);
            if (!l) {
                neznan = true;
                kljucBesedila.emplace_back();
                continue;
            }
            v = *l;
        } else if (k.znaki) {
            v = PadCharKey(polje(k.poljeDBF, k.imePolja), k.dolzina, k.tipPolja);
        } else {
            v = trimRight(polje(k.poljeDBF, k.imePolja));
        }
        kljucBesedila.emplace_back(v);
        QVariant b;
        if (k.besedilo)
            b = v;
        else
            b = numberValue(v, QStringLiteral("INTEGER"), k.imePolja);
        quDyn.SetVariable(k.imePolja, b);
        kljucVrednosti << b;
    }
    auto kljucTxt = [&] {
        QString t;
        for (qsizetype i = 0; i < kljuci.size(); ++i)
            if (const std::optional<QString> &v = kljucBesedila[size_t(i)])
                t += kljuci.at(i).imePolja + QStringLiteral(" (") + *v + QStringLiteral(") ");
        return t;
    };
    // The row's key as result lines show it, after `zacetek`.
    auto kljucVrstica = [&](QStringView zacetek) {
        QString t;
        t.reserve(zacetek.size() + 48);
        t += zacetek;
        for (qsizetype i = 0; i < kljuci.size(); ++i)
            if (const std::optional<QString> &v = kljucBesedila[size_t(i)]) {
                t += QLatin1Char(' ');
                t += kljuci.at(i).imePolja;
                t += QLatin1String("  ");
                t += *v;
            }
        return t;
    };
    auto brezSifreVrstica = [&] {
        stej(Counter::Untranslated);
        resultLine(kljucVrstica(u"BREZ ŠIFRE: ") + QStringLiteral("  ") + brezSifre + QStringLiteral("  (zapis %1)").arg(taDBF.Recno()));
    };
    // A code this installation does not know: the row cannot be placed. It is reported, and
    // counted apart from the errors: a code that never exists here must not make every run
    // unclean.
    if (neznan) {
        brezSifreVrstica();
        return;
    }

    bool nova = kljuci.isEmpty();
    if (!nova) {
        quDyn.Open();
        nova = quDyn.Eof();
    }

    if (nova) {
        quDyn.Close();
        // The values first: a row that cannot be read takes no number, and a row that names a
        // code without a local key is not new here but untranslated.
        vrednostiVrstice.clear();
        for (const ColumnPlan &c : vstavljeni)
            vrednostiVrstice << vrednost(c);
        if (!brezSifre.isEmpty()) {
            brezSifreVrstica();
            return;
        }
        stej(Counter::New);
        if (!kljuci.isEmpty())
            resultLine(kljucVrstica(u"NOVO: "));
        if (checkOnly() || !oznacena)
            return;
        try {
            if (!opis.poljeAuto.isEmpty()) {
                const std::optional<qint64> n = stevilcenje.next();
                if (!n)
                    return;
                quInsert.SetVariable(opis.poljeAuto, *n);
            }
            if (!goingOn())
                return;
            for (size_t i = 0; i < vstavljeni.size(); ++i)
                quInsert.SetVariable(vstavljeni[i].ime, vrednostiVrstice.at(qsizetype(i)));
            try {
                quInsert.Execute();
            } catch (const EOracleError &) {
                stevilcenje.failed();
                throw;
            }
            commitRow();
            stej(Counter::Inserted);
            stevilcenje.used();
        } catch (const EOracleError &e) {
            napakaStavka(kljucTxt(), e.Message());
        }
        return;
    }

    // An existing row: compare the updated columns by their position in the row, on the text
    // the row source gives.
    if (!poljaVrsticeZnana) {
        for (ColumnPlan &c : primerjani)
            c.poljeVrstice = quDyn.FieldIndex(c.k.imePolja);
        poljaVrsticeZnana = true;
    }
    QStringList razlike;
    QList<QVariant> nove;
    nove.reserve(qsizetype(primerjani.size()));
    for (const ColumnPlan &c : primerjani) {
        QString staro = c.poljeVrstice >= 0 ? quDyn.FieldAsString(c.poljeVrstice) : quDyn.FieldAsString(c.k.imePolja);
        QString novo;
        const QVariant v = vrednost(c);
        bool enako;
        if (c.datum) {
            novo = trimRight(polje(c.poljeDBF, c.k.imePolja));
            staro.truncate(novo.size());
            enako = staro == novo;
        } else if (c.prevod) {
            novo = v.toString();
            enako = staro == novo;
        } else if (c.stevilo) {
            novo = trimRight(polje(c.poljeDBF, c.k.imePolja));
            // Numbers compare as numbers: "4,2" from a file is the 4.2 the table holds.
            enako = staro == novo || formats::sameNumber(staro, novo);
        } else {
            novo = v.toString();
            // Oracle pads CHAR values; the DBF keeps them without trailing blanks.
            if (c.znaki)
                staro = trimRight(staro);
            enako = staro == novo;
        }
        if (!enako)
            razlike << QString(13, QLatin1Char(' ')) + c.k.imePolja + QStringLiteral("  staro:") + staro + QStringLiteral("  novo:") + novo;
        nove << v;
    }
    quDyn.Close();
    if (razlike.isEmpty())
        return;
    if (!brezSifre.isEmpty()) {
        brezSifreVrstica();
        return;
    }
    stej(Counter::Changed);
    resultLine(kljucVrstica(u"POPR: "));
    for (const QString &r : std::as_const(razlike))
        resultLine(r);
    if (checkOnly() || !oznacena || !goingOn())
        return;
    try {
        for (size_t i = 0; i < primerjani.size(); ++i)
            quUpdate.SetVariable(primerjani[i].ime, nove.at(qsizetype(i)));
        for (qsizetype i = 0; i < kljuci.size(); ++i) {
            const KeyColumn &k = kljuci.at(i);
            QVariant v = kljucVrednosti.at(i);
            if (!k.prevod && !isNumberType(k.tipPolja))
                v = vrednostStolpca(ctx(), opis, taDBF, k.imePolja, kljucDBF(), true, k.dolzina, k.tipPolja);
            quUpdate.SetVariable(k.imePolja, v);
        }
        quUpdate.Execute();
        if (quUpdate.RowsProcessed() == 0)
            throw EOracleError(QStringLiteral("popravek ni našel vrstice s tem ključem; nič ni popravljeno"));
        commitRow();
        stej(Counter::Updated);
    } catch (const EOracleError &e) {
        rollbackRow();
        napakaStavka(kljucTxt(), e.Message());
    }
}

}  // namespace

TransferResult RefreshGeneralTable(TransferContext &ctx, const SplosnaStruktura &opis, const GeneralRefreshOptions &options,
                                   std::function<void(Counter, const QString &)> counters)
{
    GeneralRefresh o(ctx, opis, options, std::move(counters));
    return o.run();
}

}  // namespace zvt
