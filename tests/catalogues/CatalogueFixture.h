// The demo installations SOURCE and TARGET in a temporary directory, and runs of ZVT over them:
// whole command lists as the program runs them, or logged in and driven through the catalogue
// pages' operations.
#pragma once

#include "DemoInstallations.h"
#include "TestSupport.h"

#include "core/Cancel.h"
#include "catalogues/Catalogues.h"
#include "zvt/Families.h"
#include "oracle/Installer.h"
#include "oracle/OracleQuery.h"
#include "oracle/OracleSession.h"
#include "runtime/Paths.h"
#include "QueryText.h"
#include "tools/zvt-install/ServedInstaller.h"
#include "dbf/XBase.h"
#include "core/ZvtRun.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace zvt::test {

// Records the kind of every dialog beside its text.
class KindUi : public ScriptedUi {
public:
    void showMessage(const QString &text, DialogKind kind) override
    {
        ScriptedUi::showMessage(text, kind);
        messageKinds << kind;
    }
    bool askYesNo(const QString &text, DialogKind kind) override
    {
        questionKinds << kind;
        if (onQuestion)
            onQuestion();
        return ScriptedUi::askYesNo(text, kind);
    }
    QList<DialogKind> messageKinds, questionKinds;
    std::function<void()> onQuestion;  // what the user does while the question is open
};

class CatalogueFixture : public ::testing::Test {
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

    void registriraj()
    {
        if (registry)
            return;
        registry = std::make_unique<transfer::TransferRegistry>();
        registerTransfers(*registry);
        sks = std::dynamic_pointer_cast<SksState>(registry->byItem(QStringLiteral("SKS"))->state);
        obr = std::dynamic_pointer_cast<ObrState>(registry->byItem(QStringLiteral("OBR"))->state);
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

    // Logged in to `baza` and left open, with a user at the screen, for the pages' operations.
    ZvtRun &prijava(const QString &baza)
    {
        registriraj();
        run = std::make_unique<ZvtRun>(okolje(), ui, login, *registry);
        run->FormCreate(parametri({QStringLiteral("CONNECT VRBA DEMO ") + baza}));
        run->FormActivate();
        EXPECT_TRUE(run->osOracle.Connected());
        run->currSaveDir = prenos;
        run->pAutomatika = false;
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

    void izvedi(const QString &baza, const QString &sql)
    {
        auto s = seja(baza);
        TOracleQuery q(s.get());
        q.SQL() << sql;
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

    QString journal(const QString &kind)
    {
        return vrstice(QStringLiteral("TARGET"), QStringLiteral("select napakezvt from luna_util.luna_zvt where vrstazvt='") + kind
                                                     + QStringLiteral("' and datumzvt > to_date('01.01.2026','DD.MM.YYYY')"));
    }

    qint64 zapisovDBF(const QString &ime)
    {
        dbf::TXBase t;
        t.SetFilename((prenos + ime).toStdString());
        t.Open();
        return t.RecordCount();
    }

    // Writes `value` into `field` of record `recno` of a transfer file.
    void popraviDBF(const QString &ime, qint64 recno, const char *field, const QString &value)
    {
        dbf::TXBase t;
        t.SetFilename((prenos + ime).toStdString());
        t.Open();
        t.GotoRecord(recno);
        t.PutFieldByName(field, value.toStdString());
        t.Post();
        t.Close();
    }

    QTemporaryDir tmp;
    QString root, prenos;
    KindUi ui;
    BatchLoginDialog login;
    std::shared_ptr<SksState> sks;
    std::shared_ptr<ObrState> obr;
    std::unique_ptr<transfer::TransferRegistry> registry;
    std::unique_ptr<ZvtRun> run;
};

}  // namespace zvt::test
