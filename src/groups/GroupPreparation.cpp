/*
 * Prepares the groups transfer: the ten DBF files of layouts(), filled from the groups that the
 * initialisation text selects. pripraviGrupe parses the text. GroupRun then opens or creates every
 * file, the long-text store is loaded, the statements are prepared and the groups are walked. Each
 * group writes its row, its activities with their services, its activity and department links and,
 * for kinds H, L and T, its HCs, HC links and the tree of child HCs. Sets kept for the whole run
 * write each activity, activity service, HC and HC pair once across all groups; afterwards stale
 * INFO060/INFO055 long texts are dropped and PreparationRun commits or abandons the files.
 */
#include "groups/GroupPreparation.h"

#include "groups/ColumnWidths.h"
#include "groups/GroupInit.h"

#include "transfer/DbfCreation.h"
#include "transfer/PreparationRun.h"
#include "transfer/PreparedFiles.h"
#include "transfer/TransferContext.h"
#include "transfer/TransferDbf.h"
#include "transfer/TransferProgress.h"

#include "runtime/LongTextStore.h"
#include "oracle/OracleQuery.h"
#include "oracle/OracleTypes.h"
#include "runtime/Paths.h"
#include "runtime/RunUi.h"
#include "dbf/XBase.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <vector>

namespace zvt::groups {

using namespace transfer;

namespace {

// One field of a transfer file: "NAME" is the same column of the file's source table,
// "NAME=TABLE.COLUMN" a column of another table (a referenced code), "NAME:n" a fixed width.
struct FileLayout {
    // The transfer file's base name, which is also the key used by m_dbf, written and append.
    QString name;
    // The source table whose dictionary gives the width of a plain "NAME" field.
    QString table;
    // The field specs in the order the created file gets them, after POPRAVI.
    QStringList fields;
};

constexpr int StampWidth = 19;   // the DATIPL text, which xgo61grp carries whole
constexpr int UserWidth = 30;

// Built once; its order is the order in which files are opened and counters are reported.
const QList<FileLayout> &layouts()
{
    static const QList<FileLayout> l{
        {QStringLiteral("xgk61grp"), QStringLiteral("KA061GRP"),
         {"CODE_061", "DESC_061", "LEVEL231", "EMPTY061", "TYPE_061", "STAT_061", "SIFRA038", "DATUMIPL:19", "USER_IPL:30"}},
        {QStringLiteral("xgk60ak0"), QStringLiteral("KA060AK0"),
         {"CODE_060", "CODE_031=KR031ORG.CODE_031", "SIFR1061", "TIP__060", "OPIS_060", "TIPIZ060", "DOD__060", "IZVID060",
          "TRAJ_060", "SOCT_060", "CASE_060", "SSIF_NE4", "PREV_060", "EXSTC060", "STAT_060", "TR_TP060", "TR_PA060",
          "TRTPR060", "TRTEX060", "TRTAD060", "TEZ__060", "TTER_060", "INFO_060:255", "SIFR2060", "DATUMIPL:19", "USER_IPL:30"}},
        {QStringLiteral("xgo61grp"), QStringLiteral("PO061GRP"),
         {"CODE_061=KA061GRP.CODE_061", "CODE_060=KA060AK0.CODE_060", "DATUMIPL:19", "USER_IPL:30"}},
        {QStringLiteral("xgo61spg"), QStringLiteral("PO061SPG"),
         {"CODE_061=KA061GRP.CODE_061", "CODE_031=KR031ORG.CODE_031", "ORDR_061", "PERF_061", "LABG_061", "DATUMIPL:19",
          "USER_IPL:30"}},
        {QStringLiteral("xgo65hc0"), QStringLiteral("PO065HC0"),
         {"CODE_061=KA061GRP.CODE_061", "ORDIN065", "CODE_055=KA055HC0.CODE_055", "CARD_065", "DATUMIPL:19", "USER_IPL:30"}},
        {QStringLiteral("xgo55shc"), QStringLiteral("PO055SHC"),
         {"CODE_055=KA055HC0.CODE_055", "CODEN055=KA055HC0.CODE_055", "ORDIN055", "CARD_055", "DATUMIPL:19", "USER_IPL:30"}},
        {QStringLiteral("xgk55hc0"), QStringLiteral("KA055HC0"),
         {"KONC_055", "STRU_055", "SIFRA000", "TYPE_055", "VALID055", "DESC_055", "STAT_055", "CODE_055", "INFO_055:255",
          "CRIT_055", "COTX_055", "COTXD055", "COTXL055", "DATUMIPL:19", "USER_IPL:30"}},
        {QStringLiteral("xgk62nhc"), QStringLiteral("KA062NHC"),
         {"CODE_060=KA060AK0.CODE_060", "CODE_011=KA011NHC.CODE_011", "KOL1_062", "STAT_062", "OBV__110", "DAY__231",
          "TYPE_231", "TYPES231", "DATUMIPL:19", "USER_IPL:30"}},
        {QStringLiteral("xgk55lab"), QStringLiteral("KA055LAB"),
         {"IZVID055", "SSIF_GP1", "REF__055", "REFMI055", "REFMA055", "VRMIN055", "VRMAX055", "VRED_055", "TOL__055",
          "OPOZ_055", "PREV_055", "STIZP055", "STDEC055", "CODE_055=KA055HC0.CODE_055", "RESUL055", "SIFRA031", "SIFRA",
          "INSTRU", "INSTR", "LAB", "ULAB", "TIP_IZPIS", "SK_IZPIS", "RSIFRA", "PIKE", "RED", "VKLOP", "RMIMO055", "RMAMO055",
          "RMIZE055", "RMAZE055", "SIFRA069", "DATUMIPL:19", "USER_IPL:30"}},
        {QStringLiteral("xgk62nhh"), QStringLiteral("KA062NHH"),
         {"CODE_055=KA055HC0.CODE_055", "SIFRA062", "KOL1_062", "STAT_062", "DATUMIPL:19", "USER_IPL:30",
          "CODE_011=KA011NHC.CODE_011"}},
    };
    return l;
}

QString fieldName(const QString &spec)
{
    // For example, "CODE_031=KR031ORG.CODE_031" gives "CODE_031", and "DATUMIPL:19" gives
    // "DATUMIPL".
    const qsizetype i = spec.indexOf(QRegularExpression(QStringLiteral("[=:]")));
    return i < 0 ? spec : spec.left(i);
}

// The fields of a missing transfer file: POPRAVI C(1) first, every field of character type.
bool layoutFields(ColumnWidths &widths, const FileLayout &layout, QList<tipDBFStruktura> &out, QString *error)
{
    // POPRAVI is C(1) with no decimals and comes before the listed fields; append puts an empty
    // POPRAVI first in every row to match.
    out = {{QStringLiteral("POPRAVI"), QStringLiteral("C"), 1, 0}};
    for (const QString &spec : layout.fields) {
        const QString name = fieldName(spec);
        int w = 0;
        if (const qsizetype c = spec.indexOf(QLatin1Char(':')); c >= 0) {
            // For example, "INFO_060:255" gives 255; text that is not a number gives 0, which ends
            // the layout below.
            w = spec.mid(c + 1).toInt();
        } else if (const qsizetype e = spec.indexOf(QLatin1Char('=')); e >= 0) {
            const QString ref = spec.mid(e + 1);
            const qsizetype d = ref.indexOf(QLatin1Char('.'));
            // For example, "KR031ORG.CODE_031" asks for column CODE_031 of table KR031ORG.
            w = widths.width(ref.left(d), ref.mid(d + 1), error);
        } else {
            w = widths.width(layout.table, name, error);
        }
        // A width of 0 (an unknown column, or a fixed width that is not a positive number) stops
        // the layout with false.
        if (w <= 0)
            return false;
        out << tipDBFStruktura{name, QStringLiteral("C"), w, 0};
    }
    return true;
}

class GroupRun {
public:
    GroupRun(TransferContext &ctx, const GroupTable &table, bool parentHcs)
        : m_ctx(ctx), m_table(table), m_parentHcs(parentHcs), m_files(ctx)
    {
    }

