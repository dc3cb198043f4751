// Statements and row sources: binds, out variables, transactions, schemas.
#include "OracleFixture.h"

using namespace zvt::oracle;

namespace {

using StatementTest = OracleFixture;

TEST_F(StatementTest, BindsByNameCaseInsensitivelyAndIgnoresUnusedOnes)
{
    TOracleQuery ins(session.get());
    // The placeholders are written in mixed case, declared in lower case and set in yet other
    // cases. "unused" is declared but never appears in the text.
    ins.SQL() << QStringLiteral("insert into ka000hed (sifra000, dol__000, desc_000)")
              << QStringLiteral(" values (:Sifra000, :DOL__000, :desc_000)");
    ins.DeclareVariable(QStringLiteral("sifra000"), otString);
    ins.DeclareVariable(QStringLiteral("dol__000"), otInteger);
    ins.DeclareVariable(QStringLiteral("desc_000"), otString);
    ins.DeclareVariable(QStringLiteral("unused"), otDate);
    // one prepared statement, executed with new values
    for (int i = 1; i <= 3; ++i) {
        ins.SetVariable(QStringLiteral("SIFRA000"), QStringLiteral("K%1").arg(i));
        ins.SetVariable(QStringLiteral("Dol__000"), QStringLiteral("%1").arg(i * 10));  // text into an integer
        ins.SetVariableNull(QStringLiteral("DESC_000"));
        ins.Execute();
        EXPECT_EQ(ins.RowsProcessed(), 1);
    }
    // In the rows helper's result, columns are joined with '|' and rows with ';'.
    EXPECT_EQ(rows(QStringLiteral("select sifra000, dol__000, nvl(desc_000, '-') from ka000hed order by sifra000")),
              QStringLiteral("K1|10|-;K2|20|-;K3|30|-"));

    TOracleQuery upd(session.get());
    upd.SQL() << QStringLiteral("update ka000hed set desc_000 = 'x' where dol__000 > :lim");
    upd.DeclareVariable(QStringLiteral("LIM"), otInteger);
    // With lim = 15, only K2 (20) and K3 (30) match, giving 2 rows. Raising lim to 100 on the same
    // statement matches none.
    upd.SetVariable(QStringLiteral("lim"), 15);
    upd.Execute();
    EXPECT_EQ(upd.RowsProcessed(), 2);
    upd.SetVariable(QStringLiteral("lim"), 100);
    upd.Execute();
    EXPECT_EQ(upd.RowsProcessed(), 0);
}

TEST_F(StatementTest, BindVariableDeclaresOnceAndSetsEveryTime)
{
    TOracleQuery ins(session.get());
    ins.SQL() << QStringLiteral("insert into ka000hed (sifra000, dol__000, datumipl) values (:sifra000, :dol__000, :d)");
    // Each round calls BindVariable again for the same three names, and the count still ends at 3.
    // ":d" with its colon names the same variable as "d".
    for (int i = 1; i <= 3; ++i) {
        ins.BindVariable(QStringLiteral("sifra000"), otString, QStringLiteral("B%1").arg(i));
        // In round 2 an invalid QVariant binds null, which nvl shows as -1. " 1 " and " 3 " keep
        // their blanks yet are read as the integers 1 and 3.
        ins.BindVariable(QStringLiteral("DOL__000"), otInteger, i == 2 ? QVariant() : QVariant(QStringLiteral(" %1 ").arg(i)));
        ins.BindVariable(QStringLiteral(":d"), otDate, QStringLiteral("0%1.02.2024").arg(i));
        ins.Execute();
    }
    EXPECT_EQ(ins.VariableCount(), 3);
    EXPECT_EQ(rows(QStringLiteral("select sifra000, nvl(dol__000, -1), to_char(datumipl, 'DD.MM.YYYY') from ka000hed "
                                  "order by sifra000")),
              QStringLiteral("B1|1|01.02.2024;B2|-1|02.02.2024;B3|3|03.02.2024"));

    // Another type declares the variable again; a value it cannot take fails when the statement runs.
    ins.BindVariable(QStringLiteral("sifra000"), otInteger, QStringLiteral("B4"));
    // Rebinding with another type keeps the count at 3 but changes the type of the first declared
    // variable, index 0. 'B4' is accepted at bind time and is refused with ORA-01722 only at
    // Execute.
    EXPECT_EQ(ins.VariableCount(), 3);
    EXPECT_EQ(ins.VariableType(0), otInteger);
    try {
        ins.Execute();
        ADD_FAILURE();
    } catch (const EOracleError &e) {
        EXPECT_TRUE(e.Message().startsWith(QLatin1String("ORA-01722"))) << e.Message().toStdString();
    }
}

TEST_F(StatementTest, MissingOrBadVariablesFailAtExecution)
{
    TOracleQuery q(session.get());
    q.SQL() << QStringLiteral("insert into ka000hed (sifra000, dol__000) values (:s, :d)");
    // Only "s" is declared, so Execute reports the missing "d" by name, in upper case, with
    // ORA-01008.
    q.DeclareVariable(QStringLiteral("s"), otString);
    q.SetVariable(QStringLiteral("s"), QStringLiteral("A"));
    try {
        q.Execute();
        ADD_FAILURE();
    } catch (const EOracleError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("ORA-01008: not all variables bound (D)"));
    }
    q.DeclareVariable(QStringLiteral("d"), otInteger);
    // "zehn" is not a number, and the ORA-01722 message names the variable as it was declared, in
    // lower case.
    q.SetVariable(QStringLiteral("d"), QStringLiteral("zehn"));
    try {
        q.Execute();
        ADD_FAILURE();
    } catch (const EOracleError &e) {
        EXPECT_TRUE(e.Message().startsWith(QLatin1String("ORA-01722: invalid number (variable d)"))) << e.Message().toStdString();
    }
    // Setting an undeclared variable fails at once, not at execution.
    EXPECT_THROW(q.SetVariable(QStringLiteral("nope"), 1), EOracleError);
    // The count is 0 because neither failed Execute inserted a row.
    EXPECT_EQ(value(QStringLiteral("select count(*) from ka000hed")), QStringLiteral("0"));
}

