// getSequence as an autonomous transaction: a number once handed out is never handed out again.
#include "OracleFixture.h"

#include <QElapsedTimer>
#include <QThread>
#include <thread>

using namespace zvt::oracle;

namespace {

using NumberingTest = OracleFixture;

TEST_F(NumberingTest, RolledBackNumbersAreNotHandedOutAgain)
{
    auto next = [&](TOracleSession *on) {
        return value(QStringLiteral("select vrba.getSequence('KA061GRP') from dual"), on).toLongLong();
    };
    QList<qint64> seen;
    // Counted before the transaction writes the schema, inside the statement that writes it,
    // and after other writes of the transaction: every way ends in a rollback here.
    seen << next(session.get());
    exec(QStringLiteral("insert into ka061grp (sifra061, code_061) values (%1, 'A')").arg(seen.back()));
    exec(QStringLiteral("insert into ka061grp (sifra061, code_061) values (vrba.getSequence('KA061GRP'), 'B')"));
    seen << value(QStringLiteral("select max(sifra061) from ka061grp")).toLongLong();
    seen << next(session.get());
    session->Rollback();
    // The failing insert rolls back only itself; the number it took stays taken.
    EXPECT_FALSE(errorOf(QStringLiteral("insert into ka061grp (sifra061, code_061) values (vrba.getSequence('KA061GRP'), "
                                        "'much too long for the column')"))
                     .isEmpty());
    session->Rollback();
    auto other = connect(QStringLiteral("VRBA"), QStringLiteral("Geslo1"));
    for (int i = 0; i < 3; ++i) {
        seen << next(session.get());
        seen << next(other.get());
    }
    QList<qint64> sorted = seen;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end()) << QString::number(seen.size()).toStdString();
    EXPECT_GT(seen.back(), seen[2] + 1);  // the failed insert's number was skipped too
}

TEST_F(NumberingTest, ACounterBehindTheKeysMovesPastThem)
{
    // Keys 311..314 are taken; the counter hands out 310 next, as in a target whose counter
    // was behind its keys.
    for (int k = 311; k <= 314; ++k)
        exec(QStringLiteral("insert into ka061grp (sifra061, code_061) values (%1, 'T')").arg(k));
    session->Commit();
    setKeyCounter(install, QStringLiteral("VRBA"), QStringLiteral("KA061GRP"), 309);
    TOracleQuery next(session.get());
    next.SQL() << QStringLiteral("begin :n := vrba.getSequence('KA061GRP'); end;");
    TOracleQuery ins(session.get());
    ins.SQL() << QStringLiteral("insert into ka061grp (sifra061, code_061) values (:n, :c)");
    int failed = 0, written = 0;
    for (int row = 0; row < 20; ++row) {
        next.BindVariable(QStringLiteral("n"), otInteger, QVariant());
        next.Execute();
        ins.BindVariable(QStringLiteral("n"), otInteger, next.GetVariable(QStringLiteral("n")));
        ins.BindVariable(QStringLiteral("c"), otString, QStringLiteral("R%1").arg(row));
        try {
            ins.Execute();
            session->Commit();
            ++written;
        } catch (const EOracleError &e) {
            EXPECT_TRUE(e.Message().startsWith(QLatin1String("ORA-00001"))) << e.Message().toStdString();
            session->Rollback();
            ++failed;
        }
    }
    EXPECT_EQ(failed, 4);
    EXPECT_EQ(written, 16);
    EXPECT_EQ(value(QStringLiteral("select max(sifra061) from ka061grp")), QStringLiteral("329"));
}

