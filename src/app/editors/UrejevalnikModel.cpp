/*
 * Holds the widget-free logic of both structure editors, reading the Oracle dictionary through
 * datasets. naloziTabelo builds the grid from a table's columns and the side panel's key and auto
 * proposal, and klikCelice keeps the marks consistent. pripravi turns the grid into the file text
 * and the DBF field list. shrani writes that text and creates the DBF from the fields, so pripravi
 * has to run first for the two to match the grid. odpriDatoteko parses an existing file back into
 * the grid and the description. shrani and odpriDatoteko both store the chosen directory, with a
 * trailing slash, in the run's currSaveDir, and predlaganaPot and potDBF build on it.
 */
#include "editors/UrejevalnikModel.h"

#include "oracle/OracleQuery.h"
#include "oracle/OracleSession.h"
#include "runtime/Paths.h"
#include "transfer/TransferDbf.h"
#include "dbf/XBase.h"
#include "core/ZvtRun.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace zvt {

namespace {

const QString Oznaka = QStringLiteral("+");
const QString Prazno = QStringLiteral(" ");

// Returns the first column of every row. A null owner declares no :upor variable, which suits the
// user query with no bind.
QStringList prviStolpec(::TOracleSession &seja, const QStringList &sql, const QString &lastnik)
{
    TOracleDataSet d(&seja);
    d.SQL() = sql;
    if (!lastnik.isNull()) {
        d.DeclareVariable(QStringLiteral("upor"), otString);
        d.SetVariable(QStringLiteral("upor"), lastnik);
    }
    d.Open();
    QStringList out;
    while (!d.Eof()) {
        // Example: for "select username from all_users" this collects one user name per row, in
        // query order.
        out << d.FieldAsString(d.FieldName(0));
        d.Next();
    }
    return out;
}

// The default local key and status column names of a table: the three characters from its
// first digit on; without a digit, or with the digit last, "XXXXXXXX".
QPair<QString, QString> privzetaImena(const QString &tabela)
{
    // Example: "AB12CD" has its first digit at 2, which is before the last index 5, so the result
    // is SIFRA12C and STAT_12C. For "ABC1" the digit is last, so both names are XXXXXXXX.
    qsizetype i = 0;
    while (i < tabela.size() && !tabela.at(i).isDigit())
        ++i;
    if (i >= tabela.size() - 1)
        return {QStringLiteral("XXXXXXXX"), QStringLiteral("XXXXXXXX")};
    const QString del = tabela.mid(i, 3);
    return {QStringLiteral("SIFRA") + del, QStringLiteral("STAT_") + del};
}

QString dolzinaStolpca(const StolpecSlovarja &s, const QString &zaDatum)
{
    // With a precision the length counts one extra place when there are decimals: precision 10
    // with scale 2 gives "11", with scale 0 gives "10". A DATE takes the caller's length (10 in
    // the master editor, 19 in the general one).
    if (!s.natancnost.isEmpty())
        return QString::number(s.natancnost.toInt() + (s.decimalke.toInt() > 0 ? 1 : 0));
    if (s.tip.toUpper() == QLatin1String("DATE"))
        return zaDatum;
    return s.dolzina;
}

bool celoStevilo(const QString &celica, int vrstica, const QString &naslov, int &out, QString &napaka)
{
    const QString t = celica.trimmed();
    // An empty cell counts as 0 and is valid. Otherwise the whole trimmed text must parse, and the
    // message names the 1-based row and the column title.
    if (t.isEmpty()) {
        out = 0;
        return true;
    }
    bool ok = false;
    out = t.toInt(&ok);
    if (!ok)
        napaka = QStringLiteral("'%1' ni veljavno celo število (vrstica %2, kolona %3)").arg(celica).arg(vrstica).arg(naslov);
    return ok;
}

}  // namespace

QStringList OracleSlovarUrejevalnika::uporabniki()
{
    return prviStolpec(m_seja, {QStringLiteral("select username from all_users"), QStringLiteral("order by userName")}, QString());
}

