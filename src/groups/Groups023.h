// The 023 groups: the groups of KA023GRP chosen by the 023 list, with their HC links
// (PO011HC0) and service links (PO023GRP), through three transfer files of the transfer
// directory. The refresh resolves every code at the target and stamps the rows there
// (sysdate and the logged-on user); only USER_CRE of PO023GRP comes from the file.
#pragma once

#include "groups/GroupPreparation.h"
#include "transfer/TransferRegistry.h"

#include <QStringList>

namespace zvt::transfer {
class TransferContext;
}

namespace zvt::groups {

// The three transfer files, in the order they are filled and refreshed.
QStringList group023FileNames();

// "Pripravi" of the 023 page: the 023 list of the memo as it stands. Missing files are
// created first; the files are replaced whole when every row has been read, otherwise they
// stay as they were. There is no unattended 023 preparation.
transfer::TransferResult pripraviGrupe023(transfer::TransferContext &ctx, const GrupeStrani &page);

// REFRESH GRUPE023 and "Osveži" of TabOsvezi023: the files from `request.path` when given,
// otherwise from the transfer directory; the summary into "napGrupe023.txt" in "rezultati"
// below the transfer directory and the log. No journal row.
transfer::TransferResult osveziGrupe023(transfer::TransferContext &ctx, const transfer::TransferRequest &request);

}  // namespace zvt::groups
