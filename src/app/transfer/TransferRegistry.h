// The transfers that REFRESH and PREPARE commands and the desktop's pages start.
//
// Every family registers itself with a descriptor: the item word of the command lists, the
// directions in which that word names it, the page check box that an unattended refresh
// clears, the page path field that the third word of a command fills, and its transfers. Run
// control reads the descriptors and knows no family by name. A family that is not built yet is
// registered without transfers and is reported as such, never run as a general table. Every
// item no family claims is a general table, described by a structure file.
#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace zvt::transfer {

class TransferContext;

enum class Direction { Refresh, Prepare };

// The command word of a direction: "REFRESH" or "PREPARE".
QString directionWord(Direction direction);

// What one item of a REFRESH or PREPARE list asks for.
struct TransferRequest {
    Direction direction = Direction::Refresh;
    QString item;           // the item as the list gives it
    bool general = false;   // a general table (described by a structure file)
    QString table;          // general table: its name (PREPARE: without the filter)
    QString filter;         // general preparation: the filter from the double quotes
    QString structureFile;  // general table: the structure file
    QString path;           // word 3 of a tagged line, a directory ("" when not given)
};

// What a transfer reports when it returns. A transfer that could not start at all (a missing
// file, a refused structure) sets `ran` false and says why in `message`.
struct TransferResult {
    bool ran = true;
    qint64 read = 0, newRows = 0, changedRows = 0, errors = 0;
    qint64 untranslated = 0;  // rows left out because a code has no local key
    bool stopped = false;     // stopped before its last row
    QString stopReason;       // why it stopped: "Prekini", a "No" to go on, a signal
    QString message;
    // The directory the transfer wrote to (preparations); the long-text store is saved there.
    QString folder;

    // True when the run counts as clean for the exit status.
    bool clean() const { return ran && errors == 0 && !stopped; }
};

using Transfer = std::function<TransferResult(TransferContext &, const TransferRequest &)>;

// The state a family keeps between runs (its pages' fields); shared with its desktop page.
class FamilyState {
public:
    virtual ~FamilyState() = default;
};

struct FamilyDescriptor {
    QString item;                 // the command word ("SKS"); empty for the general tables
    bool refreshes = false;       // REFRESH <item> names this family
    bool prepares = false;        // PREPARE <item> names this family
    QString checkOnlyBox;         // refresh page's check-only box an unattended refresh clears
    QString pathField;            // page path field the third word of a command fills
    QString page;                 // the desktop page that shows the family
    Transfer refresh, prepare;    // empty: not built yet
    std::shared_ptr<FamilyState> state;
};

class TransferRegistry {
public:
    // Registers a family; a later registration of the same item replaces it.
    void add(FamilyDescriptor family);
    // Registers the general tables (the item of their descriptor is ignored).
    void addGeneral(FamilyDescriptor general);

    // The family an item names in a direction (items compare case-sensitively), or nullptr
    // when the item is a general table.
    const FamilyDescriptor *family(Direction direction, const QString &item) const;
    const FamilyDescriptor &general() const { return m_general; }
    // The family registered for `item` in either direction, or nullptr.
    const FamilyDescriptor *byItem(const QString &item) const;
    const QList<FamilyDescriptor> &families() const { return m_families; }

    // The transfer for an item, or nullptr when it is not built (yet).
    const Transfer *find(Direction direction, const QString &item) const;

private:
    QList<FamilyDescriptor> m_families;
    FamilyDescriptor m_general;
};

}  // namespace zvt::transfer