    // Checks or creates all ten files, with every listed field, before any row is written.
    bool open(QString *error)
    {
        // One ColumnWidths serves all ten files, so each referenced table is read from the
        // dictionary at most once per open.
        ColumnWidths widths(m_ctx);
        const QString dir = normalizirajMapo(m_ctx.transferDir());
        for (const FileLayout &layout : layouts()) {
            // The required fields are POPRAVI and every spec's bare name; the widths are not
            // needed for this check.
            QList<RequiredField> required{{QStringLiteral("POPRAVI")}};
            for (const QString &spec : layout.fields)
                required << RequiredField{fieldName(spec)};
            // A callback, so the dictionary lookups of layoutFields run only when addFixed calls
            // it.
            auto fields = [&](QList<tipDBFStruktura> &out, QString *why) { return layoutFields(widths, layout, out, why); };
            dbf::TXBase *t = m_files.addFixed(transferFilePath(dir, layout.name), fields, required, error);
            if (!t)
                return false;
            // append and longText find their file through this map by layout name, so every file
            // name they are given must be one of layouts().
            m_dbf.insert(layout.name, t);
        }
        return true;
    }

    void prepareStatements()
    {
        // Every statement is read-only and gets the installation's schema through substituted.
        auto set = [&](TOracleDataSet &q, const QStringList &lines) {
            q.SetReadOnly(true);
            q.SQL() = m_ctx.substituted(lines);
        };
        // The list is bound, never pasted: a quote in a code can neither break nor change the
        // statement.
        set(quDyn, {QStringLiteral("select grp.*,to_char(grp.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl from vrba.ka061grp grp "
                                   "where code_061 is not null and instr(:seznam ,code_061||',')>0")});
        // NULL statuses last: "the highest status" is the active row, not a row without status.
        set(quDyn1, {QStringLiteral("select ak.*,to_char(ak.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl,odd.code_031 from vrba.ka060ak0 ak,vrba.kr031org odd"),
                     QStringLiteral("  where sifra060 in "),
                     QStringLiteral("    ( select sifra060 from vrba.po061grp where sifra061=:grupa group by sifra060)"),
                     QStringLiteral("   and odd.sifra031(+)=ak.sifra031   order by ak.stat_060 desc nulls last")});
        set(quDyn2, {QStringLiteral("select code_060,to_char(datumipl,'DD.MM.YYYY HH24:MI:SS') datipl,user_ipl from vrba.ka060ak0 where sifra060 in "),
                     QStringLiteral("(select sifra060 from vrba.po061grp where sifra061=:grupa group by sifra060) ")});
        set(quDyn3, {QStringLiteral("select po.ORDR_061, po.PERF_061, po. LABG_061,to_char(po.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl,po.user_ipl,odd.code_031"),
                     QStringLiteral("   from vrba.po061spg po,vrba.kr031org odd"),
                     QStringLiteral("       where po.sifra061=:grupa and odd.sifra031=po.sifra031")});
        set(quDyn4, {QStringLiteral("select po.ORDIN065, po.CARD_065,po.SIFRA055,to_char(po.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl,po.user_ipl,hc.code_055"),
                     QStringLiteral("   from vrba.po065hc0 po,vrba.ka055hc0 hc"),
                     QStringLiteral("       where po.sifra061=:grupa and hc.sifra055=po.sifra055")});
        // The HCs of the group, grouped by sifra055 so each key appears once, highest status
        // first.
        QStringList hc{QStringLiteral("select hc.*,to_char(hc.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl from vrba.ka055hc0 hc"),
                       QStringLiteral("  where sifra055 in (select sifra055 from"),
                       QStringLiteral("      (select sifra055 from vrba.po065hc0 where sifra061=:grupa")};
        // With parent HCs on, the union adds the sifna055 parents of the group's own HCs; the
        // :grupa variable used twice is bound once by name.
        if (m_parentHcs)
            hc << QStringLiteral("       union") << QStringLiteral("       select sifna055 from vrba.po055shc where sifra055 in")
               << QStringLiteral("          (select sifra055 from vrba.po065hc0 where sifra061=:grupa)");
        hc << QStringLiteral("      ) vsiHc  group by sifra055) order by stat_055 desc nulls last");
        set(quDyn6, hc);
        set(quDyn7, {QStringLiteral("select hc.*,to_char(hc.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl,sto.code_011 from vrba.ka062nhc hc,vrba.ka011nhc sto"),
                     QStringLiteral("where sifra060=:AKTIVNOST and sto.sifra011=hc.sifra011 order by stat_062 desc nulls last")});
        set(quDyn8, {QStringLiteral("select hc.*,to_char(hc.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl from vrba.ka055hc0 hc where hc.sifra055=:sifra055 order by stat_055 desc nulls last")});
        set(quDyn9, {QStringLiteral("select lab.*,to_char(lab.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl from vrba.ka055lab lab where sifra055=:sifra055")});
        set(quDyn10, {QStringLiteral("select ka062nhh.*,to_char(ka062nhh.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl,vrba.ka011nhc.code_011 from vrba.ka062nhh ,vrba.ka011nhc "),
                      QStringLiteral("  where sifra055=:sifra055 and ka011nhc.sifra011=ka062nhh.sifra011 order by stat_062 desc nulls last")});
        set(quDyn11, {QStringLiteral("select sifra055 from vrba.ka055hc0 where code_055=:code_055 order by stat_055 desc nulls last")});
        // Only the first two lines name schema tables and are substituted; the statement runs in a
        // fresh data set for each walk level.
        m_walk = {m_ctx.substitute(QStringLiteral("select to_char(po.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl,po.user_ipl, po.sifra055,po.ordin055,card_055,hc1.code_055 code_055,hc2.code_055  coden055")),
                  m_ctx.substitute(QStringLiteral("from vrba.po055shc po, vrba.ka055hc0 hc1,vrba.ka055hc0 hc2")),
                  QStringLiteral("where po.sifna055=:sifna055"),
                  QStringLiteral("and hc1.sifra055=po.sifra055 and hc2.sifra055=po.sifna055")};
    }

