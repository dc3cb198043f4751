// The record of triggers a run has switched off, kept beside MONITOR.INI.
//
// Before a run switches triggers off, it writes their names into an entry of its own (one per
// database alias and schema, written whole and synced) and holds the entry's lock for as long
// as they are off. When they are on again the entry goes. A run that was killed leaves its
// entry behind, unlocked: the next login to that database switches those triggers on again.
// A run on another workstation keeps its record there; this one cannot see it.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace zvt {

class TriggerRecord {
public:
    // `folder` is the folder of MONITOR.INI.
    explicit TriggerRecord(QString folder);
    ~TriggerRecord();
    TriggerRecord(const TriggerRecord &) = delete;
    TriggerRecord &operator=(const TriggerRecord &) = delete;

    // Before `names` (OWNER.NAME) of `schema` in database `alias` are switched off: adds them to
    // this run's entry and holds its lock. False with `error` when the record could not be
    // written; the triggers must then stay on.
    bool switchingOff(const QString &alias, const QString &schema, const QStringList &names, QString *error);
    // `names` are on again: they leave the entry; an empty entry is removed.
    void switchedOn(const QString &alias, const QString &schema, const QStringList &names);

    struct Entry {
        QString path;
        QStringList names;
    };
    // The entries of `alias` that no live run holds.
    QList<Entry> leftBehind(const QString &alias) const;
    // Removes an entry whose triggers are on again.
    static void forget(const Entry &entry);

private:
    struct Held {
        int lockFd = -1;
        QString path;
        QStringList names;
    };
    QString entryBase(const QString &alias, const QString &schema) const;
    QString m_folder;
    QHash<QString, Held> m_held;
};

}  // namespace zvt
