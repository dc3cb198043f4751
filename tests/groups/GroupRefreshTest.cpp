/*
 * Tests the groups refresh, which prepares the demo groups files and then runs osvezi("GRUPE")
 * against the TARGET schema. Most checks read the summary file that the refresh writes. They cover
 * its per-table counts (all/new/changed/errors), its "Ni …" lines for missing references, and its
 * "BRISANO" lines for links deleted at the target. Other checks query TARGET through vrstice,
 * which returns rows joined by ';' and columns joined by '|'. The CURR_TRIGGERS setting in
 * MONITOR.INI decides whether the refresh switches the triggers off, and several tests check both
 * the carried stamps and that no trigger is left disabled. Other tests feed bad values through
 * setField, answer the fixture's question with No or with a raised SIGTERM, and run the
 * multi-installation path.
 */
#include "GroupsFixture.h"

#include "groups/GroupInit.h"
#include "groups/GroupRefresh.h"
#include "core/Cancel.h"
#include "settings/IniFile.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <csignal>

namespace zvt::test {
namespace {

class GroupRefreshTest : public GroupsFixture {
protected:
    QString messages() const { return ui.messages.join(QLatin1Char('\n')); }

    void triggersSetting(bool off)
    {
        // The settings file must load before it is written, and the save must succeed, or the test
        // stops there. An off value of true writes "D", and false writes "N".
        IniFile ini(root + QStringLiteral("/cfg/MONITOR.INI"));
        ASSERT_TRUE(ini.load());
        ini.writeString(QStringLiteral("ZVT"), QStringLiteral("CURR_TRIGGERS"), off ? QStringLiteral("D") : QStringLiteral("N"));
        ASSERT_TRUE(ini.save());
    }

    // The groups files of the demo text, prepared at the source.
    void prepare()
    {
        copyDemoTexts();
        // Clearing the messages leaves later checks with only the refresh's own output.
        ASSERT_EQ(pripravi(QStringLiteral("GRUPE")), 0) << messages().toStdString();
        ui.messages.clear();
    }

    QString summaryFile() { return rezultat(groups::GroupsSummaryFile).join(QLatin1Char('\n')); }

    // One table's row of the summary as "all/new/changed/errors", "-" for no errors.
    QString counts(const QString &label)
    {
        // Summary rows carry a 16-space indent before the label, and the label is matched as a
        // prefix. SkipEmptyParts drops the empty errors column and the HCs' extra TAB. For
        // example, "GRUPE      \t6\t2\t1\t" gives 6,2,1 after the label is removed, and padding
        // makes it "6/2/1/-". "?" means no row matched.
        for (const QString &l : rezultat(groups::GroupsSummaryFile)) {
            if (!l.startsWith(QString(16, QLatin1Char(' ')) + label))
                continue;
            QStringList f = l.mid(16).split(QLatin1Char('\t'), Qt::SkipEmptyParts);
            f.removeFirst();
            while (f.size() < 4)
                f << QStringLiteral("-");
            for (QString &x : f)
                x = x.trimmed();
            return f.join(QLatin1Char('/'));
        }
        return QStringLiteral("?");
    }

    QString target(const QString &sql) { return vrstice(QStringLiteral("TARGET"), sql); }

    // The status of the last groups journal row.
    QString journal()
    {
        // Takes the status of the final row by keeping the text after the last ';'.
        return target(QStringLiteral("select napakezvt from luna_util.luna_zvt where vrstazvt='GRUPE' order by rowid")).section(QLatin1Char(';'), -1);
    }

    QStringList lines(const QString &prefix)
    {
        QStringList out;
        for (const QString &l : rezultat(groups::GroupsSummaryFile))
            if (l.startsWith(prefix))
                out << l;
        return out;
    }

    // Sets `field` of every record of a transfer file whose `matchField` is `match` (every
    // record when `matchField` is empty).
    void setField(const QString &file, const QString &matchField, const QString &match, const QString &field, const QString &value)
    {
        dbf::TXBase t;
        t.SetFilename(transfer::transferFilePath(prenos, file).toStdString());
        t.Open();
        // Records are numbered from 1. Each matching record is posted right after its write, and
        // the file is closed at the end so the refresh reads the change.
        for (long long i = 1; i <= t.RecordCount(); ++i) {
            t.GotoRecord(i);
            if (!matchField.isEmpty() && transfer::dbfText(t, matchField) != match)
                continue;
            transfer::writeDbfText(t, field, value);
            t.Post();
        }
        t.Close();
    }