TEST_F(StatementTest, AnonymousBlocksSetOutVariables)
{
    // The counter is set to 41, and each of the four blocks must return one more than the last, so
    // the returned values are 42 through 45.
    setKeyCounter(install, QStringLiteral("VRBA"), QStringLiteral("KG000SS0"), 41);
    // The same block is spelled four ways: lower case, upper case with no blanks, split over
    // several lines, and with blanks after ":=". Each must parse to the same out-variable
    // assignment.
    const QStringList blocks[] = {
        {QStringLiteral("begin :naslednji:=vrba.getSequence('KG000SS0'); end;")},
        {QStringLiteral("BEGIN:NASLEDNJI:=VRBA.GETSEQUENCE('KG000SS0');END;")},
        {QStringLiteral("begin"), QStringLiteral(":naslednji:="), QStringLiteral("   vrba.getSequence('KG000SS0');"),
         QStringLiteral("end;")},
        {QStringLiteral("begin:naslednji:=   vrba.getSequence('KG000SS0');end;")},
    };
    qint64 expected = 42;
    for (const QStringList &text : blocks) {
        // opened as a row source, as the program does
        TOracleDataSet d(session.get());
        d.SQL() = text;
        d.DeclareVariable(QStringLiteral("naslednji"), otInteger);
        d.Open();
        // The out variable is read back under an upper-case name it was not declared with.
        EXPECT_EQ(d.GetVariable(QStringLiteral("NASLEDNJI")).toLongLong(), expected++) << text.join(' ').toStdString();
        d.Close();
    }
    TOracleQuery q(session.get());
    q.SQL() << QStringLiteral("begin :u := vrba.pckLogParam.getUser; vrba.pckLogParam.initParam('INT'); "
                              "luna_util.activateLARGERB('LARGERB','ONLINE'); end;");
    q.DeclareVariable(QStringLiteral("u"), otString);
    q.Execute();
    // The first call in the block must give the login user, and the two calls after it must run
    // without error.
    EXPECT_EQ(q.GetVariable(QStringLiteral("u")).toString(), QStringLiteral("VRBA"));

    q.SQL().clear();
    // The same call with 'SOMETIMES' instead of 'ONLINE' must throw.
    q.SQL() << QStringLiteral("begin luna_util.activateLARGERB('LARGERB','SOMETIMES'); end;");
    EXPECT_THROW(q.Execute(), EOracleError);
    q.SQL().clear();
    q.SQL() << QStringLiteral("begin :x := 1; end;");
    EXPECT_THROW(q.Execute(), EOracleError);  // x not declared
}

