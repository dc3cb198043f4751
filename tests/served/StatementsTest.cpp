// Every complete SQL statement of the program, in the form the program runs it, prepared and
// executed with sample binds on the demo installations: once for the installation VRBA/FAKTUR
// of the target demo and once for the second installation VRBA2/FAKTUR2 of the multi demo,
// after the schema substitution.
//
// The cases live in statements.txt, blocks separated by blank lines:
//   == name                 family and purpose of the statement
//   as-written              the program runs it without the schema substitution
//   rows                    at least one row comes back
//   fails [TEXT]            the database rejects it, with an "ORA-" message (that contains TEXT)
//   delete                  a row source opened for update whose rows are deleted while reading
//   one-row                 the statement writes exactly one row
//   bind NAME TYPE VALUE    TYPE int, float, string, date or clob; VALUE NULL is Null; a VALUE
//                           "@select ..." is the first column that query finds in the
//                           installation (keys differ between installations)
//   sql TEXT                one line of the statement, as the program adds it
//   then TEXT               a one-line statement run after it (switching back what it switched)
#include "ServedFixture.h"

#include "runtime/Zamenjave.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>

using namespace zvt::served;
using namespace zvt::served::test;

namespace {

struct Bind {
    QString name, type, value;
};

struct StatementCase {
    QString name;
    bool substituted = true;
    bool rows = false;
    bool fails = false;
    QString failText;
    bool deleteRows = false;
    bool oneRow = false;
    QList<Bind> binds;
    QStringList lines;
    QStringList then;
};

QList<StatementCase> loadCases()
{
    QList<StatementCase> out;
    QFile f(QStringLiteral(ZVT_STATEMENTS_FILE));
    if (!f.open(QIODevice::ReadOnly))
        return out;
    StatementCase cur;
    auto flush = [&]() {
        if (!cur.name.isEmpty())
            out << cur;
        cur = StatementCase();
    };
    for (QString line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.startsWith(QLatin1String("== "))) {
            flush();
            cur.name = line.mid(3).trimmed();
        } else if (line == QLatin1String("as-written")) {
            cur.substituted = false;
        } else if (line == QLatin1String("rows")) {
            cur.rows = true;
        } else if (line == QLatin1String("fails") || line.startsWith(QLatin1String("fails "))) {
            cur.fails = true;
            cur.failText = line.mid(6).trimmed();
        } else if (line == QLatin1String("one-row")) {
            cur.oneRow = true;
        } else if (line == QLatin1String("delete")) {
            cur.deleteRows = true;
        } else if (line.startsWith(QLatin1String("bind "))) {
            const QStringList parts = line.mid(5).split(QLatin1Char(' '));
            cur.binds << Bind{parts.value(0), parts.value(1), parts.mid(2).join(QLatin1Char(' '))};
        } else if (line.startsWith(QLatin1String("sql "))) {
            cur.lines << line.mid(4);
        } else if (line.startsWith(QLatin1String("then "))) {
            cur.then << line.mid(5);
        }
    }
    flush();
    return out;
}

const QList<StatementCase> &cases()
{
    static const QList<StatementCase> all = loadCases();
    return all;
}

struct Installation {
    const char *label;
    Demo demo;
    const char *vrba;
    const char *faktur;
};

const Installation kInstallations[] = {
    {"VRBA", Demo::Target, "VRBA", "FAKTUR"},
    {"VRBA2", Demo::Multi, "VRBA2", "FAKTUR2"},
};

QVariant bindValue(const Bind &b)
{
    if (b.value == QLatin1String("NULL"))
        return QVariant();
    if (b.type == QLatin1String("int"))
        return QVariant(b.value.toLongLong());
    if (b.type == QLatin1String("float"))
        return QVariant(b.value.toDouble());
    if (b.type == QLatin1String("date")) {
        QDateTime dt = QDateTime::fromString(b.value, QStringLiteral("dd.MM.yyyy HH:mm:ss"));
        if (!dt.isValid())
            dt = QDateTime(QDate::fromString(b.value, QStringLiteral("dd.MM.yyyy")), QTime(0, 0));
        return dt;
    }
    return b.value;
}

