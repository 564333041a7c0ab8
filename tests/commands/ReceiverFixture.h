#pragma once

#include "DocumentFixture.h"

#include "GanttCommandReceiver.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "Pasteboard.h"
#include "RowOrganaizer.h"
#include "TaskOrderings.h"
#include "TimeAxis.h"
#include "UndoRedoManager.h"

#include <memory>
#include <set>
#include <utility>
#include <vector>

// The chart rows of a document's shown Gantt view: they answer the requests
// to select and tell the selection on.
struct ShownChartRows {
    explicit ShownChartRows(CVDocument* document)
        : axis(document)
        , rows(document, &axis)
    {
        rows.addNotifications();
        rows.reBuildAllRows();
    }
    ~ShownChartRows() { rows.removeNotifications(); }
    TimeAxis axis;
    RowOrganaizer rows;
};

// A new document without its first item, shown with its command receiver
// and its chart's rows.
class GanttCommandReceiverTest : public DocumentTest {
protected:
    std::unique_ptr<CVDocument> document;
    std::unique_ptr<GanttCommandReceiver> receiver;
    std::unique_ptr<ShownChartRows> chartRows;

    void SetUp() override
    {
        DocumentTest::SetUp();
        // Each test starts with an empty pasteboard of its own.
        Pasteboard::general().clear();
        document = emptyDocument();
        receiver = std::make_unique<GanttCommandReceiver>(document.get());
        receiver->viewWillAppear();
        chartRows = std::make_unique<ShownChartRows>(document.get());
    }
    void TearDown() override
    {
        chartRows.reset();
        receiver.reset();
        document.reset();
        DocumentTest::TearDown();
    }

    // A new document without the item it starts with, so that counts below are the commands' own.
    static std::unique_ptr<CVDocument> emptyDocument()
    {
        std::unique_ptr<CVDocument> made = CVDocument::newDocument();
        std::vector<qint64> ids;
        for (const auto& [id, item] : made->project()->tasks())
            ids.push_back(id);
        made->project()->removeTasks(ids);
        made->undoRedoManager()->reset();
        return made;
    }
    static void post(CVDocument* to, const QString& name, const QVariant& object = QVariant())
    {
        NotificationCenter::defaultCenter().post(name, object, to);
    }
    // Adds `count` tasks at the top level through the command; answers their ids in outline order.
    std::vector<qint64> addTasks(int count, CVDocument* to = nullptr)
    {
        to = to ? to : document.get();
        std::vector<qint64> ids;
        for (int i = 0; i < count; ++i) {
            post(to, Notifications::SelectTask, QVariantList(ids.empty() ? QVariantList() : QVariantList{ids.back()}));
            post(to, Notifications::WillAddTask, 2);
            ids.push_back(to->projectOrganizer()->lastSelectTaskID());
        }
        return ids;
    }
    void select(std::vector<qint64> ids) { receiver->organizer().setSelectedTaskID(std::move(ids)); }
    Project* plan() const { return document->project(); }
    std::set<std::pair<qint64, qint64>> links() const
    {
        std::set<std::pair<qint64, qint64>> pairs;
        for (const auto& [id, item] : plan()->tasks())
            for (qint64 linkID : item->relations())
                if (Relation* link = plan()->relation(linkID))
                    pairs.insert({link->from(), link->to()});
        return pairs;
    }
    std::size_t undoSteps() const { return document->undoRedoManager()->undoArr().size(); }
};

