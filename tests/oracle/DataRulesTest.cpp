// Oracle's data rules, which the transfers' error counts depend on.
#include "OracleFixture.h"

using namespace zvt::oracle;

namespace {

using DataRulesTest = OracleFixture;

// One row per write: stored is set when the insert should succeed and error when it should fail,
// and the loop below asserts that the outcome matches whichever of the two is non-null.
struct WriteCase {
    const char *column;
    QVariant value;
    TOracleType type;
    const char *stored;  // as read back, or nullptr when the write fails
    const char *error;   // start of the message when it fails
};

// Each case inserts one value into one column of nums and either reads it back as text or expects
// an Oracle error whose message starts with the given code.
TEST_F(DataRulesTest, ValuesWrittenIntoColumns)
{
    // Worked limits the rows imply: amount keeps two decimals and five integer digits, so 100000
    // fails and 99999.996 fails because it rounds up to 100000.00. qty allows three digits, so
    // 1000 fails and 2.5 rounds to 3. txt holds five characters, so 123456 fails once it becomes
    // six characters. c is four characters wide, so "ab" is padded to "ab  " and "abcde" fails.
    const std::vector<WriteCase> cases = {
        {"amount", QStringLiteral("12.345"), otString, "12.35", nullptr},  // NUMBER(7,2) rounds
        {"amount", QStringLiteral("-0.005"), otString, "-0.01", nullptr},
        {"amount", 99999.994, otFloat, "99999.99", nullptr},
        {"amount", 100000, otInteger, nullptr, "ORA-01438"},  // precision enforced
        {"amount", QStringLiteral("99999.996"), otString, nullptr, "ORA-01438"},
        {"amount", QStringLiteral("1,5"), otString, nullptr, "ORA-01722"},
        {"qty", QStringLiteral("12a"), otString, nullptr, "ORA-01722"},  // non-numeric text fails
        {"qty", QStringLiteral(" 7 "), otString, "7", nullptr},
        {"qty", QStringLiteral("2.5"), otString, "3", nullptr},
        {"qty", 1000, otInteger, nullptr, "ORA-01438"},
        {"id", QStringLiteral("9876543210"), otString, "9876543210", nullptr},
        {"id", QStringLiteral("1234567890123456789"), otString, "1234567890123456789", nullptr},
        {"id", QStringLiteral("1234567890123456789"), otInteger, "1234567890123456789", nullptr},
        {"id", QStringLiteral("1.4"), otString, "1", nullptr},  // INTEGER is NUMBER(*,0)
        {"f", QStringLiteral("1.25"), otString, "1.25", nullptr},
        {"txt", QStringLiteral("abcde"), otString, "abcde", nullptr},
        {"txt", QStringLiteral("čšžćđ"), otString, "čšžćđ", nullptr},  // characters, not bytes
        {"txt", QStringLiteral("abcdef"), otString, nullptr, "ORA-12899"},  // over-long VARCHAR2
        {"txt", 123456, otInteger, nullptr, "ORA-12899"},
        {"txt", 42, otInteger, "42", nullptr},
        {"c", QStringLiteral("ab"), otString, "ab  ", nullptr},  // CHAR is blank-padded
        {"c", QStringLiteral("abcde"), otString, nullptr, "ORA-12899"},
        {"d", QStringLiteral("05.03.2021"), otString, "05.03.2021", nullptr},
        {"d", QStringLiteral("05.03.2021 10:11:12"), otString, "05.03.2021 10:11:12", nullptr},
        {"d", QStringLiteral("35.03.2021"), otString, nullptr, "ORA-01847"},
        {"d", 5, otInteger, nullptr, "ORA-00932"},
        {"memo", 12, otInteger, "12", nullptr},
    };
    // Counts the cases so that each insert gets its own key, 1000 + id.
    int id = 0;
    for (const WriteCase &c : cases) {
        SCOPED_TRACE(std::string(c.column) + " <- " + c.value.toString().toStdString());
        ++id;
        TOracleQuery q(session.get());
        q.SQL() << QStringLiteral("insert into nums (id, %1) values (:k, :v)").arg(QLatin1String(c.column));
        // When the column under test is id itself, the statement text is replaced so that :v
        // becomes the key; :k is still declared and set but goes unused.
        if (QLatin1String(c.column) == QLatin1String("id"))
            q.SQL() = QStringList{QStringLiteral("insert into nums (id) values (:v)")};
        q.DeclareVariable(QStringLiteral("k"), otInteger);
        q.DeclareVariable(QStringLiteral("v"), c.type);
        q.SetVariable(QStringLiteral("k"), 1000 + id);
        q.SetVariable(QStringLiteral("v"), c.value);
        try {
            q.Execute();
            // A case that should fail but is accepted ends the whole test here, because ASSERT
            // returns from the test body.
            ASSERT_NE(c.stored, nullptr) << "the write was accepted";
            // The select has no where clause, so it relies on nums holding only this row; the
            // delete after each successful write keeps that true for the next case.
            EXPECT_EQ(value(QStringLiteral("select %1 from nums").arg(QLatin1String(c.column))), QString::fromUtf8(c.stored));
            exec(QStringLiteral("delete from nums"));
        } catch (const EOracleError &e) {
            ASSERT_NE(c.error, nullptr) << e.Message().toStdString();
            EXPECT_TRUE(e.Message().startsWith(QLatin1String(c.error))) << e.Message().toStdString();
            // Only ORA-12899 is required to name the column, in the quoted upper-case form
            // NUMS"."TXT; for any other code the second operand makes the check pass.
            EXPECT_TRUE(e.Message().contains(QStringLiteral("NUMS\".\"%1").arg(QString::fromLatin1(c.column).toUpper())) ||
                        !e.Message().startsWith(QLatin1String("ORA-12899")))
                << "the message names the column: " << e.Message().toStdString();
        }
    }
}

// A variable written straight into a column meets the column's rule when it is bound; one the
// statement uses twice meets each column's own rule, and so does one in a block's insert.
TEST_F(DataRulesTest, EachColumnAppliesItsOwnRuleToAVariable)
{
    // txt and c are compared after mapping nullptr to an empty string, so a column that was never
    // written is expected to read back as empty text.
    struct Case {
        const char *sql;
        const char *value;
        const char *txt, *c;  // read back, or nullptr
        const char *error;    // start of the message when the insert fails
    };
    // "abcde" fits txt but not the four-character c, so the whole insert fails. In the fourth row
    // c gets "ab" while txt gets "abx". The block rows never set txt.
    const Case cases[] = {
        {"insert into nums (id, txt, c) values (:k, :v, :v)", "ab", "ab", "ab  ", nullptr},
        {"insert into nums (id, txt, c) values (:k, :v, :v)", "abcd", "abcd", "abcd", nullptr},
        {"insert into nums (id, txt, c) values (:k, :v, :v)", "abcde", nullptr, nullptr, "ORA-12899"},
        {"insert into nums (id, c, txt) values (:k, :v, :v || 'x')", "ab", "abx", "ab  ", nullptr},
        {"begin insert into nums (id, c) values (:k, :v); end;", "ab", nullptr, "ab  ", nullptr},
        {"begin insert into nums (id, c) values (:k, :v); end;", "abcdef", nullptr, nullptr, "ORA-12899"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.sql) + " <- " + c.value);
        TOracleQuery q(session.get());
        q.SQL() << QString::fromLatin1(c.sql);
        q.DeclareVariable(QStringLiteral("k"), otInteger);
        q.DeclareVariable(QStringLiteral("v"), otString);
        q.SetVariable(QStringLiteral("k"), 1);
        q.SetVariable(QStringLiteral("v"), QString::fromLatin1(c.value));
        try {
            q.Execute();
            ASSERT_EQ(c.error, nullptr) << "the insert was accepted";
            EXPECT_EQ(value(QStringLiteral("select txt from nums")), QString::fromLatin1(c.txt ? c.txt : ""));
            EXPECT_EQ(value(QStringLiteral("select c from nums")), QString::fromLatin1(c.c ? c.c : ""));
        } catch (const EOracleError &e) {
            ASSERT_NE(c.error, nullptr) << e.Message().toStdString();
            EXPECT_TRUE(e.Message().startsWith(QLatin1String(c.error))) << e.Message().toStdString();
            // After a failure the table must still be empty, showing the statement left no partial
            // row behind.
            EXPECT_EQ(value(QStringLiteral("select count(*) from nums")), QStringLiteral("0"));
        }
        // The delete runs after both success and failure, so every case starts from an empty
        // table.
        exec(QStringLiteral("delete from nums"));
    }
}

