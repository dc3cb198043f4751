// The seam between the public session/statement types and the two back
// ends (embedded SQLite installations, Oracle over Qt SQL). Not part of the
// public interface.
#pragma once

#include "oracle/OracleTypes.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <memory>
#include <set>
#include <vector>

namespace zvt::oracle {

struct Variable {
    QString name;  // as declared
    TOracleType type;
    QVariant value;  // already converted to `type`, or the raw value when conversion failed
    QString conversionError;  // reported when the statement runs
};

// Bind variables by name, case-insensitively.
struct VariableList {
    std::vector<Variable> items;
    // Upper-cased name -> position, and the name as declared, so that the
    // usual spellings are found without upper-casing.
    QHash<QString, int> index;
    QHash<QString, int> spelled;
    int version = 0;  // changes when variables are declared or deleted

    int position(const QString &name) const
    {
        // A statement has a few variables: comparing the names as declared is quicker than
        // hashing the name.
        if (items.size() <= 16) {
            for (size_t i = 0; i < items.size(); ++i)
                if (items[i].name == name)
                    return int(i);
        } else if (auto s = spelled.constFind(name); s != spelled.constEnd()) {
            return *s;
        }
        auto it = index.constFind(name.toUpper());
        return it == index.constEnd() ? -1 : *it;
    }
    Variable *find(const QString &name)
    {
        const int p = position(name);
        return p < 0 ? nullptr : &items[size_t(p)];
    }
    const Variable *find(const QString &name) const
    {
        const int p = position(name);
        return p < 0 ? nullptr : &items[size_t(p)];
    }
    // The value to bind; raises the deferred conversion error.
    const QVariant &bindValue(const Variable &v) const
    {
        if (!v.conversionError.isEmpty())
            throw EOracleError(v.conversionError);
        return v.value;
    }
};

class Backend;

// One statement or row source on a back end.
class Cursor {
public:
    explicit Cursor(Backend *owner);
    virtual ~Cursor();

    // Runs the text with the variables: as a row source (asQuery) or as a
    // statement. Prepares again only when the text changed.
    virtual void run(const QString &sql, VariableList &vars, bool asQuery) = 0;
    virtual qint64 rowsProcessed() const = 0;
    virtual bool eof() const = 0;
    virtual void next() = 0;
    virtual void close() = 0;
    virtual int fieldCount() const = 0;
    virtual QString fieldName(int i) const = 0;
    // null QVariant, qint64, double, QString or QDateTime
    virtual QVariant value(int i) const = 0;
    virtual void deleteCurrent() = 0;
    // Keep the remaining rows in memory, so that the row source outlives a
    // commit or rollback of the session.
    virtual void detachFromTransaction() {}
    // The back end is going away: release everything.
    virtual void orphan() = 0;

    bool alive() const { return m_owner != nullptr; }
    Backend *owner() const { return m_owner; }

protected:
    Backend *m_owner;
};

class Backend {
public:
    virtual ~Backend();
    virtual std::unique_ptr<Cursor> createCursor() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    // `name` is upper-cased; an unknown name fails with ORA-01086.
    virtual void savepoint(const QString &name) = 0;
    virtual void rollbackToSavepoint(const QString &name) = 0;
    // Opens the transaction before its first write, so that the reads before that write share
    // it. Oracle opens its transactions by itself: nothing to do there.
    virtual void startTransaction() {}
    // Normal logoff: commits what is pending.
    virtual void logoff() = 0;

    void registerCursor(Cursor *c) { m_cursors.insert(c); }
    void unregisterCursor(Cursor *c) { m_cursors.erase(c); }

protected:
    // Called by the destructor of derived classes before they release their
    // connection.
    void orphanCursors();
    std::set<Cursor *> m_cursors;
};

// Opens an embedded installation directory as `user`; checks the password.
std::unique_ptr<Backend> openEmbedded(const QString &installDir, const QString &user, const QString &password);
// Opens an Oracle database alias through Qt SQL (QOCI, else QODBC).
std::unique_ptr<Backend> openQtSql(const QString &alias, const QString &user, const QString &password);

// Aliases of the Oracle client configuration: tnsnames.ora under TNS_ADMIN
// (or ORACLE_HOME/network/admin) and ODBC data sources.
QStringList clientAliases();
// Embedded installations under `databasesDir`: directories holding VRBA.db.
QStringList embeddedAliases(const QString &databasesDir);
// The directory of an embedded alias (case-insensitive), or empty.
QString embeddedInstallDir(const QString &databasesDir, const QString &alias);

}  // namespace zvt::oracle
