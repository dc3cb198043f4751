// Two demo installations (SOURCE prepares, TARGET is refreshed) in a temporary directory,
// the demo structure files in a transfer directory with their empty DBF files, and runs of
// ZVT over them as the program makes them: from command files, or logged in and driven
// through the pages' operations.
#pragma once

#include "DemoInstallations.h"
#include "DemoRunFixture.h"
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

class GeneralFixture : public DemoRunFixture<> {
protected:
    void SetUp() override
    {
        DemoRunFixture::SetUp();
        const QDir general(QStringLiteral(ZVT_SOURCE_DIR "/served/general"));
        for (const QString &f : general.entryList(QDir::Files)) {
            ASSERT_TRUE(QFile::copy(general.filePath(f), prenos + f));
            const QString ime = f.left(f.indexOf(QLatin1Char('.')));
            dbfZaStrukturo(prenos + f, prenos + ime + QStringLiteral(".DBF"), f.endsWith(QLatin1String(".mst")));
        }
    }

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

    void registered() override { splosne = std::dynamic_pointer_cast<SplosniPrenos>(registry->general().state); }

    std::shared_ptr<SplosniPrenos> splosne;
};

}  // namespace zvt::test