QStringList OracleSlovarUrejevalnika::tabele(const QString &lastnik)
{
    // A null owner becomes a non-null empty string, so :upor is still declared and bound.
    return prviStolpec(m_seja, {QStringLiteral("select table_name from all_tables where owner=:upor"), QStringLiteral("order by table_name")},
                       lastnik.isNull() ? QStringLiteral("") : lastnik);
}

QList<StolpecSlovarja> OracleSlovarUrejevalnika::stolpci(const QString &lastnik, const QString &tabela)
{
    TOracleDataSet d(&m_seja);
    d.SQL() << QStringLiteral("select * from all_tab_columns where owner=:upor and table_name=:tabela") << QStringLiteral("order by column_id");
    d.DeclareVariable(QStringLiteral("upor"), otString);
    d.DeclareVariable(QStringLiteral("tabela"), otString);
    d.SetVariable(QStringLiteral("upor"), lastnik);
    d.SetVariable(QStringLiteral("tabela"), tabela);
    d.Open();
    QList<StolpecSlovarja> out;
    while (!d.Eof()) {
        auto polje = [&](const char *ime) {
            const QString n = QLatin1String(ime);
            // NULL dictionary values become null strings, which dolzinaStolpca tests as empty
            // precision.
            return d.FieldIsNull(n) ? QString() : d.FieldAsString(n);
        };
        out << StolpecSlovarja{polje("column_name"), polje("data_type"), polje("data_precision"), polje("data_scale"),
                               polje("data_length"), polje("nullable")};
        d.Next();
    }
    return out;
}

tipDBFStruktura prirediTipMaster(const QString &ime, const QString &tip, int dolzina, int decimalk)
{
    QString t = tip.toUpper();
    // Example: VARCHAR2 of 300 becomes LONG and so a memo of 10. NUMBER of length 10 with 2
    // decimals becomes C of 11 with 0 decimals.
    if (t == QLatin1String("VARCHAR2") && dolzina >= 256)
        t = QStringLiteral("LONG");
    if (t == QLatin1String("INTEGER") || t == QLatin1String("NUMBER"))
        return {ime, QStringLiteral("C"), dolzina + (decimalk != 0 ? 1 : 0), 0};
    if (t == QLatin1String("DATE"))
        return {ime, QStringLiteral("D"), 8, 0};
    if (t.contains(QLatin1String("LONG")) || t.contains(QLatin1String("BLOB")))
        return {ime, QStringLiteral("M"), 10, 0};
    return {ime, QStringLiteral("C"), dolzina, decimalk};
}

QString tipZaDatoteko(const QString &tip, const QString &dec)
{
    // Type and decimals are compared trimmed and upper-cased; any other type is returned exactly
    // as given.
    if (tip.trimmed().toUpper() == QLatin1String("NUMBER") && dec.trimmed() == QLatin1String("0"))
        return QStringLiteral("INTEGER");
    return tip;
}

UrejevalnikStrukture::UrejevalnikStrukture(ZvtRun &run, SlovarUrejevalnika &slovar, Vrsta vrsta)
    : m_run(run), m_slovar(slovar), m_vrsta(vrsta), m_opis(std::make_unique<SplosnaStruktura>())
{
}

QStringList UrejevalnikStrukture::naslovi(Vrsta vrsta)
{
    // The master grid stops after Dec. The form hides the columns past this count.
    QStringList n{QStringLiteral("PR"), QStringLiteral("UPD"), QStringLiteral("Kolona"), QStringLiteral("Tip"),
                  QStringLiteral("Dol"), QStringLiteral("Dec")};
    if (vrsta == Vrsta::Splosna)
        n << QStringLiteral("Null") << QStringLiteral("odv-kolona") << QStringLiteral("odv-tabela");
    return n;
}

void UrejevalnikStrukture::sporoci(const QString &s) { m_run.ui().showMessage(s); }

void UrejevalnikStrukture::odpri()
{
    m_uporabniki = m_slovar.uporabniki();
    // Only the general editor starts with the run's current owner, and only when that owner is
    // set.
    if (!master() && !m_run.currOwner.isEmpty())
        nastaviLastnika(m_run.currOwner);
}

void UrejevalnikStrukture::nastaviLastnika(const QString &lastnik) { m_lastnik = lastnik.trimmed().toUpper(); }

