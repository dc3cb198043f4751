#include "Osvezitev.h"

#include "Priprava.h"
#include "SplosneTabele.h"
#include "Struktura.h"

#include "OracleQuery.h"
#include "Paths.h"
#include "RunLog.h"
#include "TransferDBF.h"
#include "ZvtRun.h"

#include <QDate>
#include <QHash>

#include <memory>
#include <optional>

namespace zvt {

namespace {

QString brezKoncnihPresledkov(QString s)
{
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

bool jeDel(const QString &tip, const char *seznam)
{
    return !tip.isEmpty() && QString::fromLatin1(seznam).contains(tip);
}

// MEMO and CLOB columns get their text written whole after the row (RETURNING ... INTO).
bool jeBesediloVStolpcu(const QString &tip)
{
    return tip == QLatin1String("MEMO") || tip == QLatin1String("CLOB");
}

QVariant stevilo(const QString &besedilo, const QString &tip, const QString &ime)
{
    const QString t = besedilo.trimmed();
    if (t.isEmpty())
        return {};
    bool ok = false;
    if (tip.contains(QLatin1String("INTEGER"))) {
        const qint64 v = t.toLongLong(&ok);
        if (ok)
            return v;
    } else {
        QString s = t;
        s.replace(QLatin1Char(','), QLatin1Char('.'));
        s.toDouble(&ok);
        if (ok)
            return s;  // the layer converts the text, without a detour through binary fractions
    }
    throw NapakaVrstice(QStringLiteral("stolpec %1: \"%2\" ni število").arg(ime, besedilo));
}

}  // namespace

QString PadCharKey(const QString &value, int length, const QString &type)
{
    if (type.startsWith(QLatin1String("VARCHAR")))
        return value;
    // Padded to the column's full width: a shorter bind never matches a CHAR key, and a row
    // whose key is not found would be inserted again on every refresh.
    return value + QString(qMax<qsizetype>(length - value.size(), 0), QLatin1Char(' '));
}

void DeclareColumnVariable(ZvtRun &run, TOracleStatement &statement, const QString &name, const QString &type)
{
    std::optional<TOracleType> t;
    if (jeDel(type, "CHAR,VARCHAR2"))
        t = otString;
    if (jeDel(type, "INTEGER"))
        t = otInteger;
    if (jeDel(type, "NUMBER"))
        t = otFloat;
    if (type == QLatin1String("DATE"))
        t = otString;
    if (jeDel(type, "CLOB,BLOB"))
        t = otString;
    if (!t) {
        run.ui().showMessage(QStringLiteral("NAPAČEN TIP : ") + type, DialogKind::Error);
        t = otString;
    }
    statement.DeclareVariable(name, *t);
}

QVariant vrednostStolpca(ZvtRun &run, const SplosnaStruktura &opis, dbf::TXBase &table, const QString &name,
                         const QStringList &kljuc, bool pad, int length, const QString &type)
{
    const QString polje = poljeDBF(table, name);
    if (jeDel(type, "NUMBER,INTEGER"))
        return stevilo(polje, type, name);
    if (type == QLatin1String("DATE"))
        return polje.isEmpty() ? QVariant() : QVariant(polje);
    QString v = polje;
    // A text longer than its column is not cut here: the database refuses it for this row.
    (void)length;
    if (const LongTextField vrsta = vrstaDolgegaBesedila(type); vrsta != LongTextField::Other) {
        const LongTextStore::Result r =
            run.FFileStringList().PreberiLongText(kljucDolgegaBesedila(opis, name, kljuc), v, vrsta);
        if (!r.ok)
            throw NapakaVrstice(name + QStringLiteral(": ") + r.error);
        v = r.value;
    }
    if (pad)
        v = PadCharKey(v, length, type);
    if (v.isEmpty() && jeBesediloVStolpcu(type))
        return {};  // no text: the column stays NULL rather than an empty text
    return v;
}

void SetColumnVariable(ZvtRun &run, const SplosnaStruktura &opis, TOracleStatement &statement, dbf::TXBase &table,
                       const QString &name, const QStringList &kljuc, bool pad, int length, const QString &type)
{
    statement.SetVariable(name, vrednostStolpca(run, opis, table, name, kljuc, pad, length, type));
}

namespace {

// A translated column: its master's DBF file and the statement that finds the local key of
// a code.
struct Prevod {
    tipKolone kolona;
    std::unique_ptr<dbf::TXBase> taDBF;
    std::unique_ptr<TOracleDataSet> quOra;
    QHash<QString, std::optional<QString>> znani;  // DBF value -> local key (nullopt: not found)
};

// A key column with what the refresh needs of it.
struct tipKljucTxt {
    QString imePolja, tipPolja;
    int dolzina = 0;
    Prevod *prevod = nullptr;
};

class Osvezitev {
public:
    Osvezitev(ZvtRun &run, SplosniPrenos &prenos) : run(run), prenos(prenos), opis(prenos.opis), st(prenos.strani) {}
    TransferResult izvedi();

private:
    bool pripraviPrevode();
    bool pripraviStevilcenje();
    void pripraviStavke();
    void vrstica();
    // LookupMasterKey: the local key of the master row whose code the DBF value names.
    QString LookupMasterKey(Prevod &p);
    std::optional<qint64> naslednjaStevilka();
    void napakaStavka(const QString &kljucTxt, const QString &sporocilo);
    void stevec(QString &polje, const char *ime, qint64 vrednost);
    bool preverjanje() const { return run.strani.cbSamoPregled; }

