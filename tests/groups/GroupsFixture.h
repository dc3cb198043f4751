// The demo installations of the general tests, with the groups texts of served/demo in the
// transfer directory, and the groups transfer files read back as rows.
#pragma once

#include "GeneralFixture.h"

#include "groups/GroupPreparation.h"
#include "groups/Groups.h"
#include "transfer/TransferDbf.h"
#include "tools/zvt-install/ServedInstaller.h"

#include <QHash>

namespace zvt::test {

class GroupsFixture : public GeneralFixture {
protected:
    void copyDemoTexts()
    {
        for (const char *f : {"xg_grupe.str", "xg_023.str"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(ZVT_SOURCE_DIR "/served/demo/") + QLatin1String(f), prenos + QLatin1String(f)));
    }

    // The multi demo (VRBA and VRBA2 in ZVTMULTI) installed, in multi-installation mode.
    void installMulti()
    {
        served::InstallOptions o;
        o.servedDir = QStringLiteral(ZVT_SOURCE_DIR "/served");
        o.directory = root + QStringLiteral("/databases/ZVTMULTI");
        o.demo = served::Demo::Multi;
        served::install(o);
        ASSERT_TRUE(writeTextFile(root + QStringLiteral("/vecInstalacij"), {QStringLiteral("ZVTMULTI=TRUE")}));
    }

    // Expects an entry with `head` in the log of each installation of a multi run.
    void expectBothInstallationLogs(const QString &head)
    {
        for (const char *f : {"/log/ZVT_VRBA.LOG", "/log/ZVT_VRBA2.LOG"}) {
            QStringList l;
            ASSERT_TRUE(readTextLines(root + QLatin1String(f), l)) << f;
            EXPECT_TRUE(l.join('\n').contains(head)) << f;
        }
    }

    groups::GrupeStrani &pages()
    {
        registriraj();
        auto state = std::dynamic_pointer_cast<GrupeState>(registry->byItem(QStringLiteral("GRUPE"))->state);
        return state->strani;
    }

    // Every record of a transfer file: field name to text.
    QList<QHash<QString, QString>> rows(const QString &name)
    {
        QList<QHash<QString, QString>> out;
        dbf::TXBase t;
        t.SetFilename(transfer::transferFilePath(prenos, name).toStdString());
        t.Open();
        for (long long i = 1; i <= t.RecordCount(); ++i) {
            t.GotoRecord(i);
            QHash<QString, QString> row;
            for (int f = 1; f <= t.FieldCount(); ++f) {
                const QString n = QString::fromStdString(t.GetFieldName(f));
                row.insert(n, transfer::dbfText(t, n));
            }
            out << row;
        }
        t.Close();
        return out;
    }

    // One field of every record, joined by ",".
    QString column(const QString &name, const QString &field)
    {
        QStringList l;
        for (const auto &r : rows(name))
            l << r.value(field);
        return l.join(QLatin1Char(','));
    }

    QStringList memoKeys()
    {
        QStringList lines, keys;
        readTextLines(prenos + QStringLiteral("LUNAMEMO.txt"), lines);
        for (const QString &l : lines)
            keys << l.left(l.indexOf(QLatin1Char('=')));
        return keys;
    }
};

}  // namespace zvt::test