QStringList UrejevalnikStrukture::tabele()
{
    // The cache is refreshed when the owner changed or the list is empty, so an owner without
    // tables is queried again on every call.
    if (m_lastnik != m_lastnikSeznama || m_seznamTabel.isEmpty()) {
        m_seznamTabel = m_slovar.tabele(m_lastnik);
        m_lastnikSeznama = m_lastnik;
    }
    return m_seznamTabel;
}

void UrejevalnikStrukture::naloziTabelo(const QString &tabela)
{
    m_tabela = tabela.trimmed().toUpper();
    m_mreza.clear();
    kljuc.clear();
    autoPolje.clear();
    autoSeznam.clear();
    autoSekvenca.clear();
    const bool repl = m_run.currReplikacija;
    const QList<StolpecSlovarja> stolpci = m_slovar.stolpci(m_lastnik, m_tabela);
    if (master()) {
        // The master local key is SIFRA plus characters 3 to 5 of the table name, e.g. "SI123X"
        // gives SIFRA123.
        const QString lokalni = QStringLiteral("SIFRA") + m_tabela.mid(2, 3);
        for (const StolpecSlovarja &s : stolpci) {
            VrsticaMreze v;
            // This is a substring test on the literal, so any column name that occurs inside
            // "DATUMIPL,USER_IPL" stays unmarked.
            if (!QStringLiteral("DATUMIPL,USER_IPL").contains(s.ime))
                v.pr = v.upd = Oznaka;
            v.kolona = s.ime;
            v.tip = s.tip;
            v.dol = dolzinaStolpca(s, QStringLiteral("10"));
            v.dec = s.decimalke;
            v.nul = s.nullable;
            // The refresh finds a code's local key through this column, so it travels,
            // though it is never updated.
            if (s.ime == lokalni && s.tip.toUpper() == QLatin1String("NUMBER")) {
                v.pr = Oznaka;
                v.upd = Prazno;
            }
            m_mreza << v;
        }
        return;
    }
    const auto [lokalni, status] = privzetaImena(m_tabela);
    QString predlog;
    for (const StolpecSlovarja &s : stolpci) {
        VrsticaMreze v;
        // The key proposal is the first column, unless a CODE_ column replaces it; the last such
        // column wins.
        if (predlog.isEmpty())
            predlog = s.ime + QLatin1Char(' ') + s.tip;
        // Without replication every column starts marked. With replication only the status column
        // is marked.
        if (!QStringLiteral("DATUMIPL,USER_IPL").contains(s.ime) && !repl)
            v.pr = v.upd = Oznaka;
        v.kolona = s.ime;
        v.tip = s.tip;
        autoSeznam << s.ime;
        v.dol = dolzinaStolpca(s, QStringLiteral("19"));
        v.dec = s.decimalke;
        v.nul = s.nullable;
        if (s.ime.startsWith(QLatin1String("CODE_")))
            predlog = s.ime + QLatin1Char(' ') + s.tip;
        // The local key column is never transferred. If it is a NUMBER it becomes the proposed
        // auto column.
        if (s.ime == lokalni) {
            if (s.tip.toUpper() == QLatin1String("NUMBER"))
                autoPolje = s.ime;
            v.pr = v.upd = Prazno;
        }
        if (s.ime == status) {
            v.pr = Oznaka;
            // The status column always travels, but it is updated only under replication.
            v.upd = repl ? Oznaka : Prazno;
        }
        m_mreza << v;
    }
    if (!stolpci.isEmpty()) {
        kljuc = predlog;
        // A key that already names the local column cannot also number it. Otherwise the sequence
        // call is proposed for the table, even when autoPolje is empty, and the sequence stays
        // hidden then.
        if (predlog.contains(lokalni)) {
            autoPolje.clear();
        } else {
            autoSekvenca = QStringLiteral("begin\n:naslednji:=\n   vrba.getSequence('") + m_tabela.toUpper()
                           + QStringLiteral("');\nend;");
        }
    }
}

