// Creating and furnishing embedded installations.
//
// An installation is a directory with one SQLite file per schema user
// ("VRBA.db", "FAKTUR.db", "LUNA_UTIL.db", "VRBA2.db", ...). Each file keeps
// its user's account (a salted password hash), the column catalogue the
// dictionary views report, the triggers' on/off state, sequences and the
// key counters behind getSequence.
#pragma once

#include "oracle/OracleTypes.h"

#include <QString>
#include <QStringList>

namespace zvt::oracle {

// Creates the directory when missing. Fails when it already holds the schema.
void createSchema(const QString &installDir, const QString &user, const QString &password);
// Replaces the account's password (compared without regard to case).
void setPassword(const QString &installDir, const QString &user, const QString &password);
// True when the directory holds the schema's file.
bool schemaExists(const QString &installDir, const QString &user);

// Runs one statement in Oracle syntax in the given schema: CREATE TABLE,
// DROP TABLE, CREATE [UNIQUE] INDEX, CREATE SEQUENCE, DROP SEQUENCE,
// ALTER TABLE ... ADD, or any DML the layer accepts. Commits.
void runDdl(const QString &installDir, const QString &schema, const QString &statement);
// Runs a script: statements separated by ";" at line end or by a line "/".
void runDdlScript(const QString &installDir, const QString &schema, const QString &script);

// Creates a trigger. `timingEvent` is e.g. "BEFORE INSERT", "AFTER UPDATE",
// "BEFORE INSERT OR UPDATE"; `body` is the trigger's statements in SQLite
// syntax (NEW./OLD. refer to the row; no schema prefixes, a trigger sees
// only its own schema; zvt_sysdate(), zvt_getuser('VRBA') and
// zvt_getsequence('VRBA', 'T') are at hand). ALTER TRIGGER ... DISABLE
// stops it firing.
void createTrigger(const QString &installDir, const QString &schema, const QString &name,
                   const QString &table, const QString &timingEvent, const QString &body);

// Sets the last number handed out by getSequence('<table>') in the schema. A schema with the
// served system's numbering table KA999SEQ numbers from there; the counter then only starts
// a table that has no row in it yet.
void setKeyCounter(const QString &installDir, const QString &schema, const QString &table,
                   qint64 lastValue);

}  // namespace zvt::oracle
