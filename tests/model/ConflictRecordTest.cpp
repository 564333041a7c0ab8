/*
 * Takes conflict records from their stored form to live objects and back. The stored type selects
 * the class, an unknown type gives no object, and the archive written afterwards is compared with
 * the one read.
 */
#include "ConflictProtocol.h"
#include "ConflictTP.h"
#include "ConflictTR.h"
#include "ConflictTT.h"

#include <gtest/gtest.h>

namespace {

// The two sides get different ids, texts and resolve lists, so a mix-up between guilty and victom
// would show. The sort equals the type, as the round trip expects.
ConflictArchiveData storedRecord(qint64 type)
{
    ConflictArchiveData data;
    data.type = type;
    data.uniqueID = 17;
    data.conflictSort = type;
    data.guilty = 3;
    data.victom = 9;
    data.conflictDescriptionForGuilty = QStringLiteral("ends too late");
    data.conflictDescriptionForVictom = QStringLiteral("starts too early");
    data.resolvesForGuilty = {{QStringLiteral("move"), 2}};
    data.resolvesForVictom = {{QStringLiteral("wait"), QStringLiteral("1d")}, {QStringLiteral("n"), 4.5}};
    return data;
}

TEST(ConflictRecordTest, TheStoredTypeChoosesTheClassAndTheRecordComesBackUnchanged)
{
    const struct {
        qint64 type;
        bool (*isClass)(const ConflictProtocol*);
    } cases[] = {
        {0, [](const ConflictProtocol* r) { return dynamic_cast<const ConflictTT*>(r) != nullptr; }},
        {1, [](const ConflictProtocol* r) { return dynamic_cast<const ConflictTP*>(r) != nullptr; }},
        {2, [](const ConflictProtocol* r) { return dynamic_cast<const ConflictTR*>(r) != nullptr; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const ConflictArchiveData stored = storedRecord(c.type);
        const auto record = ConflictProtocol::initWithFactoryObject(stored);
        ASSERT_NE(record, nullptr);
        EXPECT_TRUE(c.isClass(record.get()));
        EXPECT_EQ(record->conflictSort(), c.type);
        EXPECT_EQ(record->uniqueID(), 17);
        EXPECT_EQ(record->guilty(), 3);
        EXPECT_EQ(record->victom(), 9);
        // Also covers the descriptions and resolve lists, which have no check of their own above.
        EXPECT_EQ(record->archiveData(), stored);
        // Records are never duplicated, and an item's deletion leaves them.
        EXPECT_EQ(ConflictProtocol::initWithConflict(*record), nullptr);
        record->killSelf();
        EXPECT_EQ(record->archiveData(), stored);
    }
}

TEST(ConflictRecordTest, AnUnknownTypeIsNotRebuilt)
{
    // The numbers just below and just above the known 0 to 2, and one far off.
    for (qint64 type : {-1ll, 3ll, 99ll}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(ConflictProtocol::initWithFactoryObject(storedRecord(type)), nullptr);
    }
}

TEST(ConflictRecordTest, TheClassNumberIsWrittenAsItsSort)
{
    // A record whose type field was changed still writes its class number.
    ConflictTR record(storedRecord(2));
    // Type and class now disagree: the archive takes the type from the field, 0, but the sort from
    // the class.
    record.setType(0);
    const ConflictArchiveData written = record.archiveData();
    EXPECT_EQ(written.type, 0);
    EXPECT_EQ(written.conflictSort, ConflictProtocol::SortTR);
}

} // namespace
