/*
 * Drives the two general-table pages over one shared SplosniPrenos. A structure file is read into
 * `opis` and into the page fields. "Priprava" then hands `opis`, the chosen file and the filter to
 * PrepareGeneralTable, and "Osveži" hands `opis` and the tick list to RefreshGeneralTable. The
 * desktop handlers and the registered PREPARE and REFRESH lambdas call the same member functions.
 * A structure must therefore be read (spGetStrClick or preberiStrukturo) before its run, and the
 * run uses whatever `opis` was read last. Progress comes back through callbacks that write counter
 * text into `strani` and `stevci`.
 */
#include "general/SplosneTabele.h"

#include "general/Osvezitev.h"
#include "general/Priprava.h"

#include "transfer/TransferContext.h"
#include "transfer/TriggerGuards.h"

#include "runtime/Paths.h"
#include "runtime/RunUi.h"

namespace zvt {

using namespace transfer;

QString SplosneStrani::filterDialoga() const
{
    return cbDetail ? QStringLiteral("Strukture (*.mst)|*.mst") : QStringLiteral("Strukture (*.str)|*.str");
}

QString SplosneStrani::privzetaKoncnica() const
{
    return cbDetail ? QStringLiteral("mst") : QStringLiteral("str");
}

// A linear search on the upper-cased name; the first match decides, and a name missing from the
// list reports false.
bool SplosneStrani::IsFieldCheckedForUpdate(const QString &AFieldName) const
{
    const QString ime = AFieldName.toUpper();
    for (const PoljeZaPopravek &p : cbUpdateFields)
        if (p.ime == ime)
            return p.izbrano;
    return false;
}

void SplosniPrenos::napolniPoljaZaPopravek()
{
    strani.cbUpdateFields.clear();
    // One item per column in structure order, replacing any ticks the user set; for example
    // NAZIVIPL comes in unticked and NAZIV ticked (the IPL test ignores case).
    for (const tipKolone &k : opis.kolone())
        strani.cbUpdateFields << PoljeZaPopravek{k.imePolja.toUpper(), !k.imePolja.endsWith(QLatin1String("IPL"), Qt::CaseInsensitive)};
}

bool SplosniPrenos::naloziStrukturo(TransferContext &ctx, const QString &pot, QString *napaka)
{
    QStringList vrstice;
    QString zakaj;
    // When the reader gives no reason, the message falls back to the path and a fixed text.
    if (!readTextLines(pot, vrstice, &zakaj)) {
        if (napaka)
            *napaka = zakaj.isEmpty() ? pot + QStringLiteral(": datoteke ni mogoče prebrati") : zakaj;
        return false;
    }
    // Cleared first so keys and columns of an earlier structure cannot carry over; after a failed
    // load the description stays empty or partly filled.
    opis.pocisti();
    // A fresh dictionary per load; the TABELA line of the file sets the owner and table it checks
    // columns against.
    SlovarStolpcev slovar(ctx);
    try {
        // Only NapakaStrukture fails the load; ParseStructure's result, -1 when a column does not
        // exist, is dropped here.
        ParseStructure(vrstice, opis, [&ctx](const QString &s) { return ctx.substitute(s); }, slovar, pot);
    } catch (const NapakaStrukture &e) {
        if (napaka)
            *napaka = e.sporocilo();
        return false;
    }
    // The names are checked after substitution, and the first bad name fails the load with the
    // path in front.
    if (const QString slabo = preveriImena(opis); !slabo.isEmpty()) {
        if (napaka)
            *napaka = pot + QStringLiteral(": ") + slabo;
        return false;
    }
    return true;
}

bool SplosniPrenos::preberiStrukturo(TransferContext &ctx, QString *napaka)
{
    if (!naloziStrukturo(ctx, strani.edStrOsvezitev, napaka))
        return false;
    strani.gbOsvezitev = opis.tabela;
    // The context gets the table without its schema prefix, e.g. "ABC.TAB" gives "TAB".
    ctx.setCurrentTable(opis.currTabela());
    strani.btOsSplosnoEnabled = true;
    strani.edKljucOsv = kljuciZaStran(opis, QStringLiteral(", "));
    strani.edAutoOsv = autoZaStran(opis);
    // The list is filled for every structure read, unattended runs included (an empty list
    // would update nothing); the ticks the user set for this same structure are kept.
    QStringList imena;
    for (const tipKolone &k : opis.kolone())
        imena << k.imePolja.toUpper();
    QStringList imenaSeznama;
    for (const PoljeZaPopravek &p : strani.cbUpdateFields)
        imenaSeznama << p.ime;
    // Refilled when the list belongs to another file or when the upper-cased column names differ
    // in content or order, e.g. after the file was edited.
    if (strani.cbUpdateFieldsZa != strani.edStrOsvezitev || imena != imenaSeznama)
        napolniPoljaZaPopravek();
    strani.cbUpdateFieldsZa = strani.edStrOsvezitev;
    return true;
}

bool SplosniPrenos::sbOsvGetStrClick(TransferContext &ctx, const QString &pot, QString *napaka)
{
    strani.edStrOsvezitev = pot;
    ctx.setTransferDir(normalizirajMapo(FileDirName(pot).FileDir));
    stevci = {};
    // A structure chosen anew gets a fresh list.
    strani.cbUpdateFieldsZa.clear();
    return preberiStrukturo(ctx, napaka);
}

bool SplosniPrenos::spGetStrClick(TransferContext &ctx, const QString &pot, QString *napaka)
{
    ctx.setTransferDir(normalizirajMapo(FileDirName(pot).FileDir));
    strani.edStrPriprava = pot;
    // The filter and counter are emptied before loading, so they are empty even when the load
    // fails; a caller that sets a filter must do so after this call.
    strani.edFilter.clear();
    strani.edStevecPriprave.clear();
    if (!naloziStrukturo(ctx, pot, napaka))
        return false;
    strani.gbPriprava = opis.tabela;
    strani.btPrSplosnoEnabled = true;
    strani.edKljucPriprava = kljuciZaStran(opis, QStringLiteral(" "));
    strani.edAutoPriprava = autoZaStran(opis);
    return true;
}

TransferResult SplosniPrenos::btPrSplosnoClick(TransferContext &ctx)
{
    // Without a chosen structure nothing runs and no message is set.
    if (strani.edStrPriprava.isEmpty()) {
        TransferResult r;
        r.ran = false;
        return r;
    }
    strani.edStevecPriprave.clear();
    GeneralPreparationOptions o;
    o.structureFile = strani.edStrPriprava;
    o.filter = strani.edFilter;
    o.detail = strani.cbDetail;
    // Each running count lands as text in the page counter, and the prepared file's path lands in
    // zadnjiDBF.
    TransferResult r = PrepareGeneralTable(ctx, opis, o, [this](qint64 n) { strani.edStevecPriprave = QString::number(n); },
                                           &strani.zadnjiDBF);
    // The DBF view is offered whatever the result of the run.
    strani.btDBFPregledVisible = true;
    return r;
}

TransferResult SplosniPrenos::btOsSplosnoClick(TransferContext &ctx, bool samoPregled)
{
    if (strani.edStrOsvezitev.isEmpty()) {
        ctx.ui().showMessage(QStringLiteral("Izberi strukturno datoteko"), DialogKind::Warning);
        TransferResult r;
        r.ran = false;
        return r;
    }
    // The triggers of the table's own schema; switched on again however the refresh ends.
    const QString lastnik = opis.predpona().isEmpty() ? ctx.user() : opis.predpona().chopped(1);
    TableTriggerGuard trigerji(ctx, lastnik, opis.currTabela());
    if (!trigerji.ok()) {
        TransferResult r;
        r.ran = false;
        return r;
    }
    // "Osveži" stays disabled however the run ends.
    struct Gumbi {
        SplosneStrani &st;
        explicit Gumbi(SplosneStrani &s) : st(s)
        {
            st.btOsSplosnoEnabled = false;
            st.btOsvPrekiniEnabled = true;
        }
        ~Gumbi()
        {
            st.btOsSplosnoEnabled = true;
            st.btOsvPrekiniEnabled = false;
        }
    } gumbi(strani);
    // Emptied before the run, so a counter the refresh never reports stays empty.
    stevci = {};
    GeneralRefreshOptions o;
    o.structureFile = strani.edStrOsvezitev;
    o.checkOnly = samoPregled;
    // The ticks are read live through IsFieldCheckedForUpdate each time the refresh asks about a
    // column.
    o.updated = [this](const QString &c) { return strani.IsFieldCheckedForUpdate(c); };
    return RefreshGeneralTable(ctx, opis, o, [this](Counter c, const QString &v) {
        switch (c) {
        case Counter::Read: stevci.vseh = v; break;
        case Counter::New: stevci.novih = v; break;
        case Counter::Changed: stevci.razlicnih = v; break;
        case Counter::Inserted: stevci.dodanih = v; break;
        case Counter::Updated: stevci.popravljenih = v; break;
        case Counter::Errors: stevci.napak = v; break;
        case Counter::Untranslated: stevci.brezSifre = v; break;
        // The refresh page has no field for the prepared count.
        case Counter::Prepared: break;
        }
    });
}

std::shared_ptr<SplosniPrenos> registerGeneralTables(TransferRegistry &registry)
{
    // The shared_ptr goes into d.state and back to the caller; the lambdas capture only a raw
    // pointer, which is valid as long as that object lives.
    auto prenos = std::make_shared<SplosniPrenos>();
    FamilyDescriptor d;
    d.refreshes = d.prepares = true;
    d.checkOnlyBox = GeneralCheckOnlyBox;
    d.page = QStringLiteral("general");
    d.state = prenos;
    SplosniPrenos *p = prenos.get();
    d.prepare = [p](TransferContext &ctx, const TransferRequest &req) {
        // NAME.mst names a master structure: prepared as "Detail tabela" does, without POPRAVI.
        QString pot = req.structureFile;
        // Detail is decided by the request's table name, not by the structure file; the path then
        // loses its last four characters before najdiPot.
        const bool detail = req.table.endsWith(QLatin1String(".mst"), Qt::CaseInsensitive);
        if (detail) {
            pot.chop(4);
            pot = najdiPot(pot);
        }
        p->strani.cbDetail = detail;
        QString napaka;
        TransferResult r;
        if (!p->spGetStrClick(ctx, pot, &napaka)) {
            r.ran = false;
            r.message = napaka;
            return r;
        }
        // Set after spGetStrClick, because that call clears the filter.
        p->strani.edFilter = req.filter;
        return p->btPrSplosnoClick(ctx);
    };
    d.refresh = [p](TransferContext &ctx, const TransferRequest &req) {
        // Unlike sbOsvGetStrClick, this keeps the transfer directory and cbUpdateFieldsZa, so a
        // repeated REFRESH of the same file keeps the ticks.
        p->strani.edStrOsvezitev = req.structureFile;
        QString napaka;
        TransferResult r;
        if (!p->preberiStrukturo(ctx, &napaka)) {
            r.ran = false;
            r.message = napaka;
            return r;
        }
        // Check-only comes from the context's box named GeneralCheckOnlyBox.
        return p->btOsSplosnoClick(ctx, ctx.checkBox(GeneralCheckOnlyBox));
    };
    registry.addGeneral(std::move(d));
    return prenos;
}

}  // namespace zvt
