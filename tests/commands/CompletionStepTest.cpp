/*
 * Raises or lowers the completion of a document's current item through CompletionStep::apply and
 * checks the returned value, the item, the notifications and the undo history. The fixture listens
 * for two notifications and records their names in the order they arrive. Each test sets the
 * selection directly, applies a step and then reads that record.
 */
#include "DocumentFixture.h"

#include "CompletionStep.h"
#include "NotificationCenter.h"
#include "UndoRedoManager.h"

#include <optional>

namespace {

class CompletionStepTest : public DocumentTest {
protected:
    std::unique_ptr<CVDocument> document = CVDocument::newDocument();
    std::vector<QString> heard;
    // Declared last and so destroyed first, while heard and document, which the callbacks use,
    // still exist.
    std::vector<ObserverToken> observers;

    void SetUp() override
    {
        DocumentTest::SetUp();
        addPlan(*document);
        // The name is captured by value because the loop variable is gone by the time a
        // notification arrives.
        for (const QString& name : {QStringLiteral("TTComplation"), QStringLiteral("GTVCompleteTask")})
            observers.push_back(NotificationCenter::defaultCenter().addObserver(name, this,
                                                                                [this, name](const Notification& n) {
                // The notification center is shared, so anything that does not concern this
                // document is left out of the record.
                if (n.concerns(document.get()))
                    heard.push_back(name);
            }));
    }
    // Returns the first item of the kind in the project's order, or null if there is none.
    TaskProtocolMTG* first(TaskType kind) const
    {
        for (TaskProtocolMTG* item : document->project()->items())
            if (item->kind() == kind)
                return item;
        return nullptr;
    }
    void select(std::vector<qint64> ids) { document->projectOrganizer()->selectedTaskID = std::move(ids); }
};

TEST_F(CompletionStepTest, TheKeysStepTasksByTenAndMoveMilestonesToTheEnds)
{
    TaskProtocolMTG* task = first(TaskType::Task);
    TaskProtocolMTG* milestone = first(TaskType::MileStone);
    ASSERT_TRUE(task && milestone);
    struct Case {
        const char* name;
        TaskProtocolMTG* item;
        float before;
        bool raise;
        float after;
    };
    // Tasks move by ten and stop at the ends: 5 down would be -5 and becomes 0, 95 up would be 105
    // and becomes 100. A milestone knows no steps, so 40 up goes straight to 100.
    const Case cases[] = {
        {"task at 5 down", task, 5.0f, false, 0.0f},
        {"task at 50 down", task, 50.0f, false, 40.0f},
        {"task at 95 up", task, 95.0f, true, 100.0f},
        {"task at 100 up", task, 100.0f, true, 100.0f},
        {"milestone at 100 down", milestone, 100.0f, false, 0.0f},
        {"milestone at 40 up", milestone, 40.0f, true, 100.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.item == task)
            static_cast<Task*>(task)->complited(c.before);
        else
            static_cast<MileStone*>(milestone)->complited(c.before);
        // The current item is the last selected one.
        select({first(TaskType::Group)->uniqueID(), c.item->uniqueID()});
        heard.clear();
        // Counted after the starting value is set, so that only the step itself can add to the
        // history.
        const std::size_t steps = document->undoRedoManager()->undoArr().size();
        const std::optional<float> now = CompletionStep::apply(*document, c.raise);
        ASSERT_TRUE(now.has_value());
        EXPECT_FLOAT_EQ(*now, c.after);
        EXPECT_FLOAT_EQ(c.item->complited(), c.after);
        // Compares the order as well as the names, and also holds for the row that stays at 100.
        EXPECT_EQ(heard, (std::vector<QString>{QStringLiteral("TTComplation"), QStringLiteral("GTVCompleteTask")}));
        // A step that changes the value must add exactly one undo entry. The row from 100 to 100
        // makes no demand on the history.
        if (c.before != c.after)
            EXPECT_EQ(document->undoRedoManager()->undoArr().size(), steps + 1);
    }
}

TEST_F(CompletionStepTest, AGroupKeepsItsCompletionAndNoCurrentItemChangesNothing)
{
    TaskProtocolMTG* group = first(TaskType::Group);
    const float before = group->complited();
    select({group->uniqueID()});
    const std::optional<float> now = CompletionStep::apply(*document, true);
    ASSERT_TRUE(now.has_value());
    EXPECT_FLOAT_EQ(*now, before);
    // Announced all the same: the views refresh their sliders.
    EXPECT_EQ(heard.size(), 2u);

    // Drops the two names recorded for the group, so the last check covers only the calls without
    // a current item.
    heard.clear();
    select({});
    EXPECT_FALSE(CompletionStep::apply(*document, true).has_value());
    // An id that no item has is treated like an empty selection: no value comes back and nothing
    // is announced.
    select({document->project()->taskCurID() + 50});
    EXPECT_FALSE(CompletionStep::apply(*document, false).has_value());
    EXPECT_TRUE(heard.empty());
}

} // namespace