TEST_F(StatementTest, NothingCommitsByItself)
{
    auto other = connect(QStringLiteral("VRBA"), QStringLiteral("Geslo1"));
    exec(QStringLiteral("insert into ka000hed (sifra000) values ('A')"));
    // The second session sees nothing until Commit, because the insert is not committed by itself.
    EXPECT_EQ(value(QStringLiteral("select count(*) from ka000hed"), other.get()), QStringLiteral("0"));
    session->Commit();
    EXPECT_EQ(value(QStringLiteral("select count(*) from ka000hed"), other.get()), QStringLiteral("1"));
    exec(QStringLiteral("delete from ka000hed"));
    // The rollback restores the deleted row, so the count is back to 1.
    session->Rollback();
    EXPECT_EQ(value(QStringLiteral("select count(*) from ka000hed")), QStringLiteral("1"));
    // commit and rollback as statements
    exec(QStringLiteral("delete from ka000hed"));
    // Plain "rollback" and "commit" text sent as statements behave like the session's Rollback and
    // Commit methods.
    exec(QStringLiteral("rollback"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from ka000hed")), QStringLiteral("1"));
    exec(QStringLiteral("delete from ka000hed"));
    exec(QStringLiteral("commit"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from ka000hed"), other.get()), QStringLiteral("0"));
}

TEST_F(StatementTest, AFailedStatementRollsBackOnlyItself)
{
    // The table starts with 'A' and the nine-character 'BBBBBBBBB'. The update must fail on its
    // second row, and the 'Axx' it had already written to the first row is undone too.
    exec(QStringLiteral("insert into ka000hed (sifra000) values ('A')"));
    // a multi-row update that fails on its second row changes nothing
    exec(QStringLiteral("insert into ka000hed (sifra000) values ('BBBBBBBBB')"));
    EXPECT_FALSE(errorOf(QStringLiteral("update ka000hed set sifra000 = sifra000 || 'xx'")).isEmpty());
    // A second 'A' is refused.
    EXPECT_FALSE(errorOf(QStringLiteral("insert into ka000hed (sifra000) values ('A')")).isEmpty());
    // an anonymous block is one statement too
    EXPECT_FALSE(errorOf(QStringLiteral("begin insert into ka000hed (sifra000) values ('C'); "
                                        "insert into ka000hed (sifra000) values ('A'); end;")).isEmpty());
    session->Commit();
    EXPECT_EQ(rows(QStringLiteral("select sifra000 from ka000hed order by sifra000")), QStringLiteral("A;BBBBBBBBB"));
}

TEST_F(StatementTest, DdlCommitsPendingWork)
{
    auto other = connect(QStringLiteral("VRBA"), QStringLiteral("Geslo1"));
    exec(QStringLiteral("insert into ka000hed (sifra000) values ('A')"));
    // The create table commits the pending 'A', so the Rollback right after undoes nothing and the
    // other session counts 1.
    exec(QStringLiteral("create table extra (a varchar2(3))"));
    session->Rollback();
    EXPECT_EQ(value(QStringLiteral("select count(*) from ka000hed"), other.get()), QStringLiteral("1"));
    exec(QStringLiteral("insert into extra values ('x')"));
    EXPECT_EQ(value(QStringLiteral("select a from extra")), QStringLiteral("x"));
}

TEST_F(StatementTest, OpenRowSourcesSurviveCommitAndRollback)
{
    // Five rows, K0 to K4, are inserted with dol__000 from 0 to 4 and committed before the row
    // source opens.
    for (int i = 0; i < 5; ++i)
        exec(QStringLiteral("insert into ka000hed (sifra000, dol__000) values ('K%1', %1)").arg(i));
    session->Commit();
    TOracleDataSet d(session.get());
    d.SQL() << QStringLiteral("select sifra000, dol__000 from ka000hed order by dol__000");
    d.Open();
    QStringList seen;
    int n = 0;
    while (!d.Eof()) {
        seen << d.FieldAsString(QStringLiteral("SIFRA000"));
        exec(QStringLiteral("insert into audit_log values ('%1')").arg(n));
        // n is tested before it is incremented, so the steps are 0 rollback, 1 commit, 2 rollback,
        // 3 commit, 4 rollback. Only the audit rows "1;3" survive, while the row source still
        // reads all five.
        if (n++ % 2)
            session->Commit();
        else
            session->Rollback();
        d.Next();
    }
    EXPECT_EQ(seen.join(','), QStringLiteral("K0,K1,K2,K3,K4"));
    EXPECT_EQ(rows(QStringLiteral("select what from audit_log order by what")), QStringLiteral("1;3"));
}

TEST_F(StatementTest, RowSourceFieldsByNameAsTextIntegerAndDate)
{
    // 9876543210 does not fit in 32 bits, so the test checks that ID reads back as a 64-bit
    // integer. The date has a time part, so its text form includes the time.
    exec(QStringLiteral("insert into nums (id, amount, d, txt) values (9876543210, 12.5, "
                        "to_date('05.03.2021 14:07:09','DD.MM.YYYY HH24:MI:SS'), 'ab')"));
    exec(QStringLiteral("insert into nums (id) values (2)"));
    TOracleDataSet d(session.get());
    // Ordered by id descending, the full row comes first and the row with id 2 (all other columns
    // null) second.
    d.SQL() << QStringLiteral("select * from nums order by id desc");
    d.Open();
    ASSERT_FALSE(d.Eof());
    EXPECT_EQ(d.FieldAsInteger(QStringLiteral("ID")), 9876543210LL);
    EXPECT_EQ(d.FieldAsString(QStringLiteral("amount")), QStringLiteral("12.5"));
    EXPECT_EQ(d.FieldAsString(QStringLiteral("D")), QStringLiteral("05.03.2021 14:07:09"));
    EXPECT_EQ(d.FieldAsDate(QStringLiteral("d")).time(), QTime(14, 7, 9));
    // 'ab' cannot be read as an integer, and an unknown field name also throws.
    EXPECT_THROW(d.FieldAsInteger(QStringLiteral("txt")), EOracleError);
    EXPECT_THROW(d.FieldAsString(QStringLiteral("nosuchfield")), EOracleError);
    d.Next();
    // NULL reads as empty text and 0
    EXPECT_EQ(d.FieldAsString(QStringLiteral("TXT")), QString());
    EXPECT_EQ(d.FieldAsInteger(QStringLiteral("AMOUNT")), 0);
    EXPECT_FALSE(d.FieldAsDate(QStringLiteral("D")).isValid());
    EXPECT_TRUE(d.FieldIsNull(QStringLiteral("D")));
    d.Next();
    EXPECT_TRUE(d.Eof());
}

TEST_F(StatementTest, TwelveSchemasInOneDatabase)
{
    // VRBA, FAKTUR, LUNA_UTIL and nine more: beyond SQLite's attach limit.
    QStringList schemas;
    // Creates the nine schemas VRBA2 to VRBA10, each with its own ka000hed.
    for (int i = 2; i <= 10; ++i)
        schemas << QStringLiteral("VRBA%1").arg(i);
    for (const QString &s : schemas) {
        createSchema(install, s, QStringLiteral("x"));
        runDdl(install, s, QStringLiteral("create table ka000hed (sifra000 varchar2(10), desc_000 varchar2(40))"));
    }
    schemas << QStringLiteral("FAKTUR") << QStringLiteral("LUNA_UTIL");
    // The session logs off and on again before the count, which must then show all twelve schemas.
    session->SetConnected(false);
    session->SetConnected(true);
    EXPECT_EQ(value(QStringLiteral("select count(*) from all_users")), QStringLiteral("12"));
    TOracleQuery ins(session.get());
    // The variable is declared once. SQL().clear() replaces the text each time, but the
    // declaration survives, since SetVariable works after it without declaring again.
    ins.DeclareVariable(QStringLiteral("s"), otString);
    for (int round = 0; round < 2; ++round) {
        for (int i = 2; i <= 10; ++i) {
            ins.SQL().clear();
            ins.SQL() << QStringLiteral("insert into vrba%1.ka000hed (sifra000) values (:s)").arg(i);
            ins.SetVariable(QStringLiteral("s"), QStringLiteral("R%1").arg(round));
            ins.Execute();
            session->Commit();
        }
        exec(QStringLiteral("insert into faktur.fa_test (id) values (%1)").arg(round));
        exec(QStringLiteral("insert into luna_util.luna_zvt (vrstazvt) values ('X')"));
        session->Commit();
    }
    for (int i = 2; i <= 10; ++i)
        EXPECT_EQ(rows(QStringLiteral("select sifra000 from VRBA%1.ka000hed order by 1").arg(i)), QStringLiteral("R0;R1"));
    // a row source still reading one schema keeps it attached while every
    // other schema is reached
    TOracleDataSet reader(session.get());
    // reader stays open on vrba2 while every other schema is queried, and it must still deliver
    // R0,R1 afterwards.
    reader.SQL() << QStringLiteral("select sifra000 from vrba2.ka000hed order by sifra000");
    reader.Open();
    for (const QString &s : schemas)
        value(QStringLiteral("select count(*) from all_tables where owner = '%1'").arg(s));
    for (int i = 3; i <= 10; ++i)
        value(QStringLiteral("select count(*) from vrba%1.ka000hed").arg(i));
    value(QStringLiteral("select count(*) from faktur.fa_test"));
    value(QStringLiteral("select count(*) from luna_util.luna_zvt"));
    QStringList read;
    for (; !reader.Eof(); reader.Next())
        read << reader.FieldAsString(QStringLiteral("SIFRA000"));
    EXPECT_EQ(read.join(','), QStringLiteral("R0,R1"));
    // one statement naming three schemas while others were detached
    EXPECT_EQ(value(QStringLiteral("select count(*) from vrba2.ka000hed a, vrba9.ka000hed b, faktur.fa_test f "
                                   "where a.sifra000 = b.sifra000")),
              QStringLiteral("4"));
    // a transaction that holds every schema at once cannot be served
    for (int i = 2; i <= 10; ++i)
        exec(QStringLiteral("insert into vrba%1.ka000hed (sifra000) values ('T')").arg(i));
    exec(QStringLiteral("insert into faktur.fa_test (id) values (9)"));
    try {
        exec(QStringLiteral("insert into luna_util.luna_zvt (vrstazvt) values ('Y')"));
        ADD_FAILURE();
    } catch (const EOracleError &e) {
        EXPECT_TRUE(e.Message().contains(QLatin1String("commit first"))) << e.Message().toStdString();
    }
    session->Commit();
    // After the commit, the same insert succeeds. luna_zvt then counts 3: two rows from the rounds
    // and this 'Y'. The refused insert added nothing.
    exec(QStringLiteral("insert into luna_util.luna_zvt (vrstazvt) values ('Y')"));
    session->Commit();
    EXPECT_EQ(value(QStringLiteral("select count(*) from luna_util.luna_zvt")), QStringLiteral("3"));
}

TEST_F(StatementTest, NamesResolveAsInOracle)
{
    // The insert into FAKTUR's table is made by the VRBA session and is not yet committed.
    exec(QStringLiteral("insert into faktur.fa_test (id, name) values (1, 'f')"));
    // unqualified names are the login user's
    EXPECT_TRUE(errorOf(QStringLiteral("select * from fa_test")).startsWith(QLatin1String("ORA-00942")));
    EXPECT_TRUE(errorOf(QStringLiteral("select * from nobody.ka000hed")).startsWith(QLatin1String("ORA-00942")));
    auto faktur = connect(QStringLiteral("FAKTUR"), QStringLiteral("fak"));
    // FAKTUR reaches fa_test unqualified, but finds no row until VRBA commits. The value helper
    // reports no row as "<eof>".
    EXPECT_EQ(value(QStringLiteral("select name from fa_test"), faktur.get()), QStringLiteral("<eof>"));
    session->Commit();
    EXPECT_EQ(value(QStringLiteral("select name from fa_test"), faktur.get()), QStringLiteral("f"));
    // A qualified name reaches another user's table: FAKTUR counts the empty vrba.ka000hed as 0.
    EXPECT_EQ(value(QStringLiteral("select count(*) from vrba.ka000hed"), faktur.get()), QStringLiteral("0"));
}

}  // namespace
