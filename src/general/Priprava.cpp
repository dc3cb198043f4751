#include "general/Priprava.h"

#include "general/Struktura.h"

#include "transfer/ColumnValues.h"
#include "transfer/PreparationRun.h"
#include "transfer/PreparedFiles.h"
#include "transfer/TransferContext.h"
#include "transfer/TransferDbf.h"
#include "transfer/TransferProgress.h"

#include "formats/DateText.h"
#include "runtime/LongTextStore.h"
#include "oracle/OracleQuery.h"
#include "runtime/Paths.h"
#include "runtime/RunUi.h"

#include <QRegularExpression>

namespace zvt {

using namespace transfer;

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

namespace {

// Every column exists: the file alone is what is read.
class BrezSlovarja : public PreverjanjeStolpcev {
public:
    bool ColumnExists(const QString &, const QString &, const QString &, bool) override { return true; }
};

}  // namespace

bool jeMasterStruktura(const QString &path)
{
    return path.endsWith(QLatin1String(".mst"), Qt::CaseInsensitive);
}

bool poljaStruktureIzDatoteke(const QString &path, QList<tipDBFStruktura> &polja, QString *error)
{
    QStringList vrstice;
    if (!readTextLines(path, vrstice, error))
        return false;
    SplosnaStruktura opis;
    opis.pocisti();
    BrezSlovarja slovar;
    try {
        ParseStructure(vrstice, opis, [](const QString &s) { return s; }, slovar, path);
    } catch (const NapakaStrukture &e) {
        if (error)
            *error = e.sporocilo();
        return false;
    }
    if (opis.kolone().isEmpty()) {
        if (error)
            *error = path + QStringLiteral(": struktura nima stolpcev");
        return false;
    }
    polja = poljaStrukture(opis, jeMasterStruktura(path));
    return true;
}

QString dbfStrukture(const QString &path, bool detail)
{
    QString ime = path;
    ime.chop(4);
    ime = TransferDBFName(ime, detail);
    const FileDirNameResult deli = FileDirName(ime);
    return najdiPot(deli.FileDir + QString::fromStdString(dbf::TXBase::StandardDBFName(deli.fileName.toStdString())));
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
    const QString pogoj = QStringLiteral(" datumipl>= to_date('") + cas + QStringLiteral("','") + formats::journalMinuteModel() + QStringLiteral("')");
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

TransferResult PrepareGeneralTable(TransferContext &ctx, const SplosnaStruktura &opis, const GeneralPreparationOptions &options,
                                   const std::function<void(qint64)> &rows, QString *dbfPath)
{
    TransferResult rez;
    const bool detail = options.detail;

    if (const QString slabo = preveriImena(opis); !slabo.isEmpty()) {
        rez.ran = false;
        rez.message = slabo;
        return rez;
    }
    const QList<tipKolone> kolone = opis.kolone();
    const QList<tipKljuc> kljuci = opis.kljuci();

    // 1. The DBF: the structure file's path without its extension. Its rows are written into a
    // temporary beside it; the file is replaced when the rows are all there.
    const QString pot = dbfStrukture(options.structureFile, detail);
    rez.folder = FileDirName(pot).FileDir;
    if (dbfPath)
        *dbfPath = pot;
    PreparedFiles datoteke(ctx);
    QString zakaj;
    dbf::TXBase *taDBF = datoteke.add(pot, &zakaj);
    if (!taDBF) {
        rez.ran = false;
        rez.message = zakaj;
        return rez;
    }
    // Every column needs its field: a value without one would be lost.
    for (const tipKolone &k : kolone) {
        if (k.imePolja.size() > 10)
            zakaj = QStringLiteral("ime stolpca %1 je daljše od 10 znakov, kolikor jih ima ime polja DBF").arg(k.imePolja);
        else if (taDBF->GetFieldNumberFromName(k.imePolja.toUpper().toStdString()) == 0)
            zakaj = QStringLiteral("tabela nima polja %1").arg(k.imePolja);
        if (!zakaj.isEmpty()) {
            rez.ran = false;
            rez.message = pot + QStringLiteral(": ") + zakaj + QStringLiteral("; priprava ni izvedena.");
            return rez;
        }
    }
    if (!detail && taDBF->GetFieldNumberFromName("POPRAVI") == 0) {
        rez.ran = false;
        rez.message = pot + QStringLiteral(": tabela nima polja POPRAVI; priprava ni izvedena.");
        return rez;
    }

    // 2. Replication: only rows stamped since the last clean refresh of this table. The
    // condition belongs to this run's statement; the page's filter stays as the user typed it.
    QString filter = options.filter;
    if (ctx.replication()) {
        SlovarStolpcev slovar(ctx);
        slovar.ColumnExists(QString(), opis.tabela, QStringLiteral("#####"), false);
        if (slovar.ColumnExists(QString(), opis.tabela, QStringLiteral("DATUMIPL"), false))
            filter = filterZReplikacijo(filter, ctx.lastCleanRun(opis.tabela.toUpper()));
    }

    // 3. The rows.
    TOracleDataSet quDyn(&ctx.session());
    quDyn.SetReadBuffer(1000);
    quDyn.SetReadOnly(true);
    quDyn.SQL() << QStringLiteral("select * from ") + opis.tabela + QLatin1Char(' ');
    if (!filter.trimmed().isEmpty())
        quDyn.SQL() << filter;
    PreparationRun end(ctx, rez,
                       {.family = opis.tabela,
                        .unchanged = QStringLiteral("; datoteka ") + pot + QStringLiteral(" je ostala nespremenjena."),
                        .closingMessage = QStringLiteral("PODATKI SO PRIPRAVLJENI"),
                        .closingAfterPrepare = true},
                       [&] { datoteke.abandon(); }, [&](QString *error) { return datoteke.commit(rez.folder, error); });
    try {
        quDyn.Open();
    } catch (const EOracleError &e) {
        return end.databaseError(e.Message());
    }

    TransferProgress &napredek = ctx.progress();
    LongTextStore &store = ctx.longTexts();
    qint64 stevec = 0;
    auto pokazi = [&] {
        napredek.counter(opis.tabela, Counter::Prepared, stevec);
        if (rows)
            rows(stevec);
        napredek.progress(rez.read, -1);
    };
    while (!quDyn.Eof()) {
        if (ctx.cancelRequested()) {
            rez.stopped = true;
            break;
        }
        QStringList vrednostiKljuca;
        // The long-text keys are built from the key values without their trailing blanks, as
        // the refresh reads them from the file.
        for (const tipKljuc &k : kljuci)
            vrednostiKljuca << trimRight(quDyn.FieldAsString(k.imePolja));
        try {
            // Every value is converted and checked before the record is appended, so that a
            // row that cannot travel whole does not travel at all.
            QList<QPair<QString, QString>> vrednosti;
            if (!detail)
                vrednosti << qMakePair(QStringLiteral("POPRAVI"), QStringLiteral("*"));
            for (const tipKolone &k : kolone) {
                QString v = quDyn.FieldAsString(k.imePolja);
                if (k.tipPolja == QLatin1String("DATE")) {
                    v = trimRight(v);
                } else if (const LongTextField vrsta = longTextKind(k.tipPolja); vrsta != LongTextField::Other) {
                    const LongTextStore::Result r = store.ShraniLongText(kljucDolgegaBesedila(opis, k.imePolja, vrednostiKljuca), v, vrsta);
                    if (!r.ok)
                        throw RowError(k.imePolja + QStringLiteral(": ") + r.error);
                    v = r.value;
                }
                vrednosti << qMakePair(k.imePolja, v);
            }
            PreparedFiles::appendRow(*taDBF, vrednosti);
            ++stevec;
        } catch (const RowError &e) {
            ++rez.errors;
            QStringList opisKljuca;
            for (qsizetype i = 0; i < kljuci.size(); ++i)
                opisKljuca << kljuci.at(i).imePolja + QStringLiteral(" (") + vrednostiKljuca.at(i) + QLatin1Char(')');
            ctx.ui().showMessage(opis.tabela + QStringLiteral(": vrstica ") + opisKljuca.join(QLatin1Char(' '))
                                     + QStringLiteral(" ni pripravljena: ") + e.message(),
                                 DialogKind::Error);
        }
        quDyn.Next();
        ++rez.read;
        if (rez.read % 100 == 0)
            pokazi();
    }
    quDyn.Close();
    // The last count, also for tables of fewer than 100 rows.
    pokazi();
    rez.newRows = stevec;
    // The old file stays after a stop: a preparation that did not reach its last row is no
    // transfer file.
    return end.finish();
}

}  // namespace zvt
