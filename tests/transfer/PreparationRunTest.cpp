/*
 * Tests how a preparation run ends (commit, stop, database error, refusal) and when a command may
 * prepare from its init file. EndingContext is a transfer context with no database behind it; its
 * public flags set whether the run is unattended, started by a prepare command, or cancelled, and
 * its ScriptedUi records every message shown. Ending wraps a PreparationRun whose abandon and
 * commit callbacks only count their calls, so each test checks the returned TransferResult, the
 * counters, the dialogs and the long-text store.
 */
#include "TestSupport.h"

#include "transfer/InitText.h"
#include "transfer/PreparationRun.h"
#include "transfer/TransferContext.h"
#include "transfer/TransferProgress.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace zvt::test {
namespace {

using namespace zvt::transfer;

// A run without a database: only what a preparation's ending asks for is there.
class EndingContext : public TransferContext {
public:
    // Throwing here makes any database use during an ending fail the test.
    TOracleSession &session() override { throw std::logic_error("no session"); }
    RunUi &ui() override { return dialogs; }
    TransferProgress &progress() override { return m_progress; }
    QString transferDir() const override { return QStringLiteral("/prenos/"); }
    void setTransferDir(const QString &) override {}
    QString user() const override { return QStringLiteral("VRBA"); }
    QString currentTable() const override { return {}; }
    void setCurrentTable(const QString &) override {}
    bool checkBox(const QString &) const override { return false; }
    QString pathField(const QString &) const override { return {}; }
    bool unattended() const override { return withoutUser; }
    // A nonzero stop signal counts as a cancel even when no cancel was requested.
    bool cancelRequested() const override { return cancel || signal != 0; }
    void requestCancel() override { cancel = true; }
    int stopSignal() const override { return signal; }
    bool replication() const override { return false; }
    bool autoPrepare() const override { return prepareCommand; }
    QString lastCleanRun(const QString &) const override { return QStringLiteral("1.1.1900"); }
    LongTextStore &longTexts() override { return store; }
    QString substitute(const QString &sql) const override { return sql; }
    void startClock() override {}
    void writeJournalRow(const QString &, const QString &) override {}
    bool appendLogLines(const QStringList &) override { return true; }
    void markUnclean() override {}
    bool switchTableTriggers(const QString &, const QString &, const QString &, QStringList *) override { return true; }
    void switchNamedTriggers(const QStringList &, const QString &, QStringList *) override {}

