// The settings of MONITOR.INI: where the file lies, every key with its default and reading
// rule, writing them back, and the check that the transfer and log directories exist.
#pragma once

#include "settings/IniFile.h"
#include "runtime/RunUi.h"

#include <QProcessEnvironment>
#include <QString>

namespace zvt {

// The settings file's name.
inline constexpr const char *SettingsFileName = "MONITOR.INI";

// Where MONITOR.INI lies: in the directory named by ZVT_CONFIG_DIR when that is set; else
// beside the program when a MONITOR.INI is there (a portable install); else in
// $XDG_CONFIG_HOME/zvt (~/.config/zvt). The file is found without regard to the case of
// its name. The directory need not exist yet; saving creates it.
QString potNastavitev(const QString &programDir,
                      const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment());

// The default directories, in place of the drive-letter directories of Windows installs.
// All lie below $XDG_DATA_HOME/zvt (~/.local/share/zvt):
//   transfer files  .../zvt/prenos/         log files  .../zvt/
//   replication     .../zvt/repl/           replication log  .../zvt/repl/log/
struct PrivzeteMape {
    QString saveDir, dirLog, replSaveDir, replDirLog;
    static PrivzeteMape zaOkolje(const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment());
};

// The settings as the program holds them. Directories always end with '/'.
struct Nastavitve {
    QString currUser;
    QString currServer;
    QString currSaveDir;
    QString currDirLog;
    QString currReplSaveDir;
    QString currReplDirLog;
    QString currOwner;
    bool currReplikacija = false;
    QString currLargeRBName = QStringLiteral("LARGERB");
    bool currSamoPreverjanje = false;
    bool currTrigers = false;
    QString currShrani;
    // Filled from the stored passwords when "CURR_SHRANI" is "KTZ7".
    QString currPassword;
    // Written rows a refresh commits together: "COMMIT_EVERY" in [ZVT], the environment
    // variable ZVT_COMMIT_EVERY winning; 1 (a commit per row) unless one of them holds a
    // whole number of 2 or more.
    int currCommitEvery = 1;
    // Why a COMMIT_EVERY or ZVT_COMMIT_EVERY value was not used (naming the setting and the
    // value); empty when it was used or not set.
    QString commitEveryError;
};

// The batch size of commits from the settings file's value and the environment's (which wins
// when set and not empty). Anything but a whole number from 1 to 1,000,000 gives 1, and
// `error` says which value was not used.
int beriCommitEvery(const QString &iniValue, const QString &envValue, QString *error = nullptr);

// A stored Boolean: only "N" reads as false.
bool beriDaNe(const QString &value);
// A Boolean as stored: "D" or "N".
QString zapisDaNe(bool value);

// Reads the settings: every key with its default, the replication directories in place of
// the transfer and log directories when replication is on, and, when "CURR_SHRANI" is
// "KTZ7", the stored password of `currServer` and `currUser` into `currPassword` (a
// stored password that cannot be used leaves it as it was and sets `passwordError`).
// Directories accept both separators and get their closing '/'.
Nastavitve preberiNastavitve(const IniFile &ini, const PrivzeteMape &privzete, QString *passwordError = nullptr,
                             const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment());

// Writes the "ZVT" keys from the settings: never the password ("CURR_PASSWORD" is always
// "xxxxx"); not "CURR_LARGERB" or "CURR_SHRANI".
bool ShraniNastavitev(IniFile &ini, const Nastavitve &n, QString *error = nullptr);

// Checks that a directory exists. If not, asks "Direktorij <path> ne obstaja!       Generiraj ?"
// as a warning; on Yes creates it level by level. A level that cannot be created is
// reported as "Direktorija <prefix> NE MOREM KREIRATI!". True when the directory exists
// at the end.
bool preveriDirektorij(const QString &path, RunUi &ui);

// Checks the transfer directory and, only if that one is there, the log directory.
bool preveriDirektorije(const QString &savePath, const QString &logPath, RunUi &ui);

// The multi-installation file: one line per database, "NAME=...". A database runs in
// multi-installation mode when the first line whose upper-cased text begins with the
// upper-cased name and "=" contains "TRUE" anywhere.
inline constexpr const char *MultiInstallFileName = "vecInstalacij";

// Multi-installation mode for database `instanca`, from "vecInstalacij" in `dir` (found
// without regard to case). False when the file is missing; false with `error` when it
// cannot be read.
bool aliJeVecInstacijNaTrenutniInstanci(const QString &instanca, const QString &dir, QString *error = nullptr);

}  // namespace zvt
