#pragma once

#include "ConflictArchiveData.h"

#include <memory>

// A scheduling conflict between two parties, kept by id in the project and
// listed by id in the items it concerns. The model never creates one: records
// come only from a document's archive and are carried through saving and undo
// unchanged, so every field is a plain store.
class ConflictProtocol {
public:
    // The class numbers of the three kinds of record.
    enum Sort : qint64 { SortTT = 0, SortTP = 1, SortTR = 2 };

    virtual ~ConflictProtocol() = default;

    // The record of the class that the stored "type" names; nothing for any
    // other type.
    static std::unique_ptr<ConflictProtocol> initWithFactoryObject(const ConflictArchiveData& factory);
    // Records are never duplicated: always nothing.
    static std::unique_ptr<ConflictProtocol> initWithConflict(const ConflictProtocol& conflict);
    // The stored values, with the class's number as "conflictSort".
    ConflictArchiveData archiveData() const;

    virtual Sort conflictSort() const = 0;
    // Sent by an item that is deleted; the record stays in the project.
    void killSelf() {}

    qint64 uniqueID() const { return m_uniqueID; }
    void setUniqueID(qint64 value) { m_uniqueID = value; }
    const QString& conflictDescriptionForGuilty() const { return m_conflictDescriptionForGuilty; }
    void setConflictDescriptionForGuilty(const QString& value) { m_conflictDescriptionForGuilty = value; }
    const QString& conflictDescriptionForVictom() const { return m_conflictDescriptionForVictom; }
    void setConflictDescriptionForVictom(const QString& value) { m_conflictDescriptionForVictom = value; }
    qint64 guilty() const { return m_guilty; }
    void setGuilty(qint64 value) { m_guilty = value; }
    qint64 victom() const { return m_victom; }
    void setVictom(qint64 value) { m_victom = value; }
    const QVariantMap& resolvesForGuilty() const { return m_resolvesForGuilty; }
    void setResolvesForGuilty(const QVariantMap& value) { m_resolvesForGuilty = value; }
    const QVariantMap& resolvesForVictom() const { return m_resolvesForVictom; }
    void setResolvesForVictom(const QVariantMap& value) { m_resolvesForVictom = value; }
    qint64 type() const { return m_type; }
    void setType(qint64 value) { m_type = value; }

protected:
    ConflictProtocol() = default;
    void readFactoryObject(const ConflictArchiveData& factory);

private:
    qint64 m_uniqueID = -1;
    QString m_conflictDescriptionForGuilty;
    QString m_conflictDescriptionForVictom;
    qint64 m_guilty = -1;
    QVariantMap m_resolvesForGuilty;
    QVariantMap m_resolvesForVictom;
    qint64 m_type = 0;
    qint64 m_victom = -1;
};