// TO_DATE written into a DATE column is stored as TO_DATE gives it; what TO_DATE refuses fails
// the insert.
TEST_F(DataRulesTest, ToDateIntoADateColumn)
{
    // stored holds either the expected read-back or the expected message prefix. 29.02.2023 fails
    // because 2023 is not a leap year, 01.01.0000 fails on year zero, and empty text is expected
    // to read back as empty.
    const struct {
        const char *text;
        const char *stored;  // read back, or the start of the message
    } cases[] = {
        {"05.03.2021 10:11:12", "05.03.2021 10:11:12"},
        {"29.02.2024", "29.02.2024"},
        {"", ""},
        {"29.02.2023", "ORA-01847"},
        {"01.01.0000", "ORA-01841"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        TOracleQuery q(session.get());
        q.SQL() << QStringLiteral("insert into nums (id, d) values (:k, to_date(:v, 'DD.MM.YYYY HH24:MI:SS'))");
        q.DeclareVariable(QStringLiteral("k"), otInteger);
        q.DeclareVariable(QStringLiteral("v"), otString);
        q.SetVariable(QStringLiteral("k"), 1);
        q.SetVariable(QStringLiteral("v"), QString::fromLatin1(c.text));
        try {
            q.Execute();
            EXPECT_EQ(value(QStringLiteral("select d from nums")), QString::fromLatin1(c.stored));
        } catch (const EOracleError &e) {
            EXPECT_TRUE(e.Message().startsWith(QLatin1String(c.stored))) << e.Message().toStdString();
        }
        exec(QStringLiteral("delete from nums"));
    }
}

// An update meets the same column rules as an insert. 'toolong' has seven characters, more than
// txt's five, and 1 / 3 is stored rounded to two decimals, giving 0.33.
TEST_F(DataRulesTest, UpdatesFollowTheSameRules)
{
    exec(QStringLiteral("insert into nums (id, txt, amount) values (1, 'a', 1)"));
    EXPECT_TRUE(errorOf(QStringLiteral("update nums set txt = 'toolong' where id = 1")).startsWith(QLatin1String("ORA-12899")));
    EXPECT_TRUE(errorOf(QStringLiteral("update nums set amount = 'x'")).startsWith(QLatin1String("ORA-01722")));
    exec(QStringLiteral("update nums set amount = amount / 3"));
    EXPECT_EQ(value(QStringLiteral("select amount from nums")), QStringLiteral("0.33"));
}

TEST_F(DataRulesTest, NotNullRejectsEmptyText)
{
    TOracleQuery q(session.get());
    q.SQL() << QStringLiteral("insert into ka000hed (sifra000, desc_000) values (:s, 'x')");
    q.DeclareVariable(QStringLiteral("s"), otString);
    // A null QString, an empty QString and an invalid QVariant are each bound to the same prepared
    // query, and all three must be refused as NULL.
    for (const QVariant &v : {QVariant(QString()), QVariant(QStringLiteral("")), QVariant()}) {
        q.SetVariable(QStringLiteral("s"), v);
        try {
            q.Execute();
            // ADD_FAILURE records the unexpected success but lets the loop go on to the next
            // value.
            ADD_FAILURE();
        } catch (const EOracleError &e) {
            // The full message is compared, including the schema-qualified column name.
            EXPECT_EQ(e.Message(), QStringLiteral("ORA-01400: cannot insert NULL into (\"VRBA\".\"KA000HED\".\"SIFRA000\")"));
        }
    }
    EXPECT_TRUE(errorOf(QStringLiteral("insert into ka000hed (sifra000) values ('')")).startsWith(QLatin1String("ORA-01400")));
    // The table is still empty here because every insert above failed, so the update touches no
    // rows and the NOT NULL rule is never checked.
    EXPECT_TRUE(errorOf(QStringLiteral("update ka000hed set sifra000 = ''")).isEmpty());  // no rows
    exec(QStringLiteral("insert into ka000hed (sifra000) values ('A')"));
    // A second 'A' fails with ORA-00001, so sifra000 carries a unique constraint.
    EXPECT_TRUE(errorOf(QStringLiteral("insert into ka000hed (sifra000) values ('A')")).startsWith(QLatin1String("ORA-00001")));
    // a string variable set to "" reads back as NULL
    exec(QStringLiteral("insert into nums (id, txt) values (5, '')"));
    // The insert above uses the literal '', and the row is then found by is null.
    EXPECT_EQ(value(QStringLiteral("select count(*) from nums where txt is null")), QStringLiteral("1"));
}

TEST_F(DataRulesTest, DatesStoreAndCompareChronologically)
{
    // The stamps are out of order and get ids 1 to 4. "9.12.2020" has a one-digit day, and
    // "02.01.2022" has no time part, so it is stored as midnight.
    const char *stamps[] = {"01.02.2021 00:00:00", "15.01.2021 10:00:00", "02.01.2022", "9.12.2020 23:59:59"};
    TOracleQuery q(session.get());
    // One statement is executed four times, with only the bound values changing between runs.
    q.SQL() << QStringLiteral("insert into nums (id, d) values (:i, to_date(:DATUMIPL,'DD.MM.YYYY HH24:MI:SS'))");
    q.DeclareVariable(QStringLiteral("i"), otInteger);
    q.DeclareVariable(QStringLiteral("DATUMIPL"), otString);
    int i = 0;
    for (const char *s : stamps) {
        q.SetVariable(QStringLiteral("i"), ++i);
        q.SetVariable(QStringLiteral("DATUMIPL"), QString::fromLatin1(s));
        q.Execute();
    }
    // rows() joins the results with ";". Ordering by d gives ids 4, 2, 1 and 3, which differs from
    // the insert order.
    EXPECT_EQ(rows(QStringLiteral("select to_char(d,'DD.MM.YYYY HH24:MI:SS') from nums order by d")),
              QStringLiteral("09.12.2020 23:59:59;15.01.2021 10:00:00;01.02.2021 00:00:00;02.01.2022 00:00:00"));
    // Ids 2, 1 and 3 fall at or after 15.01.2021 10:00, giving a count of 3.
    EXPECT_EQ(value(QStringLiteral("select count(*) from nums where d >= to_date('15.01.2021 10:00','DD.MM.YYYY HH24:MI')")),
              QStringLiteral("3"));
    // a date variable compares with the column
    TOracleDataSet d(session.get());
    d.SQL() << QStringLiteral("select id from nums where d = :d");
    d.DeclareVariable(QStringLiteral("d"), otDate);
    // A QDateTime of 01.02.2021 00:00 matches only id 1.
    d.SetVariable(QStringLiteral("d"), QDateTime(QDate(2021, 2, 1), QTime(0, 0)));
    d.Open();
    EXPECT_EQ(d.FieldAsInteger(QStringLiteral("id")), 1);
    // A midnight value reads back without its time part, as with "02.01.2022" here and
    // "05.03.2021" in the first test.
    EXPECT_EQ(value(QStringLiteral("select max(d) from nums")), QStringLiteral("02.01.2022"));
    // text compared with a DATE column is read as a date
    EXPECT_EQ(value(QStringLiteral("select id from nums where d = '02.01.2022'")), QStringLiteral("3"));
    // The text is on the left of the comparison, and it is still converted to a date rather than
    // the date being compared as text.
    EXPECT_EQ(value(QStringLiteral("select count(*) from nums where '15.01.2021 10:00:00' <= d")), QStringLiteral("3"));
    TOracleDataSet t(session.get());
    t.SQL() << QStringLiteral("select id from nums where d = :d");
    t.DeclareVariable(QStringLiteral("d"), otString);
    // Text bound as a string still matches the DATE column, including the one-digit day, and finds
    // id 4.
    t.SetVariable(QStringLiteral("d"), QStringLiteral("9.12.2020 23:59:59"));
    t.Open();
    EXPECT_EQ(t.FieldAsInteger(QStringLiteral("ID")), 4);
    // Rebinding the same dataset to text that cannot be read as a date makes the next Open throw.
    t.SetVariable(QStringLiteral("d"), QStringLiteral("not a date"));
    EXPECT_THROW(t.Open(), EOracleError);
}

}  // namespace
