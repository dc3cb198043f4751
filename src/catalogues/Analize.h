// The medical-data analyses: definitions PR908CXR with their HC entry carried by its code, and
// their XML texts I_XML_X03. The refresh inserts a definition the target lacks together with a
// new XML row, and overwrites one it has, XML included, when the row is marked "*".
#pragma once

#include "transfer/TransferRegistry.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace zvt::catalogues {

// The preparation page "tabPrAnaMedHC".
struct AnaPreparationPage {
    QString edAHCFilter = QStringLiteral("%");  // "'POR','AND','BOD'    ali % za VSE"
    // "tudi update": the rows carry "*" in POPRAVI, so that the refresh may overwrite.
    bool cbAHCUpdate = true;
    QString edAHC908, edAHCXML;
    bool btAHCPripravaEnabled = true;
    bool btShraniVisible = false, btShraniEnabled = false;
};

// The refresh page "tabOsveziAnaMedHC"; its check box "samo preveri" is the run's (cbAHCTest).
struct AnaRefreshPage {
    QString ed908Vseh, ed908Novih, ed908Popr, ed908Nap;
    QString edXMLVseh, edXMLNovih, edXMLPopr, edXMLNap;
    bool btAHCOsveziEnabled = true;
};

// The condition of the preparation's filter: "code_908 in (<filter>) and", or empty for "%" and
// an empty filter. The filter is the user's own list of quoted codes and goes in as typed.
QString analizeFilter(const QString &text);

// A date as the analyses files carry it, "DDMMYYYY" or "DDMMYYYY HH:MM:SS" (the date text
// without its dots): NULL when empty; RowError naming `field` when it is no such date.
QVariant analysisDate(const QString &text, const QString &field);

transfer::TransferResult pripraviAnalize(transfer::TransferContext &ctx, AnaPreparationPage &page);
transfer::TransferResult osveziAnalize(transfer::TransferContext &ctx, AnaRefreshPage &page);

}  // namespace zvt::catalogues
