#include "GroupsFixture.h"

#include "groups/GroupInit.h"
#include "groups/GroupRefresh.h"
#include "settings/IniFile.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace zvt::test {
namespace {

class GroupRefreshTest : public GroupsFixture {
protected:
    QString messages() const { return ui.messages.join(QLatin1Char('\n')); }

    void triggersSetting(bool off)
    {
        IniFile ini(root + QStringLiteral("/cfg/MONITOR.INI"));
        ASSERT_TRUE(ini.load());
        ini.writeString(QStringLiteral("ZVT"), QStringLiteral("CURR_TRIGGERS"), off ? QStringLiteral("D") : QStringLiteral("N"));
        ASSERT_TRUE(ini.save());
    }

    // The groups files of the demo text, prepared at the source.
    void prepare()
    {
        copyDemoTexts();
        ASSERT_EQ(pripravi(QStringLiteral("GRUPE")), 0) << messages().toStdString();
        ui.messages.clear();
    }

    QString summaryFile() { return rezultat(groups::GroupsSummaryFile).join(QLatin1Char('\n')); }

    // One table's row of the summary as "all/new/changed/errors", "-" for no errors.
    QString counts(const QString &label)
    {
        for (const QString &l : rezultat(groups::GroupsSummaryFile)) {
            if (!l.startsWith(QString(16, QLatin1Char(' ')) + label))
                continue;
            QStringList f = l.mid(16).split(QLatin1Char('\t'), Qt::SkipEmptyParts);
            f.removeFirst();
            while (f.size() < 4)
                f << QStringLiteral("-");
            for (QString &x : f)
                x = x.trimmed();
            return f.join(QLatin1Char('/'));
        }
        return QStringLiteral("?");
    }

    QString target(const QString &sql) { return vrstice(QStringLiteral("TARGET"), sql); }

    QString journal()
    {
        return target(QStringLiteral("select napakezvt from luna_util.luna_zvt where vrstazvt='GRUPE' order by rowid"));
    }
};

TEST_F(GroupRefreshTest, FirstAndSecondRefreshOfTheDemo)
{
    prepare();
    triggersSetting(true);
    const QString intSvet = target(QStringLiteral("select count(*) from vrba.po061grp"));
    EXPECT_EQ(osvezi(QStringLiteral("GRUPE")), 2) << messages().toStdString();

    struct Row {
        const char *label, *counts;
    };
    for (const Row &r : {Row{"GRUPE ", "6/2/1/-"}, Row{"AKTIVNOSTI", "9/2/1/2"}, Row{"PO061GRP", "11/3/0/2"},
                         Row{"HC-ji", "9/4/5/-"}, Row{"PO061SPG", "7/3/1/1"}, Row{"PO065HC0", "4/2/1/-"},
                         Row{"PO055SHC", "7/5/1/-"}, Row{"KA062NHC", "5/1/1/1"}, Row{"KA055LAB", "2/0/1/-"},
                         Row{"KA062NHH", "2/0/1/-"}})
        EXPECT_EQ(counts(QLatin1String(r.label)), QLatin1String(r.counts)) << r.label << "\n" << summaryFile().toStdString();
    const QStringList file = rezultat(groups::GroupsSummaryFile);
    QStringList missing;
    for (const QString &l : file)
        if (l.startsWith(QLatin1String("Ni ")))
            missing << l;
    EXPECT_EQ(missing, (QStringList{"Ni oddelka 0105", "Ni oddelka 0401", "Ni aktivnosti KIR2", "Ni aktivnosti GIN1",
                                    "Ni oddelka 0401", "Ni storitve K0301"}))
        << summaryFile().toStdString();
    EXPECT_EQ(journal(), QStringLiteral("D"));
    (void)intSvet;
}

}  // namespace
}  // namespace zvt::test
