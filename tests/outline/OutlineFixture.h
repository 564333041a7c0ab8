#pragma once

#include "ChartFixture.h"
#include "GantaTableModel.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "ProjectArchiveData.h"
#include "RowOrganaizer.h"


#include <memory>
#include <vector>

// Answers the undo notifications as the document's undo manager does:
// whole-plan snapshots, a held buffer that makes the setters' own requests
// wait, and undo that puts a snapshot back and tells the views.
class SnapshotUndo {
public:
    explicit SnapshotUndo(InMemoryDocument* document)
        : m_document(document)
    {
        NotificationCenter& center = NotificationCenter::defaultCenter();
        const auto on = [&](const QString& name, auto handler) {
            m_tokens.push_back(center.addObserver(name, this, [this, handler](const Notification& n) {
                if (n.concerns(m_document))
                    handler();
            }));
        };
        on(Notifications::UndoManagerAddChanges, [this] {
            if (!m_buffer)
                m_steps.push_back(m_document->project()->archiveData());
        });
        on(Notifications::UndoManagerAddProjectToBuffer,
           [this] { m_buffer = std::make_unique<ProjectArchiveData>(m_document->project()->archiveData()); });
        on(Notifications::UndoManagerMoveBufferProjectToList, [this] {
            if (m_buffer)
                m_steps.push_back(*m_buffer);
            m_buffer.reset();
        });
        on(Notifications::UndoManagerCleanBuffer, [this] { m_buffer.reset(); });
    }

    int steps() const { return static_cast<int>(m_steps.size()); }
    bool holdsBuffer() const { return m_buffer != nullptr; }
    void undo()
    {
        ASSERT_FALSE(m_steps.empty());
        const ProjectArchiveData snapshot = m_steps.back();
        m_steps.pop_back();
        Project::initWithFactoryObject(snapshot, m_document);
        NotificationCenter& center = NotificationCenter::defaultCenter();
        center.post(Notifications::ReloadAllRowsInGantView, QVariant(), m_document);
        center.post(QStringLiteral("PDidUndo"), QVariant(), m_document);
    }

private:
    InMemoryDocument* m_document;
    std::vector<ProjectArchiveData> m_steps;
    std::unique_ptr<ProjectArchiveData> m_buffer;
    std::vector<ObserverToken> m_tokens;
};

// Counts the posts of some names.
class PostCounter {
public:
    explicit PostCounter(const QStringList& names)
    {
        for (const QString& name : names)
            m_tokens.push_back(NotificationCenter::defaultCenter().addObserver(
                name, this, [this](const Notification& n) { m_posted.append(n.name()); }));
    }
    int count(const QString& name) const { return static_cast<int>(m_posted.count(name)); }

private:
    std::vector<ObserverToken> m_tokens;
    QStringList m_posted;
};

// The chart fixture's plan with the chart's rows (no time axis) and the
// outline's model over them:
//   0 Group "Build"  (ids in brackets)
//     1 a [1]  2 b [2]  3 m [3] milestone
//   4 c [4]  5 d [5]
// and links 1 -> 2 (FS), 4 -> 5 (SS, two days of lag).
class OutlineTest : public ChartTest {
protected:
    Group* group = nullptr;
    Task* a = nullptr;
    Task* b = nullptr;
    MileStone* m = nullptr;
    Task* c = nullptr;
    Task* d = nullptr;
    std::unique_ptr<RowOrganaizer> rows;
    std::unique_ptr<GantaTableModel> model;
    std::unique_ptr<SnapshotUndo> undo;

    void SetUp() override
    {
        ChartTest::SetUp();
        group = addGroup(QStringLiteral("Build"));
        a = addTask(QStringLiteral("a"), group->uniqueID());
        b = addTask(QStringLiteral("b"), group->uniqueID());
        m = addMileStone(QStringLiteral("m"), group->uniqueID());
        c = addTask(QStringLiteral("c"));
        d = addTask(QStringLiteral("d"));
        qint64 row = 0;
        for (TaskProtocolMTG* item : std::initializer_list<TaskProtocolMTG*>{group, a, b, m, c, d})
            item->setCurentPosition(row++);
        project->formWBSStrings();
        link(a, b);
        link(c, d, Relation::SS, 2 * 28800.0);
        rows = std::make_unique<RowOrganaizer>(&document, nullptr);
        rows->reBuildAllRows();
        rows->addNotifications();
        model = std::make_unique<GantaTableModel>(&document, rows.get());
        rows->setListener(model.get());
        undo = std::make_unique<SnapshotUndo>(&document);
    }
    void TearDown() override
    {
        undo.reset();
        rows->setListener(nullptr);
        model.reset();
        rows.reset();
        ChartTest::TearDown();
    }

    // The plan's stored values, less the item an edit remembers for undo to
    // select again (undo puts back the one the edit recorded).
    ProjectArchiveData plan() const
    {
        ProjectArchiveData data = document.project()->archiveData();
        data.lastTaskEditedID = -1;
        return data;
    }
    // Items by id: undo replaces every object of the plan.
    TaskProtocolMTG* item(qint64 id) const { return document.project()->taskFromID(id); }
    QString text(qint64 id, int column) const
    {
        return model->index(model->indexForTask(id).row(), column, model->indexForTask(id).parent())
            .data()
            .toString();
    }
    QModelIndex cell(qint64 id, int column) const { return model->indexForTask(id, column); }
};