void UrejevalnikStrukture::klikCelice(int vrstica, int stolpec)
{
    if (vrstica < 0 || vrstica >= m_mreza.size() || stolpec < 0 || stolpec > 1)
        return;
    VrsticaMreze &v = m_mreza[vrstica];
    // Toggles the clicked mark. Marking UPD also marks PR, and unmarking PR clears UPD, so a click
    // never leaves UPD without PR.
    QString &c = stolpec == 0 ? v.pr : v.upd;
    c = c == Oznaka ? Prazno : Oznaka;
    if (stolpec == 1 && v.oznacenUPD())
        v.pr = Oznaka;
    if (stolpec == 0 && !v.oznacenPR())
        v.upd = Prazno;
}

void UrejevalnikStrukture::zapustiAuto()
{
    // This is a substring test on the key text, so a column whose name occurs inside a key line is
    // also refused.
    if (!autoPolje.isEmpty() && kljuc.contains(autoPolje)) {
        sporoci(QStringLiteral("Polje za automatsko številčenje ne sme biti v ključu !"));
        autoPolje.clear();
    }
}

bool UrejevalnikStrukture::pripravi()
{
    QStringList kljucneVrstice;
    for (const QString &l : kljuc.split(QLatin1Char('\n')))
        if (!l.trimmed().isEmpty())
            kljucneVrstice << l.trimmed();
    if (!master()) {
        for (const QString &l : kljucneVrstice) {
            // A key line is "name type", and the name is the part before the first space. Every
            // key column is forced to travel and never to be updated.
            const QString ime = l.section(QLatin1Char(' '), 0, 0);
            for (VrsticaMreze &v : m_mreza)
                if (v.kolona == ime) {
                    v.pr = Oznaka;
                    v.upd = Prazno;
                }
        }
    }
    QStringList t;
    t << QStringLiteral("TABELA=") + m_lastnik + QLatin1Char('.') + m_tabela;
    if (!master()) {
        if (!kljucneVrstice.isEmpty())
            t << QStringLiteral("KLJUC=") + kljucneVrstice.join(QLatin1Char(','));
        if (!autoPolje.isEmpty())
            t << QStringLiteral("AUTO=") + autoPolje + QLatin1Char(' ') + autoSekvenca.split(QLatin1Char('\n')).join(QString());
    }
    t << QStringLiteral("STRUKTURA");
    QList<tipDBFStruktura> polja;
    if (!master())
        polja << tipDBFStruktura{QStringLiteral("POPRAVI"), QStringLiteral("C"), 1, 0};
    QStringList masterji;
    for (int i = 0; i < m_mreza.size(); ++i) {
        const VrsticaMreze &v = m_mreza.at(i);
        // Only rows marked PR give lines and DBF fields, and only their length and decimals cells
        // are checked.
        if (!v.oznacenPR())
            continue;
        int dol = 0, dec = 0;
        QString napaka;
        if (!celoStevilo(v.dol, i + 1, QStringLiteral("Dol"), dol, napaka) || !celoStevilo(v.dec, i + 1, QStringLiteral("Dec"), dec, napaka)) {
            sporoci(napaka);
            // A bad cell returns before besedilo, m_polja and m_masterji are assigned, so the
            // previous composition stays.
            return false;
        }
        const QString tip = tipZaDatoteko(v.tip, v.dec);
        const QString upd = v.oznacenUPD() ? QStringLiteral("U") : QString();
        if (master()) {
            // Both kinds put decimals in the fifth item, which odpriDatoteko reads back, e.g.
            // "NAZIV,U,VARCHAR2,40,,,,"; the master line leaves it empty.
            t << v.kolona + QLatin1Char(',') + upd + QLatin1Char(',') + tip + QLatin1Char(',') + v.dol.trimmed() + QStringLiteral(",,,,");
            polja << prirediTipMaster(v.kolona, tip, dol, dec);
        } else {
            t << v.kolona + QLatin1Char(',') + upd + QLatin1Char(',') + tip + QLatin1Char(',') + v.dol.trimmed() + QLatin1Char(',')
                     + v.dec.trimmed() + QStringLiteral(",,") + v.odvKolona.trimmed() + QLatin1Char(',') + v.odvTabela.trimmed();
            polja << transfer::prirediTip(v.kolona, tip, dol, dec);
        }
    }
    if (!master()) {
        // Every row with a master table is checked, whether marked PR or not. Each table is
        // counted once, and its DBF must contain both the row's column and its master column.
        for (const VrsticaMreze &v : m_mreza) {
            const QString mt = v.odvTabela.trimmed();
            if (mt.isEmpty())
                continue;
            if (!masterji.contains(mt))
                masterji << mt;
            dbf::TXBase dbf;
            if (OpenTransferDBF(m_run, dbf, mt, QString())) {
                QStringList imena;
                for (int f = 1; f <= dbf.FieldCount(); ++f)
                    imena << QString::fromStdString(dbf.GetFieldName(f)).trimmed().toUpper();
                for (const QString &p : {v.kolona, v.odvKolona.trimmed()})
                    if (!imena.contains(p.toUpper()))
                        sporoci(QStringLiteral("MASTER/DETAIL    polje ") + p + QStringLiteral(" NE OBSTAJA!"));
                dbf.Close();
            } else {
                sporoci(QStringLiteral("Pripravi tabelo ") + mt + QStringLiteral(" s poljem ") + v.odvKolona.trimmed());
            }
        }
        // Too many master tables only produce a message; the composition still succeeds.
        if (masterji.size() > MaxMaster)
            sporoci(QStringLiteral("PREVEČ MASTER/DETAIL polj (>4)"));
    }
    besedilo = t.join(QLatin1Char('\n'));
    m_polja = polja;
    m_masterji = masterji;
    return true;
}

