/*
 * Checks the copy that DocumentCopies::reportsDocument makes of a plan, from both sides. SetUp
 * plants recognisable words in the items, notes, a resource, a calendar and a conflict. One test
 * looks for them in the copy's model and then in its saved bytes, another compares the schedule
 * with the source and makes sure the source kept its texts. The last one checks the crossing out
 * of text by itself.
 */
#include "DocumentFixture.h"

#include "CVCalendar.h"
#include "ConflictTT.h"
#include "DocumentCopies.h"
#include "Staff.h"

#include <QDir>

namespace {

class DocumentCopiesTest : public DocumentTest {
protected:
    std::unique_ptr<CVDocument> source = CVDocument::newDocument(QStringLiteral("Merger Plan"));
    // Points into the source's project, which keeps the object, so it is valid only as long as
    // source is.
    Staff* person = nullptr;
    qint64 personID = -1;

    // A word planted here protects the copy only if the first test looks for it, so a new private
    // field needs both a value here and a check there.
    void SetUp() override
    {
        DocumentTest::SetUp();
        addPlan(*source);
        Project* plan = source->project();
        plan->items().front()->setNotes(QStringLiteral("Call Anna at 9"));
        plan->setNotes(QStringLiteral("Acquisition of Example Corp"));
        personID = plan->addResource();
        person = ResourcesProtocolGSME::asStaff(plan->resourceFromID(personID));
        ASSERT_NE(person, nullptr);
        person->setTitle(QStringLiteral("Anna Smith"));
        person->setNotes(QStringLiteral("Leaves in May"));
        person->setEmails({QStringLiteral("anna@example.com")});
        person->setAddresses({QStringLiteral("1 High Street, Leeds")});
        person->setPhoneNumbers({QStringLiteral("+44 113 000 0000")});
        person->setAttachments({QStringLiteral("/home/anna/contract.pdf")});
        // A calendar named after her that is not her own.
        CVCalendar* projectCalendar = plan->calendars().front();
        // Lower case and a trailing blank make this differ from the resource's title, so a plain
        // comparison of the two would not find the match.
        projectCalendar->setTitle(QStringLiteral("anna smith "));
        projectCalendar->addException(0.0, 86400.0).setTitle(QStringLiteral("Anna's wedding"));
        // The texts are set before the move, because storeConflict takes the object over and
        // leaves this pointer empty.
        auto conflict = std::make_unique<ConflictTT>();
        conflict->setUniqueID(0);
        conflict->setConflictDescriptionForGuilty(QStringLiteral("Anna is on two tasks"));
        conflict->setConflictDescriptionForVictom(QStringLiteral("Waits for Anna"));
        plan->storeConflict(std::move(conflict));
    }

    // Every text of the saved copy: what reaches the developers.
    static QByteArray savedBytes(CVDocument& copy, const QString& at)
    {
        QString error;
        EXPECT_TRUE(copy.saveTo(at, &error)) << error.toStdString();
        QByteArray all;
        for (const QFileInfo& file : QDir(at).entryInfoList(QDir::Files))
            if (QFile member(file.absoluteFilePath()); member.open(QIODevice::ReadOnly))
                all += member.readAll();
        return all;
    }
};

TEST_F(DocumentCopiesTest, TheAnonymisedCopyCarriesNoNameNoteOrContactOfThePlan)
{
    std::unique_ptr<CVDocument> copy = DocumentCopies::reportsDocument(*source);
    Project* plan = copy->project();
    ASSERT_NE(plan, nullptr);
    ASSERT_EQ(plan->items().size(), source->project()->items().size());
    // The new title is made from the id alone, so an item with id 7 has to be called "Task 7".
    for (TaskProtocolMTG* item : plan->items())
        EXPECT_EQ(item->title(), QStringLiteral("Task %1").arg(item->uniqueID()));
    // Ids survive the copying, which is how the twin of the first item is found. Its note keeps
    // the word lengths 4, 4, 2 and 1 but none of the letters.
    const QString crossed = plan->taskFromID(source->project()->items().front()->uniqueID())->notes();
    EXPECT_EQ(crossed, QStringLiteral("xxxx xxxx xx x"));

    auto* copied = ResourcesProtocolGSME::asStaff(plan->resourceFromID(personID));
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->resourceTitle(), QStringLiteral("Resource %1").arg(personID));
    // Unlike the item's note, the resource's texts and contacts are emptied and not crossed out.
    EXPECT_TRUE(copied->notes().isEmpty());
    EXPECT_TRUE(copied->emails().isEmpty());
    EXPECT_TRUE(copied->addresses().isEmpty());
    EXPECT_TRUE(copied->phoneNumbers().isEmpty());
    EXPECT_TRUE(copied->attachments().isEmpty());
    EXPECT_TRUE(plan->notes().isEmpty());
    // Passes for a copy without conflicts as well as for one whose conflicts have lost their
    // texts.
    for (const auto& [id, conflict] : plan->conflictes()) {
        EXPECT_TRUE(conflict->conflictDescriptionForGuilty().isEmpty());
        EXPECT_TRUE(conflict->conflictDescriptionForVictom().isEmpty());
    }
    for (CVCalendar* calendar : plan->calendars()) {
        SCOPED_TRACE(calendar->title().value_or(QString()).toStdString());
        EXPECT_FALSE(calendar->title().value_or(QString()).contains(QStringLiteral("anna"), Qt::CaseInsensitive));
        for (const CVException& exception : calendar->exceptions())
            EXPECT_FALSE(exception.title().has_value() && !exception.title()->isEmpty());
    }

