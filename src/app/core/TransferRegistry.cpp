/*
 * Maps each REFRESH or PREPARE item to the transfer that runs it. Family items sit in a hash under
 * a key of direction word and item. Every other item goes to the single general-table transfer of
 * its direction. najdi chooses between them using the fixed family lists, so a family item never
 * falls back to the general transfer.
 */
#include "TransferRegistry.h"

#include <QStringList>

namespace zvt {

namespace {

// Refresh and "SKS" give "REFRESH SKS"; the same item in the other direction gets its own key.
QString kljuc(Smer smer, const QString &postavka)
{
    return imeSmeri(smer) + QLatin1Char(' ') + postavka;
}

}  // namespace

QString imeSmeri(Smer smer)
{
    return smer == Smer::Refresh ? QStringLiteral("REFRESH") : QStringLiteral("PREPARE");
}

bool TransferRegistry::jeDruzina(Smer smer, const QString &postavka)
{
    static const QStringList refresh = {QStringLiteral("SKS"),    QStringLiteral("OBR"),       QStringLiteral("GRUPE"),
                                        QStringLiteral("GRUPE023"), QStringLiteral("PALETE"), QStringLiteral("ANALIZEHC"),
                                        QStringLiteral("PARAM")};
    static const QStringList prepare = {QStringLiteral("SKS"), QStringLiteral("OBR"), QStringLiteral("GRUPE"),
                                        QStringLiteral("PALETE"), QStringLiteral("PARAM")};
    // "sks" is no family and goes to the general transfer.
    return (smer == Smer::Refresh ? refresh : prepare).contains(postavka, Qt::CaseSensitive);
}

void TransferRegistry::registriraj(Smer smer, const QString &postavka, Transfer transfer)
{
    m_druzine.insert(kljuc(smer, postavka), std::move(transfer));
}

void TransferRegistry::registrirajSplosno(Smer smer, Transfer transfer)
{
    (smer == Smer::Refresh ? m_splosnaRefresh : m_splosnaPrepare) = std::move(transfer);
}

const Transfer *TransferRegistry::najdi(Smer smer, const QString &postavka) const
{
    if (jeDruzina(smer, postavka)) {
        auto it = m_druzine.constFind(kljuc(smer, postavka));
        // A family item with no registration gives nullptr, even when a general transfer exists.
        return it == m_druzine.constEnd() ? nullptr : &it.value();
    }
    const Transfer &splosna = smer == Smer::Refresh ? m_splosnaRefresh : m_splosnaPrepare;
    // An empty std::function tests false, so a direction whose general transfer was never
    // registered also gives nullptr.
    return splosna ? &splosna : nullptr;
}

}  // namespace zvt
