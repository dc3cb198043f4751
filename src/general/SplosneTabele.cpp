#include "SplosneTabele.h"

#include "Osvezitev.h"
#include "Priprava.h"

#include "Paths.h"
#include "ZvtRun.h"

namespace zvt {

QString SplosneStrani::filterDialoga() const
{
    return cbDetail ? QStringLiteral("Strukture (*.mst)|*.mst") : QStringLiteral("Strukture (*.str)|*.str");
}

QString SplosneStrani::privzetaKoncnica() const
{
    return cbDetail ? QStringLiteral("mst") : QStringLiteral("str");
}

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
    for (const tipKolone &k : opis.kolone())
        strani.cbUpdateFields << PoljeZaPopravek{k.imePolja.toUpper(), !k.imePolja.endsWith(QLatin1String("IPL"), Qt::CaseInsensitive)};
}

bool SplosniPrenos::naloziStrukturo(ZvtRun &run, const QString &pot, QString *napaka)
{
    QStringList vrstice;
    QString zakaj;
    if (!readTextLines(pot, vrstice, &zakaj)) {
        if (napaka)
            *napaka = zakaj.isEmpty() ? pot + QStringLiteral(": datoteke ni mogoče prebrati") : zakaj;
        return false;
    }
    opis.pocisti();
    SlovarStolpcev slovar(run);
    try {
        ParseStructure(vrstice, opis, [&run](const QString &s) { return run.zamenjave(s); }, slovar, pot);
    } catch (const NapakaStrukture &e) {
        if (napaka)
            *napaka = e.sporocilo();
        return false;
    }
    if (const QString slabo = preveriImena(opis); !slabo.isEmpty()) {
        if (napaka)
            *napaka = pot + QStringLiteral(": ") + slabo;
        return false;
    }
    return true;
}

bool SplosniPrenos::preberiStrukturo(ZvtRun &run, QString *napaka)
{
    if (!naloziStrukturo(run, strani.edStrOsvezitev, napaka))
        return false;
    strani.gbOsvezitev = opis.tabela;
    run.currTabela = opis.currTabela();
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
    if (strani.cbUpdateFieldsZa != strani.edStrOsvezitev || imena != imenaSeznama)
        napolniPoljaZaPopravek();
    strani.cbUpdateFieldsZa = strani.edStrOsvezitev;
    return true;
}

bool SplosniPrenos::sbOsvGetStrClick(ZvtRun &run, const QString &pot, QString *napaka)
{
    strani.edStrOsvezitev = pot;
    run.currSaveDir = normalizirajMapo(FileDirName(pot).FileDir);
    stevci = {};
    // A structure chosen anew gets a fresh list.
    strani.cbUpdateFieldsZa.clear();
    return preberiStrukturo(run, napaka);
}

bool SplosniPrenos::spGetStrClick(ZvtRun &run, const QString &pot, QString *napaka)
{
    run.currSaveDir = normalizirajMapo(FileDirName(pot).FileDir);
    strani.edStrPriprava = pot;
    strani.edFilter.clear();
    strani.edStevecPriprave.clear();
    if (!naloziStrukturo(run, pot, napaka))
        return false;
    strani.gbPriprava = opis.tabela;
    strani.btPrSplosnoEnabled = true;
    strani.edKljucPriprava = kljuciZaStran(opis, QStringLiteral(" "));
    strani.edAutoPriprava = autoZaStran(opis);
    return true;
}

TransferResult SplosniPrenos::btPrSplosnoClick(ZvtRun &run)
{
    run.pKonec = false;
    if (strani.edStrPriprava.isEmpty()) {
        TransferResult r;
        r.izvedeno = false;
        return r;
    }
    strani.edStevecPriprave.clear();
    TransferResult r = PrepareGeneralTable(run, *this);
    strani.btDBFPregledVisible = true;
    return r;
}

TransferResult SplosniPrenos::btOsSplosnoClick(ZvtRun &run)
{
    if (strani.edStrOsvezitev.isEmpty()) {
        run.ui().showMessage(QStringLiteral("Izberi strukturno datoteko"), DialogKind::Warning);
        TransferResult r;
        r.izvedeno = false;
        return r;
    }
    run.pKonec = false;
    // The triggers of the table's own schema; switched on again however the refresh ends.
    const QString lastnik = opis.predpona().isEmpty() ? run.currUser : opis.predpona().chopped(1);
    IzklopljeniTrigerji trigerji(run, lastnik, run.currTabela);
    if (!trigerji.ok()) {
        TransferResult r;
        r.izvedeno = false;
        return r;
    }
    return RefreshGeneralTable(run, *this);
}

void registrirajSplosneTabele(TransferRegistry &registry, SplosniPrenos &prenos)
{
    registry.registrirajSplosno(Smer::Prepare, [&prenos](ZvtRun &run, const TransferRequest &req) {
        // NAME.mst names a master structure: prepared as "Detail tabela" does, without POPRAVI.
        QString pot = req.strukturnaDatoteka;
        const bool detail = req.tabela.endsWith(QLatin1String(".mst"), Qt::CaseInsensitive);
        if (detail) {
            pot.chop(4);
            pot = najdiPot(pot);
        }
        prenos.strani.cbDetail = detail;
        QString napaka;
        TransferResult r;
        if (!prenos.spGetStrClick(run, pot, &napaka)) {
            r.izvedeno = false;
            r.sporocilo = napaka;
            return r;
        }
        prenos.strani.edFilter = req.filter;
        return prenos.btPrSplosnoClick(run);
    });
    registry.registrirajSplosno(Smer::Refresh, [&prenos](ZvtRun &run, const TransferRequest &req) {
        prenos.strani.edStrOsvezitev = req.strukturnaDatoteka;
        QString napaka;
        TransferResult r;
        if (!prenos.preberiStrukturo(run, &napaka)) {
            r.izvedeno = false;
            r.sporocilo = napaka;
            return r;
        }
        return prenos.btOsSplosnoClick(run);
    });
}

}  // namespace zvt
