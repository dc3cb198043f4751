// A small embedded installation for the tests: schemas VRBA, FAKTUR and
// LUNA_UTIL in alias TEST under a temporary databases directory.
#pragma once

#include "oracle/Installer.h"
#include "oracle/OracleQuery.h"
#include "oracle/OracleSession.h"
#include "QueryText.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Readable QString values in assertion messages.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

// DDL for the VRBA schema, run by SetUp; being an inline variable, it has one definition however
// many test files include this header.
inline const char *kVrbaDdl = R"(
create table ka000hed (
  sifra000 varchar2(10) not null,
  dol__000 integer,
  desc_000 varchar2(40),
  type_000 char(1),
  stat_000 char(1) default '1',
  datumipl date,
  user_ipl varchar2(30),
  primary key (sifra000));
create table kg000ss0 (sifra000 varchar2(10) not null, kljuc000 char(6), opis_000 varchar2(60),
  stat_000 char(1), id___000 integer, datumipl date, user_ipl varchar2(30));
create table nums (id integer, amount number(7,2), qty number(3), f float, txt varchar2(5),
  c char(4), d date, memo clob, lng long, lraw long raw, bl blob);
create table ka061grp (sifra061 integer primary key, code_061 varchar2(10), stat_061 char(1),
  datumipl date, user_ipl varchar2(30));
create table ka060ak0 (sifra060 integer primary key, code_060 varchar2(10), sifra031 integer);
create table po061grp (idpo_061 integer primary key, sifra061 integer, sifra060 integer);
create table kr031org (sifra031 integer primary key, code_031 varchar2(10));
create table i_xml_x03 (sifrax03 integer primary key, type_x03 varchar2(10), xml__003 clob,
  stat_x03 char(1), datumipl date, user_ipl varchar2(30));
create table audit_log (what varchar2(40));
create sequence seq_test start with 100;
)";

// Each test gets a fresh temporary directory and schemas, so tests share no data; QTemporaryDir
// deletes the directory when the fixture is destroyed.
class OracleFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal assertion in SetUp makes googletest skip the test body.
        ASSERT_TRUE(tmp.isValid());
        databases = tmp.filePath(QStringLiteral("databases"));
        // install is the alias directory passed to the schema helpers and where the schema files
        // live; connect reaches it through databases and the alias TEST.
        install = databases + QStringLiteral("/test");
        using namespace zvt::oracle;
        // The passwords given here are the ones tests pass to connect.
        createSchema(install, QStringLiteral("VRBA"), QStringLiteral("Geslo1"));
        createSchema(install, QStringLiteral("FAKTUR"), QStringLiteral("fak"));
        createSchema(install, QStringLiteral("LUNA_UTIL"), QStringLiteral("luna"));
        runDdlScript(install, QStringLiteral("VRBA"), QString::fromUtf8(kVrbaDdl));
        runDdl(install, QStringLiteral("FAKTUR"), QStringLiteral("create table fa_test (id integer, name varchar2(20))"));
        runDdl(install, QStringLiteral("LUNA_UTIL"),
               QStringLiteral("create table luna_zvt (datumzvt date, user_zvt varchar2(30), vrstazvt varchar2(20),"
                              " napakezvt char(1), izvajazvt integer)"));
        // The trigger writes 'ins <code>' to audit_log for every insert into KA061GRP, so
        // audit_log holds more than the rows a test writes itself.
        createTrigger(install, QStringLiteral("VRBA"), QStringLiteral("BTKA061GRP"), QStringLiteral("KA061GRP"),
                      QStringLiteral("BEFORE INSERT"),
                      QStringLiteral("INSERT INTO audit_log VALUES('ins ' || NEW.code_061);"));
        // The default session is connected last, after every schema object exists.
        session = connect(QStringLiteral("VRBA"), QStringLiteral("Geslo1"));
    }

    // Each call returns a new, separately connected session owned by the caller; destroying it
    // ends that session.
    std::unique_ptr<TOracleSession> connect(const QString &user, const QString &password)
    {
        auto s = std::make_unique<TOracleSession>();
        s->SetDatabasesDirectory(databases);
        s->SetLogonUsername(user);
        s->SetLogonPassword(password);
        s->SetLogonDatabase(QStringLiteral("TEST"));
        s->SetConnected(true);
        return s;
    }

    // Runs one statement on the session.
    qint64 exec(const QString &sql, TOracleSession *on = nullptr)
    {
        // A null session means the fixture's default session.
        TOracleQuery q(on ? on : session.get());
        q.SQL() << sql;
        q.Execute();
        // Returns the affected row count; an error surfaces as an exception from Execute.
        return q.RowsProcessed();
    }

    // First column of the first row as text ("<eof>" when no row).
    QString value(const QString &sql, TOracleSession *on = nullptr)
    {
        TOracleDataSet d(on ? on : session.get());
        d.SQL() << sql;
        d.Open();
        if (d.Eof())
            return QStringLiteral("<eof>");
        // Column 0's name is looked up and the value is read by name.
        return d.FieldAsString(d.FieldName(0));
    }

    // Every row, columns joined by "|", rows by ";".
    QString rows(const QString &sql, TOracleSession *on = nullptr)
    {
        return rowsAsText(on ? on : session.get(), sql);
    }

    // The message of the error a statement raises ("" when none).
    QString errorOf(const QString &sql)
    {
        // Only EOracleError is caught; any other exception propagates, and the statement always
        // runs on the default session.
        try {
            exec(sql);
        } catch (const EOracleError &e) {
            return e.Message();
        }
        return {};
    }

    // tmp is declared before session, so session is destroyed first and disconnects before the
    // directory is removed.
    QTemporaryDir tmp;
    QString databases, install;
    std::unique_ptr<TOracleSession> session;
};