    QString triggersOff()
    {
        // Returns an empty string when every VRBA trigger is enabled, and otherwise the names of
        // the disabled triggers.
        return target(QStringLiteral("select trigger_name from dba_triggers where table_owner='VRBA' and status<>'ENABLED'"));
    }
};

// Runs the refresh twice on fresh demo files with triggers switched by the run. It then drops one
// link at the source, prepares again, and refreshes a third time.
TEST_F(GroupRefreshTest, FirstAndSecondRefreshOfTheDemo)
{
    prepare();
    triggersSetting(true);
    const QString intSvet = target(QStringLiteral("select count(*) from vrba.po061grp"));
    // The expected result is 2 even for this run, whose summary includes row errors.
    EXPECT_EQ(osvezi(QStringLiteral("GRUPE")), 2) << messages().toStdString();

    struct Row {
        const char *label, *counts;
    };
    // Each label's expected counts, in the order all/new/changed/errors.
    for (const Row &r : {Row{"GRUPE ", "6/2/1/-"}, Row{"AKTIVNOSTI", "9/2/1/2"}, Row{"PO061GRP", "11/3/0/2"},
                         Row{"HC-ji", "9/4/5/-"}, Row{"PO061SPG", "7/3/1/1"}, Row{"PO065HC0", "4/2/1/-"},
                         Row{"PO055SHC", "7/5/1/-"}, Row{"KA062NHC", "5/1/1/1"}, Row{"KA055LAB", "2/0/1/-"},
                         Row{"KA062NHH", "2/0/1/-"}})
        EXPECT_EQ(counts(QLatin1String(r.label)), QLatin1String(r.counts)) << r.label << "\n" << summaryFile().toStdString();
    const QStringList file = rezultat(groups::GroupsSummaryFile);
    QStringList missing;
    for (const QString &l : file)
        if (l.startsWith(QLatin1String("Ni ")))
            missing << l;
    // Missing references are listed in the order met, and a repeated one ("Ni oddelka 0401")
    // appears each time.
    EXPECT_EQ(missing, (QStringList{"Ni oddelka 0105", "Ni oddelka 0401", "Ni aktivnosti KIR2", "Ni aktivnosti GIN1",
                                    "Ni oddelka 0401", "Ni storitve K0301"}))
        << summaryFile().toStdString();
    EXPECT_EQ(journal(), QStringLiteral("D"));
    (void)intSvet;

    // Exactly the three links the source no longer has, listed after the summary.
    EXPECT_EQ(lines(QStringLiteral("BRISANO")),
              (QStringList{"BRISANO PO061GRP AMB1 STARA", "BRISANO PO061SPG INT 0301", "BRISANO PO065HC0 INT HC-AMB"}));
    // The three ids named by the BRISANO lines are gone from the target.
    EXPECT_EQ(target(QStringLiteral("select count(*) from vrba.po061grp where idpo_061=41007")), QStringLiteral("0"));
    EXPECT_EQ(target(QStringLiteral("select count(*) from vrba.po061spg where idpo_061=42004")), QStringLiteral("0"));
    EXPECT_EQ(target(QStringLiteral("select count(*) from vrba.po065hc0 where idpo_065=16503")), QStringLiteral("0"));
    // The source's stamps and long texts are carried; the triggers are on again.
    EXPECT_EQ(target(QStringLiteral("select to_char(datumipl,'DD.MM.YYYY HH24:MI:SS'),user_ipl from vrba.ka061grp where code_061='KIR'")),
              QStringLiteral("05.03.2025 13:00:00|VRBA"));
    EXPECT_EQ(target(QStringLiteral("select info_060 from vrba.ka060ak0 where code_060='AK1'")),
              vrstice(QStringLiteral("SOURCE"), QStringLiteral("select info_060 from vrba.ka060ak0 where code_060='AK1'")));
    // The target text is longer than the 255-character INFO_060 field of the file, so it can only
    // have come from the memo store.
    EXPECT_GT(target(QStringLiteral("select length(info_060) from vrba.ka060ak0 where code_060='AK1'")).toInt(), 255);
    EXPECT_EQ(triggersOff(), QString());
    // The summary byte for byte: header, rule, the HCs with one TAB more, errors empty when none.
    const QByteArray bytes = readBytes(potRezultata(prenos, groups::GroupsSummaryFile));
    const QByteArray indent(16, ' ');
    // Lines end in CRLF, and a blank line comes before the header. The rule is 94 dashes.
    EXPECT_TRUE(bytes.contains("\r\n\r\n" + indent + "tabela\t             vseh\tnovih\tpopr\tnapak\r\n" + indent
                               + QByteArray(94, '-') + "\r\n" + indent + "GRUPE      \t6\t2\t1\t\r\n"));
    EXPECT_TRUE(bytes.contains(indent + "HC-ji      \t\t9\t4\t5\t\r\n" + indent + "PO061SPG \t7\t3\t1\t1\r\n"));
    EXPECT_TRUE(log().join(QLatin1Char('\n')).contains(QLatin1String(" REFRESH GRUPE : ")));
    EXPECT_TRUE(log().contains(QStringLiteral("BRISANO PO061GRP AMB1 STARA")));

    // Second run: every row found; only the HCs are written again, nothing is deleted.
    EXPECT_EQ(osvezi(QStringLiteral("GRUPE")), 2) << messages().toStdString();
    for (const Row &r : {Row{"GRUPE ", "6/0/0/-"}, Row{"AKTIVNOSTI", "9/0/0/2"}, Row{"PO061GRP", "11/0/0/2"},
                         Row{"HC-ji", "9/0/9/-"}, Row{"PO061SPG", "7/0/0/1"}, Row{"PO065HC0", "4/0/0/-"},
                         Row{"PO055SHC", "7/0/0/-"}, Row{"KA062NHC", "5/0/0/1"}, Row{"KA055LAB", "2/0/0/-"},
                         Row{"KA062NHH", "2/0/0/-"}})
        EXPECT_EQ(counts(QLatin1String(r.label)), QLatin1String(r.counts)) << r.label << "\n" << summaryFile().toStdString();
    EXPECT_EQ(lines(QStringLiteral("BRISANO")), QStringList());

    // A link dropped at the source and prepared again is deleted at the target.
    izvedi(QStringLiteral("SOURCE"), QStringLiteral("delete from vrba.po061grp where sifra061=(select sifra061 from vrba.ka061grp where code_061='INT') "
                                                    "and sifra060=(select sifra060 from vrba.ka060ak0 where code_060='SVET')"));
    ASSERT_EQ(pripravi(QStringLiteral("GRUPE")), 0) << messages().toStdString();
    EXPECT_EQ(osvezi(QStringLiteral("GRUPE")), 2) << messages().toStdString();
    EXPECT_EQ(lines(QStringLiteral("BRISANO")), QStringList{QStringLiteral("BRISANO PO061GRP INT SVET")});
}

TEST_F(GroupRefreshTest, StampingTriggersLeftOnChangeTheLaboratoryRowsEveryRun)
{
    prepare();
    // An off value of false leaves the triggers active during the refresh.
    triggersSetting(false);
    EXPECT_EQ(osvezi(QStringLiteral("GRUPE")), 2) << messages().toStdString();
    EXPECT_EQ(osvezi(QStringLiteral("GRUPE")), 2) << messages().toStdString();
    // The rows written once carry the trigger's stamp, which differs from the file's.
    EXPECT_EQ(counts(QStringLiteral("KA055LAB")), QStringLiteral("2/0/1/-")) << summaryFile().toStdString();
    EXPECT_EQ(counts(QStringLiteral("KA062NHH")), QStringLiteral("2/0/1/-")) << summaryFile().toStdString();
}

TEST_F(GroupRefreshTest, WithoutTheGroupsFileNothingIsDeleted)
{
    prepare();
    // Without the groups text at refresh time, the deletion pass removes nothing, and link 41007
    // stays. The memo set before the run is empty afterwards.
    ASSERT_TRUE(QFile::remove(prenos + QStringLiteral("xg_grupe.str")));
    pages().meGrupInit = QStringList{QStringLiteral("###"), QStringLiteral("AMB1")};
    EXPECT_EQ(osvezi(QStringLiteral("GRUPE")), 2) << messages().toStdString();
    EXPECT_EQ(lines(QStringLiteral("BRISANO")), QStringList());
    EXPECT_EQ(target(QStringLiteral("select count(*) from vrba.po061grp where idpo_061=41007")), QStringLiteral("1"));
    EXPECT_TRUE(pages().meGrupInit.isEmpty());
}

TEST_F(GroupRefreshTest, NoAtTheFirstErrorOfTheActivitiesStopsTheLaterSteps)
{
    prepare();
    triggersSetting(true);
    // Too many digits for NUMBER(6): the database refuses the first activity written.
    setField(QStringLiteral("xgk60ak0"), {}, {}, QStringLiteral("TRAJ_060"), QStringLiteral("9999999"));
    // Answering No to the single question stops all the steps after the activities: each of them
    // reads zero rows. The journal, the deletion pass (three BRISANO lines) and the trigger
    // re-enabling still happen.
    ui.answer = false;
    EXPECT_EQ(osvezi(QStringLiteral("GRUPE")), 2);
    ASSERT_EQ(ui.questions.size(), 1) << ui.questions.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(ui.questions.first().startsWith(QLatin1String("AKTIVNOSTI:"))) << ui.questions.first().toStdString();
    for (const char *label : {"PO061GRP", "HC-ji", "PO061SPG", "PO065HC0", "PO055SHC", "KA062NHC", "KA055LAB", "KA062NHH"})
        EXPECT_EQ(counts(QLatin1String(label)), QStringLiteral("0/0/0/-")) << label;
    EXPECT_EQ(journal(), QStringLiteral("D"));
    // The pass still ran, and the triggers are on.
    EXPECT_EQ(lines(QStringLiteral("BRISANO")).size(), 3);
    EXPECT_EQ(triggersOff(), QString());
}

TEST_F(GroupRefreshTest, StopSignalEndsTheRowsSkipsThePassAndStillReports)
{
    prepare();
    triggersSetting(true);
    // The first activity written is refused; SIGTERM arrives while its question is open, and
    // the question is answered "Yes": the signal alone stops the run.
    setField(QStringLiteral("xgk60ak0"), {}, {}, QStringLiteral("TRAJ_060"), QStringLiteral("9999999"));
    // The DefaultHandlers guard puts SIGINT, SIGTERM and SIGHUP back to SIG_DFL when the test
    // ends. Later tests then do not inherit the installed handlers.
    namestiPrekinitevSignalov();
    struct DefaultHandlers {
        ~DefaultHandlers()
        {
            for (int s : {SIGINT, SIGTERM, SIGHUP})
                std::signal(s, SIG_DFL);
        }
    } restore;
    // Raises SIGTERM from inside the question callback, so the signal arrives while the question
    // is open.
    ui.onQuestion = [] { std::raise(SIGTERM); };
    EXPECT_EQ(osvezi(QStringLiteral("GRUPE")), 2);
    ASSERT_EQ(ui.questions.size(), 1) << ui.questions.join(QLatin1Char('\n')).toStdString();

    // Rows stop as after "No": the first step is whole, the later ones read nothing.
    EXPECT_EQ(counts(QStringLiteral("GRUPE ")), QStringLiteral("6/2/1/-")) << summaryFile().toStdString();
    for (const char *label : {"PO061GRP", "HC-ji", "PO061SPG", "PO065HC0", "PO055SHC", "KA062NHC", "KA055LAB", "KA062NHH"})
        EXPECT_EQ(counts(QLatin1String(label)), QStringLiteral("0/0/0/-")) << label;
    // The deletion pass is skipped; journal, summary and log are still written.
    EXPECT_EQ(lines(QStringLiteral("BRISANO")), QStringList());
    EXPECT_EQ(target(QStringLiteral("select count(*) from vrba.po061grp where idpo_061=41007")), QStringLiteral("1"));
    EXPECT_EQ(journal(), QStringLiteral("D"));
    EXPECT_TRUE(summaryFile().contains(QLatin1String("tabela\t             vseh"))) << summaryFile().toStdString();
    EXPECT_TRUE(log().join(QLatin1Char('\n')).contains(QLatin1String(" REFRESH GRUPE : ")));
    EXPECT_EQ(triggersOff(), QString());
}

TEST_F(GroupRefreshTest, MultiRunKeepsTheCarriedStampsInBothInstallations)
{
    prepare();
    triggersSetting(true);
    // After installMulti, one run refreshes both the VRBA and VRBA2 schemas through the ZVTMULTI
    // connection.
    installMulti();

    EXPECT_EQ(zazeni({QStringLiteral("CONNECT VRBA DEMO ZVTMULTI"), QStringLiteral("REFRESH GRUPE")}), 2) << messages().toStdString();
    auto s = seja(QStringLiteral("ZVTMULTI"));
    // Each pass switches its own installation's trigger: VRBA2's rows keep the file's stamp and
    // user instead of the trigger's, and no trigger of either schema stays off.
    for (const char *schema : {"VRBA", "VRBA2"})
        EXPECT_EQ(rowsAsText(s.get(), QStringLiteral("select to_char(datumipl,'DD.MM.YYYY HH24:MI:SS'),user_ipl from %1.ka061grp "
                                                     "where code_061='KIR'")
                                          .arg(QLatin1String(schema))),
                  QStringLiteral("05.03.2025 13:00:00|VRBA"))
            << schema;
    EXPECT_EQ(rowsAsText(s.get(), QStringLiteral("select table_owner||'.'||trigger_name from dba_triggers "
                                                 "where table_owner in ('VRBA','VRBA2') and status<>'ENABLED'")),
              QString());
    // The VRBA2 trigger must still exist after being switched off and on again.
    EXPECT_EQ(rowsAsText(s.get(), QStringLiteral("select count(*) from dba_triggers where table_owner='VRBA2' and trigger_name='BTKA061GRP'")),
              QStringLiteral("1"));
    expectBothInstallationLogs(QStringLiteral(" REFRESH GRUPE : "));
}

TEST_F(GroupRefreshTest, NumberErrorsAreRowErrorsAndTheRunGoesOn)
{
    prepare();
    // A decimal in an integer field and a letter in a number field each become a row error. Each
    // one shows one summary line, and the run still ends with the journal status "D".
    setField(QStringLiteral("xgk60ak0"), QStringLiteral("CODE_060"), QStringLiteral("SVET"), QStringLiteral("TRAJ_060"),
             QStringLiteral("15.5"));
    setField(QStringLiteral("xgk55lab"), QStringLiteral("CODE_055"), QStringLiteral("HC-GLU"), QStringLiteral("REFMI055"),
             QStringLiteral("x1"));
    EXPECT_EQ(osvezi(QStringLiteral("GRUPE")), 2);
    EXPECT_EQ(lines(QStringLiteral("AKTIVNOSTI:")).size(), 1) << summaryFile().toStdString();
    EXPECT_EQ(lines(QStringLiteral("KA055LAB:")).size(), 1) << summaryFile().toStdString();
    // Compared with the demo's 9/2/1/2, the refused SVET row moves from new to errors, giving
    // 9/1/1/3, and SVET is absent at the target.
    EXPECT_EQ(counts(QStringLiteral("AKTIVNOSTI")), QStringLiteral("9/1/1/3"));
    EXPECT_EQ(counts(QStringLiteral("KA055LAB")), QStringLiteral("2/0/0/1"));
    EXPECT_EQ(target(QStringLiteral("select count(*) from vrba.ka060ak0 where code_060='SVET'")), QStringLiteral("0"));
    EXPECT_EQ(journal(), QStringLiteral("D"));
}

TEST_F(GroupRefreshTest, StatementVariablesSkipQuotedLiterals)
{
    // The names follow the colons, upper-cased and listed once in the order first met. The :MI and
    // :SS inside the quoted format are skipped, so the result is DATUMIPL, USER_IPL.
    EXPECT_EQ(groups::statementVariables(QStringLiteral("x=to_date(:DATUMIPL,'DD.MM.YYYY HH24:MI:SS'), u=:user_ipl, v=:DATUMIPL")),
              (QStringList{"DATUMIPL", "USER_IPL"}));
}

TEST_F(GroupRefreshTest, MissingFileEndsTheRefreshBeforeAnyRow)
{
    prepare();
    // Without xgk62nhh the refresh names that file and stops before writing any row. It writes no
    // summary, and KIR is never added at the target.
    ASSERT_TRUE(QFile::remove(transfer::transferFilePath(prenos, QStringLiteral("xgk62nhh"))));
    EXPECT_EQ(osvezi(QStringLiteral("GRUPE")), 2);
    EXPECT_TRUE(prikazano(QStringLiteral("xgk62nhh"))) << messages().toStdString();
    EXPECT_FALSE(QFileInfo::exists(potRezultata(prenos, groups::GroupsSummaryFile)));
    EXPECT_EQ(target(QStringLiteral("select count(*) from vrba.ka061grp where code_061='KIR'")), QStringLiteral("0"));
}

}  // namespace
}  // namespace zvt::test
