#pragma once

#include "ConnectType.h"

#include <QtGlobal>

#include <unordered_map>
#include <vector>

class CVDocument;
class EditStep;
class Project;
class Relation;
class TaskProtocolMTG;

// A document's selection of items and the commands that act on it (linking,
// unlinking, undo and redo). The selection itself lives in the document, so
// that its undo steps remember the last selected item; this object keeps a
// count per id beside it, so asking whether an item is selected never walks
// the selection or the outline.
class ProjectOrginizer {
public:
    explicit ProjectOrginizer(CVDocument* document);

    CVDocument* document() const { return m_document; }

    // The ids in the order they were selected, first selected first.
    const std::vector<qint64>& selectedTaskID() const;
    void setSelectedTaskID(std::vector<qint64> ids);
    // Adds one id at the end (a shift- or control-click); an id already
    // selected moves to the end.
    void addToSelection(qint64 id);
    void clearSelection() { setSelectedTaskID({}); }
    bool isSelected(qint64 id) const { return m_selectedCount.count(id) != 0; }

    TaskProtocolMTG* taskFromID(qint64 id) const;
    Relation* relationFromId(qint64 id) const;
    // The items of the first and last selected ids, nothing when the
    // selection is empty or the item is gone.
    TaskProtocolMTG* firstSelectTask() const;
    TaskProtocolMTG* lastSelectTask() const;

    // The shown items at the top of the outline (their parent is not shown),
    // in outline-number order, read from the plan when asked.
    std::vector<TaskProtocolMTG*> firstLavelTasks() const;
    // Binary search over items sorted by id.
    static bool searchTask(const std::vector<TaskProtocolMTG*>& sortedByID, qint64 id);

    // Links the selected items as a chain in outline order, each to the
    // next, with one link type (0 FS, 1 FF, 2 SF, 3 SS): one undo step.
    // False with fewer than two selected ids.
    bool connectSelectedTasksWithConnectType(ConnectType type);
    // Links `from` to `to`: one undo step. False with fewer than two
    // selected ids.
    bool connectFrom(qint64 from, qint64 to, ConnectType type);
    // Removes every link whose both ends are selected: one undo step.
    bool disconnectTasks();
    bool undo();
    bool redo();
    // Assigns the resource to, or takes it from, every selected item (a
    // group passes it to its children): one undo step.
    bool selectAssignments(qint64 resourceID);
    bool deleteAssignments(qint64 resourceID);
    // Takes every resource from the selected items; false when none had one.
    bool clearAssignments();

private:
    Project* project() const;
    // The selection in outline order without the ids whose item is gone;
    // each id once when `unique`.
    std::vector<qint64> selectionByPosition(bool unique) const;
    void announceLinkChanges(EditStep& step);
    bool changeAssignments(qint64 resourceID, bool assign);
    // Works the critical path out after undo or redo unless the restore's
    // own pass still stands.
    void criticalPathAfterRestore();

    CVDocument* m_document;
    std::unordered_map<qint64, int> m_selectedCount;
};