QString UrejevalnikStrukture::opozoriloMaster() const
{
    QString seznam;
    for (const QString &m : m_masterji) {
        const QString ime = transfer::TransferDBFName(m, true);
        const QDir dir(m_run.currSaveDir);
        bool obstaja = false;
        // The file is searched case-insensitively in the save directory, e.g. "ab12.DBF" matches
        // ".dbf". Each missing table is followed by a blank line.
        for (const QString &f : dir.entryList(QDir::Files))
            if (f.compare(ime + QStringLiteral(".dbf"), Qt::CaseInsensitive) == 0)
                obstaja = true;
        if (!obstaja)
            seznam += m + QStringLiteral("\n\n");
    }
    if (seznam.isEmpty())
        return {};
    return QStringLiteral("OPOZORILO :\n\nPotrebno je kreirati Master/Detail tabele :\n\n") + seznam;
}

QString UrejevalnikStrukture::filterDatoteke() const
{
    return master() ? QStringLiteral("Strukture Master/Detail (*.mst)") : QStringLiteral("Strukture (*.str)");
}

// currSaveDir is joined without a separator, so it is stored with a trailing slash.
QString UrejevalnikStrukture::predlaganaPot() const { return m_run.currSaveDir + m_tabela + QLatin1Char('.') + koncnica(); }

QString UrejevalnikStrukture::potDBF() const
{
    return m_run.currSaveDir + (master() ? transfer::TransferDBFName(m_tabela, true) : m_tabela) + QStringLiteral(".DBF");
}

bool UrejevalnikStrukture::ustvariDBF()
{
    const QString pot = potDBF();
    // An existing file that cannot be read counts as empty and is replaced without asking. A
    // refusal returns false and leaves the file as it is.
    if (QFileInfo::exists(pot)) {
        dbf::TXBase obstojeca;
        obstojeca.SetFilename(pot.toStdString());
        long long vrstic = 0;
        try {
            obstojeca.Open();
            vrstic = obstojeca.RecordCount();
            obstojeca.Close();
        } catch (...) {
            vrstic = 0;
        }
        if (vrstic > 0
            && !m_run.ui().askYesNo(QStringLiteral("Tabela ") + pot + QStringLiteral(" že obstaja in ima ") + QString::number(vrstic)
                                    + QStringLiteral(" vrstic. Jo nadomestim s prazno?")))
            return false;
    }
    return transfer::CreateDBFFromStructure(m_run.ui(), pot, m_polja);
}

bool UrejevalnikStrukture::shrani(const QString &pot)
{
    bool zapisano = false;
    // The directory is remembered before writing, even if the write then fails.
    if (!pot.isEmpty()) {
        QString dir = QFileInfo(pot).absolutePath();
        if (!dir.endsWith(QLatin1Char('/')))
            dir += QLatin1Char('/');
        m_run.currSaveDir = dir;
        QString napaka;
        zapisano = writeTextFile(pot, besedilo.split(QLatin1Char('\n')), &napaka);
        if (!zapisano)
            sporoci(napaka);
        else
            datoteka = pot;
    }
    // The DBF is created from the last composition even when the dialog was cancelled or the write
    // failed, and its result does not affect the return value.
    ustvariDBF();
    return zapisano;
}

