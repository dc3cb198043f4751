// getSequence as an autonomous transaction: a number once handed out is never handed out again.
#include "OracleFixture.h"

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

}  // namespace