    // The group loop; false when it stopped early ("Prekini", a signal).
    bool run(TransferResult &r)
    {
        // For example, with the list ",G1,G2," group G1 matches because "G1," occurs in it.
        quDyn.BindVariable(QStringLiteral("seznam"), otString, m_table.seznam);
        quDyn.Open();
        while (!quDyn.Eof()) {
            // Cancellation is checked before each group, so a started group is always finished.
            if (m_ctx.cancelRequested())
                return false;
            ++r.read;
            group(r);
            m_ctx.progress().progress(r.read, -1);
            quDyn.Next();
        }
        quDyn.Close();
        return true;
    }

    // Rows written per file name; it counts only successful appends and is read for the final
    // counters.
    QHash<QString, qint64> written;
    // Long-text keys stored in this run, upper-cased; pripraviGrupe keeps exactly these when it
    // removes old INFO060/INFO055 keys.
    QSet<QString> longTextKeys;
    PreparedFiles &files() { return m_files; }

private:
    using Row = QList<QPair<QString, QString>>;

    static QString field(const TOracleDataSet &q, const char *name) { return q.FieldAsString(QLatin1String(name)); }

    // Appends a row; a value that cannot travel whole is reported for its row and counted.
    bool append(TransferResult &r, const QString &file, const QString &what, Row row)
    {
        // POPRAVI goes first and empty, matching the first field of every layout.
        row.prepend(qMakePair(QStringLiteral("POPRAVI"), QString()));
        try {
            // `file` must be a layout name; m_dbf.value gives null for any other name.
            PreparedFiles::appendRow(*m_dbf.value(file), row);
            ++written[file];
            return true;
        } catch (const RowError &e) {
            ++r.errors;
            m_ctx.ui().showMessage(file + QStringLiteral(": vrstica ") + what + QStringLiteral(" ni pripravljena: ") + e.message(),
                                   DialogKind::Error);
            return false;
        }
    }

