/*
 * Refreshes the groups and their links in the database from the ten transfer files. The step
 * definitions describe, for each file, its table, the code lookups that turn referenced codes into
 * keys, the existence query and the update and insert statements; GroupStepRunner runs them one
 * after another under a single StagedRefresh. osveziGrupe first opens every file and checks its
 * fields and the long-text store, so a missing part stops the run before anything is written.
 * After the steps, a deletion pass removes database links of the groups in the groups file that
 * the link files no longer list. The run's counters, keyed by table name, then feed the journal
 * row, the summary file and the returned totals.
 */
#include "groups/GroupRefresh.h"

#include "groups/GroupInit.h"

#include "transfer/ColumnValues.h"
#include "transfer/StagedRefresh.h"
#include "transfer/TransferContext.h"
#include "transfer/TransferDbf.h"
#include "transfer/TransferProgress.h"

#include "dbf/XBase.h"
#include "oracle/OracleQuery.h"
#include "oracle/OracleSession.h"
#include "oracle/OracleTypes.h"
#include "runtime/LongTextStore.h"
#include "runtime/Paths.h"
#include "runtime/RunUi.h"

#include <QHash>
#include <QSet>

#include <memory>
#include <vector>

namespace zvt::groups {

using namespace transfer;

namespace {

// The code lookups. "The highest status" puts rows without a status last, so that a link hangs
// on the row the refresh keeps current (a plain "desc" takes a NULL-status duplicate first).
const QString LookupGroup = QStringLiteral("select sifra061 from vrba.ka061grp where code_061=:code_061 order by stat_061 desc nulls last");
// Same ordering as the group lookup, so an activity code that has several rows resolves to the one
// with the highest status and never to a NULL-status duplicate ahead of it.
const QString LookupActivity =
    QStringLiteral("select sifra060 from vrba.ka060ak0 where code_060=:code_060 order by stat_060 desc nulls last");
// Any unit with the code, whatever its status; the PO061SPG step uses this one.
const QString LookupAnyUnit = QStringLiteral("select sifra031 from vrba.kr031org where code_031=:code_031");
// Only units with stat_031 '1' are found, so an activity can only be linked to an active unit; the
// activities step uses this one.
const QString LookupActiveUnit = QStringLiteral("select sifra031 from vrba.kr031org where code_031=:code_031 and stat_031='1'");
// Used by every step that refers to an HC, including both ends of the HC hierarchy, with the same
// status ordering as the group lookup.
const QString LookupHc = QStringLiteral("select sifra055 from vrba.ka055hc0 where code_055=:code_055 order by stat_055 desc nulls last");
const QString LookupService = QStringLiteral("select sifra011 from vrba.ka011nhc where code_011=:code_011");

// A column filled from a code lookup rather than from the file. In every step here the index is
// the position in that step's lookup list of the lookup that yields the key. For example, in
// PO061GRP the activity lookup comes first (0) and the group lookup second (1), so SIFRA060 takes
// index 0 and SIFRA061 takes index 1.
BoundColumn key(const char *variable, int index)
{
    return {QLatin1String(variable), Bind::Key, index, {}, {}};
}

// Gives every listed variable the same bind kind, with index -1 (not taken from a lookup) and no
// long-text fields.
QList<BoundColumn> as(Bind bind, std::initializer_list<const char *> variables)
{
    QList<BoundColumn> out;
    for (const char *v : variables)
        out << BoundColumn{QLatin1String(v), bind, -1, {}, {}};
    return out;
}

// Builds the ten steps in the order they run. Link steps resolve codes through database lookups,
// so the tables they point at have to be written first: groups and activities come before
// PO061GRP, and HCs come before PO065HC0, PO055SHC, KA055LAB and KA062NHH. Otherwise a code that
// is new in this transfer would not yet be found.
QList<StepDefinition> makeSteps()
{
    QList<StepDefinition> s;

    StepDefinition grupe;
    grupe.file = QStringLiteral("xgk61grp");
    grupe.table = QStringLiteral("KA061GRP");
    grupe.label = QStringLiteral("GRUPE");
    grupe.trigger = QStringLiteral("BTKA061GRP");
    // Names the groups file's CODE_061 field for the runner's empty-row handling.
    grupe.skipWhenEmpty = QStringLiteral("CODE_061");
    // The existence query is bound by the group code from the file and ordered the same way as
    // LookupGroup. The row it finds first is the same row that the link steps later resolve the
    // code to.
    grupe.existence = QStringLiteral("select grp.*,to_char(grp.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl from vrba.ka061grp grp where code_061=:code_061 order by stat_061 desc nulls last");
    // Index -1 with a field name: the bind value comes straight from the file's CODE_061, not from
    // a lookup.
    grupe.existenceBinds = {{QStringLiteral("code_061"), -1, QStringLiteral("CODE_061"), false}};
    grupe.update = {QStringLiteral("update vrba.ka061grp set "),
                    QStringLiteral(" DESC_061=:DESC_061, LEVEL231=:LEVEL231, CODE_061=:CODE_061, EMPTY061=:EMPTY061,"),
                    QStringLiteral("  DATUMIPL=to_date(:DATUMIPL,'DD.MM.YYYY HH24:MI:SS'), USER_IPL=:USER_IPL,TYPE_061=:TYPE_061, STAT_061=:STAT_061,SIFRA038=:SIFRA038 "),
                    QStringLiteral(" WHERE SIFRA061=:SIFRA061")};
    // A new group gets its key from vrba.getSequence. The code is the only identity the file
    // carries.
    grupe.insert = {QStringLiteral("insert into vrba.ka061grp"),
                    QStringLiteral(" (SIFRA061, DESC_061, LEVEL231, CODE_061, EMPTY061, DATUMIPL, USER_IPL,"),
                    QStringLiteral("  TYPE_061, STAT_061,SIFRA038)"), QStringLiteral("  values"),
                    QStringLiteral(" (vrba.getSequence('KA061GRP'),:DESC_061,:LEVEL231,:CODE_061,:EMPTY061,to_date(:DATUMIPL,'DD.MM.YYYY HH24:MI:SS'),:USER_IPL,"),
                    QStringLiteral("  :TYPE_061,:STAT_061,:SIFRA038)")};
    // The column of the found row whose value the update's WHERE binds.
    grupe.rowKey = QStringLiteral("SIFRA061");
    grupe.change = ChangeTest::Later;
    // SIFRA038 is bound as an integer; the other variables use the default binding.
    grupe.columns = as(Bind::Integer, {"SIFRA038"});
    s << grupe;

    StepDefinition akt;
    akt.file = QStringLiteral("xgk60ak0");
    akt.table = QStringLiteral("KA060AK0");
    akt.label = QStringLiteral("AKTIVNOSTI");
    akt.trigger = QStringLiteral("BTKA060AK0");
    // This is the only lookup here whose last flag is set. The message prefix is the text written
    // when no active unit matches.
    akt.lookups = {{QStringLiteral("CODE_031"), LookupActiveUnit, QStringLiteral("Ni oddelka "), true}};
    akt.existence = QStringLiteral("select ak.*,to_char(ak.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl from vrba.ka060ak0 ak where code_060=:code_060 order by stat_060 desc nulls last");
    akt.existenceBinds = {{QStringLiteral("code_060"), -1, QStringLiteral("CODE_060"), false}};
    akt.update = {QStringLiteral("update vrba.ka060ak0 set "),
                  QStringLiteral(" TIP__060=:TIP__060, SIFR1061=:SIFR1061, OPIS_060=:OPIS_060, TIPIZ060=:TIPIZ060,DOD__060=:DOD__060, IZVID060=:IZVID060,"),
                  QStringLiteral(" TRAJ_060=:TRAJ_060, SOCT_060=:SOCT_060, CASE_060=:CASE_060, SSIF_NE4=:SSIF_NE4,DATUMIPL=to_date(:DATUMIPL,'DD.MM.YYYY HH24:MI:SS'), USER_IPL=:USER_IPL,"),
                  QStringLiteral(" PREV_060=:PREV_060, SIFRA031=:SIFRA031, EXSTC060=:EXSTC060, STAT_060=:STAT_060,TR_TP060=:TR_TP060, TR_PA060=:TR_PA060, TRTPR060=:TRTPR060,"),
                  QStringLiteral(" TRTEX060=:TRTEX060, TRTAD060=:TRTAD060, TEZ__060=:TEZ__060, TTER_060=:TTER_060, INFO_060=:INFO_060, SIFR2060=:SIFR2060"),
                  QStringLiteral(" WHERE SIFRA060=:SIFRA060 ")};
    akt.insert = {QStringLiteral("insert into vrba.ka060ak0"),
                  QStringLiteral(" (SIFRA060, TIP__060, SIFR1061, OPIS_060, TIPIZ060, DOD__060, IZVID060,"),
                  QStringLiteral("  TRAJ_060, SOCT_060, CASE_060, CODE_060, SSIF_NE4, DATUMIPL, USER_IPL,"),
                  QStringLiteral("  PREV_060, SIFRA031, EXSTC060, STAT_060,TR_TP060, TR_PA060, TRTPR060,"),
                  QStringLiteral("  TRTEX060, TRTAD060, TEZ__060, TTER_060, INFO_060, SIFR2060)"), QStringLiteral("  values"),
                  QStringLiteral(" (vrba.getSequence('KA060AK0'),:TIP__060,:SIFR1061,:OPIS_060,:TIPIZ060,:DOD__060,:IZVID060,"),
                  QStringLiteral("  :TRAJ_060,:SOCT_060,:CASE_060,:CODE_060,:SSIF_NE4, to_date(:DATUMIPL,'DD.MM.YYYY HH24:MI:SS'),:USER_IPL,"),
                  QStringLiteral("  :PREV_060,:SIFRA031,:EXSTC060,:STAT_060,:TR_TP060, :TR_PA060, :TRTPR060,"),
                  QStringLiteral("  :TRTEX060,:TRTAD060,:TEZ__060,:TTER_060,:INFO_060,:SIFR2060)")};
    akt.rowKey = QStringLiteral("SIFRA060");
    akt.change = ChangeTest::Later;
    // The duration and TR/TE columns are bound as integers.
    akt.columns = as(Bind::Integer, {"TRAJ_060", "TR_TP060", "TR_PA060", "TRTPR060", "TRTEX060", "TRTAD060", "TEZ__060"});
    // INFO_060 is bound as a long text, with INFO060 and the row's CODE_060 as its other two
    // fields. The long-text store is loaded before the first step runs.
    akt.columns << key("SIFRA031", 0)
                << BoundColumn{QStringLiteral("INFO_060"), Bind::LongText, -1, QStringLiteral("INFO060"), QStringLiteral("CODE_060")};
    s << akt;

    StepDefinition po61;
    po61.file = QStringLiteral("xgo61grp");
    po61.table = QStringLiteral("PO061GRP");
    po61.label = QStringLiteral("PO061GRP");
    po61.lookups = {{QStringLiteral("CODE_060"), LookupActivity, QStringLiteral("Ni aktivnosti "), false},
                    {QStringLiteral("CODE_061"), LookupGroup, QStringLiteral("Ni grupe "), false}};
    // The pair of keys from the two lookups is the whole identity of a PO061GRP link. The step has
    // no update and uses ChangeTest::Never, so it only inserts pairs that are missing.
    po61.existence = QStringLiteral("select * from vrba.po061grp where sifra061=:sifra061 and sifra060=:sifra060");
    // The first bind takes the group key (lookup 1) and the second the activity key (lookup 0),
    // matching the order of the lookups.
    po61.existenceBinds = {{QStringLiteral("sifra061"), 1, {}, false}, {QStringLiteral("sifra060"), 0, {}, false}};
    po61.insert = {QStringLiteral("insert into vrba.po061grp"), QStringLiteral(" (SIFRA061, SIFRA060, DATUMIPL, USER_IPL,IDPO_061)"),
                   QStringLiteral("  values"),
                   QStringLiteral(" (:SIFRA061,:SIFRA060,to_date(:DATUMIPL,'DD.MM.YYYY HH24:MI:SS'),:USER_IPL,vrba.getSequence('PO061GRP'))")};
    po61.change = ChangeTest::Never;
    // No rowKey is set because an existing PO061GRP row is never updated.
    po61.columns = {key("SIFRA060", 0), key("SIFRA061", 1)};
    s << po61;

    StepDefinition spg;
    spg.file = QStringLiteral("xgo61spg");
    spg.table = QStringLiteral("PO061SPG");
    spg.label = QStringLiteral("PO061SPG");
    spg.trigger = QStringLiteral("BTPO061SPG");
    spg.lookups = {{QStringLiteral("CODE_031"), LookupAnyUnit, QStringLiteral("Ni oddelka "), false},
                   {QStringLiteral("CODE_061"), LookupGroup, QStringLiteral("Ni grupe "), false}};
    // A unit link is found by group key and unit key. Its own key, IDPO_061, is what the update
    // then targets.
    spg.existence = QStringLiteral("select po.*,to_char(po.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl from vrba.po061spg po where sifra061=:sifra061 and sifra031=:sifra031");
    spg.existenceBinds = {{QStringLiteral("sifra061"), 1, {}, false}, {QStringLiteral("sifra031"), 0, {}, false}};
    spg.update = {QStringLiteral("update vrba.po061spg set"),
                  QStringLiteral("ORDR_061=:ORDR_061, PERF_061=:PERF_061,LABG_061=:LABG_061,DATUMIPL=to_date(:DATUMIPL,'DD.MM.YYYY HH24:MI:SS'),USER_IPL=:USER_IPL"),
                  QStringLiteral("  WHERE idpo_061=:IDPO_061")};
    spg.insert = {QStringLiteral("insert into vrba.po061spg"),
                  QStringLiteral(" (SIFRA061, SIFRA031, ORDR_061, PERF_061,LABG_061,IDPO_061,DATUMIPL,USER_IPL)"), QStringLiteral("  values"),
                  QStringLiteral(" (:SIFRA061,:SIFRA031,:ORDR_061,:PERF_061,:LABG_061,vrba.getSequence('PO061SPG'),to_date(:DATUMIPL,'DD.MM.YYYY HH24:MI:SS'),:USER_IPL)")};
    // The update keys on the link's own id, not on the pair used to find it.
    spg.rowKey = QStringLiteral("IDPO_061");
    spg.change = ChangeTest::Later;
    spg.columns = {key("SIFRA031", 0), key("SIFRA061", 1)};
    s << spg;

    StepDefinition hc;
    hc.file = QStringLiteral("xgk55hc0");
    hc.table = QStringLiteral("KA055HC0");
    hc.label = QStringLiteral("KA055HC0");
    hc.trigger = QStringLiteral("BTKA055HC0");
    // HCs have no lookups; the existence query uses the HC code from the file and the same status
    // ordering as LookupHc.
    hc.existence = QStringLiteral("select hc.*,to_char(hc.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl from vrba.ka055hc0 hc where code_055=:code_055 order by stat_055 desc nulls last");
    hc.existenceBinds = {{QStringLiteral("code_055"), -1, QStringLiteral("CODE_055"), false}};
    hc.update = {QStringLiteral("update vrba.ka055hc0 set "),
                 QStringLiteral(" KONC_055=:KONC_055, STRU_055=:STRU_055, DATUMIPL=to_date(:DATUMIPL,'DD.MM.YYYY HH24:MI:SS'), USER_IPL=:USER_IPL, SIFRA000=:SIFRA000, TYPE_055=:TYPE_055,"),
                 QStringLiteral("  VALID055=:VALID055, DESC_055=:DESC_055, STAT_055=:STAT_055, CODE_055=:CODE_055, INFO_055=:INFO_055, CRIT_055=:CRIT_055, COTX_055=:COTX_055,"),
                 QStringLiteral("  COTXD055=:COTXD055, COTXL055=:COTXL055 "), QStringLiteral("  WHERE SIFRA055=:SIFRA055")};
    hc.insert = {QStringLiteral("insert into vrba.ka055hc0"),
                 QStringLiteral(" (SIFRA055, KONC_055, STRU_055, DATUMIPL, USER_IPL, SIFRA000, TYPE_055,"),
                 QStringLiteral("  VALID055, DESC_055, STAT_055, CODE_055, INFO_055, CRIT_055, COTX_055,"),
                 QStringLiteral("  COTXD055, COTXL055)"), QStringLiteral("  values"),
                 QStringLiteral(" (vrba.getSequence('KA055HC0'),:KONC_055,:STRU_055,to_date(:DATUMIPL,'DD.MM.YYYY HH24:MI:SS'),:USER_IPL,:SIFRA000,:TYPE_055,"),
                 QStringLiteral("  :VALID055, :DESC_055, :STAT_055, :CODE_055, :INFO_055, :CRIT_055, :COTX_055,"),
                 QStringLiteral("  :COTXD055, :COTXL055)")};
    hc.rowKey = QStringLiteral("SIFRA055");
    // HCs are the only step with ChangeTest::Always.
    hc.change = ChangeTest::Always;
    hc.columns = as(Bind::Integer, {"COTXL055"});
    // INFO_055 is bound as a long text, with INFO055 and the row's CODE_055 as its other fields,
    // the same pattern as the activities.
    hc.columns << BoundColumn{QStringLiteral("INFO_055"), Bind::LongText, -1, QStringLiteral("INFO055"), QStringLiteral("CODE_055")};
    s << hc;

    StepDefinition p65;
    p65.file = QStringLiteral("xgo65hc0");
    p65.table = QStringLiteral("PO065HC0");
    p65.label = QStringLiteral("PO065HC0");
    p65.trigger = QStringLiteral("BTPO065HC0");
    // Links HCs to groups. Both keys come from lookups, so the HC and the group must already exist
    // in the database.
    p65.lookups = {{QStringLiteral("CODE_055"), LookupHc, QStringLiteral("Ni HC-ja "), false},
                   {QStringLiteral("CODE_061"), LookupGroup, QStringLiteral("Ni grupe "), false}};
    p65.existence = QStringLiteral("select po.*,to_char(po.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl from vrba.po065hc0 po where sifra061=:sifra061 and sifra055=:sifra055");
    p65.existenceBinds = {{QStringLiteral("sifra061"), 1, {}, false}, {QStringLiteral("sifra055"), 0, {}, false}};
    p65.update = {QStringLiteral("update vrba.po065hc0 set "),
                  QStringLiteral(" DATUMIPL=to_date(:DATUMIPL,'DD.MM.YYYY HH24:MI:SS'), USER_IPL=:USER_IPL,ORDIN065=:ORDIN065, CARD_065=:CARD_065 "),
                  QStringLiteral(" WHERE IDPO_065=:IDPO_065 ")};
    p65.insert = {QStringLiteral("insert into vrba.po065hc0"),
                  QStringLiteral(" (SIFRA055, DATUMIPL, USER_IPL, SIFRA061, ORDIN065, CARD_065, IDPO_065)"), QStringLiteral("  values"),
                  QStringLiteral(" (:SIFRA055,to_date(:DATUMIPL,'DD.MM.YYYY HH24:MI:SS'),:USER_IPL,:SIFRA061,:ORDIN065,:CARD_065,vrba.getSequence('PO065HC0'))")};
    p65.rowKey = QStringLiteral("IDPO_065");
    p65.change = ChangeTest::Later;
    p65.columns = {key("SIFRA055", 0), key("SIFRA061", 1)};
    s << p65;

    StepDefinition shc;
    shc.file = QStringLiteral("xgo55shc");
    shc.table = QStringLiteral("PO055SHC");
    shc.label = QStringLiteral("PO055SHC");
    shc.trigger = QStringLiteral("BT055SHC");
    // Both ends of the HC hierarchy are HCs. CODE_055 resolves to SIFRA055 and CODEN055 to
    // SIFNA055, each through LookupHc.
    shc.lookups = {{QStringLiteral("CODE_055"), LookupHc, QStringLiteral("Ni HC-ja "), false},
                   {QStringLiteral("CODEN055"), LookupHc, QStringLiteral("Ni HC-ja "), false}};
    shc.existence = QStringLiteral("select po.*,to_char(po.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl from vrba.po055shc po where sifra055=:sifra055 and sifna055=:sifna055");
    // Bind order follows the lookups here: sifra055 from lookup 0, sifna055 from lookup 1.
    shc.existenceBinds = {{QStringLiteral("sifra055"), 0, {}, false}, {QStringLiteral("sifna055"), 1, {}, false}};
    shc.update = {QStringLiteral("update vrba.po055shc set "),
                  QStringLiteral(" DATUMIPL=to_date(:DATUMIPL,'DD.MM.YYYY HH24:MI:SS'), USER_IPL=:USER_IPL, ORDIN055=:ORDIN055, CARD_055=:CARD_055"),
                  QStringLiteral("  WHERE IDPO_055=:IDPO_055")};
    shc.insert = {QStringLiteral("insert into vrba.po055shc"),
                  QStringLiteral(" (SIFNA055,SIFRA055, DATUMIPL, USER_IPL, ORDIN055, CARD_055, IDPO_055)"), QStringLiteral("  values"),
                  QStringLiteral(" (:SIFNA055,:SIFRA055,to_date(:DATUMIPL,'DD.MM.YYYY HH24:MI:SS'),:USER_IPL,:ORDIN055,:CARD_055,vrba.getSequence('PO055SHC'))")};
    shc.rowKey = QStringLiteral("IDPO_055");
    shc.change = ChangeTest::Later;
    shc.columns = {key("SIFRA055", 0), key("SIFNA055", 1)};
    s << shc;

    StepDefinition nhc;
    nhc.file = QStringLiteral("xgk62nhc");
    nhc.table = QStringLiteral("KA062NHC");
    nhc.label = QStringLiteral("KA062NHC");
    nhc.trigger = QStringLiteral("BTKA062NHC");
    nhc.lookups = {{QStringLiteral("CODE_060"), LookupActivity, QStringLiteral("Ni aktivnosti "), false},
                   {QStringLiteral("CODE_011"), LookupService, QStringLiteral("Ni storitve "), false}};
    // A service of an activity is identified by the activity key and the service key. SIFRA062 is
    // its own id, taken from the sequence on insert.
    nhc.existence = QStringLiteral("select ka.*,to_char(ka.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl from vrba.ka062nhc ka where ka.sifra060=:sifra060 and ka.sifra011=:sifra011");
    nhc.existenceBinds = {{QStringLiteral("sifra060"), 0, {}, false}, {QStringLiteral("sifra011"), 1, {}, false}};
    nhc.update = {QStringLiteral("update vrba.ka062nhc set "),
                  QStringLiteral(" KOL1_062=:KOL1_062, STAT_062=:STAT_062,DATUMIPL=to_date(:DATUMIPL,'DD.MM.YYYY HH24:MI:SS'),USER_IPL=:USER_IPL,OBV__110=:OBV__110,DAY__231=:DAY__231,TYPE_231=:TYPE_231,TYPES231=:TYPES231"),
                  QStringLiteral("  WHERE SIFRA062=:SIFRA062")};
    nhc.insert = {QStringLiteral("insert into vrba.ka062nhc"),
                  QStringLiteral(" (SIFRA060,SIFRA011, KOL1_062, STAT_062,DATUMIPL, USER_IPL, SIFRA062,OBV__110,DAY__231,TYPE_231,TYPES231)"),
                  QStringLiteral("  values"),
                  QStringLiteral(" (:SIFRA060,:SIFRA011,:KOL1_062,:STAT_062,to_date(:DATUMIPL,'DD.MM.YYYY HH24:MI:SS'),:USER_IPL,vrba.getSequence('KA062NHC'),:OBV__110,:DAY__231,:TYPE_231,:TYPES231)")};
    nhc.rowKey = QStringLiteral("SIFRA062");
    nhc.change = ChangeTest::Later;
    nhc.columns = {key("SIFRA060", 0), key("SIFRA011", 1)};
    // KOL1_062 is bound as an integer here; KA062NHH binds the same column as a decimal.
    nhc.columns << as(Bind::Integer, {"KOL1_062"});
    s << nhc;

    StepDefinition lab;
    lab.file = QStringLiteral("xgk55lab");
    lab.table = QStringLiteral("KA055LAB");
    lab.label = QStringLiteral("KA055LAB");
    lab.trigger = QStringLiteral("BTKA055LAB");
    lab.lookups = {{QStringLiteral("CODE_055"), LookupHc, QStringLiteral("Ni HCja "), false}};
    // Laboratory data has at most the HC key to identify it. The HC key is also the row key for
    // the update.
    lab.existence = QStringLiteral("select ka.*,to_char(ka.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl  from vrba.ka055lab ka where ka.sifra055=:sifra055");
    // This is the only existence bind whose last flag is set.
    lab.existenceBinds = {{QStringLiteral("sifra055"), 0, {}, true}};
    lab.update = {QStringLiteral("update vrba.ka055lab set "),
                  QStringLiteral("IZVID055=:IZVID055, SSIF_GP1=:SSIF_GP1, REF__055=:REF__055, REFMI055=:REFMI055, REFMA055=:REFMA055, VRMIN055=:VRMIN055, VRMAX055=:VRMAX055, VRED_055=:VRED_055, TOL__055=:TOL__055,OPOZ_055=:OPOZ_055, PREV_055=:PREV_055, STIZP055=:STIZP055, STDEC055=:STDEC055, RESUL055=:RESUL055, SIFRA=:SIFRA, INSTR=:INSTR, INSTRU=:INSTRU,LAB=:LAB, ULAB=:ULAB, TIP_IZPIS=:TIP_IZPIS, SK_IZPIS=:SK_IZPIS, RSIFRA=:RSIFRA, PIKE=:PIKE, RED=:RED, VKLOP=:VKLOP,RMIMO055=:RMIMO055,RMAMO055=:RMAMO055,RMIZE055=:RMIZE055,RMAZE055=:RMAZE055,SIFRA069=:SIFRA069,DATUMIPL=to_date(:DATUMIPL,'DD.MM.YYYY HH24:MI:SS'),USER_IPL=:USER_IPL"),
                  QStringLiteral(" where SIFRA055=:SIFRA055 ")};
    lab.insert = {QStringLiteral("insert into vrba.ka055lab ("),
                  QStringLiteral("IZVID055, SSIF_GP1, REF__055, REFMI055, REFMA055, VRMIN055, VRMAX055, VRED_055, TOL__055,OPOZ_055, PREV_055, STIZP055, STDEC055, SIFRA055, RESUL055, SIFRA, INSTR, INSTRU,LAB, ULAB, TIP_IZPIS, SK_IZPIS, RSIFRA, PIKE, RED, VKLOP,RMIMO055,RMAMO055,RMIZE055,RMAZE055,SIFRA069,DATUMIPL,USER_IPL)"),
                  QStringLiteral("  values ("),
                  QStringLiteral(":IZVID055, :SSIF_GP1, :REF__055, :REFMI055, :REFMA055, :VRMIN055, :VRMAX055, :VRED_055, :TOL__055,:OPOZ_055, :PREV_055, :STIZP055, :STDEC055, :SIFRA055, :RESUL055, :SIFRA, :INSTR, :INSTRU,:LAB, :ULAB, :TIP_IZPIS, :SK_IZPIS, :RSIFRA, :PIKE, :RED, :VKLOP,:RMIMO055,:RMAMO055,:RMIZE055,:RMAZE055,:SIFRA069,to_date(:DATUMIPL,'DD.MM.YYYY HH24:MI:SS'),:USER_IPL)")};
    lab.rowKey = QStringLiteral("SIFRA055");
    // The laboratory step is the only one with ChangeTest::Differs.
    lab.change = ChangeTest::Differs;
    lab.columns = as(Bind::Decimal, {"REFMI055", "REFMA055", "VRMIN055", "VRMAX055", "TOL__055", "OPOZ_055", "SIFRA", "INSTR",
                                     "INSTRU", "LAB", "ULAB", "TIP_IZPIS", "SK_IZPIS", "PIKE", "RED", "VKLOP", "RMIMO055",
                                     "RMAMO055", "RMIZE055", "RMAZE055"});
    // SIFRA069 is bound as Null, whatever the file holds.
    lab.columns << as(Bind::Integer, {"STDEC055"}) << key("SIFRA055", 0) << as(Bind::Null, {"SIFRA069"});
    s << lab;

    StepDefinition nhh;
    nhh.file = QStringLiteral("xgk62nhh");
    nhh.table = QStringLiteral("KA062NHH");
    nhh.label = QStringLiteral("KA062NHH");
    nhh.trigger = QStringLiteral("BTKA062NHH");
    nhh.lookups = {{QStringLiteral("CODE_055"), LookupHc, QStringLiteral("Ni HCja "), false},
                   {QStringLiteral("CODE_011"), LookupService, QStringLiteral("Ni storitve "), false}};
    nhh.existence = QStringLiteral("select ka.*,to_char(ka.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl from vrba.ka062nhh ka where ka.sifra055=:sifra055 and ka.sifra011=:sifra011");
    nhh.existenceBinds = {{QStringLiteral("sifra055"), 0, {}, false}, {QStringLiteral("sifra011"), 1, {}, false}};
    nhh.update = {QStringLiteral("update vrba.ka062NHH set "),
                  QStringLiteral("KOL1_062=:KOL1_062, STAT_062=:STAT_062, DATUMIPL=to_date(:DATUMIPL,'DD.MM.YYYY HH24:MI:SS'), USER_IPL=:USER_IPL "),
                  QStringLiteral("  where SIFRA062=:SIFRA062 ")};
    nhh.insert = {QStringLiteral("insert into vrba.ka062NHH"), QStringLiteral("(SIFRA055, SIFRA011, SIFRA062, KOL1_062, STAT_062, DATUMIPL, USER_IPL)"),
                  QStringLiteral("  values "),
                  QStringLiteral("(:SIFRA055, :SIFRA011, vrba.getSequence('KA062NHH'), :KOL1_062, :STAT_062, to_date(:DATUMIPL,'DD.MM.YYYY HH24:MI:SS'), :USER_IPL)")};
    nhh.rowKey = QStringLiteral("SIFRA062");
    // The HC services step is the only one with ChangeTest::DiffersOrUser.
    nhh.change = ChangeTest::DiffersOrUser;
    nhh.columns = {key("SIFRA055", 0), key("SIFRA011", 1)};
    nhh.columns << as(Bind::Decimal, {"KOL1_062"});
    s << nhh;

    return s;
}

// The summary rows: label and table, in the summary's order (the HCs before PO061SPG).
struct SummaryRow {
    // Padded label text of a summary line.
    const char *label;
    // Table name under which StagedRefresh keeps this row's counters.
    const char *table;
    // Adds a second tab after the label; only the HC row sets it, since its label is longer than
    // the others.
    bool extraTab;
};
// Lists all ten step tables, so the totals in osveziGrupe cover every step even though the order
// differs from the steps.
constexpr SummaryRow SummaryRows[] = {
    {"GRUPE      ", "KA061GRP", false}, {"AKTIVNOSTI ", "KA060AK0", false}, {"PO061GRP ", "PO061GRP", false},
    {"HC-ji      ", "KA055HC0", true},  {"PO061SPG ", "PO061SPG", false},   {"PO065HC0 ", "PO065HC0", false},
    {"PO055SHC ", "PO055SHC", false},   {"KA062NHC ", "KA062NHC", false},   {"KA055LAB ", "KA055LAB", false},
    {"KA062NHH ", "KA062NHH", false},
};

// Joins the trimmed group and code with the 0x1f separator so different splits cannot collide.
// ("AB", "C") becomes AB␟C and ("A", "BC") becomes A␟BC, whereas plain concatenation would give
// ABC for both.
QString pairKey(const QString &group, const QString &code)
{
    return trimRight(group) + QChar(0x1f) + trimRight(code);
}

// The (group, code) pairs of a link file, and the groups it has rows of.
struct LinkFile {
    QSet<QString> pairs;
    QSet<QString> groups;
};

// Walks the file from its first row to the end. It records each trimmed group, and each (group,
// codeField) pair through pairKey, so the later lookups compare trimmed text on both sides.
LinkFile readLinks(dbf::TXBase &t, const QString &codeField)
{
    LinkFile l;
    t.GotoBOF();
    while (!t.Eof()) {
        const QString group = dbfText(t, QStringLiteral("CODE_061"));
        l.groups.insert(trimRight(group));
        l.pairs.insert(pairKey(group, dbfText(t, codeField)));
        t.GotoNext();
    }
    return l;
}

}  // namespace

// Built once, on the first call, and shared by every run. C++ makes the initialisation of a
// function-local static happen exactly once.
const QList<StepDefinition> &groupSteps()
{
    static const QList<StepDefinition> steps = makeSteps();
    return steps;
}

// Builds a header line and a dashed rule, then one line per SummaryRow. Each line holds the read,
// new and changed counts, with zero when a table has none, followed by the error count text.
QString groupsSummary(const StagedRefresh &run)
{
    const QChar tab(QLatin1Char('\t'));
    QStringList lines;
    lines << QStringLiteral("tabela") + tab + QStringLiteral("             vseh") + tab + QStringLiteral("novih") + tab
                 + QStringLiteral("popr") + tab + QStringLiteral("napak");
    lines << QString(94, QLatin1Char('-'));
    for (const SummaryRow &r : SummaryRows) {
        const QString t = QLatin1String(r.table);
        lines << QLatin1String(r.label) + tab + (r.extraTab ? QString(tab) : QString())
                     + run.counterOrZero(t, Counter::Read) + tab + run.counterOrZero(t, Counter::New) + tab
                     + run.counterOrZero(t, Counter::Changed) + tab + run.counterText(t, Counter::Errors);
    }
    return summaryText(lines);
}

// Deletes the group links in PO061GRP, PO061SPG and PO065HC0 that the link files no longer hold,
// for the groups named in the groups file. It returns one "BRISANO" line per deleted link. Any
// failure to read the groups file or a link file ends the pass with a message, before anything is
// deleted.
QStringList pobrisiOdvecnePovezave(StagedRefresh &run, GrupeStrani &page, const QString &dir)
{
    TransferContext &ctx = run.ctx();
    QStringList deleted;

    // The groups file as it is on disk, not the memo's text: the memo shows it afterwards.
    page.meGrupInit.clear();
    QString why;
    bool found = false;
    // The memo is cleared and reloaded from the file. A missing file is not an error, but the pass
    // then deletes nothing.
    if (!loadInitFile(dir, GroupsFileName, page.meGrupInit, &found, &why)) {
        run.message(QStringLiteral("GRUPE:") + why);
        return deleted;
    }
    if (!found)
        return deleted;
    GroupTable table;
    if (!preberiInicializacijoGrup(page.meGrupInit, table, &why)) {
        run.message(QStringLiteral("GRUPE:") + why);
        return deleted;
    }

    // Names the link file, its table, the file field holding the linked code, the query, and the
    // result column holding the linked code.
    struct Links {
        const char *file, *table, *codeField, *sql, *codeColumn;
    };
    // The group key is bound; a link whose activity, unit or HC is gone is not joined and stays.
    static const Links links[] = {
        {"xgo61grp", "PO061GRP", "CODE_060",
         "select grp.rowid,grp.idpo_061,akt.code_060 from vrba.po061grp grp,vrba.ka060ak0 akt  where sifra061=:sifra061 and akt.sifra060=grp.sifra060 for update",
         "CODE_060"},
        {"xgo61spg", "PO061SPG", "CODE_031",
         "select spg.rowid,spg.*,org.code_031 from vrba.po061spg spg,vrba.kr031org org  where sifra061=:sifra061 and org.sifra031=spg.sifra031 for update",
         "CODE_031"},
        {"xgo65hc0", "PO065HC0", "CODE_055",
         "select spg.rowid,spg.idpo_065,org.code_055 from vrba.po065hc0 spg,vrba.ka055hc0 org  where sifra061=:sifra061 and org.sifra055=spg.sifra055 for update",
         "CODE_055"},
    };
    // Kept in the same order as links, so one index selects both a file's contents and its query.
    std::vector<LinkFile> files;
    for (const Links &l : links) {
        dbf::TXBase t;
        if (!OpenTransferDBF(ctx, t, QLatin1String(l.file), QString(), dir)) {
            run.message(QStringLiteral("GRUPE:NE MOREM ODPRETI tabele: ") + QLatin1String(l.file));
            return deleted;
        }
        files.push_back(readLinks(t, QLatin1String(l.codeField)));
        t.Close();
    }

    // One read-only query, rebound for each group, finds the group's key.
    TOracleDataSet quGroup(&ctx.session());
    quGroup.SetReadOnly(true);
    quGroup.SQL() << ctx.substitute(QStringLiteral("select * from vrba.ka061grp where code_061=:KODA order by stat_061 desc nulls last"));
    // Walks the parsed entries from 1 through zadnji; entries with an empty group code are
    // skipped.
    for (int i = 1; i <= table.zadnji; ++i) {
        const QString code = table.grupe[size_t(i)].grupa;
        if (code.isEmpty())
            continue;
        // A stop signal ends the pass between groups. Deletions already committed stay.
        if (run.stoppedBySignal())
            break;
        quGroup.BindVariable(QStringLiteral("KODA"), otString, code);
        quGroup.Open();
        const bool exists = !quGroup.Eof();
        // Takes the first row, which is the group with the highest status, the same row the link
        // steps resolved the code to. A group not in the database has no links to delete.
        const qint64 sifra061 = exists ? quGroup.FieldAsInteger(QStringLiteral("SIFRA061")) : 0;
        quGroup.Close();
        if (!exists)
            continue;
        for (size_t f = 0; f < files.size(); ++f) {
            const Links &l = links[f];
            const LinkFile &lf = files[f];
            // A group with no rows in this link file keeps all of its links of this kind. Only
            // groups that appear in the file are brought in line with it.
            if (!lf.groups.contains(trimRight(code)))
                continue;
            TOracleDataSet q(&ctx.session());
            q.SQL() << ctx.substitute(QLatin1String(l.sql));
            q.BindVariable(QStringLiteral("sifra061"), otInteger, sifra061);
            q.Open();
            while (!q.Eof()) {
                const QString linked = q.FieldAsString(QLatin1String(l.codeColumn));
                // Links the file still lists are kept. For example, if the file has (G1, A1) and
                // the database links G1 to A1 and A2, only the A2 link is deleted.
                if (lf.pairs.contains(pairKey(code, linked))) {
                    q.Next();
                    continue;
                }
                const QString what = QLatin1String(l.table) + QLatin1Char(' ') + trimRight(code) + QLatin1Char(' ')
                                     + trimRight(linked);
                try {
                    // Delete moves to the next row itself.
                    q.Delete();
                    // Each deletion is committed on its own. A later failure then rolls back only
                    // that one row, and earlier deletions stand.
                    ctx.session().Commit();
                    deleted << QStringLiteral("BRISANO ") + what;
                } catch (const EOracleError &e) {
                    // A failed rollback is ignored so that one bad row does not end the pass. The
                    // error is still counted against the table and reported.
                    try {
                        ctx.session().Rollback();
                    } catch (const EOracleError &) {
                    }
                    run.count(QLatin1String(l.table), Counter::Errors);
                    run.message(QStringLiteral("BRISANJE ") + what + QLatin1Char(':') + e.Message());
                    // A failed Delete has not moved the cursor, so it is advanced here to avoid
                    // retrying the same row forever.
                    q.Next();
                }
            }
            q.Close();
        }
    }
    return deleted;
}

// Runs the whole refresh from dirGiven, or from the context's transfer directory when dirGiven is
// empty. It returns totals, error count and stop state; ran is false only when the files or the
// long texts could not be prepared.
TransferResult osveziGrupe(TransferContext &ctx, GrupeStrani &page, const QString &dirGiven)
{
    TransferResult r;
    const QString dir = normalizirajMapo(dirGiven.isEmpty() ? ctx.transferDir() : dirGiven);
    ctx.progress().started(QStringLiteral("GRUPE"));
    // Calls progress().finished() on every way out, including the early returns and any exception
    // that leaves the function.
    struct Finished {
        TransferContext &ctx;
        ~Finished() { ctx.progress().finished(); }
    } finished{ctx};

    // Every file, with every field a step reads, before the first row.
    const QList<StepDefinition> &steps = groupSteps();
    std::vector<std::unique_ptr<dbf::TXBase>> files;
    for (const StepDefinition &step : steps) {
        auto t = std::make_unique<dbf::TXBase>();
        // Any file that cannot be opened ends the run before the first row, with ran false and the
        // file's path in the message.
        if (!OpenTransferDBF(ctx, *t, step.file, QString(), dir)) {
            r.ran = false;
            r.message = QStringLiteral("GRUPE: datoteke ") + transferFilePath(dir, step.file)
                        + QStringLiteral(" ni mogoče odpreti; osveževanje grup ni izvedeno.");
            return r;
        }
        QList<RequiredField> required;
        for (const QString &f : requiredFields(step))
            required << RequiredField{f};
        // Every field a step needs must be present in its file. A missing field refuses the whole
        // run rather than failing midway.
        if (const QString why = checkFields(*t, required); !why.isEmpty()) {
            r.ran = false;
            r.message = QStringLiteral("GRUPE: ") + why + QStringLiteral("; osveževanje grup ni izvedeno.");
            return r;
        }
        files.push_back(std::move(t));
    }
    QString why;
    // The long texts are loaded before the steps; if they cannot be loaded, nothing is run.
    if (!ctx.longTexts().GetFileStringList(dir, &why)) {
        r.ran = false;
        r.message = QStringLiteral("GRUPE: ") + why + QStringLiteral("; osveževanje grup ni izvedeno.");
        return r;
    }

    ctx.startClock();
    StagedRefresh run(ctx);
    bool databaseFailed = false;
    try {
        // files[i] belongs to steps[i] because both were filled in step order. A false goingOn
        // between steps skips the remaining ones.
        for (qsizetype i = 0; i < steps.size() && run.goingOn(); ++i)
            GroupStepRunner(run, *files[size_t(i)], steps.at(i)).run();
    } catch (const EOracleError &e) {
        // A statement that cannot run at all (a lost connection, a missing table) ends the
        // steps; what was written stays committed and the run is reported as such.
        databaseFailed = true;
        run.message(QStringLiteral("GRUPE:") + e.Message());
        run.stop();
    }
    // The link files are read again by the pass; the others are done with.
    for (auto &t : files)
        t->Close();

    QStringList deleted;
    // Only a stop signal or a database failure skips the deletion pass. Any other stop still lets
    // it run.
    if (!run.stoppedBySignal() && !databaseFailed) {
        try {
            deleted = pobrisiOdvecnePovezave(run, page, dir);
        } catch (const EOracleError &e) {
            databaseFailed = true;
            run.message(QStringLiteral("GRUPE:") + e.Message());
        }
    }

    // Read after the deletion pass, so a stop during that pass also counts.
    const bool stopped = !run.goingOn();
    // The journal status is "D" when there was any error, stop or database failure, and "N"
    // otherwise.
    const QString status = run.errors() > 0 || stopped || databaseFailed ? QStringLiteral("D") : QStringLiteral("N");
    // A journal row that cannot be written is shown as an error and the context is marked unclean.
    // The summary and the result are still produced.
    try {
        ctx.writeJournalRow(QStringLiteral("GRUPE"), status);
    } catch (const std::exception &e) {
        ctx.ui().showMessage(QStringLiteral("GRUPE: vrstice dnevnika ni mogoče zapisati: ") + QString::fromLocal8Bit(e.what()),
                             DialogKind::Error);
        ctx.markUnclean();
    }

    // Taken before the summary is written, so it reflects only the messages from the steps and the
    // deletion pass.
    const bool linesCame = !run.messages().isEmpty();
    const QString summary = groupsSummary(run);
    // The summary file and the log both carry the deleted links under the table summary.
    run.writeSummaryFile(GroupsSummaryFile, summary, deleted);
    run.logSummary(QStringLiteral(" REFRESH GRUPE : "), summary, deleted);

    // Adds up the counters of all ten tables for the returned totals.
    for (const SummaryRow &s : SummaryRows) {
        const QString t = QLatin1String(s.table);
        r.read += run.counterValue(t, Counter::Read);
        r.newRows += run.counterValue(t, Counter::New);
        r.changedRows += run.counterValue(t, Counter::Changed);
    }
    // A database failure with no counted error still reports one error. For example, failure with
    // 0 errors gives 1, and failure with 3 errors stays 3.
    r.errors = run.errors() + (databaseFailed && run.errors() == 0 ? 1 : 0);
    r.folder = dir;
    if (stopped) {
        r.stopped = true;
        // The reason is picked in order: a stop signal first, then a database failure, otherwise
        // the "odgovor Ne" answer.
        r.stopReason = run.stoppedBySignal() ? QStringLiteral("signal %1").arg(ctx.stopSignal())
                       : databaseFailed      ? QStringLiteral("napaka baze")
                                             : QStringLiteral("odgovor Ne");
    }

    // Nothing is shown in an unattended run. Otherwise the summary file is shown when messages
    // came, and the closing notice is shown only when autoPrepare is off.
    if (!ctx.unattended()) {
        if (linesCame)
            ctx.ui().pokaziRezultat(run.summaryPath());
        else if (!ctx.autoPrepare())
            ctx.ui().showMessage(QStringLiteral("KONEC osveževanja GRUP !"), DialogKind::Information);
    }
    return r;
}

// Sets up the log parameters before the refresh. An empty request path falls back to the transfer
// directory inside osveziGrupe.
TransferResult refreshGroupsCommand(TransferContext &ctx, GrupeStrani &page, const TransferRequest &request)
{
    ctx.initLogParameters();
    return osveziGrupe(ctx, page, request.path);
}

}  // namespace zvt::groups
