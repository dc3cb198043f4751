// The Oracle back end's own work (binding by name or position, fetching,
// transactions, deleting by rowid) run through Qt's ODBC driver against an
// SQLite file, since no Oracle server is at hand. Skipped when the SQLite
// ODBC driver (Debian libsqliteodbc) is not installed.
#include "oracle/OracleQuery.h"
#include "oracle/OracleSession.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class QtSqlBackendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without Qt's QODBC plugin the oracle back end has nothing to connect through, so the
        // whole test is skipped rather than failed.
        if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")))
            GTEST_SKIP() << "Qt's ODBC driver is not installed";
        // The file lives inside tmp, so it disappears with the QTemporaryDir when the fixture is
        // destroyed.
        file = tmp.filePath(QStringLiteral("oracle-standin.sqlite"));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("standin"));
            db.setDatabaseName(file);
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(QStringLiteral("create table ka000hed (sifra000 varchar(10), dol__000 integer, datumipl date)")));
            ASSERT_TRUE(q.exec(QStringLiteral("insert into ka000hed values ('A', 1, null)")));
        }
        // The QSqlDatabase and QSqlQuery must already be destroyed when the named connection is
        // removed, which is why they live in the inner block above.
        QSqlDatabase::removeDatabase(QStringLiteral("standin"));
        // The connect string is only needed while SetConnected runs, so it is unset on both the
        // skip path and the normal path, and later tests in the process never see it.
        qputenv("ZVT_ODBC_CONNECT", "DRIVER={SQLite3};Database=%1");
        session.SetBackend(QStringLiteral("oracle"));
        session.SetDatabasesDirectory(tmp.filePath(QStringLiteral("none")));
        session.SetLogonUsername(QStringLiteral("VRBA"));
        session.SetLogonPassword(QStringLiteral("x"));
        session.SetLogonDatabase(file);
        // A missing SQLite ODBC driver shows up here as an EOracleError from the logon, and that
        // is treated as a reason to skip rather than a failure.
        try {
            session.SetConnected(true);
        } catch (const EOracleError &e) {
            qunsetenv("ZVT_ODBC_CONNECT");
            GTEST_SKIP() << "the SQLite ODBC driver is not installed: " << e.Message().toStdString();
        }
        qunsetenv("ZVT_ODBC_CONNECT");
    }

    // Members are destroyed in reverse order, so session is gone before tmp deletes the directory
    // holding its database file.
    QTemporaryDir tmp;
    QString file;
    TOracleSession session;
};

TEST_F(QtSqlBackendTest, BindsFetchesCommitsAndDeletes)
{
    TOracleQuery ins(&session);
    // The placeholders differ in case from the declared names, and one has a blank after its
    // colon; binding is expected to match them anyway, and the declared "unused" variable is
    // expected to be ignored.
    ins.SQL() << QStringLiteral("insert into ka000hed (sifra000, dol__000) values (: SIFRA000, :dol__000)");
    ins.DeclareVariable(QStringLiteral("sifra000"), otString);
    ins.DeclareVariable(QStringLiteral("DOL__000"), otInteger);
    ins.DeclareVariable(QStringLiteral("unused"), otDate);
    for (int i = 2; i <= 3; ++i) {
        ins.SetVariable(QStringLiteral("SIFRA000"), QStringLiteral("K%1").arg(i));
        // An integer variable is given text here.
        ins.SetVariable(QStringLiteral("dol__000"), QString::number(i * 10));
        ins.Execute();
        EXPECT_EQ(ins.RowsProcessed(), 1);
    }
    // This rollback undoes both K2 and K3. Only K4, inserted next with a null dol__000, is
    // committed.
    session.Rollback();
    ins.SetVariable(QStringLiteral("SIFRA000"), QStringLiteral("K4"));
    ins.SetVariableNull(QStringLiteral("dol__000"));
    ins.Execute();
    session.Commit();

    TOracleDataSet d(&session);
    // With lim = 5, 'A' (dol__000 = 1) passes the comparison and K4 passes the null test. Because
    // FieldAsInteger reads null as 0, the result text is "A=1,K4=0".
    d.SQL() << QStringLiteral("select sifra000, dol__000 from ka000hed where dol__000 is null or dol__000 < :lim")
            << QStringLiteral("order by sifra000");
    d.DeclareVariable(QStringLiteral("LIM"), otInteger);
    d.SetVariable(QStringLiteral("lim"), 5);
    d.Open();
    QStringList got;
    for (; !d.Eof(); d.Next())
        got << d.FieldAsString(QStringLiteral("SIFRA000")) + QLatin1Char('=') + QString::number(d.FieldAsInteger(QStringLiteral("dol__000")));
    EXPECT_EQ(got.join(','), QStringLiteral("A=1,K4=0"));

    // deleting the current row by the rowid the query selects
    TOracleDataSet del(&session);
    // The select carries h.rowid, which Delete uses to find the current row. After the delete, the
    // row source stands on the next row, K4.
    del.SQL() << QStringLiteral("select h.rowid, h.sifra000 from ka000hed h order by h.sifra000");
    del.Open();
    ASSERT_FALSE(del.Eof());
    EXPECT_EQ(del.FieldAsString(QStringLiteral("sifra000")), QStringLiteral("A"));
    del.Delete();
    EXPECT_EQ(del.FieldAsString(QStringLiteral("sifra000")), QStringLiteral("K4"));
    del.Close();
    session.Commit();

    TOracleQuery bad(&session);
    bad.SQL() << QStringLiteral("insert into nosuch values (1)");
    // After the failed statement, d is reopened with lim still 5. Only K4 remains, because 'A' was
    // deleted and committed, and the failure leaves that work in place.
    EXPECT_THROW(bad.Execute(), EOracleError);
    d.Open();
    EXPECT_EQ(d.FieldAsString(QStringLiteral("SIFRA000")), QStringLiteral("K4"));
}

}  // namespace