    ZvtRun &run;
    SplosniPrenos &prenos;
    const SplosnaStruktura &opis;
    SplosneStrani &st;

    QList<tipKolone> kolone;
    QList<tipKljucTxt> kljuci;
    std::vector<std::unique_ptr<Prevod>> prevodi;
    QHash<QString, Prevod *> prevodPoStolpcu;
    QList<tipKolone> posodobljivi;  // flagged "U", ticked, not a key nor the numbered column

    TOracleQuery quInsert{nullptr}, quUpdate{nullptr};
    TOracleDataSet quDyn{nullptr};
    std::unique_ptr<TOracleStatement> quDyn1;
    enum class Stevilcenje { Brez, Zaporedje, Blok, Max } stevilcenje = Stevilcenje::Brez;
    qint64 naslednja = -1;

    dbf::TXBase taDBF;
    QStringList rezultat;
    qint64 vseh = 0, novih = 0, razlicnih = 0, dodanih = 0, popravljenih = 0, napak = 0;
    QString napaka = QStringLiteral("N");
    bool nadaljuj = true;
    bool napakaVrstice = false;
};

void Osvezitev::stevec(QString &polje, const char *ime, qint64 vrednost)
{
    polje = QString::number(vrednost);
    run.napredek().stevec(QLatin1String(ime), polje);
}

bool Osvezitev::pripraviPrevode()
{
    for (const tipKolone &k : kolone) {
        if (k.mKolona.isEmpty())
            continue;
        auto p = std::make_unique<Prevod>();
        p->kolona = k;
        p->taDBF = std::make_unique<dbf::TXBase>();
        if (!OpenTransferDBF(run, *p->taDBF, TransferDBFName(k.mTabela, true), k.imePolja))
            return false;
        p->quOra = std::make_unique<TOracleDataSet>(&run.osOracle);
        p->quOra->SQL() << QStringLiteral("select ") + k.imePolja + QStringLiteral(" SIFRA from ") + opis.predpona() + k.mTabela
                               + QStringLiteral("  where ") + k.mKolona + QStringLiteral(" =:KODA");
        p->quOra->DeclareVariable(QStringLiteral("KODA"), otString);
        prevodPoStolpcu.insert(k.imePolja.toUpper(), p.get());
        prevodi.push_back(std::move(p));
    }
    return true;
}

bool Osvezitev::pripraviStevilcenje()
{
    if (opis.poljeAuto.isEmpty())
        return true;
    const QString &s = opis.sekAuto;
    if (s.contains(QLatin1String("GETSEQUENCE"))) {
        auto q = std::make_unique<TOracleQuery>(&run.osOracle);
        q->SQL() << s;
        q->DeclareVariable(QStringLiteral("naslednji"), otInteger);
        quDyn1 = std::move(q);
        stevilcenje = Stevilcenje::Blok;
    } else if (s.contains(QLatin1String("NEXTVAL"))) {
        auto q = std::make_unique<TOracleDataSet>(&run.osOracle);
        q->SQL() << s;
        quDyn1 = std::move(q);
        stevilcenje = Stevilcenje::Zaporedje;
    } else if (s.contains(QLatin1String("MAX("))) {
        // Run once; the numbers go on upward from there. A statement that gives the highest
        // key in use (a plain MAX) starts one above it, one that already adds one starts at
        // its value: whichever the table shows is free.
        try {
            TOracleDataSet q(&run.osOracle);
            q.SQL() << s;
            q.Open();
            const qint64 v = q.Eof() ? 0 : q.FieldAsInteger(QStringLiteral("naslednji"));
            q.Close();
            TOracleDataSet zaseden(&run.osOracle);
            zaseden.SQL() << QStringLiteral("select count(*) n from ") + opis.tabela + QStringLiteral(" where ") + opis.poljeAuto
                                 + QStringLiteral("=:v");
            zaseden.DeclareVariable(QStringLiteral("v"), otInteger);
            zaseden.SetVariable(QStringLiteral("v"), v);
            zaseden.Open();
            const bool jeZaseden = zaseden.FieldAsInteger(QStringLiteral("n")) > 0;
            zaseden.Close();
            naslednja = qMax<qint64>(jeZaseden ? v + 1 : v, 1);
        } catch (const EOracleError &e) {
            run.ui().showMessage(QStringLiteral("Napaka v stavku za automatično šifriranje\r\n\r\n") + e.Message(), DialogKind::Error);
            return false;
        }
        stevilcenje = Stevilcenje::Max;
    } else {
        run.ui().showMessage(QStringLiteral("Stavek za automatično številčenje mora vsebovati NEXTVAL,GETSEQUENCE ali MAX!"),
                             DialogKind::Error);
        return false;
    }
    return true;
}

void Osvezitev::pripraviStavke()
{
    quInsert.SetSession(&run.osOracle);
    quUpdate.SetSession(&run.osOracle);
    quDyn.SetSession(&run.osOracle);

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
            vrednosti << QStringLiteral("to_date(:") + ime + QStringLiteral(",'DD.MM.YYYY HH24:MI:SS')");
        else if (jeBesediloVStolpcu(k.tipPolja))
            vrednosti << QStringLiteral("empty_clob()");
        else
            vrednosti << QLatin1Char(':') + ime;
        if (jeBesediloVStolpcu(k.tipPolja)) {
            clobi << ime;
            quInsert.DeclareVariable(ime, otCLOB);
        } else if (k.tipPolja == QLatin1String("LONG")) {
            quInsert.DeclareVariable(ime, otString);
        } else {
            DeclareColumnVariable(run, quInsert, ime, k.tipPolja);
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
    for (const tipKljucTxt &k : kljuci) {
        if (k.tipPolja == QLatin1String("DATE"))
            kljucni << k.imePolja + QStringLiteral("=to_date(:") + k.imePolja + QStringLiteral(",'DD.MM.YYYY HH24:MI:SS')");
        else
            kljucni << k.imePolja + QStringLiteral("=:") + k.imePolja;
        DeclareColumnVariable(run, quUpdate, k.imePolja, k.tipPolja);
    }
    for (const tipKolone &k : posodobljivi) {
        const QString ime = k.imePolja.toUpper();
        if (k.tipPolja == QLatin1String("DATE")) {
            set << ime + QStringLiteral("=to_date(:") + ime + QStringLiteral(",'DD.MM.YYYY HH24:MI:SS')");
            DeclareColumnVariable(run, quUpdate, ime, k.tipPolja);
        } else if (jeBesediloVStolpcu(k.tipPolja)) {
            set << ime + QStringLiteral("=empty_clob()");
            clobiU << ime;
            quUpdate.DeclareVariable(ime, otCLOB);
        } else if (k.tipPolja == QLatin1String("LONG")) {
            set << ime + QStringLiteral("=:") + ime;
            quUpdate.DeclareVariable(ime, otString);
        } else {
            set << ime + QStringLiteral("=:") + ime;
            DeclareColumnVariable(run, quUpdate, ime, k.tipPolja);
        }
    }
    quUpdate.SQL() << QStringLiteral("update ") + opis.tabela << QStringLiteral(" set ") + set.join(QLatin1Char(',')) + QLatin1Char(' ')
                   << QStringLiteral("  where ") + kljucni.join(QStringLiteral(" and "));
    if (!clobiU.isEmpty())
        quUpdate.SQL() << vracanje(clobiU);

    // Existence check. A DATE key is compared with its time, so keys stamped during the day
    // are found as well as those at midnight.
    QStringList pogoji;
    for (const tipKljucTxt &k : kljuci) {
        if (k.tipPolja == QLatin1String("DATE"))
            pogoji << k.imePolja + QStringLiteral("=to_date(:") + k.imePolja + QStringLiteral(",'DD.MM.YYYY HH24:MI:SS')");
        else
            pogoji << k.imePolja + QStringLiteral("=:") + k.imePolja;
        quDyn.DeclareVariable(k.imePolja, jeDel(k.tipPolja, "CHAR,VARCHAR2") || jeDel(k.tipPolja, "DATE") ? otString : otInteger);
    }
    quDyn.SQL() << QStringLiteral("select * from ") + opis.tabela + QStringLiteral(" where ") + pogoji.join(QStringLiteral(" and "));
}

QString Osvezitev::LookupMasterKey(Prevod &p)
{
    QString v = poljeDBF(taDBF, p.kolona.imePolja);
    while (v.startsWith(QLatin1Char(' ')))
        v.remove(0, 1);
    if (v.isEmpty())
        return {};
    v = brezKoncnihPresledkov(v);
    if (auto it = p.znani.constFind(v); it != p.znani.constEnd()) {
        if (!it.value())
            napakaVrstice = true;
        return it.value().value_or(QString());
    }
    std::optional<QString> rez;
    if (p.taDBF->Seek(v.toStdString(), true) >= 0) {
        const QString koda = poljeDBF(*p.taDBF, p.kolona.mKolona);
        p.quOra->SetVariable(QStringLiteral("KODA"), koda);
        p.quOra->Open();
        const QString sifra = p.quOra->Eof() ? QString() : p.quOra->FieldAsString(QStringLiteral("SIFRA"));
        p.quOra->Close();
        if (!sifra.isEmpty())
            rez = sifra;
    }
    p.znani.insert(v, rez);
    if (!rez)
        napakaVrstice = true;
    return rez.value_or(QString());
}

std::optional<qint64> Osvezitev::naslednjaStevilka()
{
    if (stevilcenje == Stevilcenje::Max || naslednja >= 1)
        return naslednja;
    qint64 n = 0;
    if (stevilcenje == Stevilcenje::Blok) {
        auto *q = static_cast<TOracleQuery *>(quDyn1.get());
        q->Execute();
        n = q->GetVariable(QStringLiteral("naslednji")).toLongLong();
    } else {
        auto *q = static_cast<TOracleDataSet *>(quDyn1.get());
        q->Open();
        n = q->Eof() ? 0 : q->FieldAsInteger(QStringLiteral("naslednji"));
        q->Close();
    }
    if (n < 1) {
        run.ui().showMessage(QStringLiteral(" AUTOMATSKO ŠTEVILČENJE NE DELA !\r\n\r\n") + opis.sekAuto, DialogKind::Error);
        run.pKonec = true;
        return std::nullopt;
    }
    naslednja = n;
    return n;
}

void Osvezitev::napakaStavka(const QString &kljucTxt, const QString &sporocilo)
{
    stevec(prenos.stevci.napak, "edNapakSpl", ++napak);
    napaka = QStringLiteral("D");
    const QString besedilo = QStringLiteral("NAPAKA \r\n") + kljucTxt + QStringLiteral("\r\n\r\n") + sporocilo;
    if (!run.pAutomatika) {
        if (!run.ui().askYesNo(besedilo + QStringLiteral("\r\n\r\nNADALJEVANJE?"), DialogKind::Error))
            nadaljuj = false;
    } else {
        run.ui().showMessage(opis.tabela + QStringLiteral(": ") + besedilo, DialogKind::Error);
    }
}

void Osvezitev::vrstica()
{
    QString kljucTxt, kljucVrstica;
    const bool oznacena = poljeDBF(taDBF, QStringLiteral("popravi")) == QLatin1String("*");
    napakaVrstice = false;

    // The values of the key columns as the DBF holds them, for the long-text keys.
    QStringList kljucDBF;
    for (const tipKljucTxt &k : kljuci)
        kljucDBF << brezKoncnihPresledkov(poljeDBF(taDBF, k.imePolja));

    // Key values.
    QList<QVariant> kljucVrednosti;
    for (const tipKljucTxt &k : kljuci) {
        QString v;
        if (k.prevod)
            v = brezKoncnihPresledkov(LookupMasterKey(*k.prevod));
        else if (jeDel(k.tipPolja, "CHAR"))
            v = PadCharKey(poljeDBF(taDBF, k.imePolja), k.dolzina, k.tipPolja);
        else
            v = brezKoncnihPresledkov(poljeDBF(taDBF, k.imePolja));
        if (napakaVrstice)
            continue;
        kljucTxt += k.imePolja + QStringLiteral(" (") + v + QStringLiteral(") ");
        kljucVrstica += QLatin1Char(' ') + k.imePolja + QStringLiteral("  ") + v;
        QVariant b;
        if (jeDel(k.tipPolja, "CHAR,VARCHAR2") || jeDel(k.tipPolja, "DATE"))
            b = v;
        else
            b = stevilo(v, QStringLiteral("INTEGER"), k.imePolja);
        quDyn.SetVariable(k.imePolja, b);
        kljucVrednosti << b;
    }
    // A code this installation does not know: the row cannot be placed.
    if (napakaVrstice)
        return;

    bool nova = kljuci.isEmpty();
    if (!nova) {
        quDyn.Open();
        nova = quDyn.Eof();
    }

    auto vrednost = [&](const tipKolone &k) -> QVariant {
        if (Prevod *p = prevodPoStolpcu.value(k.imePolja.toUpper())) {
            const QString v = brezKoncnihPresledkov(LookupMasterKey(*p));
            if (v.isEmpty())
                return {};
            return jeDel(k.tipPolja, "NUMBER,INTEGER") ? stevilo(v, k.tipPolja, k.imePolja) : QVariant(v);
        }
        return vrednostStolpca(run, opis, taDBF, k.imePolja, kljucDBF, false, k.dolzina, k.tipPolja);
    };

    if (nova) {
        quDyn.Close();
        stevec(prenos.stevci.novih, "edNovihSpl", ++novih);
        if (!kljucVrstica.isEmpty())
            rezultat << QStringLiteral("NOVO: ") + kljucVrstica;
        if (preverjanje() || !oznacena)
            return;
        // The values first: a row that cannot be read takes no number.
        QList<QPair<QString, QVariant>> vrednosti;
        for (const tipKolone &k : kolone) {
            if (k.imePolja.compare(opis.poljeAuto, Qt::CaseInsensitive) == 0)
                continue;
            vrednosti << qMakePair(k.imePolja.toUpper(), vrednost(k));
        }
        if (napakaVrstice)
            return;
        try {
            if (!opis.poljeAuto.isEmpty()) {
                const std::optional<qint64> n = naslednjaStevilka();
                if (!n)
                    return;
                quInsert.SetVariable(opis.poljeAuto, *n);
            }
            if (run.pKonec || !nadaljuj)
                return;
            for (const auto &p : vrednosti)
                quInsert.SetVariable(p.first, p.second);
            quInsert.Execute();
            run.osOracle.Commit();
            stevec(prenos.stevci.dodanih, "edDodanihSpl", ++dodanih);
            // The number is used; a failed insert keeps it for the next new row.
            naslednja = stevilcenje == Stevilcenje::Max ? naslednja + 1 : -1;
        } catch (const EOracleError &e) {
            napakaStavka(kljucTxt, e.Message());
        }
        return;
    }

    // An existing row: compare the updated columns.
    QStringList razlike;
    QList<QPair<QString, QVariant>> nove;
    for (const tipKolone &k : posodobljivi) {
        QString staro = quDyn.FieldAsString(k.imePolja);
        QString novo;
        const QVariant v = vrednost(k);
        if (k.tipPolja == QLatin1String("DATE")) {
            novo = brezKoncnihPresledkov(poljeDBF(taDBF, k.imePolja));
            staro = staro.left(novo.size());
        } else if (prevodPoStolpcu.contains(k.imePolja.toUpper())) {
            novo = v.toString();
        } else if (jeDel(k.tipPolja, "NUMBER,INTEGER")) {
            novo = brezKoncnihPresledkov(poljeDBF(taDBF, k.imePolja));
        } else {
            novo = v.toString();
            // Oracle pads CHAR values; the DBF keeps them without trailing blanks.
            if (k.tipPolja == QLatin1String("CHAR"))
                staro = brezKoncnihPresledkov(staro);
        }
        if (staro != novo)
            razlike << QString(13, QLatin1Char(' ')) + k.imePolja + QStringLiteral("  staro:") + staro + QStringLiteral("  novo:") + novo;
        nove << qMakePair(k.imePolja.toUpper(), v);
    }
    quDyn.Close();
    if (razlike.isEmpty() || napakaVrstice)
        return;
    stevec(prenos.stevci.razlicnih, "edPoprSpl", ++razlicnih);
    rezultat << QStringLiteral("POPR: ") + kljucVrstica;
    rezultat << razlike;
    if (preverjanje() || !oznacena || !nadaljuj)
        return;
    try {
        for (const auto &p : nove)
            quUpdate.SetVariable(p.first, p.second);
        for (qsizetype i = 0; i < kljuci.size(); ++i) {
            const tipKljucTxt &k = kljuci.at(i);
            QVariant v = kljucVrednosti.at(i);
            if (!k.prevod && !jeDel(k.tipPolja, "NUMBER,INTEGER"))
                v = vrednostStolpca(run, opis, taDBF, k.imePolja, kljucDBF, true, k.dolzina, k.tipPolja);
            quUpdate.SetVariable(k.imePolja, v);
        }
        quUpdate.Execute();
        if (quUpdate.RowsProcessed() == 0)
            throw EOracleError(QStringLiteral("popravek ni našel vrstice s tem ključem; nič ni popravljeno"));
        run.osOracle.Commit();
        stevec(prenos.stevci.popravljenih, "edPopravljenihSpl", ++popravljenih);
    } catch (const EOracleError &e) {
        run.osOracle.Rollback();
        napakaStavka(kljucTxt, e.Message());
    }
}

TransferResult Osvezitev::izvedi()
{
    TransferResult rez;
    if (const QString slabo = preveriImena(opis); !slabo.isEmpty()) {
        rez.izvedeno = false;
        rez.sporocilo = slabo;
        return rez;
    }
    run.uraStart();
    kolone = opis.kolone();
    for (const tipKljuc &k : opis.kljuci()) {
        tipKljucTxt t{k.imePolja, k.tipPolja, 0, nullptr};
        if (const tipKolone *c = opis.kolona(k.imePolja))
            t.dolzina = c->dolzina;
        kljuci << t;
    }
    if (!pripraviPrevode()) {
        rez.izvedeno = false;
        return rez;
    }
    for (tipKljucTxt &k : kljuci)
        k.prevod = prevodPoStolpcu.value(k.imePolja.toUpper());
    for (const tipKolone &k : kolone) {
        const bool kljuc = std::any_of(kljuci.cbegin(), kljuci.cend(),
                                       [&](const tipKljucTxt &t) { return t.imePolja.compare(k.imePolja, Qt::CaseInsensitive) == 0; });
        if (k.update && !kljuc && k.imePolja.compare(opis.poljeAuto, Qt::CaseInsensitive) != 0
            && st.IsFieldCheckedForUpdate(k.imePolja))
            posodobljivi << k;
    }

    // "Osveži" stays disabled however the run ends.
    struct Gumbi {
        SplosneStrani &st;
        Gumbi(SplosneStrani &s) : st(s)
        {
            st.btOsSplosnoEnabled = false;
            st.btOsvPrekiniEnabled = true;
        }
        ~Gumbi()
        {
            st.btOsSplosnoEnabled = true;
            st.btOsvPrekiniEnabled = false;
        }
    } gumbi(st);

    rezultat << QStringLiteral("TABELA :") + opis.tabela;
    prenos.stevci = {};
    if (!pripraviStevilcenje()) {
        rez.izvedeno = false;
        return rez;
    }
    pripraviStavke();

    QString ime = st.edStrOsvezitev;
    ime.chop(4);
    const FileDirNameResult deli = FileDirName(ime);
    const QString pot = najdiPot(deli.FileDir + QString::fromStdString(dbf::TXBase::StandardDBFName(deli.fileName.toStdString())));
    taDBF.SetFilename(pot.toLocal8Bit().toStdString());
    try {
        taDBF.Open();
    } catch (const dbf::EXBaseException &e) {
        rez.izvedeno = false;
        rez.sporocilo = QStringLiteral("NE MOREM ODPRETI tabele: ") + pot + QStringLiteral(" (") + QString::fromLocal8Bit(e.what()) + QLatin1Char(')');
        return rez;
    }

    const qint64 skupaj = taDBF.RecordCount();
    while (nadaljuj && !run.prekinjeno() && !taDBF.Eof()) {
        stevec(prenos.stevci.vseh, "edVsehSpl", ++vseh);
        if (vseh % 100 == 1)
            run.napredek().napredek(vseh, skupaj);
        try {
            vrstica();
        } catch (const NapakaVrstice &e) {
            quDyn.Close();
            napakaStavka(QStringLiteral("zapis %1").arg(taDBF.Recno()), e.sporocilo());
        }
        taDBF.GotoNext();
    }
    rez.prekinjeno = !nadaljuj || run.prekinjeno();

    run.osOracle.Commit();
    taDBF.Close();
    run.napredek().napredek(vseh, skupaj);

    const QString imeRez = imeRezultataTabele(opis.tabela);
    QString napakaRez;
    if (!zapisiRezultat(run.currSaveDir, imeRez, rezultat, &napakaRez))
        throw std::runtime_error(napakaRez.toStdString());
    if (!run.pAutomatika) {
        if (rezultat.size() > 1) {
            const QString besedilo = (preverjanje() ? QStringLiteral("Konec preverjanja tabele ") : QStringLiteral("Konec osveževanja tabele "))
                                     + opis.tabela + QStringLiteral(".       PREGLED?") + QStringLiteral("\r") + QStringLiteral("\n");
            if (run.ui().askYesNo(besedilo, DialogKind::Information) && prenos.pokaziRezultat)
                prenos.pokaziRezultat(potRezultata(run.currSaveDir, imeRez));
        } else {
            run.ui().showMessage(QStringLiteral("Konec osveževanja ") + opis.tabela, DialogKind::Information);
        }
    }

    const StevciOsvezitve &s = prenos.stevci;
    run.meDyn = QStringList{QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral("  REFRESH:")
                            + QLatin1Char(' ') + run.currUser + QStringLiteral("  ") + opis.tabela.toUpper() + QStringLiteral("  INS:")
                            + s.dodanih + QStringLiteral("  UPD:") + s.popravljenih + QStringLiteral("  ERR:") + s.napak};
    run.DajVLog();
    run.shranivLUNAZVT(opis.tabela, napaka);

    rez.vseh = vseh;
    rez.novih = novih;
    rez.popr = razlicnih;
    rez.napak = napak;
    return rez;
}

}  // namespace

TransferResult RefreshGeneralTable(ZvtRun &run, SplosniPrenos &prenos)
{
    Osvezitev o(run, prenos);
    return o.izvedi();
}

}  // namespace zvt
