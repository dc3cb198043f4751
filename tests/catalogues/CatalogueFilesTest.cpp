/*
 * Checks that CatalogueFiles builds a DBF for each catalogue table within the field-count and
 * record-length bounds the test asserts, and refuses a table too wide for one file. It also checks
 * that a text column wider than a DBF field is stored through LongTextStore. Each test creates its
 * tables in schema VRBA of TARGET by DDL before logging in with prijava. It then writes the files
 * into a directory and reads them back with TXBase.
 */
#include "CatalogueFixture.h"

#include "catalogues/CatalogueFiles.h"
#include "runtime/LongTextStore.h"

#include <gtest/gtest.h>

using namespace zvt;
using namespace zvt::test;

TEST_F(CatalogueFixture, EveryCatalogueTableFitsAFileAndTooWideOnesAreRefused)
{
    // 128 columns and POPRAVI make one field more than a DBF holds.
    QStringList stolpci;
    // Names run S000 to S127: arg pads i to three digits with zeros, so 7 becomes S007.
    for (int i = 0; i < 128; ++i)
        stolpci << QStringLiteral("S%1 NUMBER(2)").arg(i, 3, 10, QLatin1Char('0'));
    zvt::oracle::runDdl(root + "/databases/TARGET", "VRBA", "create table T_SIROKA (" + stolpci.join(',') + ")");
    ZvtRun &r = prijava("TARGET");
    const QString mapa = root + "/datoteke/";
    QDir().mkpath(mapa);
    {
        // This CatalogueFiles lives only in the enclosing block, so it is gone after commit and
        // before the second one is made on the same directory.
        catalogues::CatalogueFiles files(r, mapa);
        for (const char *t : {"KA000HED", "KG000SS0", "KA900REP", "KA901RAT", "KA902RPR", "KA007PAR", "PR107PAR", "PR207EXT", "PR908CXR",
                              "I_XML_X03", "KA116PAL", "PO116NHC", "KA011NHC"}) {
            // create returns null when it fails, and the fixture's messages then hold the reason.
            dbf::TXBase *f = files.create(t);
            ASSERT_NE(f, nullptr) << t << ": " << ui.messages.join('\n').toStdString();
            // Every catalogue file must stay within 128 fields and a record of 4800 bytes.
            EXPECT_LE(f->FieldCount(), 128) << t;
            EXPECT_LE(f->RecordLength(), 4800) << t;
        }
        ASSERT_TRUE(files.commit(nullptr));
    }
    EXPECT_TRUE(QFile::exists(mapa + "PR908CXR.DBF"));

    catalogues::CatalogueFiles files(r, mapa);
    // The refusal leaves no file behind, and the last message names the full path of the file it
    // tried.
    EXPECT_EQ(files.create("T_SIROKA"), nullptr);
    ASSERT_FALSE(ui.messages.isEmpty());
    EXPECT_TRUE(ui.messages.last().startsWith("Neuspešno kreiranje tabele:" + mapa + "T_SIROKA.DBF")) << ui.messages.last().toStdString();
    EXPECT_FALSE(QFile::exists(mapa + "T_SIROKA.DBF"));
}

TEST_F(CatalogueFixture, WideTextColumnsTravelThroughTheLongTextStore)
{
    zvt::oracle::runDdl(root + "/databases/TARGET", "VRBA", "create table T_DOLG (SIFRA NUMBER(4), DOLGO VARCHAR2(4000))");
    ZvtRun &r = prijava("TARGET");
    // dolgo is 300 characters, longer than the DBF field; kratko is 255 and fits exactly.
    const QString dolgo = QString(300, QLatin1Char('x')), kratko = QString(255, QLatin1Char('y'));
    {
        catalogues::CatalogueFiles files(r, prenos);
        dbf::TXBase *f = files.create("T_DOLG");
        ASSERT_NE(f, nullptr) << ui.messages.join('\n').toStdString();
        // The column is VARCHAR2(4000), yet its DBF field is created 255 wide.
        EXPECT_EQ(f->GetFieldSize(f->GetFieldNumberFromName("DOLGO")), 255);
        // The second argument is the record's key: with table and field it forms the store key
        // used below, T_DOLG + DOLGO + 1.
        files.appendRow("T_DOLG", "1", {{"SIFRA", "1"}, {"DOLGO", dolgo}});
        files.appendRow("T_DOLG", "2", {{"SIFRA", "2"}, {"DOLGO", kratko}});
        ASSERT_TRUE(files.commit(nullptr));
    }
    dbf::TXBase t;
    t.SetFilename((prenos + "T_DOLG.DBF").toStdString());
    t.Open();
    t.GotoRecord(1);
    // Record 1 holds only the marker, because its text went to the store; record 2 keeps its text
    // in place.
    EXPECT_EQ(QString::fromStdString(t.GetFieldStr("DOLGO")).trimmed(), LongTextStore::CharacterMarker);
    t.GotoRecord(2);
    EXPECT_EQ(QString::fromStdString(t.GetFieldStr("DOLGO")).trimmed(), kratko);
    LongTextStore store;
    // The store must load its file list from the transfer directory before any value can be read.
    ASSERT_TRUE(store.GetFileStringList(prenos));
    const LongTextStore::Result v = store.PreberiLongText("T_DOLGDOLGO1", LongTextStore::CharacterMarker, LongTextField::Character);
    ASSERT_TRUE(v.ok) << v.error.toStdString();
    EXPECT_EQ(v.value, dolgo);
}
