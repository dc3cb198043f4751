// Statements and row sources: SQL lines, variables, and the calls that
// reach the session's back end.
#include "oracle/OracleQuery.h"

#include "oracle/Backend.h"
#include "oracle/OracleSession.h"
#include "oracle/Values.h"

using namespace zvt::oracle;

namespace {
// Every failure in this file leaves through here as an EOracleError, so callers catch one type and
// read its message text.
[[noreturn]] void fail(const QString &msg) { throw EOracleError(msg); }
}  // namespace

// The statement registers with its session, which detaches every registered statement
// (SetSession(nullptr)) when it is destroyed; a null session leaves it unregistered until
// SetSession.
TOracleStatement::TOracleStatement(TOracleSession *session)
    : m_session(session), m_vars(std::make_unique<VariableList>())
{
    if (m_session)
        m_session->attachStatement(this);
}

TOracleStatement::~TOracleStatement()
{
    // The cursor is released before detaching, while the session and its back end can still be
    // reached.
    m_cursor.reset();
    if (m_session)
        m_session->detachStatement(this);
}

void TOracleStatement::SetSession(TOracleSession *session)
{
    // The old cursor belongs to the old session's back end; dropping it and clearing m_cursorOwner
    // makes cursor() create a new one on the next run.
    m_cursor.reset();
    m_cursorOwner = nullptr;
    if (m_session)
        m_session->detachStatement(this);
    m_session = session;
    if (m_session)
        m_session->attachStatement(this);
}

void TOracleStatement::DeleteVariables()
{
    // The list and both indexes are cleared together, so no lookup can find a removed name.
    m_vars->items.clear();
    m_vars->index.clear();
    m_vars->spelled.clear();
    ++m_vars->version;
}

void TOracleStatement::DeclareVariable(const QString &name, TOracleType type)
{
    // Blanks and one leading colon are stripped, so " :koda " and "KODA" declare the same
    // variable; the upper-case key makes lookups case-insensitive.
    QString n = name.trimmed();
    if (n.startsWith(QLatin1Char(':')))
        n = n.mid(1).trimmed();
    if (n.isEmpty())
        fail(QStringLiteral("ORA-01745: invalid host/bind variable name"));
    const QString key = n.toUpper();
    auto it = m_vars->index.constFind(key);
    if (it != m_vars->index.constEnd()) {
        // Declaring again changes the type and clears the value.
        Variable &v = m_vars->items[size_t(*it)];
        v.type = type;
        v.value = QVariant();
        v.conversionError.clear();
        return;
    }
    // The new variable's slot is its position in items; both maps point to it, one by upper-case
    // key and one by the spelling given (e.g. "Koda" gives key "KODA", spelled "Koda").
    m_vars->index.insert(key, int(m_vars->items.size()));
    m_vars->spelled.insert(n, int(m_vars->items.size()));
    m_vars->items.push_back({n, type, QVariant(), QString()});
    ++m_vars->version;
}

void TOracleStatement::SetVariable(const QString &name, const QVariant &value)
{
    // The usual call passes the name as declared: found without trimming or upper-casing.
    if (Variable *v = m_vars->find(name)) {
        setValue(*v, value);
        return;
    }
    // Second attempt with blanks and colon stripped; an undeclared name raises here instead of
    // being declared.
    QString n = name.trimmed();
    if (n.startsWith(QLatin1Char(':')))
        n = n.mid(1).trimmed();
    Variable *v = m_vars->find(n);
    if (!v)
        fail(QStringLiteral("Variable %1 is not declared").arg(n));
    setValue(*v, value);
}

void TOracleStatement::BindVariable(const QString &name, TOracleType type, const QVariant &value)
{
    // The usual call passes the name as declared: found without trimming or upper-casing.
    Variable *v = m_vars->find(name);
    // Declared when missing or when its type differs; a redeclared variable keeps its slot. The
    // lookup is repeated with the stripped name, because DeclareVariable stored the name without
    // colon and blanks and the raw name may not match it.
    if (!v || v->type != type) {
        DeclareVariable(name, type);
        QString n = name.trimmed();
        if (n.startsWith(QLatin1Char(':')))
            n = n.mid(1).trimmed();
        v = m_vars->find(n);
    }
    setValue(*v, value);
}

void TOracleStatement::setValue(Variable &v, const QVariant &value)
{
    try {
        v.value = convertToType(value, v.type, v.name);
        v.conversionError.clear();
    } catch (const EOracleError &e) {
        // Oracle converts when the statement runs: the failure belongs to
        // the execution, where the caller counts it.
        v.value = value;
        v.conversionError = e.Message();
    }
}

QVariant TOracleStatement::GetVariable(const QString &name) const
{
    // A variable whose value failed to convert reads as null, in both lookup paths.
    if (const Variable *v = m_vars->find(name))  // the name as declared
        return v->conversionError.isEmpty() ? v->value : QVariant();
    QString n = name.trimmed();
    if (n.startsWith(QLatin1Char(':')))
        n = n.mid(1).trimmed();
    const Variable *v = m_vars->find(n);
    if (!v)
        fail(QStringLiteral("Variable %1 is not declared").arg(n));
    return v->conversionError.isEmpty() ? v->value : QVariant();
}

int TOracleStatement::VariableCount() const { return int(m_vars->items.size()); }
QString TOracleStatement::VariableName(int index) const { return m_vars->items.at(size_t(index)).name; }
TOracleType TOracleStatement::VariableType(int index) const { return m_vars->items.at(size_t(index)).type; }