    // The text a long field gets, through the long-text store; the kind from the file's field.
    QString longText(const QString &file, const QString &fieldName, const QString &key, const QString &value)
    {
        dbf::TXBase *t = m_dbf.value(file);
        const int n = t->GetFieldNumberFromName(fieldName.toStdString());
        // The kind follows the field in the opened file, so an existing file with a memo field
        // gets memo text, and any other type gets character text.
        const LongTextField kind = t->GetFieldTypeChar(n) == 'M' ? LongTextField::Memo : LongTextField::Character;
        const LongTextStore::Result res = m_ctx.longTexts().ShraniLongText(key, value, kind);
        if (!res.ok)
            throw RowError(fieldName + QStringLiteral(": ") + res.error);
        // Upper-cased so the comparison in pripraviGrupe, which also upper-cases, does not depend
        // on case.
        longTextKeys.insert(key.toUpper());
        return res.value;
    }

    // Each field takes the value of the data set column with the same name.
    static Row columns(const TOracleDataSet &q, const QStringList &names)
    {
        Row row;
        for (const QString &n : names)
            row << qMakePair(n, q.FieldAsString(n));
        return row;
    }

    void group(TransferResult &r)
    {
        const QString code = field(quDyn, "CODE_061");
        const qint64 sifra = quDyn.FieldAsInteger(QStringLiteral("SIFRA061"));
        const QString type = field(quDyn, "TYPE_061");
        Row row{{QStringLiteral("CODE_061"), code}};
        row << columns(quDyn, {QStringLiteral("DESC_061"), QStringLiteral("LEVEL231"), QStringLiteral("EMPTY061"),
                               QStringLiteral("TYPE_061"), QStringLiteral("STAT_061"), QStringLiteral("SIFRA038")});
        row << qMakePair(QStringLiteral("DATUMIPL"), datumVDatoteko(field(quDyn, "DATIPL")))
            << qMakePair(QStringLiteral("USER_IPL"), field(quDyn, "USER_IPL"));
        append(r, QStringLiteral("xgk61grp"), code, row);

        // A group that has no entry gets empty selectors, which take every activity, and no
        // services.
        const tipGrupaStr *e = m_table.entry(code);
        const QString aktivnosti = e ? e->aktivnosti : QString();
        const bool storitve = e && e->storitve;

        // Activities, each once; services only with an activity written now.
        quDyn1.BindVariable(QStringLiteral("GRUPA"), otInteger, sifra);
        quDyn1.Open();
        while (!quDyn1.Eof()) {
            const QString ak = field(quDyn1, "CODE_060");
            // m_activities spans all groups and quDyn1 orders by status, so the highest-status row
            // of each code is the one written. A code is marked only after a successful write, so
            // a later row or group can try it again.
            if (activityTaken(aktivnosti, ak) && !m_activities.contains(ak)) {
                if (activity(r, ak)) {
                    m_activities.insert(ak);
                    if (storitve)
                        activityServices(r, ak, quDyn1.FieldAsInteger(QStringLiteral("SIFRA060")));
                }
            }
            quDyn1.Next();
        }
        quDyn1.Close();

        // Activity links, never deduplicated; the activity's own stamp, unconverted.
        quDyn2.BindVariable(QStringLiteral("GRUPA"), otInteger, sifra);
        quDyn2.Open();
        while (!quDyn2.Eof()) {
            const QString ak = field(quDyn2, "CODE_060");
            if (activityTaken(aktivnosti, ak))
                append(r, QStringLiteral("xgo61grp"), code + QLatin1Char('-') + ak,
                       {{QStringLiteral("CODE_061"), code},
                        {QStringLiteral("CODE_060"), ak},
                        {QStringLiteral("DATUMIPL"), field(quDyn2, "DATIPL")},
                        {QStringLiteral("USER_IPL"), field(quDyn2, "USER_IPL")}});
            quDyn2.Next();
        }
        quDyn2.Close();

        // The inner join on kr031org drops any department link whose department is missing.
        quDyn3.BindVariable(QStringLiteral("GRUPA"), otInteger, sifra);
        quDyn3.Open();
        while (!quDyn3.Eof()) {
            Row u{{QStringLiteral("CODE_061"), code}, {QStringLiteral("CODE_031"), field(quDyn3, "CODE_031")}};
            u << columns(quDyn3, {QStringLiteral("ORDR_061"), QStringLiteral("PERF_061"), QStringLiteral("LABG_061")});
            u << qMakePair(QStringLiteral("DATUMIPL"), datumVDatoteko(field(quDyn3, "DATIPL")))
              << qMakePair(QStringLiteral("USER_IPL"), field(quDyn3, "USER_IPL"));
            append(r, QStringLiteral("xgo61spg"), code + QLatin1Char('-') + field(quDyn3, "CODE_031"), u);
            quDyn3.Next();
        }
        quDyn3.Close();

        // Exactly these kinds: "h" or "A" carry no HC.
        if (type != QLatin1String("H") && type != QLatin1String("L") && type != QLatin1String("T"))
            return;
        // zapisiHC uses quDyn11, quDyn9 and quDyn10 but never quDyn6, so this loop's row stays in
        // place; its status order makes the highest-status row of each code the one written.
        quDyn6.BindVariable(QStringLiteral("GRUPA"), otInteger, sifra);
        quDyn6.Open();
        while (!quDyn6.Eof()) {
            zapisiHC(r, quDyn6, field(quDyn6, "CODE_055"));
            quDyn6.Next();
        }
        quDyn6.Close();

        // The links first, then the walks: a walk never runs with this row source open.
        struct Link {
            Row row;
            qint64 sifra055;
            QString hc;
        };
        std::vector<Link> links;
        quDyn4.BindVariable(QStringLiteral("GRUPA"), otInteger, sifra);
        quDyn4.Open();
        while (!quDyn4.Eof()) {
            Row l{{QStringLiteral("CODE_061"), code}, {QStringLiteral("ORDIN065"), field(quDyn4, "ORDIN065")},
                  {QStringLiteral("CODE_055"), field(quDyn4, "CODE_055")}, {QStringLiteral("CARD_065"), field(quDyn4, "CARD_065")},
                  {QStringLiteral("DATUMIPL"), datumVDatoteko(field(quDyn4, "DATIPL"))},
                  {QStringLiteral("USER_IPL"), field(quDyn4, "USER_IPL")}};
            links.push_back({l, quDyn4.FieldAsInteger(QStringLiteral("SIFRA055")), field(quDyn4, "CODE_055")});
            quDyn4.Next();
        }
        quDyn4.Close();
        for (const Link &l : links) {
            // Link rows are not deduplicated. The link's HC may already be written from quDyn6, in
            // which case zapisiHC returns at once.
            append(r, QStringLiteral("xgo65hc0"), code + QLatin1Char('-') + l.hc, l.row);
            zapisiPodrejeneHC(r, l.sifra055);
        }
    }

