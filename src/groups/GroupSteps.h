// One table step of a groups refresh: a transfer file walked row by row into one table of the
// target. Every code of a row is turned into the target's key by a lookup; a row with a code
// the target lacks is counted as an error and named in the memo; otherwise the row is looked
// up, inserted when missing and updated when the change test says so, each write executed and
// committed on its own through StagedRefresh::izvediInPotrdi. The step's stamping trigger is
// off while it writes (when the setting asks for it) and on again however the step ends.
//
// The groups refresh describes its ten steps with StepDefinition; the 023 refresh describes its
// three the same way and differs only where its definitions say so (the missing key, the
// insert's label, how a row with missing codes is reported).
#pragma once

#include "transfer/StagedRefresh.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

namespace zvt::dbf {
class TXBase;
}

namespace zvt::groups {

// How a statement variable gets its value from the file row.
enum class Bind {
    Text,      // the field's text (an empty field binds NULL, as every empty text does)
    Integer,   // celoAliNull: NULL when empty, a row error when not an integer
    Decimal,   // realnoAliNull: NULL when empty, "," accepted, a row error when not a number
    LongText,  // through the long-text store, keyed by a prefix and the row's code
    Null,      // always NULL
    Key,       // a key resolved by one of the step's lookups
};

// A variable bound otherwise than as the text of the field of its own name.
struct BoundColumn {
    QString variable;
    Bind bind = Bind::Text;
    int key = -1;                // Bind::Key: the lookup's index
    QString longTextPrefix;      // Bind::LongText: "INFO060"
    QString longTextCodeField;   // Bind::LongText: the field whose text completes the key
};

// A code of the row turned into the target's key. The statement has one variable, bound as a
// string with the field's text.
struct CodeLookup {
    QString field;                // "CODE_061"
    QString sql;                  // "select sifra061 from vrba.ka061grp where code_061=:code_061 ..."
    QString missingText;          // "Ni grupe "
    bool emptyBindsNull = false;  // an empty code means "none": NULL without a lookup
};

// A variable of the existence statement: a resolved key, or a field's text.
struct ExistenceBind {
    QString variable;
    int key = -1;           // the lookup's index, or -1 for `field`
    QString field;          // the file field bound as a string
    bool keyAsText = false; // the key bound as a string variable
};

enum class ChangeTest {
    Never,          // an existing row stays as it is
    Always,         // every existing row is updated
    Later,          // the file's stamp is later than the row's
    Differs,        // the stamps differ
    DiffersOrUser,  // the stamps differ, or USER_IPL does
};

struct StepDefinition;

// Reports a row whose codes the target lacks; `missing` holds a line for every such code, in
// the order of the step's lookups. The report counts the row's error itself.
using MissingCodesReport =
    std::function<void(transfer::StagedRefresh &run, dbf::TXBase &file, const StepDefinition &step, const QStringList &missing)>;

struct StepDefinition {
    QString file;     // transfer file ("xgk61grp")
    QString table;    // target table; the counters go under this name ("KA061GRP")
    QString label;    // in the error dialog and the memo ("GRUPE")
    QString insertLabel;  // the insert's label in the error dialog when it is not `label`
    QString trigger;  // stamping trigger of the table in the served schema, or empty
    QList<CodeLookup> lookups;  // in the order of their missing-code lines
    QString existence;
    QList<ExistenceBind> existenceBinds;
    QStringList update;  // lines; empty when the step never updates
    QStringList insert;
    QString rowKey;      // column of the found row that the update's variable of that name gets
    ChangeTest change = ChangeTest::Never;
    QList<BoundColumn> columns;
    QString skipWhenEmpty;  // a row whose field is empty is neither counted nor read
    QString stampField = QStringLiteral("DATUMIPL");
    QString userField = QStringLiteral("USER_IPL");
    // Empty: the row is counted as an error and every missing code is a memo line.
    MissingCodesReport reportMissing;
};

// The variables of a statement (":NAME" outside quoted literals), upper-cased, each once, in
// order.
QStringList statementVariables(const QString &sql);

// Every field of the transfer file a step reads, for the check before the first row.
QStringList requiredFields(const StepDefinition &step);

// A stamping trigger of the served schema switched off for the life of the guard, when the
// setting "Izklopi trigerje" is on. The name goes through the schema substitution, so that a
// second installation's own trigger is switched. A failure is shown in a message box and the
// step goes on; the trigger goes on again however the step ends.
class StepTriggerOff {
public:
    StepTriggerOff(transfer::TransferContext &ctx, const QString &trigger);
    ~StepTriggerOff();
    StepTriggerOff(const StepTriggerOff &) = delete;
    StepTriggerOff &operator=(const StepTriggerOff &) = delete;

    // The qualified name as switched ("VRBA2.BTKA061GRP"), empty when not switched.
    const QString &name() const { return m_name; }

private:
    void switchTo(const QString &action);
    transfer::TransferContext &m_ctx;
    QString m_name;
};

// Runs one step over an open transfer file.
class GroupStepRunner {
public:
    // `missingKey` is what a lookup that finds no row gives (0 for the groups).
    GroupStepRunner(transfer::StagedRefresh &run, dbf::TXBase &file, const StepDefinition &step, qint64 missingKey = 0);
    ~GroupStepRunner();

    // Walks the file from its first record while the run goes on.
    void run();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace zvt::groups
