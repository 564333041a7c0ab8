/*
 * Turns a conflict's stored values into a record and back. The stored type alone picks the class,
 * whose constructor copies the values in through readFactoryObject; archiveData copies them out
 * again.
 */
#include "ConflictProtocol.h"

#include "ConflictTP.h"
#include "ConflictTR.h"
#include "ConflictTT.h"

std::unique_ptr<ConflictProtocol> ConflictProtocol::initWithFactoryObject(const ConflictArchiveData& factory)
{
    // The case labels are the Sort numbers: a stored 1 builds a ConflictTP, while 3 or -1 falls
    // through to null, which the caller has to check for.
    switch (factory.type) {
    case SortTT:
        return std::make_unique<ConflictTT>(factory);
    case SortTP:
        return std::make_unique<ConflictTP>(factory);
    case SortTR:
        return std::make_unique<ConflictTR>(factory);
    default:
        return nullptr;
    }
}

std::unique_ptr<ConflictProtocol> ConflictProtocol::initWithConflict(const ConflictProtocol&)
{
    return nullptr;
}

// The stored conflictSort is not taken over, because each class answers that number itself.
void ConflictProtocol::readFactoryObject(const ConflictArchiveData& factory)
{
    m_uniqueID = factory.uniqueID;
    m_conflictDescriptionForGuilty = factory.conflictDescriptionForGuilty;
    m_conflictDescriptionForVictom = factory.conflictDescriptionForVictom;
    m_guilty = factory.guilty;
    m_victom = factory.victom;
    m_resolvesForGuilty = factory.resolvesForGuilty;
    m_resolvesForVictom = factory.resolvesForVictom;
    m_type = factory.type;
}

ConflictArchiveData ConflictProtocol::archiveData() const
{
    ConflictArchiveData data;
    data.type = m_type;
    data.uniqueID = m_uniqueID;
    // Asked of the class, not of m_type, so the two can differ once setType has been called.
    data.conflictSort = conflictSort();
    data.guilty = m_guilty;
    data.victom = m_victom;
    data.conflictDescriptionForGuilty = m_conflictDescriptionForGuilty;
    data.conflictDescriptionForVictom = m_conflictDescriptionForVictom;
    data.resolvesForGuilty = m_resolvesForGuilty;
    data.resolvesForVictom = m_resolvesForVictom;
    return data;
}