    // quDyn1 must stand on this activity's row, because every value is read from it.
    bool activity(TransferResult &r, const QString &ak)
    {
        try {
            Row row{{QStringLiteral("CODE_060"), ak}, {QStringLiteral("CODE_031"), field(quDyn1, "CODE_031")}};
            row << columns(quDyn1, {QStringLiteral("SIFR1061"), QStringLiteral("TIP__060"), QStringLiteral("OPIS_060"),
                                    QStringLiteral("TIPIZ060"), QStringLiteral("DOD__060"), QStringLiteral("IZVID060"),
                                    QStringLiteral("TRAJ_060"), QStringLiteral("SOCT_060"), QStringLiteral("CASE_060"),
                                    QStringLiteral("SSIF_NE4"), QStringLiteral("PREV_060"), QStringLiteral("EXSTC060"),
                                    QStringLiteral("STAT_060"), QStringLiteral("TR_TP060"), QStringLiteral("TR_PA060"),
                                    QStringLiteral("TRTPR060"), QStringLiteral("TRTEX060"), QStringLiteral("TRTAD060"),
                                    QStringLiteral("TEZ__060"), QStringLiteral("TTER_060")});
            row << qMakePair(QStringLiteral("INFO_060"),
                             longText(QStringLiteral("xgk60ak0"), QStringLiteral("INFO_060"), QStringLiteral("INFO060") + ak,
                                      field(quDyn1, "INFO_060")));
            row << qMakePair(QStringLiteral("SIFR2060"), field(quDyn1, "SIFR2060"))
                << qMakePair(QStringLiteral("DATUMIPL"), datumVDatoteko(field(quDyn1, "DATIPL")))
                << qMakePair(QStringLiteral("USER_IPL"), field(quDyn1, "USER_IPL"));
            return append(r, QStringLiteral("xgk60ak0"), ak, row);
        } catch (const RowError &e) {
            // This catch covers a failed long text; a refused append is already reported inside
            // append.
            ++r.errors;
            m_ctx.ui().showMessage(QStringLiteral("xgk60ak0: vrstica ") + ak + QStringLiteral(" ni pripravljena: ") + e.message(),
                                   DialogKind::Error);
            return false;
        }
    }

