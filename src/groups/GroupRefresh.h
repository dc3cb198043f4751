// The groups and activities refresh: the ten transfer files of the groups preparation brought
// into the target, step by step (GroupSteps.h), then the closing pass that deletes the group
// links the source no longer has, the journal row, the summary file "napGrupe.txt" in
// "rezultati" and the log entry.
#pragma once

#include "groups/GroupPreparation.h"
#include "groups/GroupSteps.h"

#include "transfer/TransferRegistry.h"

#include <QList>
#include <QString>

namespace zvt::groups {

// The ten steps, in the order they run.
const QList<StepDefinition> &groupSteps();

// The summary of a groups refresh: the header, the rule and one line per table (the HCs
// before PO061SPG), as summaryText gives it.
QString groupsSummary(const transfer::StagedRefresh &run);

// The closing pass: the links of every group of "xg_grupe.str" (in `dir`) that the link files
// no longer give are deleted, each committed at once. The groups memo shows the file's text
// afterwards (nothing when there is no file). Gives the lines "BRISANO <table> <group>
// <code>" of the deleted links; a failed deletion is counted under its table and named in the
// memo, and the pass goes on.
QStringList pobrisiOdvecnePovezave(transfer::StagedRefresh &run, GrupeStrani &page, const QString &dir);

// The whole refresh ("Osveži" of tabOsveziGrupe, REFRESH GRUPE). The files are read from
// `dir`, or from the transfer directory when it is empty.
transfer::TransferResult osveziGrupe(transfer::TransferContext &ctx, GrupeStrani &page, const QString &dir = {});

// REFRESH GRUPE and the page's button: the log-parameter initialisation, then the refresh
// from word 3's directory when given.
transfer::TransferResult refreshGroupsCommand(transfer::TransferContext &ctx, GrupeStrani &page,
                                              const transfer::TransferRequest &request);

inline const QString GroupsSummaryFile = QStringLiteral("napGrupe.txt");

}  // namespace zvt::groups
