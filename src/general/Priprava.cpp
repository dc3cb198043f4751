#include "Priprava.h"

#include "SplosneTabele.h"
#include "Struktura.h"

#include "OracleQuery.h"
#include "Paths.h"
#include "TransferDBF.h"
#include "ZvtRun.h"

#include <QRegularExpression>

#include <memory>

namespace zvt {

tipDBFStruktura prirediTip(const QString &ime, const QString &tip, int dolzina, int decimalk)
{
    tipDBFStruktura e{ime, QStringLiteral("C"), dolzina, decimalk};
    const QString t = tip.toUpper();
    if (t == QLatin1String("INTEGER") || t == QLatin1String("NUMBER")) {
        e.dolzina = dolzina + (decimalk != 0 ? 1 : 0);
        e.decimalk = 0;
    } else if (t == QLatin1String("DATE")) {
        e.dolzina = 19;
        e.decimalk = 0;
    } else if (!t.isEmpty() && QStringLiteral("LONG,CLOB,BLOB").contains(t)) {
        e.tip = QStringLiteral("M");
        e.dolzina = 10;
        e.decimalk = 0;
    }
    return e;
}

bool CreateDBFFromStructure(ZvtRun &run, const QString &path, const QList<tipDBFStruktura> &entries)
{
    auto neuspeh = [&](const QString &zakaj) {
        run.ui().showMessage(QStringLiteral("Neuspešno kreiranje tabele:") + path + (zakaj.isEmpty() ? QString() : QStringLiteral("\r\n") + zakaj),
                             DialogKind::Error);
        return false;
    };
    // DBFCreate would cut a long name to 10 characters and clamp lengths; refuse instead, so
    // that no column arrives under another name or shortened.
    int sirina = 1;
    for (const tipDBFStruktura &e : entries) {
        if (e.polje.size() > 10)
            return neuspeh(QStringLiteral("ime stolpca %1 je daljše od 10 znakov, kolikor jih ima ime polja DBF").arg(e.polje));
        if (e.dolzina < 1 || e.dolzina > 255)
            return neuspeh(QStringLiteral("stolpec %1: dolžina %2 ni med 1 in 255").arg(e.polje).arg(e.dolzina));
        sirina += e.tip == QLatin1String("D") ? 8 : e.tip == QLatin1String("L") ? 1 : e.tip == QLatin1String("M") ? 10 : e.dolzina;
    }
    if (entries.size() > dbf::TXBase::MaxFields)
        return neuspeh(QStringLiteral("tabela ima %1 stolpcev, DBF jih sprejme %2").arg(entries.size()).arg(dbf::TXBase::MaxFields));
    if (sirina > dbf::TXBase::MaxRecordLen)
        return neuspeh(QStringLiteral("zapis bi imel %1 znakov, DBF jih sprejme %2").arg(sirina).arg(dbf::TXBase::MaxRecordLen));
    std::vector<std::string> polja;
    for (const tipDBFStruktura &e : entries)
        polja.push_back((e.polje + QLatin1Char('=') + e.tip + QString::number(e.dolzina)).toStdString());
    try {
        dbf::TXBase taDBF;
        taDBF.SetFilename(path.toLocal8Bit().toStdString());
        if (!taDBF.DBFCreate(path.toLocal8Bit().toStdString(), polja))
            return neuspeh(QString::fromStdString(taDBF.LastErrorMessage()));
    } catch (const std::exception &e) {
        return neuspeh(QString::fromLocal8Bit(e.what()));
    }
    return true;
}

bool generirajDBF(ZvtRun &run, const QString &upor, const QString &tabela)
{
    QList<tipDBFStruktura> polja{{QStringLiteral("POPRAVI"), QStringLiteral("C"), 1, 0}};
    TOracleDataSet quCol(&run.osOracle);
    quCol.SQL() << QStringLiteral("select * from all_tab_columns where owner=:upor and table_name=:tabela")
                << QStringLiteral("order by column_id");
    quCol.DeclareVariable(QStringLiteral("upor"), otString);
    quCol.DeclareVariable(QStringLiteral("tabela"), otString);
    quCol.SetVariable(QStringLiteral("upor"), upor);
    quCol.SetVariable(QStringLiteral("tabela"), tabela);
    quCol.Open();
    while (!quCol.Eof()) {
        const qint64 natancnost = quCol.FieldAsInteger(QStringLiteral("data_precision"));
        const int dolzina = int(natancnost >= 1 ? natancnost : quCol.FieldAsInteger(QStringLiteral("data_length")));
        polja << prirediTip(quCol.FieldAsString(QStringLiteral("column_name")), quCol.FieldAsString(QStringLiteral("data_type")),
                            dolzina, int(quCol.FieldAsInteger(QStringLiteral("data_scale"))));
        quCol.Next();
    }
    quCol.Close();
    if (tabela.compare(QLatin1String("PR908CXR"), Qt::CaseInsensitive) == 0)
        polja << tipDBFStruktura{QStringLiteral("CODE_055"), QStringLiteral("C"), 10, 0};
    return CreateDBFFromStructure(run, normalizirajMapo(run.currSaveDir) + tabela + QStringLiteral(".DBF"), polja);
}

QList<tipDBFStruktura> poljaStrukture(const SplosnaStruktura &opis, bool detail)
{
    QList<tipDBFStruktura> polja;
    if (!detail)
        polja << tipDBFStruktura{QStringLiteral("POPRAVI"), QStringLiteral("C"), 1, 0};
    for (const tipKolone &k : opis.kolone()) {
        // MEMO is the structure files' own word for a text kept as a memo.
        const QString tip = k.tipPolja == QLatin1String("MEMO") ? QStringLiteral("CLOB") : k.tipPolja;
        polja << prirediTip(k.imePolja.toUpper(), tip, k.dolzina, k.decMest);
    }
    return polja;
}

QString TransferDBFName(const QString &name, bool detail)
{
    if (!detail)
        return name;
    // Only the file name counts: a folder with a dot in its name changes nothing.
    const FileDirNameResult d = FileDirName(name);
    const qsizetype pika = d.fileName.indexOf(QLatin1Char('.'));
    if (pika < 0)
        return name;
    return d.FileDir + d.fileName.left(pika + 1);
}

dbf::TFieldType LongTextFieldType(const QString &type)
{
    if (type == QLatin1String("MEMO") || type == QLatin1String("CLOB") || type == QLatin1String("LONG"))
        return dbf::xbfMemo;
    if (type == QLatin1String("VARCHAR2"))
        return dbf::xbfChar;
    return dbf::xbfUnknown;
}

LongTextField vrstaDolgegaBesedila(const QString &type)
{
    switch (LongTextFieldType(type)) {
    case dbf::xbfMemo:
        return LongTextField::Memo;
    case dbf::xbfChar:
        return LongTextField::Character;
    default:
        return LongTextField::Other;
    }
}

QString kljucDolgegaBesedila(const SplosnaStruktura &opis, const QString &stolpec, const QStringList &vrednostiKljuca)
{
    // The first key value alone is what a table with one key has always used; further key
    // values are added so that rows sharing their first key keep their own texts.
    QString k = opis.tabelaZapisana + stolpec;
    for (qsizetype i = 0; i < vrednostiKljuca.size(); ++i)
        k += (i == 0 ? QString() : QStringLiteral("|")) + vrednostiKljuca.at(i);
    return k;
}

namespace {

// The filter with the replication condition: before an ORDER BY clause when there is one,
// joined with " and " to a where clause or starting one.
QString filterZReplikacijo(const QString &filter, const QString &cas)
{
    const QString pogoj = QStringLiteral(" datumipl>= to_date('") + cas + QStringLiteral("','DD.MM.YYYY HH24:MI')");
    static const QRegularExpression orderBy(QStringLiteral("\\border\\s+by\\b"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = orderBy.match(filter);
    const QString pred = m.hasMatch() ? filter.left(m.capturedStart()) : filter;
    const QString po = m.hasMatch() ? filter.mid(m.capturedStart()) : QString();
    QString out = pred.trimmed().isEmpty() ? QStringLiteral(" where ") + pogoj : pred.trimmed() + QStringLiteral(" and ") + pogoj;
    if (!po.isEmpty())
        out += QLatin1Char(' ') + po;
    return out;
}

}  // namespace

TransferResult PrepareGeneralTable(ZvtRun &run, SplosniPrenos &prenos)
{
    TransferResult rez;
    const SplosnaStruktura &opis = prenos.opis;
    SplosneStrani &st = prenos.strani;
    const bool detail = st.cbDetail;

    if (const QString slabo = preveriImena(opis); !slabo.isEmpty()) {
        rez.izvedeno = false;
        rez.sporocilo = slabo;
        return rez;
    }
    const QList<tipKolone> kolone = opis.kolone();
    const QList<tipKljuc> kljuci = opis.kljuci();

    // 1. The DBF: the structure file's path without its extension.
    QString ime = st.edStrPriprava;
    ime.chop(4);
    ime = TransferDBFName(ime, detail);
    const FileDirNameResult deli = FileDirName(ime);
    const QString pot = najdiPot(deli.FileDir + QString::fromStdString(dbf::TXBase::StandardDBFName(deli.fileName.toStdString())));
    rez.mapa = deli.FileDir;
    auto taDBF = std::make_unique<dbf::TXBase>();
    taDBF->SetFilename(pot.toLocal8Bit().toStdString());
    try {
        taDBF->Open();
    } catch (const dbf::EXBaseException &e) {
        rez.izvedeno = false;
        rez.sporocilo = pot + QStringLiteral(": ") + QString::fromLocal8Bit(e.what());
        return rez;
    }
    // Every column needs its field: a value without one would be lost.
    for (const tipKolone &k : kolone) {
        QString zakaj;
        if (k.imePolja.size() > 10)
            zakaj = QStringLiteral("ime stolpca %1 je daljše od 10 znakov, kolikor jih ima ime polja DBF").arg(k.imePolja);
        else if (taDBF->GetFieldNumberFromName(k.imePolja.toUpper().toStdString()) == 0)
            zakaj = QStringLiteral("tabela nima polja %1").arg(k.imePolja);
        if (!zakaj.isEmpty()) {
            rez.izvedeno = false;
            rez.sporocilo = pot + QStringLiteral(": ") + zakaj + QStringLiteral("; priprava ni izvedena.");
            return rez;
        }
    }
    if (!detail && taDBF->GetFieldNumberFromName("POPRAVI") == 0) {
        rez.izvedeno = false;
        rez.sporocilo = pot + QStringLiteral(": tabela nima polja POPRAVI; priprava ni izvedena.");
        return rez;
    }
    taDBF->DBFZap(0);

    // 2. Replication: only rows stamped since the last clean refresh of this table. The
    // condition belongs to this run's statement; the page's filter stays as the user typed it.
    QString filter = st.edFilter;
    if (run.p_replikacija) {
        SlovarStolpcev slovar(run);
        slovar.ColumnExists(QString(), opis.tabela, QStringLiteral("#####"), false);
        if (slovar.ColumnExists(QString(), opis.tabela, QStringLiteral("DATUMIPL"), false))
            filter = filterZReplikacijo(filter, run.najdizadnjiRefresh(opis.tabela.toUpper()));
    }

    // 3. The rows.
    TOracleDataSet quDyn(&run.osOracle);
    quDyn.SetReadBuffer(1000);
    quDyn.SetReadOnly(true);
    quDyn.SQL() << QStringLiteral("select * from ") + opis.tabela + QLatin1Char(' ');
    if (!filter.trimmed().isEmpty())
        quDyn.SQL() << filter;
    try {
        quDyn.Open();
    } catch (const EOracleError &e) {
        rez.izvedeno = false;
        rez.sporocilo = opis.tabela + QStringLiteral(": ") + e.Message();
        return rez;
    }

    TransferProgress &napredek = run.napredek();
    LongTextStore &store = run.FFileStringList();
    qint64 stevec = 0;
    while (!quDyn.Eof()) {
        if (run.prekinjeno()) {
            rez.prekinjeno = true;
            break;
        }
        QStringList vrednostiKljuca;
        for (const tipKljuc &k : kljuci)
            vrednostiKljuca << quDyn.FieldAsString(k.imePolja);
        try {
            // Every value is converted and checked before the record is appended, so that a
            // row that cannot travel whole does not travel at all.
            QList<QPair<QString, QString>> vrednosti;
            for (const tipKolone &k : kolone) {
                QString v = quDyn.FieldAsString(k.imePolja);
                if (k.tipPolja == QLatin1String("DATE")) {
                    while (v.endsWith(QLatin1Char(' ')))
                        v.chop(1);
                } else if (const LongTextField vrsta = vrstaDolgegaBesedila(k.tipPolja); vrsta != LongTextField::Other) {
                    const LongTextStore::Result r = store.ShraniLongText(kljucDolgegaBesedila(opis, k.imePolja, vrednostiKljuca), v, vrsta);
                    if (!r.ok)
                        throw NapakaVrstice(k.imePolja + QStringLiteral(": ") + r.error);
                    v = r.value;
                }
                const qsizetype dolzina = dolzinaVDBF(v);
                const int polje = taDBF->GetFieldNumberFromName(k.imePolja.toUpper().toStdString());
                if (dolzina < 0 || dolzina > taDBF->GetFieldSize(polje))
                    zapisiPoljeDBF(*taDBF, k.imePolja, v);  // throws the precise reason
                vrednosti << qMakePair(k.imePolja, v);
            }
            taDBF->Insert();
            if (!detail)
                zapisiPoljeDBF(*taDBF, QStringLiteral("POPRAVI"), QStringLiteral("*"));
            for (const auto &p : vrednosti)
                zapisiPoljeDBF(*taDBF, p.first, p.second);
            taDBF->Post();
            ++stevec;
        } catch (const NapakaVrstice &e) {
            ++rez.napak;
            QStringList opisKljuca;
            for (qsizetype i = 0; i < kljuci.size(); ++i)
                opisKljuca << kljuci.at(i).imePolja + QStringLiteral(" (") + vrednostiKljuca.at(i) + QLatin1Char(')');
            run.ui().showMessage(opis.tabela + QStringLiteral(": vrstica ") + opisKljuca.join(QLatin1Char(' '))
                                     + QStringLiteral(" ni pripravljena: ") + e.sporocilo(),
                                 DialogKind::Error);
        }
        quDyn.Next();
        ++rez.vseh;
        if (rez.vseh % 100 == 0) {
            st.edStevecPriprave = QString::number(stevec);
            napredek.stevec(QStringLiteral("edStevecPriprave"), st.edStevecPriprave);
            napredek.napredek(rez.vseh, -1);
        }
    }
    quDyn.Close();
    st.edStevecPriprave = QString::number(stevec);
    napredek.stevec(QStringLiteral("edStevecPriprave"), st.edStevecPriprave);
    // The last count, also for tables of fewer than 100 rows.
    napredek.napredek(rez.vseh, -1);
    taDBF->Close();
    st.zadnjiDBF = pot;
    rez.novih = stevec;
    if (!run.pAutomatika)
        run.infoMessage(QStringLiteral("PODATKI SO PRIPRAVLJENI"));
    return rez;
}

}  // namespace zvt
