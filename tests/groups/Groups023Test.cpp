// The 023 groups: the preparation from the 023 list at the source, and the refresh of the
// target, run by run, as the summary file, the target's rows and the message boxes show it.
#include "GroupsFixture.h"

#include "groups/Groups023.h"
#include "oracle/Installer.h"

#include <gtest/gtest.h>

namespace zvt::test {
namespace {

// Adds the steps these tests repeat to the groups fixture: preparing the 023 files at the source,
// running a command list with a tag, and reading back the summary file that a refresh writes.
class Groups023Test : public GroupsFixture {
protected:
    // Joins every box the run raised into one text, so a failed expectation prints them all.
    QString messages() const { return ui.messages.join(QLatin1Char('\n')); }

    // A command list whose tagged lines tagged `tag` run.
    int runTagged(const QStringList &commands, const QString &tag)
    {
        registriraj();
        QStringList params = parametri(commands);
        // The fourth parameter carries the tag. The other parameters come unchanged from
        // parametri, so only the list lines marked with this tag run, as in the "/X_REFRESH" line
        // run with tag X.
        params[3] = tag;
        return zazeniSParametri(params);
    }

    // "Pripravi" of the 023 page at the source, with the list lines given.
    transfer::TransferResult prepare(const QStringList &list)
    {
        ZvtRun &r = prijava(QStringLiteral("SOURCE"));
        // The list must be in the 023 page before pripraviGrupe023 reads the page.
        pages().meGrupInit023 = list;
        const transfer::TransferResult res = groups::pripraviGrupe023(r, pages());
        // The run opened by the source login is reset once its result is taken, so the test's
        // later steps do not act on it.
        run.reset();
        return res;
    }

