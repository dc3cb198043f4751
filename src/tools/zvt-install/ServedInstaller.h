// Creating embedded installations of the served system.
//
// An installation gets the schemas VRBA, FAKTUR and LUNA_UTIL (and VRBA2, FAKTUR2 for the
// multi-installation demo), the tables of served/schema/*.sql translated by the access layer,
// the embedded equivalents of the served system's triggers (served/schema/*_code.embedded.sql),
// and optionally one of the demo scripts of served/demo. getSequence numbers from each
// application schema's KA999SEQ, as the served system's function does, so the demo's seeds there
// decide where new keys start.
#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>

namespace zvt::served {

enum class Demo { None, Source, Target, Multi };

struct InstallOptions {
    QString directory;                      // the installation directory (created when missing)
    Demo demo = Demo::None;
    QString password = QStringLiteral("DEMO");  // every account's password
    bool force = false;                     // replace an installation already in the directory
    QString servedDir;                      // folder with schema/ and demo/; empty: defaultServedDir()
};

// Failure of an installation; the message names the file, statement or setting at fault.
class InstallError : public std::runtime_error {
public:
    explicit InstallError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// "source", "target", "multi" (any case); throws InstallError for anything else.
Demo demoFromName(const QString &name);

// The application and billing schemas of each installation a demo creates, in order:
// {"VRBA", "FAKTUR"} and, for the multi demo, {"VRBA2", "FAKTUR2"} as well.
QList<QPair<QString, QString>> installationSchemas(Demo demo);

// The folder with the served system's scripts: ZVT_SERVED when set, else "served" beside the
// program or one folder above it, else the source tree the program was built from.
QString defaultServedDir();

// Creates the installation. On failure nothing of the new installation stays behind and an
// installation that was there before is left as it was; with `force` a complete new one
// replaces it.
void install(const InstallOptions &options);

// The schema files of an installation directory ("VRBA.db", ...), for the overwrite check.
QStringList existingSchemaFiles(const QString &directory);

}  // namespace zvt::served