    ScriptedUi dialogs;
    LongTextStore store;
    // withoutUser feeds unattended() and prepareCommand feeds autoPrepare().
    bool withoutUser = false, prepareCommand = false, cancel = false;
    int signal = 0;

private:
    // Progress reports go nowhere, because no test checks them.
    struct : TransferProgress {
        void started(const QString &) override {}
        void counter(const QString &, Counter, qint64) override {}
        void progress(qint64, qint64) override {}
        void finished() override {}
    } m_progress;
};

// An ending over files that only note what was done to them.
struct Ending {
    // When commitWorks is false, the commit callback sets a write error and reports failure. This
    // lets a test check how a failed commit is reported.
    explicit Ending(EndingContext &ctx, PreparationTexts texts, bool commitWorks = true)
        : run(ctx, result, std::move(texts), [this] { ++abandoned; },
              [this, commitWorks](QString *error) {
                  // Counted before the outcome is known, so a failed commit still counts as one
                  // attempt.
                  ++committed;
                  if (!commitWorks)
                      *error = QStringLiteral("Napaka pri pisanju v: /prenos/xp116pal.dbf.zvt-tmp (disk je poln)");
                  return commitWorks;
              })
    {
    }
    // result and the counters are declared before run, so they are built before the PreparationRun
    // that takes result by reference.
    TransferResult result;
    int abandoned = 0, committed = 0;
    PreparationRun run;
};

// Both "unchanged" texts are the same here, so tests using this family cannot tell which one a
// message used.
PreparationTexts palettes()
{
    return {.family = QStringLiteral("PALETE"),
            .unchanged = QStringLiteral("; datoteke palet so ostale nespremenjene."),
            .unchangedAfterError = QStringLiteral("; datoteke palet so ostale nespremenjene."),
            .closingMessage = QStringLiteral("PRIPRAVA PALET NAREJENA!")};
}

TEST(PreparationRunTest, ClosingMessageShownWhereTheFamilySaysSo)
{
    struct Case {
        const char *what;
        bool afterPrepare, unattendedToo;  // the family's choice
        bool prepareCommand, withoutUser;  // the run
        bool shown;
    };
    // Read together, the cases show the rule: after a prepare command the message needs
    // closingAfterPrepare, and in an unattended run it needs closingUnattended. For example, "023
    // after PREPARE" is unattended with closingUnattended set, but closingAfterPrepare is not set,
    // so nothing is shown.
    const Case cases[] = {
        {"with a user", false, false, false, false, true},
        {"after PREPARE", false, false, true, false, false},
        {"unattended", false, false, false, true, false},
        {"one table after PREPARE", true, false, true, false, true},
        {"one table unattended", true, false, false, true, false},
        {"023 unattended", false, true, false, true, true},
        {"023 after PREPARE", false, true, true, true, false},
    };
    for (const Case &c : cases) {
        // Each case gets a fresh context, so messages from one case never reach the next.
        EndingContext ctx;
        ctx.prepareCommand = c.prepareCommand;
        ctx.withoutUser = c.withoutUser;
        PreparationTexts texts = palettes();
        texts.closingAfterPrepare = c.afterPrepare;
        texts.closingUnattended = c.unattendedToo;
        Ending e(ctx, texts);
        // Every case commits successfully; only the closing dialog differs between cases.
        const TransferResult r = e.run.commit();
        EXPECT_TRUE(r.clean()) << c.what;
        EXPECT_EQ(e.committed, 1) << c.what;
        EXPECT_EQ(ctx.dialogs.messages, c.shown ? QStringList{QStringLiteral("PRIPRAVA PALET NAREJENA!")} : QStringList()) << c.what;
    }
}

TEST(PreparationRunTest, StopNamesItsReasonAndKeepsTheFiles)
{
    struct Case {
        int signal;
        const char *reason;
    };
    // Signal 0 stands for a user cancel through the cancel flag. A nonzero signal sets only the
    // signal and is reported as "signal N".
    for (const Case &c : {Case{0, "Prekini"}, Case{15, "signal 15"}}) {
        EndingContext ctx;
        ctx.cancel = c.signal == 0;
        ctx.signal = c.signal;
        Ending e(ctx, palettes());
        // A stop still counts as a run (ran is true), but it is not clean, the files are abandoned
        // once, and nothing is committed.
        const TransferResult r = e.run.stopped();
        EXPECT_TRUE(r.stopped);
        EXPECT_TRUE(r.ran);
        EXPECT_FALSE(r.clean());
        EXPECT_EQ(r.stopReason, QLatin1String(c.reason));
        EXPECT_EQ(e.abandoned, 1);
        EXPECT_EQ(e.committed, 0);
        // The stop message is the family name, the stop reason, and then the family's unchanged
        // text.
        EXPECT_EQ(ctx.dialogs.messages,
                  QStringList{QStringLiteral("PALETE: priprava je bila prekinjena (%1); datoteke palet so ostale nespremenjene.")
                                  .arg(QLatin1String(c.reason))});
    }
}

TEST(PreparationRunTest, FailuresAreReportedWithTheFamilysTexts)
{
    EndingContext ctx;
    // The two texts differ on purpose, so the assertions show that a database error uses
    // unchangedAfterError and a failed commit uses unchanged.
    PreparationTexts texts{.family = QStringLiteral("PARAM"),
                           .unchanged = QStringLiteral("; datoteke KA007PAR, PR107PAR in PR207EXT so ostale nespremenjene."),
                           .unchangedAfterError = QStringLiteral("; datoteke parametrov so ostale nespremenjene.")};

    Ending error(ctx, texts);
    // A database error gives ran false and abandons the files.
    TransferResult r = error.run.databaseError(QStringLiteral("ORA-00942: table or view does not exist"));
    EXPECT_FALSE(r.ran);
    // The family name is put before the database error text.
    EXPECT_EQ(r.message, QStringLiteral("PARAM: ORA-00942: table or view does not exist; datoteke parametrov so ostale nespremenjene."));
    EXPECT_EQ(error.abandoned, 1);

    // A commit that could not write: the run is not clean and no closing message says it was.
    texts.closingMessage = QStringLiteral("KONEC");
    // This reuses ctx from the database-error ending, so the final empty-messages check covers
    // both endings.
    Ending full(ctx, texts, false);
    r = full.run.commit();
    EXPECT_FALSE(r.ran);
    EXPECT_FALSE(r.clean());
    // A commit failure message starts with the commit callback's error, with no family name before
    // it.
    EXPECT_EQ(r.message, QStringLiteral("Napaka pri pisanju v: /prenos/xp116pal.dbf.zvt-tmp (disk je poln)"
                                        "; datoteke KA007PAR, PR107PAR in PR207EXT so ostale nespremenjene."));
    // closingMessage is set and the run is attended with no prepare command, yet a failed commit
    // shows nothing.
    EXPECT_TRUE(ctx.dialogs.messages.isEmpty()) << ctx.dialogs.messages.join('\n').toStdString();
}

TEST(PreparationRunTest, OnlyACleanCommitKeepsTheRunsLongTexts)
{
    // Texts stored for rows whose files were abandoned must not be saved later beside the old
    // files, where they would replace the texts those files' markers stand for.
    struct Case {
        const char *what;
        std::function<TransferResult(Ending &)> end;
        bool kept;
    };
    const Case cases[] = {
        {"commit", [](Ending &e) { return e.run.commit(); }, true},
        {"stop", [](Ending &e) { return e.run.stopped(); }, false},
        {"database error", [](Ending &e) { return e.run.databaseError(QStringLiteral("ORA-01013")); }, false},
        {"refused", [](Ending &e) { return e.run.refused(QStringLiteral("ni prostora")); }, false},
    };
    for (const Case &c : cases) {
        EndingContext ctx;
        // This text is stored before the run starts, so it stands for the text the old files
        // already point to.
        ASSERT_TRUE(ctx.store.ShraniLongText(QStringLiteral("KA011NHCINFO_011E0001"), QString(300, QLatin1Char('s')),
                                             LongTextField::Character).ok);
        // Only entries stored after this point should be dropped if the run does not commit.
        Ending e(ctx, palettes());
        // This overwrites the old entry during the run, so the test can check it is restored to
        // its 's' value.
        ASSERT_TRUE(ctx.store.ShraniLongText(QStringLiteral("KA011NHCINFO_011E0001"), QString(300, QLatin1Char('n')),
                                             LongTextField::Character).ok);
        ASSERT_TRUE(ctx.store.ShraniLongText(QStringLiteral("KA011NHCINFO_011E0002"), QString(300, QLatin1Char('n')),
                                             LongTextField::Character).ok);
        c.end(e);
        // A new key survives only a commit. Stop, database error and refusal all remove it.
        EXPECT_EQ(ctx.store.contains(QStringLiteral("KA011NHCINFO_011E0002")), c.kept) << c.what;
        const LongTextStore::Result old = ctx.store.PreberiLongText(QStringLiteral("KA011NHCINFO_011E0001"),
                                                                     LongTextStore::CharacterMarker, LongTextField::Character);
        // After a commit the run's 'n' text is kept; after any other ending the old 's' text is
        // back.
        EXPECT_EQ(old.value, QString(300, QLatin1Char(c.kept ? 'n' : 's'))) << c.what;
    }
}

TEST(PreparationRunTest, CommandPreparesOnlyWithItsInitFileOrAUser)
{
    struct Case {
        const char *what;
        bool readable, found, withoutUser;
        bool prepared;
        QString message;
    };
    // Together these show that a readable init file prepares when the file was found or a user is
    // present. An unreadable init file never prepares, even when found and attended.
    const Case cases[] = {
        {"file there", true, true, true, true, {}},
        {"no file, with a user", true, false, false, true, {}},
        {"no file, unattended", true, false, true, false,
         QStringLiteral("PALETE: ni datoteke %1 z inicializacijo palet; nič ni pripravljeno.")},
        {"unreadable", false, true, false, false, QStringLiteral("PALETE: inicializacije ni mogoče prebrati; nič ni pripravljeno.")},
    };
    for (const Case &c : cases) {
        EndingContext ctx;
        ctx.withoutUser = c.withoutUser;
        bool prepared = false;
        // The reader callback reports through found whether the file exists, and its return value
        // tells whether it could be read.
        const TransferResult r = prepareFromInitFile(
            ctx, QStringLiteral("PALETE"), QStringLiteral("xp_palet.str"), QStringLiteral("inicializacijo palet"),
            [&](bool *found) {
                *found = c.found;
                // Returning false means the file could not be read, whatever found says.
                return c.readable;
            },
            [&] {
                // This records that the prepare step ran; it is never called when preparation is
                // refused.
                prepared = true;
                return TransferResult{};
            });
        EXPECT_EQ(prepared, c.prepared) << c.what;
        EXPECT_EQ(r.ran, c.prepared) << c.what;
        // The "%1" placeholder takes the init file's full path, built from the context's transfer
        // directory and the file name.
        const QString expected =
            c.message.contains(QLatin1String("%1")) ? c.message.arg(initFilePath(ctx.transferDir(), QStringLiteral("xp_palet.str"))) : c.message;
        // A prepared run has no message; a refused one has the family's explanation.
        EXPECT_EQ(r.message, c.prepared ? QString() : expected) << c.what;
    }
}

}  // namespace
}  // namespace zvt::test