TOracleType bindType(const QString &t)
{
    if (t == QLatin1String("int"))
        return otInteger;
    if (t == QLatin1String("float"))
        return otFloat;
    if (t == QLatin1String("date"))
        return otDate;
    if (t == QLatin1String("clob"))
        return otCLOB;
    return otString;
}

class StatementsTest : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(StatementsTest, PreparesAndExecutes)
{
    const StatementCase &c = cases().at(std::get<0>(GetParam()));
    const Installation &inst = kInstallations[std::get<1>(GetParam())];
    DemoInstallations &demos = DemoInstallations::instance();
    const QString alias = demos.alias(inst.demo);
    auto session = logon(demos.databases(), alias);

    auto substitute = [&](const QString &sql) {
        return c.substituted ? zvt::zamenjave(sql, QStringLiteral("SQL"), QLatin1String(inst.vrba), QLatin1String(inst.faktur))
                             : sql;
    };
    const QString text = substitute(c.lines.join(QLatin1Char('\n')));
    const QStringList lines = text.split(QLatin1Char('\n'));
    const QString head = lines.value(0).trimmed().section(QLatin1Char(' '), 0, 0).toLower();
    const bool rowSource = head == QLatin1String("select") || head.startsWith(QLatin1String("begin"));
    QList<Bind> binds = c.binds;
    for (Bind &b : binds) {
        if (b.value.startsWith(QLatin1Char('@'))) {
            b.value = firstValue(session.get(), substitute(b.value.mid(1)));
            ASSERT_FALSE(b.value.isEmpty()) << "no sample value for " << qPrintable(b.name);
        }
    }
    auto declare = [&](TOracleStatement &q) {
        for (const Bind &b : binds) {
            q.DeclareVariable(b.name, bindType(b.type));
            q.SetVariable(b.name, bindValue(b));
        }
    };
    try {
        if (rowSource) {
            TOracleDataSet q(session.get());
            q.SQL() = lines;
            declare(q);
            q.Open();
            int n = 0;
            while (!q.Eof()) {
                ++n;
                if (c.deleteRows)
                    q.Delete();
                else
                    q.Next();
            }
            q.Close();
            if (c.rows) {
                EXPECT_GT(n, 0) << "no row from: " << qPrintable(text);
            }
            for (const Bind &b : c.binds) {
                if (b.name.compare(QLatin1String("naslednji"), Qt::CaseInsensitive) == 0) {
                    EXPECT_GT(q.GetVariable(b.name).toLongLong(), 0) << "no key handed out";
                }
            }
        } else {
            TOracleQuery q(session.get());
            q.SQL() = lines;
            declare(q);
            q.Execute();
            if (c.oneRow) {
                EXPECT_EQ(q.RowsProcessed(), 1) << qPrintable(text);
            }
            for (const QString &next : c.then) {
                TOracleQuery t(session.get());
                t.SQL() << next;
                t.Execute();
            }
        }
        EXPECT_FALSE(c.fails) << "expected the database to reject: " << qPrintable(text);
    } catch (const EOracleError &e) {
        if (c.fails)
            EXPECT_TRUE(e.Message().startsWith(QLatin1String("ORA-")) && e.Message().contains(c.failText))
                << qPrintable(e.Message());
        else
            ADD_FAILURE() << qPrintable(e.Message()) << "\n" << qPrintable(text);
    }
    session->Rollback();
    session->SetConnected(false);
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<int, int>> &info)
{
    QString n = cases().at(std::get<0>(info.param)).name;
    n.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
    if (n.isEmpty() || n[0].isDigit())
        n.prepend(QLatin1Char('s'));
    return (n + QLatin1Char('_') + QLatin1String(kInstallations[std::get<1>(info.param)].label)).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Program, StatementsTest,
                         ::testing::Combine(::testing::Range(0, int(cases().size())), ::testing::Range(0, 2)), caseName);

// The table must have been read: a missing file would otherwise leave the suite empty.
TEST(StatementsTable, IsReadAndNamesAreUnique)
{
    ASSERT_GT(cases().size(), 100);
    QSet<QString> names;
    for (const StatementCase &c : cases()) {
        EXPECT_FALSE(c.lines.isEmpty()) << qPrintable(c.name);
        EXPECT_FALSE(names.contains(c.name)) << qPrintable(c.name);
        names.insert(c.name);
    }
}

}  // namespace
