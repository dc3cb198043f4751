// The run harness of the tests that work on the demo installations: SOURCE and TARGET copied
// from the installations made once per program, a transfer directory, and runs of ZVT over them
// as the program makes them (whole command lists in-process), or logged in and left open for a
// page's operations; sessions of their own for looking at the tables afterwards.
#pragma once

#include "DemoInstallations.h"
#include "QueryText.h"
#include "TestSupport.h"

#include "core/Cancel.h"
#include "core/ZvtRun.h"
#include "dbf/XBase.h"
#include "oracle/OracleQuery.h"
#include "oracle/OracleSession.h"
#include "runtime/Paths.h"
#include "runtime/RunLog.h"
#include "transfer/TransferRegistry.h"
#include "zvt/Families.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace zvt::test {

template <class Ui = ScriptedUi>
class DemoRunFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ponastaviSignalPrekinitve();
        ASSERT_TRUE(tmp.isValid());
        root = tmp.path();
        prenos = root + QStringLiteral("/prenos/");
        for (const char *d : {"databases/SOURCE", "databases/TARGET", "prenos", "log", "cfg"})
            QDir().mkpath(root + QLatin1Char('/') + QLatin1String(d));
        ASSERT_TRUE(copyDemo(served::Demo::Source, root + QStringLiteral("/databases/SOURCE")));
        ASSERT_TRUE(copyDemo(served::Demo::Target, root + QStringLiteral("/databases/TARGET")));
    }

    void TearDown() override { ponastaviSignalPrekinitve(); }

    // The program's families, registered once per test: their page state lives as long as the
    // program's would.
    void registriraj()
    {
        if (registry)
            return;
        registry = std::make_unique<transfer::TransferRegistry>();
        registerTransfers(*registry);
        registered();
    }
    // The families were registered: a fixture takes the states it drives.
    virtual void registered() {}

    ZvtOkolje okolje() const
    {
        ZvtOkolje o;
        o.programPath = root + QStringLiteral("/zvt");
        o.fileVersion = QStringLiteral("1.0");
        o.settingsPath = root + QStringLiteral("/cfg/MONITOR.INI");
        o.databasesDir = root + QStringLiteral("/databases");
        o.currentDir = root;
        o.privzete = {prenos, root + QStringLiteral("/log/"), root + QStringLiteral("/repl/"), root + QStringLiteral("/repl/log/")};
        return o;
    }

    QStringList parametri(const QStringList &ukazi)
    {
        const QString pot = root + QStringLiteral("/ukazi.txt");
        EXPECT_TRUE(writeTextFile(pot, ukazi));
        return {QLatin1Char('@') + pot, QStringLiteral("NULL"), QStringLiteral("NULL"), QStringLiteral("ALL"), prenos,
                root + QStringLiteral("/log/")};
    }

    // A whole unattended run of a command list; gives the exit status.
    int zazeni(const QStringList &ukazi)
    {
        registriraj();
        return zazeniSParametri(parametri(ukazi));
    }
    // The same with the command-line parameters given whole.
    int zazeniSParametri(const QStringList &params)
    {
        registriraj();
        run = std::make_unique<ZvtRun>(okolje(), ui, login, *registry);
        run->FormCreate(params);
        run->FormActivate();
        if (!run->zaprto() && run->tiAutoStart)
            run->tiAutoStartTimer();
        run->FormClose();
        run->FormDestroy();
        return int(run->izhodniStatus());
    }

    int pripravi(const QString &seznam) { return zazeni({QStringLiteral("CONNECT VRBA DEMO SOURCE"), QStringLiteral("PREPARE ") + seznam}); }
    int osvezi(const QString &seznam) { return zazeni({QStringLiteral("CONNECT VRBA DEMO TARGET"), QStringLiteral("REFRESH ") + seznam}); }

    // Logged in to `baza` and left open, for driving the pages' operations.
    ZvtRun &prijava(const QString &baza)
    {
        registriraj();
        run = std::make_unique<ZvtRun>(okolje(), ui, login, *registry);
        run->FormCreate(parametri({QStringLiteral("CONNECT VRBA DEMO ") + baza}));
        run->FormActivate();
        EXPECT_TRUE(run->osOracle.Connected());
        run->currSaveDir = prenos;
        return *run;
    }

    std::unique_ptr<TOracleSession> seja(const QString &baza)
    {
        auto s = std::make_unique<TOracleSession>();
        s->SetDatabasesDirectory(root + QStringLiteral("/databases"));
        s->SetLogonUsername(QStringLiteral("VRBA"));
        s->SetLogonPassword(QStringLiteral("DEMO"));
        s->SetLogonDatabase(baza);
        s->SetConnected(true);
        return s;
    }

    // Every row, columns joined by "|", rows by ";".
    QString vrstice(const QString &baza, const QString &sql)
    {
        auto s = seja(baza);
        return rowsAsText(s.get(), sql);
    }

    void izvedi(const QString &baza, const QString &sql, const QList<QPair<QString, QVariant>> &spremenljivke = {})
    {
        auto s = seja(baza);
        TOracleQuery q(s.get());
        q.SQL() << sql;
        for (const auto &v : spremenljivke) {
            q.DeclareVariable(v.first, v.second.typeId() == QMetaType::QString && v.second.toString().size() > 4000 ? otCLOB : otString);
            q.SetVariable(v.first, v.second);
        }
        q.Execute();
        s->Commit();
    }

    QStringList rezultat(const QString &ime)
    {
        QStringList l;
        readTextLines(potRezultata(prenos, ime), l);
        return l;
    }

    QStringList log()
    {
        QStringList l;
        readTextLines(root + QStringLiteral("/log/LUNA_SYS.LOG"), l);
        return l;
    }

    bool prikazano(const QString &del) const
    {
        for (const QString &m : ui.messages)
            if (m.contains(del))
                return true;
        return false;
    }

    qint64 zapisovDBF(const QString &ime)
    {
        dbf::TXBase t;
        t.SetFilename((prenos + ime).toStdString());
        t.Open();
        return t.RecordCount();
    }

    QTemporaryDir tmp;
    QString root, prenos;
    Ui ui;
    BatchLoginDialog login;
    std::unique_ptr<transfer::TransferRegistry> registry;
    std::unique_ptr<ZvtRun> run;
};

}  // namespace zvt::test
