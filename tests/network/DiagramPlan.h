#pragma once

#include "CVDocument.h"
#include "Group.h"
#include "MileStone.h"
#include "NDTaskView.h"
#include "NDTextMeasurer.h"
#include "NetworkDiagramListener.h"
#include "NetworkDiagramOrganizer.h"
#include "Project.h"
#include "Relation.h"
#include "Task.h"
#include "UndoRedoManager.h"

#include <QHash>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

// Every character 7 wide, every line 14 high; wrapped text takes as many
// lines as its width needs.
class FixedTextMeasurer : public NDTextMeasurer {
public:
    QSizeF sizeOfText(const QString& text, NDFieldFont, double maxWidth, bool wrap) const override
    {
        const double width = 7.0 * text.size();
        if (maxWidth <= 0 || width <= maxWidth)
            return QSizeF(width, 14);
        return wrap ? QSizeF(maxWidth, 14 * std::ceil(width / maxWidth)) : QSizeF(maxWidth, 14);
    }
};

// Counts what the diagram tells its view.
struct CountingListener : NetworkDiagramListener {
    int laidOut = 0;
    int boxesChangedCalls = 0;
    std::size_t boxesChangedCount = 0;
    int selectionCalls = 0;
    int recoloured = 0;
    std::vector<qint64> lastSelection;
    const NDTaskView* scrolledTo = nullptr;
    void diagramLaidOut() override { ++laidOut; }
    void boxesChanged(const std::vector<const NDTaskView*>& boxes) override
    {
        ++boxesChangedCalls;
        boxesChangedCount += boxes.size();
    }
    void selectionChanged(const std::vector<qint64>& ids) override
    {
        ++selectionCalls;
        lastSelection = ids;
    }
    void scrollBoxToVisible(const NDTaskView& box) override { scrolledTo = &box; }
    void diagramRecoloured() override { ++recoloured; }
};

// A document without items, filled by name, in outline order: each item's
// position is the order it was added in.
class DiagramPlan {
public:
    DiagramPlan()
        : document(CVDocument::newDocument())
    {
        std::vector<qint64> ids;
        for (const auto& [id, item] : document->project()->tasks())
            ids.push_back(id);
        document->project()->removeTasks(ids);
        document->undoRedoManager()->reset();
    }

    Project* project() const { return document->project(); }

    TaskProtocolMTG* add(const QString& name, TaskType kind = TaskType::Task, const QString& parent = QString())
    {
        const qint64 position = qint64(byName.size());
        std::unique_ptr<TaskProtocolMTG> made;
        if (kind == TaskType::Group)
            made = Group::initWithDefaultsAndTitle(name, position, -1, document.get());
        else if (kind == TaskType::MileStone)
            made = MileStone::initWithDefaultsAndTitle(name, position, -1, document.get());
        else
            made = Task::initWithDefaultsAndTitle(name, position, -1, document.get());
        TaskProtocolMTG* item = project()->addTasksObject(std::move(made));
        item->setCurentPosition(position);
        if (!parent.isEmpty())
            item->father(id(parent));
        byName[name] = item;
        ids[name] = item->uniqueID();
        return item;
    }
    // A stored link with no test at all (damaged data may hold loops).
    void link(const QString& from, const QString& to)
    {
        TaskProtocolMTG* a = item(from);
        TaskProtocolMTG* b = item(to);
        const qint64 id = project()->relationCurID();
        project()->setRelationCurID(id + 1);
        project()->addRelation(
            std::make_unique<Relation>(document.get(), id, a->uniqueID(), b->uniqueID(), Relation::FS, 0.0));
        a->relations().insert(id);
        b->relations().insert(id);
    }
    void collapse(const QString& group) { item(group)->asGroup()->setCollapsedInUIND(true); }
    // Ids outlive the items: an undo replaces every item object.
    qint64 id(const QString& name) const { return ids.at(name); }
    TaskProtocolMTG* item(const QString& name) const { return project()->taskFromID(id(name)); }

    std::unique_ptr<CVDocument> document;
    // The items as added; stale after an undo or redo (use `item`).
    std::map<QString, TaskProtocolMTG*> byName;
    std::map<QString, qint64> ids;
};
