// The catalogue families as the command lists and the desktop know them: codebooks (SKS), print
// forms (OBR), parameters (PARAM), medical-data analyses (ANALIZEHC, refreshed only; prepared as
// a general table) and palettes (PALETE).
#pragma once

#include "catalogues/Analize.h"
#include "catalogues/Obrazci.h"
#include "catalogues/Parametri.h"
#include "catalogues/Palete.h"
#include "catalogues/Sifranti.h"
#include "transfer/TransferRegistry.h"

namespace zvt {

// The pages of the common codebooks, kept between runs.
struct SksState : transfer::FamilyState {
    catalogues::SksPreparationPage priprava;
    catalogues::SksRefreshPage osvezitev;
};

// The pages of the print forms, kept between runs.
struct ObrState : transfer::FamilyState {
    catalogues::ObrPreparationPage priprava;
    catalogues::ObrRefreshPage osvezitev;
};

// The pages of the parameters, kept between runs.
struct ParState : transfer::FamilyState {
    catalogues::ParPreparationPage priprava;
    catalogues::ParRefreshPage osvezitev;
};

// The pages of the medical-data analyses, kept between runs.
struct AnaState : transfer::FamilyState {
    catalogues::AnaPreparationPage priprava;
    catalogues::AnaRefreshPage osvezitev;
};

// The pages of the palettes, kept between runs.
struct PalState : transfer::FamilyState {
    catalogues::PalPreparationPage priprava;
    catalogues::PalRefreshPage osvezitev;
};

// Registers every catalogue family; one whose transfers are not built yet is registered without
// them, so that its commands are reported and never run as general tables.
void registerCatalogues(transfer::TransferRegistry &registry);

}  // namespace zvt
