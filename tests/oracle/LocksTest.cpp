// Waiting for another process's write lock on a schema file.
#include "OracleFixture.h"

#include <QElapsedTimer>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace zvt::oracle;

namespace {

using LocksTest = OracleFixture;

// A second process that holds the write lock of `file` for `ms` milliseconds; returns once
// the lock is held.
pid_t holdWriteLock(const QString &file, int ms)
{
    // The pipe lets the child report whether it took the lock; the parent blocks on read until
    // that byte arrives, so a returned pid means the lock is already held.
    int ready[2];
    if (pipe(ready) != 0)
        return -1;
    const QByteArray path = file.toUtf8();
    const pid_t pid = fork();
    if (pid == 0) {
        close(ready[0]);
        sqlite3 *db = nullptr;
        // If the open fails, rc stays non-OK, the exec is skipped and the child reports '0'.
        int rc = sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(db, "BEGIN IMMEDIATE; INSERT INTO audit_log VALUES('other process')", nullptr, nullptr, nullptr);
        const char ok = rc == SQLITE_OK ? '1' : '0';
        (void)!write(ready[1], &ok, 1);
        // The hold time is in microseconds here, e.g. 3000 ms becomes 3,000,000 µs.
        usleep(useconds_t(ms) * 1000);
        rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        // The exit code is 0 only when the commit succeeded; _exit skips the parent's atexit
        // handlers and stdio flushing in the forked copy.
        _exit(rc == SQLITE_OK ? 0 : 1);
    }
    // The parent closes its write end so that read returns 0 instead of blocking if the child
    // exits without writing.
    close(ready[1]);
    char ok = '0';
    if (read(ready[0], &ok, 1) != 1 || ok != '1') {
        close(ready[0]);
        // The child is reaped before returning -1, which makes the caller's ASSERT_GT fail.
        waitpid(pid, nullptr, 0);
        return -1;
    }
    close(ready[0]);
    return pid;
}

TEST_F(LocksTest, RefreshWaitsForAnotherProcessesWriteLock)
{
    // Some rows to read while writing, as a refresh reads its source.
    for (int i = 1; i <= 3; ++i)
        exec(QStringLiteral("insert into kg000ss0 (sifra000, kljuc000) values ('S%1', 'K%1')").arg(i));
    session->Commit();

    // The clock starts only after the other process holds the lock for 3000 ms, so the test
    // expects at least 2000 ms of waiting in the loop below.
    const pid_t other = holdWriteLock(install + QStringLiteral("/VRBA.db"), 3000);
    ASSERT_GT(other, 0);
    QElapsedTimer clock;
    clock.start();

    TOracleDataSet source(session.get());
    source.SQL() << QStringLiteral("select sifra000 from kg000ss0 order by sifra000");
    TOracleQuery exists(session.get());
    exists.SQL() << QStringLiteral("select count(*) from ka061grp where code_061 = :c");
    TOracleDataSet exists2(session.get());
    exists2.SQL() << QStringLiteral("select count(*) from ka061grp where code_061 = :c");
    TOracleQuery next(session.get());
    next.SQL() << QStringLiteral("begin :n := vrba.getSequence('KA061GRP'); end;");
    TOracleQuery ins(session.get());
    ins.SQL() << QStringLiteral("insert into ka061grp (sifra061, code_061) values (:n, :c)");
    int written = 0;
    for (source.Open(); !source.Eof(); source.Next()) {
        exists2.BindVariable(QStringLiteral("c"), otString, source.FieldAsString(QStringLiteral("SIFRA000")));
        exists2.Open();
        exists2.Close();
        next.BindVariable(QStringLiteral("n"), otInteger, QVariant());
        next.Execute();
        ins.BindVariable(QStringLiteral("n"), otInteger, next.GetVariable(QStringLiteral("n")));
        ins.BindVariable(QStringLiteral("c"), otString, source.FieldAsString(QStringLiteral("SIFRA000")));
        ins.Execute();
        // Each row is committed on its own, so each iteration writes and commits while the other
        // process may still hold the lock.
        session->Commit();
        ++written;
    }
    const qint64 waited = clock.elapsed();
    int status = -1;
    waitpid(other, &status, 0);
    // The raw waitpid status is 0 only for a normal exit with code 0, i.e. the other process's
    // commit succeeded.
    EXPECT_EQ(status, 0);
    EXPECT_EQ(written, 3);
    EXPECT_GE(waited, 2000);
    // Keys taken in source order come out as S1;S2;S3 when ordered by key.
    EXPECT_EQ(rows(QStringLiteral("select code_061 from ka061grp order by sifra061")), QStringLiteral("S1;S2;S3"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from audit_log where what = 'other process'")), QStringLiteral("1"));
}

}  // namespace
