// The traces a refresh leaves in files: lines appended to the log file and the result file
// rewritten in the "rezultati" directory below the transfer directory. Also the table of
// the last successful runs by kind, which replication reads, and the quiet message.
#pragma once

#include "runtime/RunUi.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zvt {

// "LUNA_SYS.LOG" in single-installation mode, "ZVT_" + the installation's application
// schema user + ".LOG" in multi-installation mode (one log per installation).
QString imeLogDatoteke(bool currMoreInstall, const QString &currUserAsVrba);

// Appends `meDyn` to the log file in `currDirLog`, each line followed by CR LF. A missing
// file is created; an existing file is found whatever the case of its name (no twin is
// made). On any failure the message "Napaka pri pisanju v: " and the file name goes through
// `ui`, nothing of this call is written, and false is returned; the caller goes on.
bool DajVLog(const QString &currDirLog, bool currMoreInstall, const QString &currUserAsVrba, const QStringList &meDyn,
             RunUi &ui);

// The directory of the result files below a transfer directory.
inline constexpr const char *ResultDirectory = "rezultati";

// The result file of a general table: its name without the schema prefix, and ".rez".
QString imeRezultataTabele(const QString &tabela);

// The path of result file `name` in "rezultati" below `transferDir`, found without regard
// to case where it exists.
QString potRezultata(const QString &transferDir, const QString &name);

// Rewrites result file `name` with `lines` (CR LF), creating "rezultati" below `transferDir`
// when it is missing. On failure `error` names the file.
bool zapisiRezultat(const QString &transferDir, const QString &name, const QStringList &lines, QString *error = nullptr);

// A message shown only when no unattended run is in progress.
void infoMessage(RunUi &ui, bool pAutomatika, const QString &niz);

// The last successful run of each kind, as loaded from the journal for replication.
struct aCharChar {
    QString vrsta;  // kind
    QString datum;  // "DD.MM.YYYY HH24:MI"
};

class ZadnjeOsvezitve {
public:
    static constexpr qsizetype MaxEntries = 200;
    static inline const QString NoRun = QStringLiteral("1.1.1900");

    // Forgets the loaded runs; done before each load, so that a later installation of a
    // multi-installation run never sees the runs of an earlier one.
    void clear();
    // Appends one run; false (and nothing appended) when the table is full.
    bool dodaj(const QString &vrsta, const QString &datum);
    // The time text of the first entry whose kind equals `vrsta` exactly, else "1.1.1900".
    QString najdizadnjiRefresh(const QString &vrsta) const;
    qsizetype p_refrZadnji() const { return m_entries.size(); }

private:
    QList<aCharChar> m_entries;
};

}  // namespace zvt
