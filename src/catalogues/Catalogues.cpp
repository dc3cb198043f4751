/*
 * Registers the five catalogue families with the transfer registry: SKS, OBR, PARAM, ANALIZEHC and
 * PALETE. Each family gets a state object held by a `shared_ptr` in its descriptor. Its prepare
 * and refresh lambdas capture a raw pointer into that state, which stays valid while the
 * descriptor keeps the state alive. Both the page and the item carry the family's name.
 */
#include "catalogues/Catalogues.h"

namespace zvt {

using namespace transfer;

namespace {

// Every family built here refreshes, and its page is named after its item; `prepares` only sets
// the flag, and each family assigns its own `prepare` lambda.
FamilyDescriptor family(const char *item, bool prepares, const char *checkOnlyBox, const char *pathField)
{
    FamilyDescriptor d;
    d.item = QLatin1String(item);
    d.refreshes = true;
    d.prepares = prepares;
    d.checkOnlyBox = QLatin1String(checkOnlyBox);
    d.pathField = QLatin1String(pathField);
    d.page = d.item;
    return d;
}

}  // namespace

void registerCatalogues(TransferRegistry &registry)
{
    FamilyDescriptor sks = family("SKS", true, "cbSKSsamoPreverjanje", "edPotSKS");
    auto sksState = std::make_shared<SksState>();
    sks.state = sksState;
    // This raw pointer stays valid because `sks.state` keeps the object alive once the descriptor
    // is in the registry.
    SksState *s = sksState.get();
    sks.prepare = [s](TransferContext &ctx, const TransferRequest &) { return catalogues::pripraviSifrante(ctx, s->priprava); };
    sks.refresh = [s](TransferContext &ctx, const TransferRequest &) { return catalogues::osveziSifrante(ctx, s->osvezitev); };
    registry.add(std::move(sks));

    FamilyDescriptor obr = family("OBR", true, "cbOBRsamoPreverjanje", "edPotOBR");
    auto obrState = std::make_shared<ObrState>();
    obr.state = obrState;
    ObrState *o = obrState.get();
    obr.prepare = [o](TransferContext &ctx, const TransferRequest &) { return catalogues::pripraviObrazce(ctx, o->priprava); };
    obr.refresh = [o](TransferContext &ctx, const TransferRequest &) { return catalogues::osveziObrazce(ctx, o->osvezitev); };
    registry.add(std::move(obr));

    // PARAM has an empty path field, and its check-only box is named `cbOsveziParametri`.
    FamilyDescriptor par = family("PARAM", true, "cbOsveziParametri", "");
    auto parState = std::make_shared<ParState>();
    par.state = parState;
    ParState *p = parState.get();
    par.prepare = [p](TransferContext &ctx, const TransferRequest &) { return catalogues::pripraviParametre(ctx, p->priprava); };
    par.refresh = [p](TransferContext &ctx, const TransferRequest &) { return catalogues::osveziParametre(ctx, p->osvezitev); };
    registry.add(std::move(par));

    // PREPARE ANALIZEHC names a general table: the analyses are prepared from their page only.
    FamilyDescriptor ana = family("ANALIZEHC", false, "cbAHCTest", "edPotOBR");
    auto anaState = std::make_shared<AnaState>();
    ana.state = anaState;
    AnaState *a = anaState.get();
    // Only `refresh` is set; `prepare` stays empty, to match `prepares` being false.
    ana.refresh = [a](TransferContext &ctx, const TransferRequest &) { return catalogues::osveziAnalize(ctx, a->osvezitev); };
    registry.add(std::move(ana));
    // PALETE prepares and refreshes but names no check-only box.
    FamilyDescriptor pal = family("PALETE", true, "", "edPotOBR");
    auto palState = std::make_shared<PalState>();
    pal.state = palState;
    PalState *pl = palState.get();
    pal.prepare = [pl](TransferContext &ctx, const TransferRequest &) { return catalogues::preparePalettesCommand(ctx, pl->priprava); };
    pal.refresh = [pl](TransferContext &ctx, const TransferRequest &) { return catalogues::uvoziPalete(ctx, pl->osvezitev); };
    registry.add(std::move(pal));
}

}  // namespace zvt