bool UrejevalnikStrukture::odpriDatoteko(const QString &pot)
{
    QString dir = QFileInfo(pot).absolutePath();
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    // The directory and the file name are taken before reading, so they stay set even when reading
    // or parsing fails.
    m_run.currSaveDir = dir;
    datoteka = pot;
    QStringList vrstice;
    QString napaka;
    if (!readTextLines(pot, vrstice, &napaka)) {
        sporoci(napaka);
        return false;
    }
    besedilo = vrstice.join(QLatin1Char('\n'));
    auto opis = std::make_unique<SplosnaStruktura>();
    opis->pocisti();
    SlovarStolpcev preveri(m_run);
    int n = 0;
    // Parsing fills a fresh description, so a failed parse keeps the previous m_opis and grid;
    // besedilo is already replaced.
    try {
        n = ParseStructure(vrstice, *opis, [this](const QString &s) { return m_run.zamenjave(s); }, preveri, pot);
    } catch (const NapakaStrukture &e) {
        sporoci(e.sporocilo());
        return false;
    }
    m_opis = std::move(opis);
    // The written table name wins over the parsed one. "OWNER.TABLE" sets both; a name without a
    // dot clears the owner.
    const QString tab = m_opis->tabelaZapisana.isEmpty() ? m_opis->tabela : m_opis->tabelaZapisana;
    const qsizetype pika = tab.indexOf(QLatin1Char('.'));
    if (pika >= 0) {
        nastaviLastnika(tab.left(pika).trimmed());
        m_tabela = tab.mid(pika + 1).trimmed();
    } else {
        m_lastnik.clear();
        m_tabela = tab.trimmed();
    }
    QStringList kl;
    for (const tipKljuc &k : m_opis->kljuci())
        kl << k.imePolja + QLatin1Char(' ') + k.tipPolja;
    kljuc = kl.join(QLatin1Char('\n'));
    autoPolje = m_opis->poljeAuto;
    autoSekvenca = m_opis->sekAuto;
    // The decimals item as the file writes it: the description keeps 0 for an empty one, and
    // a NUMBER without a scale must not come back as INTEGER when the file is written again.
    QHash<QString, QString> decimalke;
    bool vStrukturi = false;
    // The lines up to and including the first one containing "STRUKTURA" are skipped. After that
    // each line with at least five items maps its upper-cased first item to its fifth.
    for (const QString &l : vrstice) {
        if (!vStrukturi) {
            vStrukturi = l.contains(QLatin1String("STRUKTURA"));
            continue;
        }
        const QStringList d = l.split(QLatin1Char(','));
        if (d.size() > 4)
            decimalke.insert(d.at(0).trimmed().toUpper(), d.at(4).trimmed());
    }
    Q_UNUSED(n);
    m_mreza.clear();
    const QList<tipKolone> kolone = m_opis->kolone();
    for (const tipKolone &k : kolone) {
        VrsticaMreze v;
        // Every column in the file travels, so PR is always marked; UPD follows the column's
        // update flag.
        v.pr = Oznaka;
        v.upd = k.update ? Oznaka : Prazno;
        v.kolona = k.imePolja;
        v.tip = k.tipPolja;
        v.dol = QString::number(k.dolzina);
        // Types other than NUMBER, INTEGER and DATE leave the decimals cell empty.
        if (k.tipPolja == QLatin1String("NUMBER") || k.tipPolja == QLatin1String("INTEGER"))
            v.dec = decimalke.value(k.imePolja.toUpper(), QString::number(k.decMest));
        else if (k.tipPolja == QLatin1String("DATE"))
            v.dec = master() ? QStringLiteral("10") : QStringLiteral("19");
        v.odvKolona = k.mKolona;
        v.odvTabela = k.mTabela;
        m_mreza << v;
    }
    return true;
}

}  // namespace zvt
