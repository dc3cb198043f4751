// An embedded installation and a run of ZVT over it, for the run-control tests.
//
// The installation "TESTDB" has the schemas VRBA (a table T1 with a trigger that writes to
// AUDIT_LOG, the users table ISEC_USERS, the parameter tables with their triggers), FAKTUR
// and LUNA_UTIL (the journal and the installations table of the served system). Settings,
// transfer and log directories lie in a temporary directory; nothing depends on the
// current directory.
#pragma once

#include "TestSupport.h"

#include "core/Cancel.h"
#include "oracle/EmbeddedBackend.h"
#include "oracle/Installer.h"
#include "settings/Kript.h"
#include "oracle/OracleQuery.h"
#include "oracle/OracleSession.h"
#include "runtime/Paths.h"
#include "QueryText.h"
#include "core/ZvtRun.h"

#include "catalogues/Catalogues.h"
#include "groups/Groups.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace zvt::test {

using namespace zvt::transfer;

// The run behind a transfer's context.
inline ZvtRun &asRun(TransferContext &ctx)
{
    return dynamic_cast<ZvtRun &>(ctx);
}

inline const char *kCoreVrbaDdl = R"(
create table isec_users (username varchar2(30) not null, userdef1 varchar2(20), primary key (username));
create table t1 (id integer, txt varchar2(40));
create table audit_log (what varchar2(60));
create table ka007par (id integer);
create table pr107par (id integer);
)";