    void activityServices(TransferResult &r, const QString &ak, qint64 sifra060)
    {
        quDyn7.BindVariable(QStringLiteral("AKTIVNOST"), otInteger, sifra060);
        quDyn7.Open();
        while (!quDyn7.Eof()) {
            const QString sto = field(quDyn7, "CODE_011");
            // The 0x1f separator keeps pairs apart: "A1"+"B" and "A"+"1B" give different keys.
            const QString key = ak + QChar(0x1f) + sto;
            if (!m_activityServices.contains(key)) {
                Row row{{QStringLiteral("CODE_060"), ak}, {QStringLiteral("CODE_011"), sto}};
                row << columns(quDyn7, {QStringLiteral("KOL1_062"), QStringLiteral("STAT_062"), QStringLiteral("OBV__110"),
                                        QStringLiteral("DAY__231"), QStringLiteral("TYPE_231"), QStringLiteral("TYPES231")});
                row << qMakePair(QStringLiteral("DATUMIPL"), datumVDatoteko(field(quDyn7, "DATIPL")))
                    << qMakePair(QStringLiteral("USER_IPL"), field(quDyn7, "USER_IPL"));
                if (append(r, QStringLiteral("xgk62nhc"), ak + QLatin1Char('-') + sto, row))
                    m_activityServices.insert(key);
            }
            quDyn7.Next();
        }
        quDyn7.Close();
    }

    // One HC, once, with its laboratory row and services. `q` stands on a row of "hc.*" with
    // DATIPL.
    void zapisiHC(TransferResult &r, const TOracleDataSet &q, const QString &code)
    {
        // m_hcs spans all groups and walks, so each HC code is written at most once per run.
        if (m_hcs.contains(code))
            return;
        try {
            Row row = columns(q, {QStringLiteral("KONC_055"), QStringLiteral("STRU_055"), QStringLiteral("SIFRA000"),
                                  QStringLiteral("TYPE_055"), QStringLiteral("VALID055"), QStringLiteral("DESC_055"),
                                  QStringLiteral("STAT_055")});
            row << qMakePair(QStringLiteral("CODE_055"), code)
                << qMakePair(QStringLiteral("INFO_055"), longText(QStringLiteral("xgk55hc0"), QStringLiteral("INFO_055"),
                                                                    QStringLiteral("INFO055") + code, q.FieldAsString(QStringLiteral("INFO_055"))));
            row << columns(q, {QStringLiteral("CRIT_055"), QStringLiteral("COTX_055"), QStringLiteral("COTXD055"),
                               QStringLiteral("COTXL055")});
            row << qMakePair(QStringLiteral("DATUMIPL"), datumVDatoteko(q.FieldAsString(QStringLiteral("DATIPL"))))
                << qMakePair(QStringLiteral("USER_IPL"), q.FieldAsString(QStringLiteral("USER_IPL")));
            // A refused row leaves the code unmarked, so a later occurrence tries it again.
            if (!append(r, QStringLiteral("xgk55hc0"), code, row))
                return;
        } catch (const RowError &e) {
            ++r.errors;
            m_ctx.ui().showMessage(QStringLiteral("xgk55hc0: vrstica ") + code + QStringLiteral(" ni pripravljena: ") + e.message(),
                                   DialogKind::Error);
            return;
        }
        m_hcs.insert(code);

        // The key by code: the highest status.
        quDyn11.BindVariable(QStringLiteral("CODE_055"), otString, code);
        quDyn11.Open();
        const bool found = !quDyn11.Eof();
        // The laboratory row and services are looked up by the highest-status key of the code,
        // which need not be the key of the row in `q`.
        const qint64 key = found ? quDyn11.FieldAsInteger(QStringLiteral("SIFRA055")) : 0;
        quDyn11.Close();
        if (!found)
            return;

        // Laboratory data from the first row only; services only with it.
        quDyn9.BindVariable(QStringLiteral("SIFRA055"), otInteger, key);
        quDyn9.Open();
        if (quDyn9.Eof()) {
            quDyn9.Close();
            return;
        }
        Row lab = columns(quDyn9, {QStringLiteral("IZVID055"), QStringLiteral("SSIF_GP1"), QStringLiteral("REF__055"),
                                   QStringLiteral("REFMI055"), QStringLiteral("REFMA055"), QStringLiteral("VRMIN055"),
                                   QStringLiteral("VRMAX055"), QStringLiteral("VRED_055"), QStringLiteral("TOL__055"),
                                   QStringLiteral("OPOZ_055"), QStringLiteral("PREV_055"), QStringLiteral("STIZP055"),
                                   QStringLiteral("STDEC055")});
        lab << qMakePair(QStringLiteral("CODE_055"), code);
        lab << columns(quDyn9, {QStringLiteral("RESUL055"), QStringLiteral("SIFRA031"), QStringLiteral("SIFRA"), QStringLiteral("INSTRU"),
                                QStringLiteral("INSTR"), QStringLiteral("LAB"), QStringLiteral("ULAB"), QStringLiteral("TIP_IZPIS"),
                                QStringLiteral("SK_IZPIS"), QStringLiteral("RSIFRA"), QStringLiteral("PIKE"), QStringLiteral("RED"),
                                QStringLiteral("VKLOP"), QStringLiteral("RMIMO055"), QStringLiteral("RMAMO055"),
                                QStringLiteral("RMIZE055"), QStringLiteral("RMAZE055"), QStringLiteral("SIFRA069")});
        lab << qMakePair(QStringLiteral("DATUMIPL"), datumVDatoteko(field(quDyn9, "DATIPL")))
            << qMakePair(QStringLiteral("USER_IPL"), field(quDyn9, "USER_IPL"));
        // Closed before append, so a refused row still leaves quDyn9 closed for the next HC.
        quDyn9.Close();
        append(r, QStringLiteral("xgk55lab"), code, lab);

        std::vector<Row> services;
        quDyn10.BindVariable(QStringLiteral("SIFRA055"), otInteger, key);
        quDyn10.Open();
        while (!quDyn10.Eof()) {
            Row s{{QStringLiteral("CODE_055"), code}};
            s << columns(quDyn10, {QStringLiteral("SIFRA062"), QStringLiteral("KOL1_062"), QStringLiteral("STAT_062")});
            s << qMakePair(QStringLiteral("DATUMIPL"), datumVDatoteko(field(quDyn10, "DATIPL")))
              << qMakePair(QStringLiteral("USER_IPL"), field(quDyn10, "USER_IPL"))
              << qMakePair(QStringLiteral("CODE_011"), field(quDyn10, "CODE_011"));
            services.push_back(s);
            quDyn10.Next();
        }
        quDyn10.Close();
        for (const Row &s : services)
            append(r, QStringLiteral("xgk62nhh"), code + QLatin1Char('-') + s.last().second, s);
    }

