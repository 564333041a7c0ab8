#pragma once

#include "DocumentFixture.h"

#include "GanttCommandReceiver.h"
#include "Group.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "Pasteboard.h"
#include "ProjectSettings.h"
#include "RowOrganaizer.h"
#include "TaskOrderings.h"
#include "TimeAxis.h"
#include "UndoRedoManager.h"

#include <QStringList>

#include <algorithm>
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
    // What an edit may change, item by item in outline order, with the links,
    // the collapse flags and the labels: an undo must bring all of it back.
    QStringList planState() const
    {
        std::vector<const TaskProtocolMTG*> items;
        for (const auto& [id, item] : plan()->tasks())
            items.push_back(item);
        std::sort(items.begin(), items.end(),
                  [](const auto* a, const auto* b) { return a->curentPosition() < b->curentPosition(); });
        QStringList lines;
        for (const TaskProtocolMTG* item : items) {
            const Group* group = item->asGroup();
            lines.append(QStringLiteral("%1 %2 kind %3 in %4 at %5 from %6 to %7%8")
                             .arg(item->uniqueID())
                             .arg(item->title())
                             .arg(static_cast<int>(item->kind()))
                             .arg(item->father())
                             .arg(item->curentPosition())
                             .arg(item->startDate().value_or(-1), 0, 'f', 0)
                             .arg(item->endDate().value_or(-1), 0, 'f', 0)
                             .arg(group && group->collapsedInUI() ? QStringLiteral(" collapsed") : QString()));
        }
        for (const auto& [from, to] : links())
            lines.append(QStringLiteral("link %1-%2").arg(from).arg(to));
        const ProjectSettings* settings = document->projectSettings();
        lines.append(QStringLiteral("labels %1 %2 %3")
                         .arg(settings->leftLabelPrefix())
                         .arg(settings->leftLabelInfo())
                         .arg(settings->rightLabelInfo()));
        return lines;
    }
    std::size_t undoSteps() const { return document->undoRedoManager()->undoArr().size(); }
};

