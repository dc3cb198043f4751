// Statements (TOracleQuery) and row sources (TOracleDataSet) of a session.
//
// Both hold their SQL as a list of lines and their bind variables by name,
// case-insensitively. A statement is prepared once and executed many times
// with new values; it is prepared again only when its text changes.
// Declared variables that the text does not use are ignored.
#pragma once

#include "oracle/OracleTypes.h"

#include <QDateTime>
#include <QStringList>
#include <QVariant>
#include <memory>

class TOracleSession;

namespace zvt::oracle {
class Backend;
class Cursor;
struct Variable;
struct VariableList;
}

// What statements and row sources share: SQL text and bind variables.
class TOracleStatement {
public:
    explicit TOracleStatement(TOracleSession *session);
    virtual ~TOracleStatement();
    TOracleStatement(const TOracleStatement &) = delete;
    TOracleStatement &operator=(const TOracleStatement &) = delete;

    TOracleSession *Session() const { return m_session; }
    void SetSession(TOracleSession *session);

    // The SQL text as lines: clear, add, read and replace.
    QStringList &SQL() { return m_sql; }
    const QStringList &SQL() const { return m_sql; }
    void SetSQL(const QStringList &lines) { m_sql = lines; }

    void DeleteVariables();
    void DeclareVariable(const QString &name, TOracleType type);
    // Sets a value; a null QVariant (or SetVariableNull) is Null. The value
    // is converted to the declared type as Oracle converts it implicitly;
    // a value that cannot be converted fails when the statement runs.
    void SetVariable(const QString &name, const QVariant &value);
    void SetVariableNull(const QString &name) { SetVariable(name, QVariant()); }
    // Declares the variable with `type` unless it is declared with that type
    // already, then sets its value: one line per bind in statements run row
    // after row (q.BindVariable("KODA", otString, koda)). A variable declared
    // with another type is declared again, as DeclareVariable does.
    void BindVariable(const QString &name, TOracleType type, const QVariant &value);
    // The value after execution (out variables of anonymous blocks).
    QVariant GetVariable(const QString &name) const;
    int VariableCount() const;
    QString VariableName(int index) const;
    TOracleType VariableType(int index) const;

protected:
    zvt::oracle::Cursor &cursor();
    void setValue(zvt::oracle::Variable &v, const QVariant &value);
    void runStatement(bool asQuery);

    TOracleSession *m_session;
    QStringList m_sql;
    QStringList m_joinedFrom;
    QString m_joined;
    bool m_joinedBlank = true;
    std::unique_ptr<zvt::oracle::VariableList> m_vars;
    std::unique_ptr<zvt::oracle::Cursor> m_cursor;
    zvt::oracle::Backend *m_cursorOwner = nullptr;
};

class TOracleQuery : public TOracleStatement {
public:
    explicit TOracleQuery(TOracleSession *session = nullptr);

    // Runs DML, DDL, an anonymous block, or "commit"/"rollback".
    void Execute();
    // Rows inserted, updated or deleted by the last Execute.
    qint64 RowsProcessed() const { return m_rows; }

private:
    qint64 m_rows = 0;
};

class TOracleDataSet : public TOracleStatement {
public:
    explicit TOracleDataSet(TOracleSession *session = nullptr);
    ~TOracleDataSet() override;

    // Runs the query (or an anonymous block with out variables) and places
    // the cursor on the first row.
    void Open();
    void Close();
    bool Active() const { return m_active; }

    bool Eof() const;
    void Next();
    // Deletes the current row of a row source opened "for update"; the row
    // is the one whose rowid (alias.rowid) the query selects.
    void Delete();

    int FieldCount() const;
    QString FieldName(int index) const;
    int FieldIndex(const QString &name) const;  // -1 when absent
    bool FieldIsNull(const QString &name) const;
    // NULL reads as "" and 0; dates read as "DD.MM.YYYY" at midnight, else
    // "DD.MM.YYYY HH:MM:SS".
    QString FieldAsString(const QString &name) const;
    qint64 FieldAsInteger(const QString &name) const;
    double FieldAsFloat(const QString &name) const;
    QDateTime FieldAsDate(const QString &name) const;  // invalid when NULL
    QVariant Field(const QString &name) const;
    // By position (0-based, as FieldIndex gives it): for a row loop that looks its fields up
    // once per statement instead of by name on every row.
    QVariant Field(int index) const;
    QString FieldAsString(int index) const;

    // Rows read ahead per fetch and the read-only mark; kept for the
    // program's settings, the embedded back end streams rows one by one.
    int ReadBuffer() const { return m_readBuffer; }
    void SetReadBuffer(int rows) { m_readBuffer = rows; }
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool ro) { m_readOnly = ro; }

private:
    int fieldIndexOrThrow(const QString &name) const;
    bool m_active = false;
    int m_readBuffer = 1000;
    bool m_readOnly = false;
};
