#pragma once

#include <QString>

// The names of the command bus and of the model's change announcements,
// defined once; posters and observers use these constants.
namespace Notifications {

// Editing commands, answered by the view on screen.
inline const QString WillAddTask = QStringLiteral("WillAddTask");
inline const QString GDeleteTask = QStringLiteral("GDeleteTask");
inline const QString GroupTasks = QStringLiteral("GroupTasks");
inline const QString UngroupTasks = QStringLiteral("UngroupTasks");
inline const QString WillConnectTasks = QStringLiteral("WillConnectTasks");
inline const QString WillDisconnectTasks = QStringLiteral("WillDisconnectTasks");
inline const QString WillSelectAssignments = QStringLiteral("WillSelectAssignments");
inline const QString WillDeleteAssignments = QStringLiteral("WillDeleteAssignments");
inline const QString WillClearAssignments = QStringLiteral("WillClearAssignments");
inline const QString WillUndo = QStringLiteral("WillUndo");
inline const QString WillRedo = QStringLiteral("WillRedo");
inline const QString MoveCopyInPosition = QStringLiteral("MoveCopyInPosition");
// Copy and Cut of the selection (the chart's and the outline's edit commands
// and context menus); Paste is "MoveCopyInPosition".
inline const QString WillCopyTasks = QStringLiteral("WillCopyTasks");
inline const QString WillCutTasks = QStringLiteral("WillCutTasks");
// Announced when items are copied or cut; nothing needs to answer it.
inline const QString MoveCopyModeChanged = QStringLiteral("MoveCopyModeChanged");
// A command that could not be carried out (items not copied, a change that
// cannot be undone): the object is the message the document's window shows
// the user once the command is over.
inline const QString ShowErrorMessage = QStringLiteral("ShowErrorMessage");

// Selection and scrolling.
inline const QString ChangedSelectedTask = QStringLiteral("ChangedSelectedTask");
inline const QString SelectTask = QStringLiteral("SelectTask");
inline const QString MoveRowToVisibleRect = QStringLiteral("MoveRowToVisibleRect");

// Drawing lock, reloads and the undo protocol.
inline const QString RefrashLockAllDrawNotifications = QStringLiteral("RefrashLockAllDrawNotifications");
inline const QString ReloadAllRowsInGantView = QStringLiteral("ReloadAllRowsInGantView");
inline const QString RemoveRelation = QStringLiteral("RemoveRelation");
inline const QString ChangeResourcesCount = QStringLiteral("ChangeResourcesCount");
inline const QString RedrawRowExeptRelations = QStringLiteral("RedrawRowExeptRelations");
inline const QString IsTransformTask = QStringLiteral("IsTransformTask");
inline const QString ReloadAllResourceView = QStringLiteral("ReloadAllResourceView");
inline const QString ReloadAllInGantView = QStringLiteral("ReloadAllInGantView");
inline const QString UndoManagerAddChanges = QStringLiteral("UndoManagerAddChanges");
inline const QString UndoManagerAddProjectToBuffer = QStringLiteral("UndoManagerAddProjectToBuffer");
inline const QString UndoManagerMoveBufferProjectToList = QStringLiteral("UndoManagerMoveBufferProjectToList");
inline const QString UndoManagerCleanBuffer = QStringLiteral("UndoManagerCleanBuffer");
// Takes back the change bracketed since "UndoManagerAddProjectToBuffer" (a
// gesture given up with Escape): the buffered state is made live again, with
// no step and the edited mark as it was.
inline const QString UndoManagerRestoreBuffer = QStringLiteral("UndoManagerRestoreBuffer");
// Posted by a document when what a window shows of it (its name, the edited
// mark, Undo and Redo) may have changed: after every edit, undo and redo.
inline const QString DocumentStateChanged = QStringLiteral("DocumentStateChanged");
inline const QString PDidUndo = QStringLiteral("PDidUndo");
inline const QString PDidRedo = QStringLiteral("PDidRedo");
inline const QString PBaselineChange = QStringLiteral("PBaselineChange");
inline const QString TemplateChange = QStringLiteral("TemplateChange");

// Change announcements of the model.
inline const QString ChangeTask = QStringLiteral("ChangeTask");
inline const QString ChangeRelation = QStringLiteral("ChangeRelation");
inline const QString ChangeRelationsCount = QStringLiteral("ChangeRelationsCount");
inline const QString ConnectionTimeBuffer = QStringLiteral("ConnectionTimeBuffer");
inline const QString ChangeResource = QStringLiteral("ChangeResource");
inline const QString ChangeComplited = QStringLiteral("ChangeComplited");
inline const QString ChangeTaskStartDateObject = QStringLiteral("ChangeTaskStartDateObject");
inline const QString ChangeTaskEndDateObject = QStringLiteral("ChangeTaskEndDateObject");
inline const QString ChangeTaskDurationObject = QStringLiteral("ChangeTaskDurationObject");
inline const QString TaskColorChanged = QStringLiteral("TaskColorChanged");
inline const QString RefrashSideInfoViews = QStringLiteral("RefrashSideInfoViews");
inline const QString RefrashAssigment = QStringLiteral("RefrashAssigment");
inline const QString TasksRemoved = QStringLiteral("TasksRemoved");

// Announcements of the commands that ended, for whoever follows them (the
// outline puts the title editor on a new task).
inline const QString PDidNewTask = QStringLiteral("PDidNewTask");
inline const QString PDidDeleteTask = QStringLiteral("PDidDeleteTask");
inline const QString PGroupTask = QStringLiteral("PGroupTask");
inline const QString PConnectTasks = QStringLiteral("PConnectTasks");
inline const QString PAssignmentsChange = QStringLiteral("PAssignmentsChange");
inline const QString GCMType = QStringLiteral("GCMType");
// A value edited in the chart (by dragging) or in the outline's cells.
inline const QString GStartDateTask = QStringLiteral("GStartDateTask");
inline const QString GEndDateTask = QStringLiteral("GEndDateTask");
inline const QString GDurationTask = QStringLiteral("GDurationTask");
inline const QString GCompleteTask = QStringLiteral("GCompleteTask");
inline const QString GConnectTask = QStringLiteral("GConnectTask");
inline const QString GTVCompleteTask = QStringLiteral("GTVCompleteTask");
inline const QString GTVNotesTask = QStringLiteral("GTVNotesTask");
inline const QString GTVAssignedTask = QStringLiteral("GTVAssignedTask");
inline const QString TTAssigned = QStringLiteral("TTAssigned");
inline const QString TTComplation = QStringLiteral("TTComplation");
inline const QString TTDuration = QStringLiteral("TTDuration");
// Announced after a title edit in the task inspector, refused or not;
// nothing listens to it, it is posted all the same.
inline const QString TTTitle = QStringLiteral("TTTitle");
inline const QString TTEffort = QStringLiteral("TTEffort");
inline const QString TTConnectBuffer = QStringLiteral("TTConnectBuffer");
// The outline's duration popover closed.
inline const QString PopoverDurationClose = QStringLiteral("PopoverDurationClose");
// The appearance the reports are drawn in changed (posted for every document).
inline const QString ReportsChangedAppearance = QStringLiteral("ReportsChangedAppearance");

// Payload key of "ChangeTask": 1 asks for the item's links to be redrawn too.
inline const QString ReloadConnection = QStringLiteral("ReloadConnection");

} // namespace Notifications
