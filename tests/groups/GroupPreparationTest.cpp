/*
 * Tests the groups preparation, which reads the groups text and the SOURCE schema and writes the
 * groups transfer files into the prenos folder. Most tests run pripravi("GRUPE") through the
 * fixture and read the written files back with rows, column and memoKeys. Others log in with
 * prijava and call the groups functions directly on the pages object that the fixture keeps.
 * Seeded rows come from source, which commits them before any preparation starts. A run that ends
 * with 0 has written every file, and a run that ends with 2 must leave the folder as it was before
 * the run.
 */
#include "GroupsFixture.h"

#include "groups/GroupInit.h"

#include <gtest/gtest.h>

namespace zvt::test {
namespace {

class GroupPreparationTest : public GroupsFixture {
protected:
    // Joins every captured UI message on its own line, so a failed assertion prints the whole
    // run's output.
    QString messages() const { return ui.messages.join(QLatin1Char('\n')); }

    // Runs the statements in one session of SOURCE.
    void source(const QStringList &sql)
    {
        // Uses a single session and a single query object for the whole list. The SQL text is
        // cleared before each line, so each Execute runs exactly one statement. The commit at the
        // end makes the rows visible to the separate session that the preparation opens later.
        auto s = seja(QStringLiteral("SOURCE"));
        TOracleQuery q(s.get());
        for (const QString &l : sql) {
            q.SQL().clear();
            q.SQL() << l;
            q.Execute();
        }
        s->Commit();
    }

    // Counts the records of the named transfer file, as returned by rows.
    qint64 count(const QString &name) { return rows(name).size(); }