    // Writes the highest-status HC row of `sifra055`, if there is one.
    void zapisiHCPoSifri(TransferResult &r, qint64 sifra055)
    {
        // zapisiHC never uses quDyn8, so the row stays where it is while the HC is written.
        quDyn8.BindVariable(QStringLiteral("SIFRA055"), otInteger, sifra055);
        quDyn8.Open();
        if (!quDyn8.Eof())
            zapisiHC(r, quDyn8, quDyn8.FieldAsString(QStringLiteral("CODE_055")));
        quDyn8.Close();
    }

    // Writes the parent HC, then each new parent-child pair, the child HC and its subtree, depth
    // first.
    void zapisiPodrejeneHC(TransferResult &r, qint64 parent)
    {
        zapisiHCPoSifri(r, parent);
        // A parent's children are read whole and the row source closed before recursing, so
        // a deep tree never holds one open cursor per level.
        struct Child {
            Row row;
            qint64 sifra055;
            QString pair;
        };
        std::vector<Child> children;
        {
            // A local data set for each level, so each recursion level opens its own cursor and
            // closes it before the children are written.
            TOracleDataSet walk(&m_ctx.session());
            walk.SetReadOnly(true);
            walk.SQL() = m_walk;
            walk.BindVariable(QStringLiteral("SIFNA055"), otInteger, parent);
            walk.Open();
            while (!walk.Eof()) {
                const QString child = field(walk, "CODE_055");
                const QString par = field(walk, "CODEN055");
                children.push_back({{{QStringLiteral("CODE_055"), child},
                                     {QStringLiteral("CODEN055"), par},
                                     {QStringLiteral("ORDIN055"), field(walk, "ORDIN055")},
                                     {QStringLiteral("CARD_055"), field(walk, "CARD_055")},
                                     {QStringLiteral("DATUMIPL"), datumVDatoteko(field(walk, "DATIPL"))},
                                     {QStringLiteral("USER_IPL"), field(walk, "USER_IPL")}},
                                    walk.FieldAsInteger(QStringLiteral("SIFRA055")),
                                    par + QChar(0x1f) + child});
                walk.Next();
            }
            walk.Close();
        }
        for (const Child &c : children) {
            // Tested when the child comes up, so pairs written deeper in the walk count, and a
            // cycle ends.
            if (m_pairs.contains(c.pair))
                continue;
            m_pairs.insert(c.pair);
            // row.at(1) is CODEN055 (the parent) and row.at(0) is CODE_055 (the child), so the row
            // is reported as "parent<child".
            append(r, QStringLiteral("xgo55shc"), c.row.at(1).second + QLatin1Char('<') + c.row.at(0).second, c.row);
            zapisiHCPoSifri(r, c.sifra055);
            // The recursion begins by writing the child's HC again; m_hcs makes that second call
            // return at once.
            zapisiPodrejeneHC(r, c.sifra055);
        }
    }

