// Entry points of the two structure editors for the "Priprava" menu: modal windows over
// the session of the run.
#pragma once

class QWidget;

namespace zvt {

class ZvtRun;

// "Nastavi strukturo prenosa": structure files of ordinary tables.
void odpriUrejevalnikStrukture(QWidget *parent, ZvtRun &run);
// "Nastavi strukturo prenosa za Master/Detail": structure files of master tables.
void odpriUrejevalnikMasterDetail(QWidget *parent, ZvtRun &run);

}  // namespace zvt
