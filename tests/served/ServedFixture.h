// Demo installations for the served-system tests, created once per test program in a
// temporary directory and shared by the tests that only read them (or roll back).
#pragma once

#include "oracle/OracleQuery.h"
#include "oracle/OracleSession.h"
#include "tools/zvt-install/ServedInstaller.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace zvt::served::test {

inline QString servedDir() { return QStringLiteral(ZVT_SERVED_DIR); }

// One installation per demo under a shared databases directory: ZVTSOURCE, ZVTTARGET, ZVTMULTI.
class DemoInstallations {
public:
    static DemoInstallations &instance()
    {
        static DemoInstallations d;
        return d;
    }
    QString databases() const { return m_dir.path(); }
    // Creates the demo's installation on first use; returns its alias.
    QString alias(Demo demo)
    {
        static const std::map<Demo, QString> names{
            {Demo::Source, QStringLiteral("ZVTSOURCE")}, {Demo::Target, QStringLiteral("ZVTTARGET")},
            {Demo::Multi, QStringLiteral("ZVTMULTI")}, {Demo::None, QStringLiteral("ZVTEMPTY")}};
        const QString name = names.at(demo);
        if (!m_created.count(demo)) {
            InstallOptions o;
            o.directory = QDir(m_dir.path()).filePath(name);
            o.demo = demo;
            o.servedDir = servedDir();
            install(o);
            m_created[demo] = true;
        }
        return name;
    }

private:
    QTemporaryDir m_dir;
    std::map<Demo, bool> m_created;
};

inline std::unique_ptr<TOracleSession> logon(const QString &databases, const QString &alias,
                                             const QString &user = QStringLiteral("VRBA"),
                                             const QString &password = QStringLiteral("DEMO"))
{
    auto s = std::make_unique<TOracleSession>();
    s->SetDatabasesDirectory(databases);
    s->SetLogonDatabase(alias);
    s->SetLogonUsername(user);
    s->SetLogonPassword(password);
    s->SetConnected(true);
    return s;
}

// The first column of the first row, as text ("" when there is no row).
inline QString firstValue(TOracleSession *s, const QString &sql)
{
    TOracleDataSet q(s);
    q.SQL() << sql;
    q.Open();
    const QString v = q.Eof() ? QString() : q.FieldAsString(q.FieldName(0));
    q.Close();
    return v;
}

}  // namespace zvt::served::test