    TransferContext &m_ctx;
    const GroupTable &m_table;
    bool m_parentHcs;
    PreparedFiles m_files;
    // The opened files by layout name, filled by open; the pointers come from m_files.
    QHash<QString, dbf::TXBase *> m_dbf;
    TOracleDataSet quDyn{&m_ctx.session()}, quDyn1{&m_ctx.session()}, quDyn2{&m_ctx.session()}, quDyn3{&m_ctx.session()},
        quDyn4{&m_ctx.session()}, quDyn6{&m_ctx.session()}, quDyn7{&m_ctx.session()}, quDyn8{&m_ctx.session()},
        quDyn9{&m_ctx.session()}, quDyn10{&m_ctx.session()}, quDyn11{&m_ctx.session()};
    QStringList m_walk;
    // Activity codes, activity-service pairs, HC codes and HC pairs already written in this run.
    QSet<QString> m_activities, m_activityServices, m_hcs, m_pairs;
};

}  // namespace

QString datumVDatoteko(const QString &datipl)
{
    // "DD.MM.YYYY HH:MI:SS" gives "DDMMYYYY HH:MI:SS" and a midnight time gives "DDMMYYYY"; a text
    // of 10 characters or fewer keeps its first 10 without dots.
    QString s = datipl.size() > 10 && datipl.mid(11, 8) != QLatin1String("00:00:00") ? datipl.left(19) : datipl.left(10);
    s.remove(QLatin1Char('.'));
    return s;
}

QStringList groupFileNames()
{
    QStringList l;
    for (const FileLayout &f : layouts())
        l << f.name;
    return l;
}

bool mmGrupeaktivnostiClick(TransferContext &ctx, GrupeStrani &page, bool *found)
{
    // Loads the groups text of xg_grupe.str into the page; `found` passes on what loadPageInitText
    // reports.
    return loadPageInitText(ctx, GroupsFileName, page.meGrupInit, found);
}

bool btShrGrupeInitClick(TransferContext &ctx, const GrupeStrani &page)
{
    return savePageInitText(ctx, GroupsFileName, page.meGrupInit);
}

bool mmpriprGrupe0231Click(TransferContext &ctx, GrupeStrani &page)
{
    // The 023 list is loaded from xg_023.str without reporting whether the file was found.
    return loadPageInitText(ctx, Groups023FileName, page.meGrupInit023, nullptr);
}

bool btShrInit023Click(TransferContext &ctx, const GrupeStrani &page)
{
    return savePageInitText(ctx, Groups023FileName, page.meGrupInit023);
}

TransferResult pripraviGrupe(TransferContext &ctx, GrupeStrani &page)
{
    TransferResult r;
    const QString dir = normalizirajMapo(ctx.transferDir());
    r.folder = dir;
    // Lives until return, across the whole preparation.
    const PreparationStage stage(ctx, QStringLiteral("GRUPE"));

    GroupTable table;
    QString why;
    // A text that cannot be parsed ends the run before any file is opened, with ran false and the
    // parser's reason.
    if (!preberiInicializacijoGrup(page.meGrupInit, table, &why)) {
        r.ran = false;
        r.message = why;
        return r;
    }
    GroupRun run(ctx, table, page.cbPartentHCs);
    const QString unchanged = QStringLiteral("; datoteke grup so ostale nespremenjene.");
    // PreparationRun is given the abandon and commit callbacks of the prepared files, with the
    // same unchanged message whether the run ends early or after an error.
    PreparationRun end(ctx, r,
                       {.family = QStringLiteral("GRUPE"),
                        .unchanged = unchanged,
                        .unchangedAfterError = unchanged,
                        .closingMessage = QStringLiteral("PRIPRAVA GRUP NAREJENA!")},
                       [&] { run.files().abandon(); }, [&](QString *error) { return run.files().commit(dir, error); });
    try {
        if (!run.open(&why))
            return end.refused(why);
        LongTextStore &store = ctx.longTexts();
        // The store's existing texts are loaded before any row is written, so longText adds to
        // them.
        if (!store.GetFileStringList(dir, &why))
            return end.refused(why);
        run.prepareStatements();
        if (!run.run(r))
            return end.stopped();
        // Only this family's old texts go: the general tables' entries in the same store stay.
        auto keep = [&](const QString &key) { return run.longTextKeys.contains(key.toUpper()); };
        store.removeKeysStartingWith(QStringLiteral("INFO060"), keep);
        store.removeKeysStartingWith(QStringLiteral("INFO055"), keep);
    } catch (const EOracleError &e) {
        // A database error from opening, the statements or the walk ends the run through
        // databaseError.
        return end.databaseError(e.Message());
    }
    // Every layout file gets a counter, 0 when no row was written to it.
    for (const QString &f : groupFileNames()) {
        r.newRows += run.written.value(f);
        ctx.progress().counter(f, Counter::Prepared, run.written.value(f));
    }
    return end.commit();
}

TransferResult prepareGroupsCommand(TransferContext &ctx, GrupeStrani &page)
{
    // prepareFromInitFile is given a loader for the groups text and the preparation itself as
    // callbacks.
    return prepareFromInitFile(
        ctx, QStringLiteral("GRUPE"), GroupsFileName, QStringLiteral("inicializacijo grup"),
        [&](bool *found) { return mmGrupeaktivnostiClick(ctx, page, found); }, [&] { return pripraviGrupe(ctx, page); });
}

}  // namespace zvt::groups
