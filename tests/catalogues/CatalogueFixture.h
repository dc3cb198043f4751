// The demo installations SOURCE and TARGET in a temporary directory, and runs of ZVT over them:
// whole command lists as the program runs them, or logged in and driven through the catalogue
// pages' operations.
#pragma once

#include "DemoInstallations.h"
#include "DemoRunFixture.h"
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

class CatalogueFixture : public DemoRunFixture<KindUi> {
protected:
    void registered() override
    {
        sks = std::dynamic_pointer_cast<SksState>(registry->byItem(QStringLiteral("SKS"))->state);
        obr = std::dynamic_pointer_cast<ObrState>(registry->byItem(QStringLiteral("OBR"))->state);
    }

    // Logged in to `baza` and left open, with a user at the screen, for the pages' operations.
    ZvtRun &prijava(const QString &baza)
    {
        ZvtRun &r = DemoRunFixture::prijava(baza);
        r.pAutomatika = false;
        return r;
    }

    QString journal(const QString &kind)
    {
        return vrstice(QStringLiteral("TARGET"), QStringLiteral("select napakezvt from luna_util.luna_zvt where vrstazvt='") + kind
                                                     + QStringLiteral("' and datumzvt > to_date('01.01.2026','DD.MM.YYYY')"));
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

    std::shared_ptr<SksState> sks;
    std::shared_ptr<ObrState> obr;
};

}  // namespace zvt::test
