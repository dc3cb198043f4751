// The editors are driven on the same demo installations as the general-table tests: SOURCE
// (where files are composed and prepared) and TARGET (refreshed), with the demo structure files
// in a transfer directory.
#pragma once

#include "GeneralFixture.h"

namespace zvt::test::editors {

using EditorBase = zvt::test::GeneralFixture;

}  // namespace zvt::test::editors