inline QString readSource(const QString &relative)
{
    QFile f(QStringLiteral(ZVT_SOURCE_DIR "/") + relative);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// Makes one installation's application and billing schema with the test tables.
inline void makeApplicationSchemas(const QString &install, const QString &vrba, const QString &faktur,
                                   const QString &password)
{
    using namespace zvt::oracle;
    createSchema(install, vrba, password);
    createSchema(install, faktur, password);
    runDdlScript(install, vrba, QString::fromUtf8(kCoreVrbaDdl));
    runDdl(install, faktur, QStringLiteral("create table fa_t (id integer, txt varchar2(40))"));
    createTrigger(install, vrba, QStringLiteral("BT_T1"), QStringLiteral("T1"), QStringLiteral("BEFORE INSERT"),
                  QStringLiteral("INSERT INTO audit_log VALUES('ins ' || NEW.id);"));
    createTrigger(install, vrba, QStringLiteral("BTKA007PAR"), QStringLiteral("KA007PAR"), QStringLiteral("BEFORE INSERT"),
                  QStringLiteral("INSERT INTO audit_log VALUES('par ' || NEW.id);"));
}

// What a test transfer saw when the interpreter started it.
struct StartedTransfer {
    Direction smer;
    TransferRequest request;
    Strani strani;
    QString currSaveDir;
    QString currTabela;
    QString largeRb;
};

class CoreFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ponastaviSignalPrekinitve();
        // The families as the program registers them, none of them built here: a test gives
        // a family a transfer of its own with record().
        registerCatalogues(registry);
        registerGroups(registry);
        FamilyDescriptor general;
        general.checkOnlyBox = QStringLiteral("cbSamoPregled");
        registry.addGeneral(general);
        ASSERT_TRUE(tmp.isValid());
        root = tmp.path();
        databases = root + QStringLiteral("/databases");
        install = databases + QStringLiteral("/TESTDB");
        using namespace zvt::oracle;
        createSchema(install, QStringLiteral("LUNA_UTIL"), QStringLiteral("LUNA"));
        runDdlScript(install, QStringLiteral("LUNA_UTIL"), readSource(QStringLiteral("served/schema/luna_util.sql")));
        makeApplicationSchemas(install, QStringLiteral("VRBA"), QStringLiteral("FAKTUR"), QStringLiteral("GESLO1"));
        QDir().mkpath(root + QStringLiteral("/cfg"));
    }

    void TearDown() override { ponastaviSignalPrekinitve(); }

    ZvtOkolje okolje() const
    {
        ZvtOkolje o;
        o.programPath = root + QStringLiteral("/zvt");
        o.fileVersion = QStringLiteral("1.2.3.4");
        o.settingsPath = root + QStringLiteral("/cfg/MONITOR.INI");
        o.databasesDir = databases;
        o.currentDir = root;
        o.privzete = {root + QStringLiteral("/prenos/"), root + QStringLiteral("/log/"), root + QStringLiteral("/repl/"),
                      root + QStringLiteral("/repl/log/")};
        return o;
    }

    // Writes MONITOR.INI.
    void settings(const QStringList &lines)
    {
        ASSERT_TRUE(writeTextFile(root + QStringLiteral("/cfg/MONITOR.INI"), lines));
    }

    // Writes a command file (CR LF) and gives its path.
    QString commandFile(const QStringList &lines, const QString &name = QStringLiteral("ukazi.txt"))
    {
        const QString path = root + QLatin1Char('/') + name;
        EXPECT_TRUE(writeTextFile(path, lines));
        return path;
    }

    // Creation and first activation with the parameters.
    ZvtRun &start(const QStringList &parameters)
    {
        run = std::make_unique<ZvtRun>(okolje(), ui, login, registry);
        run->FormCreate(parameters);
        run->FormActivate();
        return *run;
    }

    // A whole run as the program makes it; gives the exit status.
    int runAll(const QStringList &parameters)
    {
        start(parameters);
        if (!run->zaprto() && run->tiAutoStart)
            run->tiAutoStartTimer();
        run->FormClose();
        run->FormDestroy();
        return int(run->izhodniStatus());
    }

    // Registers a transfer that records what it saw and returns `result`.
    void record(Direction smer, const QString &item, TransferResult result = {})
    {
        auto t = [this, result, smer](TransferContext &ctx, const TransferRequest &req) {
            ZvtRun &r = asRun(ctx);
            started.push_back({smer, req, r.strani, r.currSaveDir, r.currTabela, largeRbState(r)});
            return result;
        };
        give(smer, item, t);
    }

    // Gives the family `item` (the general tables when empty) transfer `t` in a direction.
    void give(Direction smer, const QString &item, Transfer t)
    {
        FamilyDescriptor d = item.isEmpty() ? registry.general() : *registry.byItem(item);
        (smer == Direction::Refresh ? d.refresh : d.prepare) = std::move(t);
        if (item.isEmpty())
            registry.addGeneral(d);
        else
            registry.add(d);
    }

    static QString largeRbState(ZvtRun &r)
    {
        auto *be = dynamic_cast<zvt::oracle::EmbeddedBackend *>(r.osOracle.backend());
        return be ? be->lastLargeRbState : QString();
    }

    // A session of its own for looking at the database afterwards.
    std::unique_ptr<TOracleSession> session(const QString &user = QStringLiteral("VRBA"),
                                            const QString &password = QStringLiteral("GESLO1"),
                                            const QString &db = QStringLiteral("TESTDB"))
    {
        auto s = std::make_unique<TOracleSession>();
        s->SetDatabasesDirectory(databases);
        s->SetLogonUsername(user);
        s->SetLogonPassword(password);
        s->SetLogonDatabase(db);
        s->SetConnected(true);
        return s;
    }

    // Every row, columns joined by "|", rows by ";".
    QString rows(const QString &sql, const QString &db = QStringLiteral("TESTDB"))
    {
        auto s = session(QStringLiteral("VRBA"), QStringLiteral("GESLO1"), db);
        return rowsAsText(s.get(), sql);
    }

    void exec(const QString &sql, const QString &user = QStringLiteral("VRBA"), const QString &password = QStringLiteral("GESLO1"))
    {
        auto s = session(user, password);
        TOracleQuery q(s.get());
        q.SQL() << sql;
        q.Execute();
        s->Commit();
    }

    // True when a message containing `part` was shown.
    bool shown(const QString &part) const
    {
        for (const QString &m : ui.messages)
            if (m.contains(part))
                return true;
        return false;
    }

    QTemporaryDir tmp;
    QString root, databases, install;
    ScriptedUi ui;
    BatchLoginDialog login;
    TransferRegistry registry;
    std::unique_ptr<ZvtRun> run;
    std::vector<StartedTransfer> started;
};

}  // namespace zvt::test
