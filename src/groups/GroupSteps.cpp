/*
 * Runs one step of a groups refresh over a transfer file. Each row's codes are turned into target
 * keys by the step's lookups, and the existence query decides whether the row is new. The row is
 * then inserted, updated when the change test says so, or left alone. The statements are prepared
 * once and bound again for every row, and the step's trigger is switched off around the loop and
 * back on when the loop ends. The same bind-variable scan feeds requiredFields, which lists the
 * file fields a step reads.
 */
#include "groups/GroupSteps.h"

#include "groups/GroupStamps.h"

#include "transfer/BoundValues.h"
#include "transfer/TransferContext.h"
#include "transfer/TransferDbf.h"
#include "transfer/TransferProgress.h"

#include "dbf/XBase.h"
#include "oracle/OracleQuery.h"
#include "oracle/OracleTypes.h"
#include "runtime/LongTextStore.h"
#include "runtime/RunUi.h"

#include <QHash>
#include <QRegularExpression>

#include <vector>

namespace zvt::groups {

using namespace transfer;

// Gives each bind variable's name upper-cased, once, in order of first appearance; e.g. "WHERE A =
// :x AND TO_CHAR(D,'HH24:MI:SS') = :X" gives only X.
QStringList statementVariables(const QString &sql)
{
    // Literals first: the ":MI" and ":SS" of a date format are no variables.
    static const QRegularExpression literal(QStringLiteral("'[^']*'"));
    static const QRegularExpression variable(QStringLiteral(":([A-Za-z_][A-Za-z0-9_$#]*)"));
    QString text = sql;
    text.replace(literal, QStringLiteral("''"));
    QStringList out;
    for (auto it = variable.globalMatch(text); it.hasNext();) {
        const QString name = it.next().captured(1).toUpper();
        if (!out.contains(name))
            out << name;
    }
    return out;
}

namespace {

const BoundColumn *columnOf(const StepDefinition &step, const QString &variable)
{
    for (const BoundColumn &c : step.columns)
        if (c.variable.compare(variable, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

}  // namespace

// Collects, upper-cased and without duplicates, the file fields a step reads: lookup codes,
// existence values taken from the file, the skip field, the stamp and user fields its change test
// compares, and every statement variable filled from the file.
QStringList requiredFields(const StepDefinition &step)
{
    QStringList out;
    auto add = [&](const QString &f) {
        if (!f.isEmpty() && !out.contains(f.toUpper()))
            out << f.toUpper();
    };
    for (const CodeLookup &l : step.lookups)
        add(l.field);
    for (const ExistenceBind &b : step.existenceBinds)
        if (b.key < 0)
            add(b.field);
    add(step.skipWhenEmpty);
    if (step.change != ChangeTest::Never && step.change != ChangeTest::Always)
        add(step.stampField);
    if (step.change == ChangeTest::DiffersOrUser)
        add(step.userField);
    for (const QString &sql : {step.update.join(QLatin1Char('\n')), step.insert.join(QLatin1Char('\n'))}) {
        for (const QString &v : statementVariables(sql)) {
            // In the update, the row key is the target's own key, read from the found row, so it
            // needs no file field.
            if (!step.rowKey.isEmpty() && v == step.rowKey.toUpper() && sql == step.update.join(QLatin1Char('\n')))
                continue;
            const BoundColumn *c = columnOf(step, v);
            // Unlisted variables are read as text from the field of the same name; Null and Key
            // columns need no field, and a long text also needs the field its key is built from.
            if (!c || c->bind == Bind::Text || c->bind == Bind::Integer || c->bind == Bind::Decimal)
                add(v);
            else if (c->bind == Bind::LongText) {
                add(v);
                add(c->longTextCodeField);
            }
        }
    }
    return out;
}

// ---- Triggers ----------------------------------------------------------------------------

StepTriggerOff::StepTriggerOff(TransferContext &ctx, const QString &trigger) : m_ctx(ctx)
{
    // Nothing is switched when the step names no trigger or the context does not switch triggers
    // off; m_name then stays empty, so the destructor does nothing.
    if (trigger.isEmpty() || !ctx.switchOffTriggers())
        return;
    // The served system's statement names VRBA; the substitution makes it the schema of the
    // installation being refreshed (the same bytes for the first one).
    const QString statement = ctx.substitute(QStringLiteral("ALTER TRIGGER VRBA.") + trigger);
    m_name = statement.mid(QStringLiteral("ALTER TRIGGER ").size());
    switchTo(QStringLiteral("DISABLE"));
}

StepTriggerOff::~StepTriggerOff()
{
    if (m_name.isEmpty())
        return;
    // Any exception from re-enabling is swallowed so the destructor never throws; an error
    // switchTo reported has already marked the run unclean.
    try {
        switchTo(QStringLiteral("ENABLE"));
    } catch (...) {
    }
}

void StepTriggerOff::switchTo(const QString &action)
{
    // Errors arrive either in the list filled by switchNamedTriggers or as a thrown
    // std::exception; either way they are shown in one error dialog, and the step goes on.
    QStringList errors;
    try {
        m_ctx.switchNamedTriggers({m_name}, action, &errors);
    } catch (const std::exception &e) {
        errors << QString::fromLocal8Bit(e.what());
    }
    if (errors.isEmpty())
        return;
    m_ctx.ui().showMessage(QStringLiteral("ALTER TRIGGER ") + m_name + QLatin1Char(' ') + action + QStringLiteral(":\r\n")
                               + errors.join(QStringLiteral("\r\n")),
                           DialogKind::Error);
    // A trigger left off is the run's business: it is not clean.
    if (action == QLatin1String("ENABLE"))
        m_ctx.markUnclean();
}

// ---- The step ----------------------------------------------------------------------------

struct GroupStepRunner::Impl {
    // The three statements share the context's session; prepareAll creates the lookups later, one
    // per CodeLookup and in the same order, so resolve can pair them by index.
    Impl(StagedRefresh &r, dbf::TXBase &f, const StepDefinition &s, qint64 missing)
        : run(r), ctx(r.ctx()), file(f), step(s), missingKey(missing), quExists(&ctx.session()), quInsert(&ctx.session()),
          quUpdate(&ctx.session())
    {
    }

    StagedRefresh &run;
    TransferContext &ctx;
    dbf::TXBase &file;
    const StepDefinition &step;
    // The key resolve gives for a code its lookup does not find; a lookup that really returns this
    // value is also treated as missing.
    qint64 missingKey;
    std::vector<std::unique_ptr<TOracleDataSet>> lookups;
    TOracleDataSet quExists;
    TOracleQuery quInsert, quUpdate;

    // Key and Integer columns bind as integers, Decimal as floats, and the row key as an integer;
    // everything else, unlisted variables included, binds as a string.
    TOracleType typeOf(const QString &variable) const
    {
        const BoundColumn *c = columnOf(step, variable);
        if (c && (c->bind == Bind::Integer || c->bind == Bind::Key))
            return otInteger;
        if (c && c->bind == Bind::Decimal)
            return otFloat;
        if (!step.rowKey.isEmpty() && variable == step.rowKey.toUpper())
            return otInteger;
        return otString;
    }

    void prepare(TOracleStatement &q, const QStringList &lines)
    {
        // The SQL is substituted for the installation before its variables are declared, so the
        // declared names come from the final text.
        q.SQL() = ctx.substituted(lines);
        q.DeleteVariables();
        for (const QString &v : statementVariables(q.SQL().join(QLatin1Char('\n'))))
            q.DeclareVariable(v, typeOf(v));
    }

    void prepareAll()
    {
        for (const CodeLookup &l : step.lookups) {
            auto q = std::make_unique<TOracleDataSet>(&ctx.session());
            q->SetReadOnly(true);
            q->SQL() << ctx.substitute(l.sql);
            lookups.push_back(std::move(q));
        }
        quExists.SetReadOnly(true);
        quExists.SQL() << ctx.substitute(step.existence);
        // The update is prepared only when the step has one; the insert always is.
        if (!step.update.isEmpty())
            prepare(quUpdate, step.update);
        prepare(quInsert, step.insert);
    }

    QString text(const QString &field) { return dbfText(file, field); }

    // The keys of the row's codes; the lines of the codes the target lacks.
    QList<QVariant> resolve(QStringList &missing)
    {
        QList<QVariant> keys;
        for (size_t i = 0; i < lookups.size(); ++i) {
            const CodeLookup &l = step.lookups.at(qsizetype(i));
            const QString code = text(l.field);
            // An empty code of a lookup marked emptyBindsNull gives a null key without any query.
            if (l.emptyBindsNull && code.isEmpty()) {
                keys << QVariant();
                continue;
            }
            TOracleDataSet &q = *lookups[i];
            // Only the lookup's first variable is bound, with the code as text.
            const QStringList vars = statementVariables(q.SQL().join(QLatin1Char('\n')));
            q.BindVariable(vars.value(0), otString, code);
            q.Open();
            // An empty result gives missingKey; resolve still appends that key, but row stops as
            // soon as any missing line exists.
            const qint64 key = q.Eof() ? missingKey : q.Field(0).toLongLong();
            q.Close();
            if (key == missingKey)
                missing << l.missingText + code;
            keys << QVariant(key);
        }
        return keys;
    }

    QVariant value(const QString &variable, const QList<QVariant> &keys)
    {
        const BoundColumn *c = columnOf(step, variable);
        if (!c)
            return text(variable);
        switch (c->bind) {
        case Bind::Text:
            return text(variable);
        case Bind::Integer:
            return celoAliNull(text(variable), variable);
        case Bind::Decimal:
            return realnoAliNull(text(variable), variable);
        case Bind::Null:
            return QVariant();
        case Bind::Key:
            // QList::value gives a null QVariant when the column's key index is out of range.
            return keys.value(c->key);
        case Bind::LongText: {
            const QString v = text(variable);
            // The file's field type decides how longTextOf reads the value: M is memo, C is
            // character, and any other type is Other.
            const QString fieldType = QString(QChar::fromLatin1(file.GetFieldTypeChar(file.GetFieldNumberFromName(variable.toStdString()))));
            const LongTextField kind = fieldType == QLatin1String("M")   ? LongTextField::Memo
                                       : fieldType == QLatin1String("C") ? LongTextField::Character
                                                                         : LongTextField::Other;
            // The key is the code as the file gives it.
            return longTextOf(ctx, c->longTextPrefix + text(c->longTextCodeField), variable, v, kind);
        }
        }
        return text(variable);
    }

    // Every declared variable is set; the row key replaces the file value only when a valid one is
    // passed, which row does only for updates.
    void bind(TOracleQuery &q, const QList<QVariant> &keys, const QVariant &rowKey)
    {
        for (int i = 0; i < q.VariableCount(); ++i) {
            const QString v = q.VariableName(i).toUpper();
            if (rowKey.isValid() && v == step.rowKey.toUpper())
                q.SetVariable(v, rowKey);
            else
                q.SetVariable(v, value(v, keys));
        }
    }

    // Only Later, Differs and DiffersOrUser read stamps, comparing the file's stampField with the
    // found row's DATIPL. DiffersOrUser also updates when the file's user field differs from the
    // target's trimmed value. An unreadable stamp throws RowError.
    bool changed(const TOracleDataSet &found)
    {
        switch (step.change) {
        case ChangeTest::Never:
            return false;
        case ChangeTest::Always:
            return true;
        case ChangeTest::Later:
            return datumZaPrimerjavo(text(step.stampField), found.FieldAsString(QStringLiteral("DATIPL")), StampTest::Later,
                                     step.stampField);
        case ChangeTest::Differs:
            return datumZaPrimerjavo(text(step.stampField), found.FieldAsString(QStringLiteral("DATIPL")), StampTest::Differs,
                                     step.stampField);
        case ChangeTest::DiffersOrUser:
            return datumZaPrimerjavo(text(step.stampField), found.FieldAsString(QStringLiteral("DATIPL")), StampTest::Differs,
                                     step.stampField)
                   || text(step.userField) != found.FieldAsString(step.userField).trimmed();
        }
        return false;
    }

    void row()
    {
        QStringList missing;
        const QList<QVariant> keys = resolve(missing);
        // A row with any missing code is neither inserted nor updated; the step's own
        // reportMissing handles it when set, otherwise the row counts one error and each missing
        // line is logged.
        if (!missing.isEmpty()) {
            if (step.reportMissing) {
                step.reportMissing(run, file, step, missing);
                return;
            }
            run.count(step.table, Counter::Errors);
            for (const QString &m : missing)
                run.message(m);
            return;
        }
        for (const ExistenceBind &b : step.existenceBinds) {
            // An existence variable takes either a resolved key, as an integer or as its text when
            // keyAsText, or the text of a file field.
            if (b.key >= 0)
                quExists.BindVariable(b.variable, b.keyAsText ? otString : otInteger,
                                      b.keyAsText ? QVariant(keys.value(b.key).toString()) : keys.value(b.key));
            else
                quExists.BindVariable(b.variable, otString, text(b.field));
        }
        quExists.Open();
        const bool found = !quExists.Eof();
        bool update = false;
        QVariant rowKey;
        // The change test may throw RowError; the dataset is closed before the error propagates,
        // so the next row can open it again.
        try {
            if (found) {
                update = changed(quExists);
                if (update)
                    rowKey = quExists.FieldAsInteger(step.rowKey);
            }
        } catch (...) {
            quExists.Close();
            throw;
        }
        quExists.Close();
        if (!found) {
            // Bound before it is counted: a value that cannot be bound is the row's error alone.
            bind(quInsert, keys, QVariant());
            run.count(step.table, Counter::New);
            run.izvediInPotrdi(quInsert, step.insertLabel.isEmpty() ? step.label : step.insertLabel, step.table);
        } else if (update) {
            bind(quUpdate, keys, rowKey);
            run.count(step.table, Counter::Changed);
            run.izvediInPotrdi(quUpdate, step.label, step.table, true);
        }
    }
};

GroupStepRunner::GroupStepRunner(StagedRefresh &run, dbf::TXBase &file, const StepDefinition &step, qint64 missingKey)
    : d(std::make_unique<Impl>(run, file, step, missingKey))
{
}

GroupStepRunner::~GroupStepRunner() = default;

void GroupStepRunner::run()
{
    Impl &s = *d;
    // Statements are prepared before the trigger is switched off. The guard lives until run
    // returns, so the trigger is re-enabled on any exit, an exception included.
    s.prepareAll();
    const StepTriggerOff trigger(s.ctx, s.step.trigger);
    s.file.GotoBOF();
    qint64 n = 0;
    while (s.run.goingOn() && !s.file.Eof()) {
        // Only RowError is caught per row; any other exception leaves the loop and the step.
        try {
            // A row whose skipWhenEmpty field is empty is passed over uncounted, but it still
            // advances the progress.
            if (s.step.skipWhenEmpty.isEmpty() || !s.text(s.step.skipWhenEmpty).isEmpty()) {
                s.run.count(s.step.table, Counter::Read);
                s.row();
            }
        } catch (const RowError &e) {
            // A value the row cannot be written with: the row's error, and the step goes on.
            s.run.count(s.step.table, Counter::Errors);
            s.run.message(s.step.label + QLatin1Char(':') + e.message());
        }
        s.ctx.progress().progress(++n, s.file.RecordCount());
        s.file.GotoNext();
    }
}

}  // namespace zvt::groups
