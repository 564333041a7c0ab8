#pragma once

#include "DrawingLock.h"
#include "ViewsReload.h"

#include <QtGlobal>

#include <optional>

class Project;
class ProjectDocument;

// One edit of a document's plan, made the way every command makes it. Made,
// it names the edited item, takes the undo snapshot, locks drawing (the
// views and the history ignore what the edit posts meanwhile) and holds the
// critical path back. Finished, it unlocks, keeps the step, reloads the rows
// once, posts what the edit asked to follow (selection, resource band,
// scroll, announcements; `then()`) in that order, and works out the
// critical path once. A buffered edit that changed nothing is dropped
// instead: no undo step, no reload, nothing that follows.
class EditStep {
public:
    enum class Undo {
        // "UndoManagerAddChanges": for a command that knows before it starts
        // that it changes the plan.
        Snapshot,
        // "UndoManagerAddProjectToBuffer", kept as a step only when the edit
        // says it changed the plan (`setChanged`).
        Buffer,
        // The buffer was taken when the edit began (an in-place editor open
        // since): kept or dropped as with Buffer, not taken again.
        Taken,
    };
    struct Options {
        Undo undo = Undo::Snapshot;
        // Empties the selection before the snapshot (a paste selects what it
        // put in).
        bool emptySelectionFirst = false;
        // Holds the work that follows each change of an item (a paste).
        bool blockOperation = false;
        // The edit changes how items look, never when they are (a colour):
        // the rows are not reloaded, each changed item repainting its own,
        // and the critical path, which nothing moved, is not worked out.
        bool looksOnly = false;
        // The edit moves nothing in time (a title): the rows are reloaded,
        // but the critical path is not worked out again.
        bool movesNothing = false;
    };

    EditStep(ProjectDocument* document, qint64 editedID, Options options);
    EditStep(ProjectDocument* document, qint64 editedID)
        : EditStep(document, editedID, Options())
    {
    }
    ~EditStep() { finish(); }
    EditStep(const EditStep&) = delete;
    EditStep& operator=(const EditStep&) = delete;

    // A buffered edit is a step only when told so; a snapshot always is one.
    void setChanged(bool changed);
    bool changed() const { return m_changed; }
    // What follows the reload, in the order added.
    ViewsReload& then() { return m_reload; }
    // Ends the step now rather than at the end of the scope.
    void finish();

private:
    Project* project() const;
    void post(const QString& name, const QVariant& object = QVariant()) const;

    ProjectDocument* m_document;
    Options m_options;
    ViewsReload m_reload;
    std::optional<DrawingLock> m_lock;
    // What the plan named as edited before: a dropped step names it again.
    qint64 m_editedBefore = -1;
    // The plan's holds as the step found them.
    struct Held {
        bool criticalPath = false;
        bool operation = false;
        bool saveBuffer = false;
    } m_held;
    bool m_changed;
    bool m_finished = false;
};