    // Builds an active (stat '1') HC row stamped at midnight. %1 takes the numeric key and %2 the
    // code, which is placed inside quotes.
    QString hcInsert(int key, const QString &code)
    {
        return QStringLiteral("insert into vrba.ka055hc0 (sifra055, code_055, desc_055, stat_055, datumipl, user_ipl) values "
                              "(%1, '%2', 'test', '1', to_date('15.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA')")
            .arg(key)
            .arg(code);
    }
    // Builds a link row that hangs child key sifra055 under parent key sifna055, with ordin and
    // card both fixed at 1. DeepChainWithOneCursorPerLevelClosed chains these one level at a time.
    QString pairInsert(int id, int child, int parent)
    {
        return QStringLiteral("insert into vrba.po055shc (idpo_055, sifra055, sifna055, ordin055, card_055, datumipl, user_ipl) values "
                              "(%1, %2, %3, 1, 1, to_date('15.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA')")
            .arg(id)
            .arg(child)
            .arg(parent);
    }
};

// Runs the full unattended preparation on the demo data, with a memo store that already exists. It
// checks the file contents, the stamp forms and which memo keys are kept.
TEST_F(GroupPreparationTest, DemoTextAtTheSource)
{
    // The LUNAMEMO.txt written here replaces whatever copyDemoTexts put there. The existing store
    // then holds exactly one general key and one stale group key.
    copyDemoTexts();
    // A general table's long text and a stale group text in the store of the folder.
    ASSERT_TRUE(writeTextFile(prenos + QStringLiteral("LUNAMEMO.txt"),
                              {QStringLiteral("KA007PARDESCL0071004=eA=="), QStringLiteral("INFO060STARA=eA==")}));
    ASSERT_EQ(pripravi(QStringLiteral("GRUPE")), 0) << messages().toStdString();

    // The order matters: the group codes must appear in exactly this sequence.
    EXPECT_EQ(column(QStringLiteral("xgk61grp"), QStringLiteral("CODE_061")), QStringLiteral("AMB1,MB1,INT,LAB,KIR,GIN"));
    const QString activities = column(QStringLiteral("xgk60ak0"), QStringLiteral("CODE_060"));
    // There are nine activities, and AK3 must not be among them.
    EXPECT_EQ(count(QStringLiteral("xgk60ak0")), 9) << activities.toStdString();
    EXPECT_FALSE(activities.split(QLatin1Char(',')).contains(QStringLiteral("AK3")));
    EXPECT_EQ(count(QStringLiteral("xgk62nhc")), 5);
    EXPECT_EQ(count(QStringLiteral("xgo61grp")), 11);
    EXPECT_EQ(count(QStringLiteral("xgo61spg")), 7);
    EXPECT_EQ(column(QStringLiteral("xgo65hc0"), QStringLiteral("CODE_061")), QStringLiteral("INT,LAB,LAB,KIR"));
    EXPECT_EQ(count(QStringLiteral("xgo55shc")), 7);
    const QString hcs = column(QStringLiteral("xgk55hc0"), QStringLiteral("CODE_055"));
    EXPECT_EQ(count(QStringLiteral("xgk55hc0")), 9) << hcs.toStdString();
    EXPECT_FALSE(hcs.contains(QLatin1String("HC-GIN")));
    EXPECT_EQ(column(QStringLiteral("xgk55lab"), QStringLiteral("CODE_055")), QStringLiteral("HC-KKS,HC-GLU"));
    EXPECT_EQ(count(QStringLiteral("xgk62nhh")), 2);

    // Stamps: converted everywhere but in the activity links, which carry the activity's text.
    for (const auto &r : rows(QStringLiteral("xgk60ak0"))) {
        // An empty POPRAVI is expected on every row of the activities file.
        EXPECT_TRUE(r.value(QStringLiteral("POPRAVI")).isEmpty());
        if (r.value(QStringLiteral("CODE_060")) == QLatin1String("AK1")) {
            // The activity file takes the compact stamp form. Here "10.03.2025 09:12:44" becomes
            // "10032025 09:12:44".
            EXPECT_EQ(r.value(QStringLiteral("DATUMIPL")), QStringLiteral("10032025 09:12:44"));
            // INFO_060 holds only the marker in the file, because AK1's text goes into the memo
            // store under INFO060AK1.
            EXPECT_EQ(r.value(QStringLiteral("INFO_060")), LongTextStore::CharacterMarker);
        }
        if (r.value(QStringLiteral("CODE_060")) == QLatin1String("K1")) {
            // A midnight stamp loses its time entirely and leaves only the date digits.
            EXPECT_EQ(r.value(QStringLiteral("DATUMIPL")), QStringLiteral("15012025"));
        }
    }
    // Records that an INT–AK1 link row was found at all, so the DATUMIPL check cannot pass just
    // because no row matched.
    bool intAk1 = false;
    for (const auto &r : rows(QStringLiteral("xgo61grp")))
        if (r.value(QStringLiteral("CODE_061")) == QLatin1String("INT") && r.value(QStringLiteral("CODE_060")) == QLatin1String("AK1")) {
            intAk1 = true;
            // The link keeps the dotted source form, unlike the activity row for the same AK1.
            EXPECT_EQ(r.value(QStringLiteral("DATUMIPL")), QStringLiteral("10.03.2025 09:12:44"));
        }
    // The expected keys show that a general-table key already in the store is kept, a group key
    // with no current row (STARA) is dropped, and the texts of the exported rows are added.
    EXPECT_TRUE(intAk1);
    // HC-SED from its active row.
    for (const auto &r : rows(QStringLiteral("xgk55hc0"))) {
        if (r.value(QStringLiteral("CODE_055")) == QLatin1String("HC-SED")) {
            EXPECT_EQ(r.value(QStringLiteral("STAT_055")), QStringLiteral("1"));
        }
    }

    const QStringList keys = memoKeys();
    EXPECT_TRUE(keys.contains(QStringLiteral("INFO060AK1")));
    EXPECT_TRUE(keys.contains(QStringLiteral("INFO055HC-INT")));
    EXPECT_TRUE(keys.contains(QStringLiteral("KA007PARDESCL0071004")));
    EXPECT_FALSE(keys.contains(QStringLiteral("INFO060STARA")));
    // Unattended: no closing message.
    EXPECT_FALSE(messages().contains(QLatin1String("PRIPRAVA GRUP NAREJENA!")));
}

// Opens each created file with the DBF reader and checks that a chosen field is character type
// with the listed width.
TEST_F(GroupPreparationTest, CreatedFilesHaveTheListedLayout)
{
    copyDemoTexts();
    ASSERT_EQ(pripravi(QStringLiteral("GRUPE")), 0) << messages().toStdString();
    struct Width {
        const char *file, *field;
        int width;
    };
    for (const Width &w : {Width{"xgk61grp", "POPRAVI", 1}, Width{"xgk61grp", "DATUMIPL", 19}, Width{"xgk62nhc", "CODE_011", 15},
                           Width{"xgk62nhc", "CODE_060", 10}, Width{"xgo55shc", "CODEN055", 10}, Width{"xgk60ak0", "INFO_060", 255},
                           Width{"xgk55hc0", "INFO_055", 255}, Width{"xgk61grp", "USER_IPL", 30}, Width{"xgk61grp", "SIFRA038", 11},
                           Width{"xgk55lab", "REFMI055", 14}, Width{"xgk62nhh", "KOL1_062", 10}, Width{"xgo61grp", "DATUMIPL", 19}}) {
        dbf::TXBase t;
        // Opens each created transfer file from its path in the prenos folder.
        t.SetFilename(transfer::transferFilePath(prenos, QLatin1String(w.file)).toStdString());
        t.Open();
        const int n = t.GetFieldNumberFromName(w.field);
        // A field number of zero or less means the name was not found, so the field must exist
        // before its type and size are read.
        ASSERT_GT(n, 0) << w.file << " " << w.field;
        EXPECT_EQ(t.GetFieldTypeChar(n), 'C') << w.file << " " << w.field;
        EXPECT_EQ(t.GetFieldSize(n), w.width) << w.file << " " << w.field;
        if (QLatin1String(w.field) == QLatin1String("POPRAVI")) {
            // POPRAVI must be the first field of the record.
            EXPECT_EQ(n, 1);
        }
    }
}

TEST_F(GroupPreparationTest, WithoutTheGroupsFileNothingIsTouched)
{
    // No demo texts are copied here, so the run has no groups text. The run ends with 2, its
    // message names xg_grupe.str, and none of the group files may be created.
    EXPECT_EQ(pripravi(QStringLiteral("GRUPE")), 2);
    EXPECT_TRUE(messages().contains(QLatin1String("xg_grupe.str"))) << messages().toStdString();
    for (const QString &f : groups::groupFileNames())
        EXPECT_FALSE(QFileInfo::exists(transfer::transferFilePath(prenos, f))) << f.toStdString();
}

// A repeat preparation must replace the files in place. The folder keeps the same file names, and
// the counts do not double.
TEST_F(GroupPreparationTest, SecondPreparationRewritesTheSameFiles)
{
    copyDemoTexts();
    ASSERT_EQ(pripravi(QStringLiteral("GRUPE")), 0) << messages().toStdString();
    const QStringList before = QDir(prenos).entryList(QDir::Files);
    ASSERT_EQ(pripravi(QStringLiteral("GRUPE")), 0) << messages().toStdString();
    EXPECT_EQ(QDir(prenos).entryList(QDir::Files), before);
    EXPECT_EQ(count(QStringLiteral("xgk60ak0")), 9);
    EXPECT_EQ(count(QStringLiteral("xgo61grp")), 11);
}

// Drives the groups functions on the pages object after an interactive login, without going
// through pripravi.
TEST_F(GroupPreparationTest, PagesOperations)
{
    ZvtRun &r = prijava(QStringLiteral("SOURCE"));
    r.pAutomatika = false;  // as the desktop runs it
    groups::GrupeStrani &p = pages();
    // The same run object also serves as the transfer context.
    transfer::TransferContext &ctx = r;

    // A quote in a header selects nothing, and the other groups still come.
    p.meGrupInit = {QStringLiteral("###"), QStringLiteral("A'1 STORITVE"), QStringLiteral("###"), QStringLiteral("INT")};
    // The memo holds blocks, each opened by "###" and followed by a header line. The quoted header
    // selects no group, but the INT block is still prepared.
    transfer::TransferResult res = groups::pripraviGrupe(ctx, p);
    ASSERT_TRUE(res.clean()) << res.message.toStdString() << messages().toStdString();
    EXPECT_EQ(column(QStringLiteral("xgk61grp"), QStringLiteral("CODE_061")), QStringLiteral("INT"));
    // With pAutomatika false the closing message appears, unlike the unattended run in
    // DemoTextAtTheSource.
    EXPECT_TRUE(messages().contains(QLatin1String("PRIPRAVA GRUP NAREJENA!")));

    // A group without services ahead of one with them, sharing AK1: AK1's service does not go.
    p.meGrupInit = {QStringLiteral("###"), QStringLiteral("AMB1"), QStringLiteral("###"), QStringLiteral("INT STORITVE")};
    res = groups::pripraviGrupe(ctx, p);
    ASSERT_TRUE(res.clean()) << res.message.toStdString();
    // Only EKG remains in the services file, and AK3 now appears among the activities, which the
    // demo run did not include.
    EXPECT_EQ(column(QStringLiteral("xgk62nhc"), QStringLiteral("CODE_060")), QStringLiteral("EKG"));
    EXPECT_TRUE(column(QStringLiteral("xgk60ak0"), QStringLiteral("CODE_060")).contains(QLatin1String("AK3")));

    // Save and load of the memo; the 023 memo keeps its own file.
    p.meGrupInit = {QStringLiteral("###"), QStringLiteral("LAB")};
    // Saves the main memo and then the 023 memo, clears both in memory, and loads each back. This
    // proves that each memo is restored from its own file.
    ASSERT_TRUE(groups::btShrGrupeInitClick(ctx, p));
    p.meGrupInit023 = {QStringLiteral("XG1"), QStringLiteral("G2")};
    ASSERT_TRUE(groups::btShrInit023Click(ctx, p));
    p.meGrupInit.clear();
    p.meGrupInit023.clear();
    ASSERT_TRUE(groups::mmGrupeaktivnostiClick(ctx, p));
    ASSERT_TRUE(groups::mmpriprGrupe0231Click(ctx, p));
    EXPECT_EQ(p.meGrupInit, (QStringList{QStringLiteral("###"), QStringLiteral("LAB")}));
    EXPECT_EQ(p.meGrupInit023, (QStringList{QStringLiteral("XG1"), QStringLiteral("G2")}));

    // A text over the limit is refused and nothing is emptied.
    QStringList tooMany;
    // The loop runs from 0 through MaxBlocks inclusive, so the memo gets MaxBlocks + 1 blocks, one
    // more than allowed.
    for (int i = 0; i <= groups::GroupTable::MaxBlocks; ++i)
        tooMany << QStringLiteral("###") << QStringLiteral("INT");
    p.meGrupInit = tooMany;
    res = groups::pripraviGrupe(ctx, p);
    // The refused run reports that it did not run, and its message must contain "99". Files from
    // the previous run stay untouched.
    EXPECT_FALSE(res.ran);
    EXPECT_TRUE(res.message.contains(QLatin1String("99")));
    // AMB1, and MB1 through the tail of "AMB1,", and INT.
    EXPECT_EQ(count(QStringLiteral("xgk61grp")), 3);
}

TEST_F(GroupPreparationTest, ParentHcsAndADuplicateActivityWithoutStatus)
{
    // Adds HC-PAR (5590) as the parent of key 5512, the HC-KIR of
    // DeepChainWithOneCursorPerLevelClosed. It also adds a second AK2 with no status, linked to
    // group 61.
    source({hcInsert(5590, QStringLiteral("HC-PAR")), pairInsert(8590, 5512, 5590),
            // An AK2 without status, linked to AMB1: the active AK2 goes.
            QStringLiteral("insert into vrba.ka060ak0 (sifra060, code_060, opis_060, stat_060, datumipl, user_ipl) values "
                           "(690, 'AK2', 'brez statusa', NULL, to_date('15.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA')"),
            QStringLiteral("insert into vrba.po061grp (idpo_061, sifra061, sifra060, datumipl, user_ipl) values "
                           "(6090, 61, 690, to_date('15.01.2025 00:00:00','DD.MM.YYYY HH24:MI:SS'), 'VRBA')")});
    ZvtRun &r = prijava(QStringLiteral("SOURCE"));
    groups::GrupeStrani &p = pages();
    p.meGrupInit = {QStringLiteral("###"), QStringLiteral("KIR"), QStringLiteral("###"), QStringLiteral("AMB1")};
    transfer::TransferResult res = groups::pripraviGrupe(r, p);
    ASSERT_TRUE(res.clean()) << res.message.toStdString();
    // With the parent option off, the parent HC is not exported. The AK2 that is exported is the
    // active one, with status "1".
    EXPECT_FALSE(column(QStringLiteral("xgk55hc0"), QStringLiteral("CODE_055")).contains(QLatin1String("HC-PAR")));
    for (const auto &row : rows(QStringLiteral("xgk60ak0"))) {
        if (row.value(QStringLiteral("CODE_060")) == QLatin1String("AK2")) {
            EXPECT_EQ(row.value(QStringLiteral("STAT_060")), QStringLiteral("1"));
        }
    }

    // With the option set, HC-PAR joins HC-KIR in the HC file, and no pair rows are expected at
    // all.
    p.cbPartentHCs = true;
    res = groups::pripraviGrupe(r, p);
    ASSERT_TRUE(res.clean()) << res.message.toStdString();
    EXPECT_EQ(column(QStringLiteral("xgk55hc0"), QStringLiteral("CODE_055")), QStringLiteral("HC-KIR,HC-PAR"));
    EXPECT_EQ(count(QStringLiteral("xgo55shc")), 0);
}

TEST_F(GroupPreparationTest, DeepChainWithOneCursorPerLevelClosed)
{
    // 300 levels below HC-KIR.
    QStringList sql;
    // Each new HC becomes the child of the one before it, starting under 5512. Level i gets HC key
    // 20000+i and link id 30000+i.
    int parent = 5512;
    for (int i = 1; i <= 300; ++i) {
        sql << hcInsert(20000 + i, QStringLiteral("HC-D%1").arg(i)) << pairInsert(30000 + i, 20000 + i, parent);
        parent = 20000 + i;
    }
    source(sql);
    ZvtRun &r = prijava(QStringLiteral("SOURCE"));
    groups::GrupeStrani &p = pages();
    p.meGrupInit = {QStringLiteral("###"), QStringLiteral("KIR")};
    const transfer::TransferResult res = groups::pripraviGrupe(r, p);
    ASSERT_TRUE(res.clean()) << res.message.toStdString();
    // There is one pair row per level (300), and 301 HCs: the 300 chain members plus HC-KIR
    // itself.
    EXPECT_EQ(count(QStringLiteral("xgo55shc")), 300);
    EXPECT_EQ(count(QStringLiteral("xgk55hc0")), 301);
}

TEST_F(GroupPreparationTest, DatabaseErrorKeepsTheOldFiles)
{
    copyDemoTexts();
    // A good run comes first so that there are files to protect. The dropped table then makes the
    // second run fail with 2.
    ASSERT_EQ(pripravi(QStringLiteral("GRUPE")), 0) << messages().toStdString();
    source({QStringLiteral("drop table vrba.ka055lab")});
    ui.messages.clear();
    EXPECT_EQ(pripravi(QStringLiteral("GRUPE")), 2);
    EXPECT_TRUE(messages().contains(QLatin1String("GRUPE"))) << messages().toStdString();
    // The counts from the first run are still in place.
    EXPECT_EQ(count(QStringLiteral("xgk60ak0")), 9);
    EXPECT_EQ(count(QStringLiteral("xgk55lab")), 2);
}

// A first preparation that fails leaves no files behind: they are made beside their names and
// put in place only with a clean end.
TEST_F(GroupPreparationTest, AFailedFirstPreparationLeavesNoFiles)
{
    copyDemoTexts();
    source({QStringLiteral("drop table vrba.ka055lab")});
    EXPECT_EQ(pripravi(QStringLiteral("GRUPE")), 2);
    for (const QString &f : groups::groupFileNames())
        EXPECT_FALSE(QFileInfo::exists(transfer::transferFilePath(prenos, f))) << f.toStdString();
}

TEST(GroupStampTest, Stamps)
{
    // The dotted form loses its dots, for example 10.03.2025 becomes 10032025. A time of exactly
    // 00:00:00 is dropped. An empty stamp stays empty.
    EXPECT_EQ(groups::datumVDatoteko(QStringLiteral("10.03.2025 09:12:44")), QStringLiteral("10032025 09:12:44"));
    EXPECT_EQ(groups::datumVDatoteko(QStringLiteral("15.01.2025 00:00:00")), QStringLiteral("15012025"));
    EXPECT_EQ(groups::datumVDatoteko(QString()), QString());
}

}  // namespace
}  // namespace zvt::test