// Numbers counted inside a transaction: whatever undoes that count (a rollback to a savepoint,
// a rollback, a failed statement, a failed block, a session ended without commit), the number
// is not handed out again; with the layer's counters and with the served KA999SEQ alike.
TEST_F(NumberingTest, EveryUndoOfACountedNumberKeepsItTaken)
{
    enum Undo { ToSavepoint, Rollback, FailedInsert, FailedBlock, SessionEnded };
    for (const bool served : {false, true}) {
        if (served) {
            exec(QStringLiteral("create table ka999seq (table_name varchar2(30) not null, last_val number(12) not null, "
                                "step_val number(6) not null, primary key (table_name))"));
            exec(QStringLiteral("insert into ka999seq values ('KA061GRP', 500, 1)"));
            session->SetConnected(false);
            session->SetConnected(true);
        }
        auto other = connect(QStringLiteral("VRBA"), QStringLiteral("Geslo1"));
        auto next = [&](TOracleSession *on) {
            return value(QStringLiteral("select vrba.getSequence('KA061GRP') from dual"), on).toLongLong();
        };
        for (const Undo undo : {ToSavepoint, Rollback, FailedInsert, FailedBlock, SessionEnded}) {
            SCOPED_TRACE(testing::Message() << (served ? "KA999SEQ" : "layer counter") << ", undo " << int(undo));
            const qint64 before = next(other.get());
            auto own = connect(QStringLiteral("VRBA"), QStringLiteral("Geslo1"));
            exec(QStringLiteral("insert into audit_log values ('open')"), own.get());
            TOracleQuery block(own.get());
            block.SQL() << QStringLiteral("begin :n := vrba.getSequence('KA061GRP'); end;");
            block.DeclareVariable(QStringLiteral("n"), otInteger);
            qint64 counted = 0;
            switch (undo) {
            case ToSavepoint:
                own->Savepoint(QStringLiteral("ROW"));
                block.Execute();
                counted = block.GetVariable(QStringLiteral("n")).toLongLong();
                own->RollbackToSavepoint(QStringLiteral("ROW"));
                if (served) {  // written back at once, inside the still open transaction
                    EXPECT_GE(value(QStringLiteral("select last_val from ka999seq where table_name = 'KA061GRP'"), own.get())
                                  .toLongLong(),
                              counted);
                }
                own->Commit();
                break;
            case Rollback:
                block.Execute();
                counted = block.GetVariable(QStringLiteral("n")).toLongLong();
                own->Rollback();
                break;
            case FailedInsert:
                try {
                    exec(QStringLiteral("insert into ka061grp (sifra061, code_061) values (vrba.getSequence('KA061GRP'), "
                                        "'much too long for the column')"),
                         own.get());
                    ADD_FAILURE() << "the insert did not fail";
                } catch (const EOracleError &) {
                }
                counted = before + 1;
                own->Commit();
                break;
            case FailedBlock: {
                TOracleQuery failing(own.get());
                failing.SQL() << QStringLiteral("begin :n := vrba.getSequence('KA061GRP'); "
                                                "insert into ka061grp (sifra061, code_061) values (:n, 'much too long for it'); end;");
                failing.DeclareVariable(QStringLiteral("n"), otInteger);
                EXPECT_THROW(failing.Execute(), EOracleError);
                counted = before + 1;
                own->Commit();
                break;
            }
            case SessionEnded:
                block.Execute();
                counted = block.GetVariable(QStringLiteral("n")).toLongLong();
                break;
            }
            own.reset();
            EXPECT_EQ(counted, before + 1);
            EXPECT_GT(next(other.get()), counted);
        }
    }
}

// Two sessions: a number counted inside one session's transaction holds the counter until that
// transaction ends; the other session waits for it and then counts on past it, after a commit
// and after a rollback alike.
TEST_F(NumberingTest, AnotherSessionWaitsForTheCountingTransaction)
{
    for (const bool commit : {true, false}) {
        SCOPED_TRACE(commit ? "commit" : "rollback");
        auto other = connect(QStringLiteral("VRBA"), QStringLiteral("Geslo1"));
        TOracleQuery block(session.get());
        block.SQL() << QStringLiteral("begin :n := vrba.getSequence('KA061GRP'); end;");
        block.DeclareVariable(QStringLiteral("n"), otInteger);
        block.Execute();
        const qint64 mine = block.GetVariable(QStringLiteral("n")).toLongLong();
        qint64 theirs = 0;
        qint64 waited = 0;
        QString error;
        std::thread waiting([&] {
            QElapsedTimer clock;
            clock.start();
            try {
                TOracleQuery q(other.get());
                q.SQL() << QStringLiteral("begin :n := vrba.getSequence('KA061GRP'); end;");
                q.DeclareVariable(QStringLiteral("n"), otInteger);
                q.Execute();
                theirs = q.GetVariable(QStringLiteral("n")).toLongLong();
                other->Commit();
            } catch (const EOracleError &e) {
                error = e.Message();
            }
            waited = clock.elapsed();
        });
        QThread::msleep(400);
        if (commit)
            session->Commit();
        else
            session->Rollback();
        waiting.join();
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_GE(waited, 300);
        EXPECT_EQ(theirs, mine + 1);
    }
}


// Another user's session counts VRBA's numbers inside its own transaction (the schema file is
// attached for it there); its rollback keeps them taken as well.
TEST_F(NumberingTest, AnotherUsersTransactionCountsInTheNumberingSchema)
{
    auto faktur = connect(QStringLiteral("FAKTUR"), QStringLiteral("fak"));
    exec(QStringLiteral("insert into fa_test values (1, 'a')"), faktur.get());
    TOracleQuery block(faktur.get());
    block.SQL() << QStringLiteral("begin :n := vrba.getSequence('KA061GRP'); end;");
    block.DeclareVariable(QStringLiteral("n"), otInteger);
    block.Execute();
    const qint64 counted = block.GetVariable(QStringLiteral("n")).toLongLong();
    EXPECT_GT(counted, 0);
    faktur->Rollback();
    EXPECT_EQ(value(QStringLiteral("select count(*) from faktur.fa_test")), QStringLiteral("0"));
    EXPECT_GT(value(QStringLiteral("select vrba.getSequence('KA061GRP') from dual")).toLongLong(), counted);
}

}  // namespace
