// Two demo installations (SOURCE prepares, TARGET is refreshed) in a temporary directory,
// the demo structure files in a transfer directory with their empty DBF files, and runs of
// ZVT over them as the program makes them: from command files, or logged in and driven
// through the pages' operations.
#pragma once

#include "DemoInstallations.h"
#include "TestSupport.h"

#include "core/Cancel.h"
#include "oracle/Installer.h"
#include "oracle/OracleQuery.h"
#include "oracle/OracleSession.h"
#include "runtime/Paths.h"
#include "general/Priprava.h"
#include "QueryText.h"
#include "tools/zvt-install/ServedInstaller.h"
#include "zvt/Families.h"
#include "general/SplosneTabele.h"
#include "dbf/XBase.h"
#include "core/ZvtRun.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>

namespace zvt::test {

class GeneralFixture : public ::testing::Test {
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
        const QDir general(QStringLiteral(ZVT_SOURCE_DIR "/served/general"));
        for (const QString &f : general.entryList(QDir::Files)) {
            ASSERT_TRUE(QFile::copy(general.filePath(f), prenos + f));
            const QString ime = f.left(f.indexOf(QLatin1Char('.')));
            dbfZaStrukturo(prenos + f, prenos + ime + QStringLiteral(".DBF"), f.endsWith(QLatin1String(".mst")));
        }
    }

    void TearDown() override { ponastaviSignalPrekinitve(); }

    // Creates the empty DBF of a structure file by the program's own rules (as zvt-dbf create
    // --structure and the structure editors do).
    void dbfZaStrukturo(const QString &str, const QString &dbfPot, bool detail)
    {
        QList<transfer::tipDBFStruktura> polja;
        QString napaka;
        ASSERT_TRUE(poljaStruktureIzDatoteke(str, polja, &napaka)) << napaka.toStdString();
        if (!detail && !polja.isEmpty() && polja.first().polje != QLatin1String("POPRAVI"))
            polja.prepend({QStringLiteral("POPRAVI"), QStringLiteral("C"), 1, 0});
        QFile::remove(dbfPot);
        ASSERT_EQ(transfer::createDbfFile(dbfPot, polja), QString());
    }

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

    // The program's families, registered once per test: the general tables' page state (the
    // user's ticks) lives as long as the program's would.
    void registriraj()
    {
        if (registry)
            return;
        registry = std::make_unique<transfer::TransferRegistry>();
        registerTransfers(*registry);
        splosne = std::dynamic_pointer_cast<SplosniPrenos>(registry->general().state);
    }

    // A whole unattended run of a command list; gives the exit status.
    int zazeni(const QStringList &ukazi)
    {
        registriraj();
        run = std::make_unique<ZvtRun>(okolje(), ui, login, *registry);
        run->FormCreate(parametri(ukazi));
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
    ScriptedUi ui;
    BatchLoginDialog login;
    std::shared_ptr<SplosniPrenos> splosne;
    std::unique_ptr<transfer::TransferRegistry> registry;
    std::unique_ptr<ZvtRun> run;
};

}  // namespace zvt::test