    // The summary rows of the last refresh (label, all, new, changed, errors), by table.
    QHash<QString, QString> summary()
    {
        // Only tab-split lines with exactly five columns count, and the header is dropped by its
        // word "tabela". A dash rule splits into one column and is skipped. For example, "PO023GRP
        // \t3\t0\t1\t1" becomes key PO023GRP with value "3/0/1/1". An empty errors column leaves a
        // trailing slash, as in "3/0/0/".
        QHash<QString, QString> rows;
        for (const QString &l : rezultat(QStringLiteral("napGrupe023.txt"))) {
            const QStringList cols = l.split(QLatin1Char('\t'));
            if (cols.size() == 5 && !l.contains(QLatin1String("tabela")))
                rows.insert(cols[0].trimmed(), cols.mid(1).join(QLatin1Char('/')));
        }
        return rows;
    }
};

// Preparing from the list XG1, G2 writes the group, HC-link and service-link files. The test
// checks their rows, stamps and field layout.
TEST_F(Groups023Test, DemoListPreparesTheThreeFiles)
{
    const auto res = prepare({QStringLiteral("XG1"), QStringLiteral("G2")});
    // On failure the assertion prints both the result's message and every box, because either can
    // explain a preparation that was not clean.
    ASSERT_TRUE(res.clean()) << res.message.toStdString() << messages().toStdString();
    EXPECT_TRUE(prikazano(QStringLiteral("KONČANA PRIPRAVA GRUP 023!")));

    // G1 comes with XG1 (the tail of a listed code).
    EXPECT_EQ(column(QStringLiteral("xgk23grp"), QStringLiteral("CODE_023")), QStringLiteral("G1,XG1,G2"));
    // The rows come in file order, so HC-GLU appears twice when two of its links are written.
    EXPECT_EQ(column(QStringLiteral("xgp11hc0"), QStringLiteral("CODE_055")), QStringLiteral("HC-KKS,HC-GLU,HC-GLU,HC-BOL,HC-GIN"));
    // Only the number of service links is fixed here, not their codes.
    EXPECT_EQ(column(QStringLiteral("xgp23grp"), QStringLiteral("CODE_011")).split(',').size(), 3);
    for (const auto &row : rows(QStringLiteral("xgk23grp")))
        if (row.value(QStringLiteral("CODE_023")) == QLatin1String("XG1")) {
            // The key is trimmed because the numeric field is padded to its width.
            EXPECT_EQ(row.value(QStringLiteral("SIFRA023")).trimmed(), QStringLiteral("232"));
            // The change date is written as eight digits with no separators. The creation stamp
            // below also carries a time.
            EXPECT_EQ(row.value(QStringLiteral("DATUMIPL")), QStringLiteral("12032025"));
            EXPECT_EQ(row.value(QStringLiteral("DATUMCRE")), QStringLiteral("10012024 08:00:00"));
        }
    // Every HC link carries the same creation stamp as the XG1 group row.
    for (const auto &row : rows(QStringLiteral("xgp11hc0")))
        EXPECT_EQ(row.value(QStringLiteral("DATUMCRE")), QStringLiteral("10012024 08:00:00"));

    // The layout: no POPRAVI; the keys and numbers numeric, as wide as their precision and a sign.
    struct Layout {
        const char *file, *field;
        char type;
        int width;
    };
    // Each entry gives a file, a field, the expected DBF type character and the expected width.
    for (const Layout &l : {Layout{"xgk23grp", "SIFRA023", 'N', 11}, Layout{"xgk23grp", "CODE_023", 'C', 10},
                            Layout{"xgk23grp", "DATUMCRE", 'C', 19}, Layout{"xgp11hc0", "ORDIN011", 'N', 7},
                            Layout{"xgp11hc0", "CARD_011", 'N', 7}, Layout{"xgp11hc0", "SIFRA055", 'N', 11},
                            Layout{"xgp11hc0", "INF__011", 'C', 250}, Layout{"xgp23grp", "SIFRA011", 'N', 11},
                            Layout{"xgp23grp", "USER_CRE", 'C', 30}}) {
        dbf::TXBase t;
        t.SetFilename(transfer::transferFilePath(prenos, QLatin1String(l.file)).toStdString());
        t.Open();
        // GetFieldNumberFromName gives 0 for an absent field, so this is how the check shows there
        // is no POPRAVI column.
        EXPECT_EQ(t.GetFieldNumberFromName("POPRAVI"), 0) << l.file;
        const int n = t.GetFieldNumberFromName(l.field);
        // Field numbers start at 1. A 0 here would make the type and size reads below meaningless,
        // so the loop stops.
        ASSERT_GT(n, 0) << l.file << " " << l.field;
        EXPECT_EQ(t.GetFieldTypeChar(n), l.type) << l.file << " " << l.field;
        EXPECT_EQ(t.GetFieldSize(n), l.width) << l.file << " " << l.field;
    }
}

// A fresh preparation from the same list must match the committed sample files exactly: field
// names, types, sizes, record count and every value.
TEST_F(Groups023Test, SamplesAreTheDemoPreparation)
{
    const auto res = prepare({QStringLiteral("XG1"), QStringLiteral("G2")});
    ASSERT_TRUE(res.clean()) << res.message.toStdString();
    const QString samples = QStringLiteral(ZVT_SOURCE_DIR "/served/samples/");
    for (const QString &f : groups::group023FileNames()) {
        // ZVT_UPDATE_SAMPLES=1 writes this preparation over the samples (after a change of the
        // demo data or of the files' layout).
        if (qEnvironmentVariableIsSet("ZVT_UPDATE_SAMPLES")) {
            // QFile::copy does not overwrite an existing file, so the old sample is removed first.
            QFile::remove(samples + f + QStringLiteral(".DBF"));
            ASSERT_TRUE(QFile::copy(transfer::transferFilePath(prenos, f), samples + f + QStringLiteral(".DBF")));
        }
        dbf::TXBase fresh, sample;
        fresh.SetFilename(transfer::transferFilePath(prenos, f).toStdString());
        // The sample is opened through transferFilePath with the samples folder as its base, the
        // same name the copy above writes.
        sample.SetFilename(transfer::transferFilePath(samples, f).toStdString());
        fresh.Open();
        sample.Open();
        // The field loops below index both tables by the fresh file's count, so the counts must
        // agree before they run.
        ASSERT_EQ(fresh.FieldCount(), sample.FieldCount()) << f.toStdString();
        for (int i = 1; i <= fresh.FieldCount(); ++i) {
            EXPECT_EQ(fresh.GetFieldName(i), sample.GetFieldName(i)) << f.toStdString();
            EXPECT_EQ(fresh.GetFieldTypeChar(i), sample.GetFieldTypeChar(i)) << f.toStdString();
            EXPECT_EQ(fresh.GetFieldSize(i), sample.GetFieldSize(i)) << f.toStdString();
        }
        // The records are numbered from 1 and compared in pairs, so both files must hold the same
        // number.
        ASSERT_EQ(fresh.RecordCount(), sample.RecordCount()) << f.toStdString();
        for (long long r = 1; r <= fresh.RecordCount(); ++r) {
            fresh.GotoRecord(r);
            sample.GotoRecord(r);
            for (int i = 1; i <= fresh.FieldCount(); ++i)
                EXPECT_EQ(fresh.GetFieldByNumber(i), sample.GetFieldByNumber(i)) << f.toStdString() << " record " << r;
        }
    }
}

// Three refreshes run over one preparation. Each run's summary counts are checked, then the
// summary file's layout, the log entry, the unchanged journal and the stamps on the target.
TEST_F(Groups023Test, ThreeRefreshesOfTheDemoFiles)
{
    ASSERT_TRUE(prepare({QStringLiteral("XG1"), QStringLiteral("G2")}).clean());
    // The journal row count is taken before any refresh, so it can be compared at the end.
    const QString journal = vrstice(QStringLiteral("TARGET"), QStringLiteral("select count(*) from luna_util.luna_zvt"));
    ui.messages.clear();

    struct Run {
        const char *ka023, *po023, *po011;
    };
    // Each string reads all/new/changed/errors, as summary() joins them. For KA023GRP the first
    // run gives "3/1/2/": three groups, one inserted, two changed and no errors. By the third run,
    // "3/0/0/" shows that nothing is left to change.
    const Run expected[] = {{"3/1/2/", "3/1/0/1", "5/2/1/2"}, {"3/0/1/", "3/0/1/1", "5/0/3/2"}, {"3/0/0/", "3/0/1/1", "5/0/3/2"}};
    int n = 0;
    for (const Run &e : expected) {
        ++n;
        // The boxes are cleared per run, so the contains checks see only the boxes of this
        // refresh.
        ui.messages.clear();
        // Missing codes are errors: the list runs to its end with exit status 2.
        EXPECT_EQ(osvezi(QStringLiteral("GRUPE023")), 2) << messages().toStdString();
        const auto s = summary();
        EXPECT_EQ(s.value(QStringLiteral("KA023GRP")), QLatin1String(e.ka023)) << "run " << n;
        EXPECT_EQ(s.value(QStringLiteral("PO023GRP")), QLatin1String(e.po023)) << "run " << n;
        EXPECT_EQ(s.value(QStringLiteral("PO011HC0")), QLatin1String(e.po011)) << "run " << n;
        // A box per missing code of a link in use; HC-BOL's link (STAT_011 '0') is counted silently.
        EXPECT_TRUE(ui.messages.contains(QStringLiteral("NAPAKA : NE OBSTAJA HC HC-GIN"))) << messages().toStdString();
        EXPECT_TRUE(ui.messages.contains(QStringLiteral("NAPAKA : NE OBSTAJA STORITEV K0302"))) << messages().toStdString();
        // No box may mention HC-BOL in any of the three runs.
        EXPECT_FALSE(prikazano(QStringLiteral("HC-BOL")));
        EXPECT_FALSE(prikazano(QStringLiteral("KONEC osveževanja")));  // unattended
    }

    // The summary: the order of its rows, then the log entry; no journal row.
    const QStringList file = rezultat(QStringLiteral("napGrupe023.txt"));
    // Every summary line after the first empty one is indented by sixteen spaces.
    const QString indent(16, QLatin1Char(' '));
    const QStringList expectedFile{QString(),
                                   indent + QStringLiteral("tabela\t             vseh\tnovih\tpopr\tnapak"),
                                   indent + QString(94, QLatin1Char('-')),
                                   indent + QStringLiteral("KA023GRP      \t3\t0\t0\t"),
                                   indent + QStringLiteral("PO023GRP \t3\t0\t1\t1"),
                                   indent + QStringLiteral("PO011HC0 \t5\t0\t3\t2")};
    // Only the leading lines are compared, because the log entry follows them.
    EXPECT_EQ(file.mid(0, expectedFile.size()), expectedFile) << file.join('\n').toStdString();
    bool logged = false;
    for (const QString &l : log())
        logged = logged || l.contains(QLatin1String(" REFRESH GRUPE023 : "));
    EXPECT_TRUE(logged);
    // An equal count shows that the refreshes added no journal row.
    EXPECT_EQ(vrstice(QStringLiteral("TARGET"), QStringLiteral("select count(*) from luna_util.luna_zvt")), journal);

    // The target stamps its rows; the insert leaves DATUMIPL empty, the updates set it.
    EXPECT_EQ(vrstice(QStringLiteral("TARGET"),
                      QStringLiteral("select code_023, desc_023, user_cre, user_ipl, case when datumipl is null then 'prazen' else 'da' end "
                                     "from vrba.ka023grp order by code_023")),
              QStringLiteral("G1|Preventiva odraslih|VRBA|VRBA|da;G2|Diabetološka obravnava|VRBA|VRBA|da;"
                             "XG1|Preventiva otrok in mladostnikov|VRBA|VRBA|da"));
    // The HC links hang on the active HC-KKS (15505), not on its NULL-status duplicate.
    EXPECT_EQ(vrstice(QStringLiteral("TARGET"), QStringLiteral("select count(*) from vrba.po011hc0 where sifra055=15506")), QStringLiteral("0"));
    // The link's text reaches the target as it stood in the file.
    EXPECT_EQ(vrstice(QStringLiteral("TARGET"), QStringLiteral("select inf__011 from vrba.po011hc0 where idpo_011=2101")),
              QStringLiteral("Enkrat letno"));
}

// The creator of a service link is taken from the prepared file. The HC link, by contrast, is
// stamped with the target's user.
TEST_F(Groups023Test, CreatorOfServiceLinksComesFromTheFile)
{
    // The creator is changed at the source before preparation, so IZVOR can only reach the target
    // through the file.
    izvedi(QStringLiteral("SOURCE"), QStringLiteral("update vrba.po023grp set user_cre='IZVOR' where idpo_023=1232"));
    ASSERT_TRUE(prepare({QStringLiteral("G2")}).clean());
    // With G2 alone the refresh is expected to end with status 0.
    EXPECT_EQ(osvezi(QStringLiteral("GRUPE023")), 0) << messages().toStdString();
    EXPECT_EQ(vrstice(QStringLiteral("TARGET"), QStringLiteral("select l.user_cre, case when l.datumcre is null then 'ne' else 'da' end "
                                                               "from vrba.po023grp l, vrba.ka023grp g "
                                                               "where g.sifra023=l.sifra023 and g.code_023='G2'")),
              QStringLiteral("IZVOR|da"));
    EXPECT_EQ(vrstice(QStringLiteral("TARGET"), QStringLiteral("select l.user_cre from vrba.po011hc0 l, vrba.ka023grp g "
                                                               "where g.sifra023=l.sifra023 and g.code_023='G2'")),
              QStringLiteral("VRBA"));
}

// Answering no to the question asked at the first failed row ends the refresh: the failing table
// reports its error and the later tables report nothing.
TEST_F(Groups023Test, NoAtTheFirstErrorStopsEveryLaterRow)
{
    ASSERT_TRUE(prepare({QStringLiteral("XG1"), QStringLiteral("G2")}).clean());
    // The next key of KA023GRP is taken: the insert of G2 fails.
    izvedi(QStringLiteral("TARGET"), QStringLiteral("update vrba.ka999seq set last_val=730 where table_name='KA023GRP'"));
    // This answer is given to the single question the failure raises.
    ui.answer = false;
    EXPECT_EQ(osvezi(QStringLiteral("GRUPE023")), 2);
    ASSERT_EQ(ui.questions.size(), 1) << ui.questions.join('\n').toStdString();
    EXPECT_TRUE(ui.questions.first().startsWith(QLatin1String("GRUPE:")));
    const auto s = summary();
    // "3/1/2/1" means three rows, one new, two changed and one error. The two zero rows below show
    // that PO023GRP and PO011HC0 were never reached.
    EXPECT_EQ(s.value(QStringLiteral("KA023GRP")), QStringLiteral("3/1/2/1"));
    EXPECT_EQ(s.value(QStringLiteral("PO023GRP")), QStringLiteral("0/0/0/"));
    EXPECT_EQ(s.value(QStringLiteral("PO011HC0")), QStringLiteral("0/0/0/"));
    const QStringList file = rezultat(QStringLiteral("napGrupe023.txt"));
    ASSERT_FALSE(file.isEmpty());
    // The question's text leads the summary file.
    EXPECT_TRUE(file.first().startsWith(QLatin1String("GRUPE:"))) << file.join('\n').toStdString();
    EXPECT_TRUE(prikazano(QStringLiteral("prenos je bil ustavljen pred koncem")));
}

// The files are moved out of the transfer directory. A refresh without a folder word fails and
// writes no summary, while a run whose command names the folder as word 3 reads them.
TEST_F(Groups023Test, FilesFromWordThreeAndMissingFiles)
{
    ASSERT_TRUE(prepare({QStringLiteral("XG1"), QStringLiteral("G2")}).clean());
    // Word 3 names the folder of the files; the transfer directory then needs none.
    const QString elsewhere = root + QStringLiteral("/drugje/");
    QDir().mkpath(elsewhere);
    // Each file keeps the name transferFilePath forms but now sits in the other folder.
    for (const QString &f : groups::group023FileNames())
        ASSERT_TRUE(QFile::rename(transfer::transferFilePath(prenos, f), elsewhere + f + QStringLiteral(".DBF")));
    EXPECT_EQ(osvezi(QStringLiteral("GRUPE023")), 2);
    EXPECT_TRUE(prikazano(QStringLiteral("NE MOREM ODPRETI tabele: xgk23grp"))) << messages().toStdString();
    // An empty summary file shows the refresh stopped before writing any table row.
    EXPECT_TRUE(rezultat(QStringLiteral("napGrupe023.txt")).isEmpty());

    ui.messages.clear();
    // The refresh line is tagged X and carries the folder as its third word. The CONNECT line is
    // untagged.
    EXPECT_EQ(runTagged({QStringLiteral("CONNECT VRBA DEMO TARGET"), QStringLiteral("/X_REFRESH GRUPE023 ") + elsewhere}, QStringLiteral("X")), 2)
        << messages().toStdString();
    // The counts match a first refresh, because the failed run before this one changed nothing on
    // the target.
    EXPECT_EQ(summary().value(QStringLiteral("KA023GRP")), QStringLiteral("3/1/2/"));
}

// A single REFRESH against the multi installation stamps the rows of VRBA and of VRBA2, each with
// that installation's own user, and writes a log entry for each.
TEST_F(Groups023Test, MultiRunStampsWithEachInstallationsUser)
{
    ASSERT_TRUE(prepare({QStringLiteral("XG1"), QStringLiteral("G2")}).clean());
    // The multi installation is set up after the preparation, so it shares the same prepared
    // files.
    installMulti();

    EXPECT_EQ(zazeni({QStringLiteral("CONNECT VRBA DEMO ZVTMULTI"), QStringLiteral("REFRESH GRUPE023")}), 2) << messages().toStdString();
    auto s = seja(QStringLiteral("ZVTMULTI"));
    EXPECT_EQ(rowsAsText(s.get(), QStringLiteral("select user_cre from VRBA.KA023GRP where code_023='G2'")), QStringLiteral("VRBA"));
    EXPECT_EQ(rowsAsText(s.get(), QStringLiteral("select user_cre from VRBA2.KA023GRP where code_023='G2'")), QStringLiteral("VRBA2"));
    // G1 is an update in VRBA2, so its change stamp also names VRBA2.
    EXPECT_EQ(rowsAsText(s.get(), QStringLiteral("select user_ipl from VRBA2.KA023GRP where code_023='G1'")), QStringLiteral("VRBA2"));
    expectBothInstallationLogs(QStringLiteral(" REFRESH GRUPE023 : "));
}

}  // namespace
}  // namespace zvt::test