    // What is written holds none of the words, whatever the model keeps.
    const QByteArray written = savedBytes(*copy, path(QStringLiteral("copy.cvpx")));
    // An empty result would let every search below succeed without proving anything.
    ASSERT_FALSE(written.isEmpty());
    // The byte search respects case, so the first name is listed in both spellings.
    for (const char* secret : {"Anna", "anna", "Example Corp", "Leeds", "+44", "Step 1", "Phase", "Leaves in May",
                               "contract.pdf", "wedding", "Merger"}) {
        SCOPED_TRACE(secret);
        EXPECT_EQ(written.indexOf(secret), -1);
    }
}

TEST_F(DocumentCopiesTest, TheCopyKeepsTheScheduleAndLeavesTheSourceAsItWas)
{
    // SetUp has edited the source. Clearing the change count first means that the check for edits
    // at the end can only fail through the copying.
    source->updateChangeCount(CVDocument::NSChangeCleared);
    std::unique_ptr<CVDocument> copy = DocumentCopies::reportsDocument(*source);
    Project* copied = copy->project();
    Project* original = source->project();
    ASSERT_EQ(copied->items().size(), original->items().size());
    // Items are paired by id and not by position, so the ids must be the same in both documents.
    for (TaskProtocolMTG* item : original->items()) {
        TaskProtocolMTG* twin = copied->taskFromID(item->uniqueID());
        ASSERT_NE(twin, nullptr);
        EXPECT_EQ(twin->startDate(), item->startDate());
        EXPECT_EQ(twin->endDate(), item->endDate());
        EXPECT_EQ(twin->relations(), item->relations());
    }
    EXPECT_EQ(original->items().front()->notes(), QStringLiteral("Call Anna at 9"));
    EXPECT_EQ(person->resourceTitle(), QStringLiteral("Anna Smith"));
    EXPECT_EQ(person->emails(), QStringList{QStringLiteral("anna@example.com")});
    EXPECT_EQ(original->notes(), QStringLiteral("Acquisition of Example Corp"));
    EXPECT_EQ(original->calendars().front()->title(), QStringLiteral("anna smith "));
    EXPECT_FALSE(source->isDocumentEdited());
    // The copy belongs to no file yet, so it does not point at the source's file.
    EXPECT_TRUE(copy->fileURL().isEmpty());
}

TEST(DocumentCopiesText, CrossingOutKeepsOnlyTheBlanks)
{
    // Only the space character stays. In the last row the six letters, the tab, the digit and the
    // line break make nine x after the two spaces, and "ü" counts as one. A null text gives an
    // empty one.
    const std::pair<QString, QString> cases[] = {
        {QString(), QString()},
        {QStringLiteral("a b"), QStringLiteral("x x")},
        {QStringLiteral("  Zürich\t1\n"), QStringLiteral("  xxxxxxxxx")},
    };
    for (const auto& [text, crossed] : cases) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(DocumentCopies::crossedOut(text), crossed);
    }
}

} // namespace
