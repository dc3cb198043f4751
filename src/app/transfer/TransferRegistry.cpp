/*
 * Keeps the registered families in a list that is searched in order by item word, plus one general
 * descriptor. Whenever no family claims an item in the asked direction, find falls back to that
 * descriptor, and it gives nullptr when the chosen transfer is empty.
 */
#include "transfer/TransferRegistry.h"

namespace zvt::transfer {

QString directionWord(Direction direction)
{
    return direction == Direction::Refresh ? QStringLiteral("REFRESH") : QStringLiteral("PREPARE");
}

void TransferRegistry::add(FamilyDescriptor family)
{
    for (FamilyDescriptor &f : m_families) {
        if (f.item == family.item) {
            f = std::move(family);
            return;
        }
    }
    m_families << std::move(family);
}

void TransferRegistry::addGeneral(FamilyDescriptor general)
{
    general.item.clear();
    m_general = std::move(general);
}

const FamilyDescriptor *TransferRegistry::family(Direction direction, const QString &item) const
{
    for (const FamilyDescriptor &f : m_families) {
        // A family registered only for the other direction is passed over, so its item falls to
        // the general descriptor here.
        if (f.item == item && (direction == Direction::Refresh ? f.refreshes : f.prepares))
            return &f;
    }
    return nullptr;
}

const FamilyDescriptor *TransferRegistry::byItem(const QString &item) const
{
    for (const FamilyDescriptor &f : m_families)
        if (f.item == item)
            return &f;
    return nullptr;
}

const Transfer *TransferRegistry::find(Direction direction, const QString &item) const
{
    const FamilyDescriptor *f = family(direction, item);
    const FamilyDescriptor &d = f ? *f : m_general;
    const Transfer &t = direction == Direction::Refresh ? d.refresh : d.prepare;
    // An empty std::function tests false, so a family found without transfers gives nullptr and
    // never runs as a general table.
    return t ? &t : nullptr;
}

}  // namespace zvt::transfer