Cursor &TOracleStatement::cursor()
{
    if (!m_session || !m_session->backend())
        fail(QStringLiteral("ORA-03114: not connected to ORACLE"));
    Backend *b = m_session->backend();
    // A new cursor is made when there is none, when it no longer reports alive, or when the
    // session has logged on again with a different back end than the one that made it.
    if (!m_cursor || !m_cursor->alive() || m_cursorOwner != b) {
        m_cursor.reset();
        m_cursor = b->createCursor();
        m_cursorOwner = b;
    }
    return *m_cursor;
}

void TOracleStatement::runStatement(bool asQuery)
{
    // The text is joined again only when its lines changed.
    if (m_joinedFrom != m_sql || m_joined.isNull()) {
        // m_joined.isNull() covers the first run; after that, unchanged lines reuse the same text,
        // which the cursor compares to decide whether to prepare again.
        m_joined = m_sql.join(QLatin1Char('\n'));
        m_joinedFrom = m_sql;
        m_joinedBlank = m_joined.trimmed().isEmpty();
    }
    // Blank text fails here, before any cursor is made.
    if (m_joinedBlank)
        fail(QStringLiteral("ORA-00900: invalid SQL statement (the SQL text is empty)"));
    cursor().run(m_joined, *m_vars, asQuery);
}

TOracleQuery::TOracleQuery(TOracleSession *session) : TOracleStatement(session) {}

void TOracleQuery::Execute()
{
    // Reset first so a failed Execute reports 0 rows.
    m_rows = 0;
    runStatement(false);
    // m_cursor was set by cursor() inside runStatement.
    m_rows = m_cursor->rowsProcessed();
}

TOracleDataSet::TOracleDataSet(TOracleSession *session) : TOracleStatement(session) {}

TOracleDataSet::~TOracleDataSet() = default;

void TOracleDataSet::Open()
{
    // Closing first discards the previous result; m_active is set only after the run succeeds, so
    // a failed Open leaves the row source inactive.
    Close();
    runStatement(true);
    m_active = true;
}

void TOracleDataSet::Close()
{
    if (m_cursor && m_cursor->alive())
        m_cursor->close();
    m_active = false;
}

bool TOracleDataSet::Eof() const
{
    // Inactive, no cursor and a cursor that is no longer alive all read as end of data.
    if (!m_active || !m_cursor || !m_cursor->alive())
        return true;
    return m_cursor->eof();
}

void TOracleDataSet::Next()
{
    if (!m_active)
        fail(QStringLiteral("ORA-01002: fetch out of sequence (the row source is not open)"));
    // cursor() instead of m_cursor, so a session that logged off raises "not connected" here.
    cursor().next();
}

void TOracleDataSet::Delete()
{
    if (!m_active)
        fail(QStringLiteral("ORA-01002: fetch out of sequence (the row source is not open)"));
    cursor().deleteCurrent();
}

int TOracleDataSet::FieldCount() const
{
    // A closed row source reports no fields, which also makes FieldIndex return -1.
    return m_active && m_cursor && m_cursor->alive() ? m_cursor->fieldCount() : 0;
}

QString TOracleDataSet::FieldName(int index) const
{
    return m_active && m_cursor && m_cursor->alive() ? m_cursor->fieldName(index) : QString();
}

// Linear, case-insensitive scan with the name trimmed: "koda " finds a field named "KODA".
int TOracleDataSet::FieldIndex(const QString &name) const
{
    const int n = FieldCount();
    const QString want = name.trimmed();
    for (int i = 0; i < n; ++i)
        if (m_cursor->fieldName(i).compare(want, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int TOracleDataSet::fieldIndexOrThrow(const QString &name) const
{
    // Checked first so a closed row source gives its own message instead of "does not exist".
    if (!m_active)
        fail(QStringLiteral("Field %1: the row source is not open").arg(name));
    const int i = FieldIndex(name);
    if (i < 0)
        fail(QStringLiteral("Field %1 does not exist").arg(name));
    return i;
}

// Each call by name scans every field; the index overloads avoid that in row loops.
QVariant TOracleDataSet::Field(const QString &name) const { return m_cursor->value(fieldIndexOrThrow(name)); }

bool TOracleDataSet::FieldIsNull(const QString &name) const
{
    const QVariant v = Field(name);
    // Both an invalid and a null QVariant count as NULL.
    return !v.isValid() || v.isNull();
}

QString TOracleDataSet::FieldAsString(const QString &name) const { return variantText(Field(name)); }

QVariant TOracleDataSet::Field(int index) const
{
    if (!m_active)
        fail(QStringLiteral("Field %1: the row source is not open").arg(index));
    // Range-checked here because the cursor's value(int) is not checked for every layout.
    if (index < 0 || index >= FieldCount())
        fail(QStringLiteral("Field %1 does not exist").arg(index));
    return m_cursor->value(index);
}

QString TOracleDataSet::FieldAsString(int index) const { return variantText(Field(index)); }

qint64 TOracleDataSet::FieldAsInteger(const QString &name) const { return variantInteger(Field(name), name); }

double TOracleDataSet::FieldAsFloat(const QString &name) const { return variantFloat(Field(name), name); }

QDateTime TOracleDataSet::FieldAsDate(const QString &name) const { return variantDate(Field(name), name); }
