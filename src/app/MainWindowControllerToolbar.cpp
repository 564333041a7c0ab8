// MainWindowController: the toolbar, and the commands of the window's shared
// actions that it offers.
#include "MainWindowController.h"

#include "ApplicationInfo.h"
#include "BaselineCommands.h"
#include "DrawingNetForProject.h"
#include "CVDocument.h"
#include "CommandActions.h"
#include "MainToolBar.h"
#include "NetworkDiagramView.h"
#include "NetworkDiagramViewController.h"
#include "OutlineViewHideableOutline.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "Pasteboard.h"
#include "ProjectSettings.h"
#include "RowOrganaizer.h"
#include "TouchBarManager.h"
#include "UndoRedoManager.h"
#include "ViewInspectorController.h"

#include <QActionGroup>
#include <QMimeData>
#include <QStackedWidget>

// Connects the shared command actions to the document and the views, and turns the present
// situation into the inputs their state is worked out from. buildToolbar installs commandInputs as
// the source, sets handlers and subscribes to the changes that schedule a recompute. Handlers
// mostly post a notification or call a window method; the state then comes back through
// commandInputs, not from the handler. The inputs must be installed before the first recompute,
// and the Gantt split and the view stack must exist before buildToolbar runs.
void MainWindowController::buildToolbar()
{
    CommandActions* commands = m_commandActions;
    commands->setInputs([this] { return commandInputs(); });

    // The view switch and View > Gantt / Network: one exclusive pair.
    auto* views = new QActionGroup(commands);
    views->setExclusive(true);
    views->addAction(commands->action(Command::ViewGantt));
    views->addAction(commands->action(Command::ViewNetwork));
    // Both handlers go through one method with a flag, so either command can be chosen again
    // without toggling the view away.
    commands->setHandler(Command::ViewGantt, [this] { showNetworkDiagram(false); });
    commands->setHandler(Command::ViewNetwork, [this] { showNetworkDiagram(true); });
    commands->setHandler(Command::Calendar, [this] { showCalendarSettings(); });

    // Commands the view on screen carries out, posted for this document.
    const struct {
        Command command;
        // Only a reference while the table is read; the handlers below take copies, because the
        // table is gone when buildToolbar returns.
        const QString& name;
        // Sent along with the notification as its argument, and left invalid where the command
        // needs none. Plain Connect sends 0, the same as ConnectFS, so the two ask for the same
        // link.
        QVariant object;
    } posted[] = {
        {Command::AddTask, Notifications::WillAddTask, 2u},
        {Command::AddGroup, Notifications::WillAddTask, 3u},
        {Command::AddMilestone, Notifications::WillAddTask, 1u},
        {Command::Connect, Notifications::WillConnectTasks, 0u},
        {Command::ConnectSS, Notifications::WillConnectTasks, 3u},
        {Command::ConnectSF, Notifications::WillConnectTasks, 2u},
        {Command::ConnectFS, Notifications::WillConnectTasks, 0u},
        {Command::ConnectFF, Notifications::WillConnectTasks, 1u},
        {Command::Disconnect, Notifications::WillDisconnectTasks, QVariant()},
        {Command::Group, Notifications::GroupTasks, QVariant()},
        {Command::Ungroup, Notifications::UngroupTasks, QVariant()},
    };
    for (const auto& [command, name, object] : posted) {
        // The gesture test sits inside the handler, so it is made at each click and not once when
        // the handler is set.
        commands->setHandler(command, [this, name = name, object = object] {
            if (!chartGestureUnderWay())
                NotificationCenter::defaultCenter().post(name, object, m_document.get());
        });
    }
    // One group selected: the button ungroups it.
    commands->setHandler(Command::GroupOrUngroup, [this, commands] {
        // The choice is read from the label in the command state, so the button does what it says:
        // if the label equals the title of Ungroup it ungroups, otherwise it groups.
        const bool ungroup =
            commands->state().flags(Command::GroupOrUngroup).label == CommandActions::title(Command::Ungroup);
        // Triggering the other action reuses its handler, including the gesture test, instead of
        // repeating the post here.
        commands->action(ungroup ? Command::Ungroup : Command::Group)->trigger();
    });
    // One gesture test covers both posts, so the second never goes out without the first.
    commands->setHandler(Command::ClearAssignments, [this] {
        if (chartGestureUnderWay())
            return;
        NotificationCenter& center = NotificationCenter::defaultCenter();
        center.post(Notifications::WillClearAssignments, QVariant(), m_document.get());
        center.post(Notifications::TTAssigned, QVariant(), m_document.get());
    });
    commands->setHandler(Command::CriticalPath, [this] { switchCriticalPath(); });
    commands->setHandler(Command::Inspectors, [this] { enableInspector(); });
    // m_toolBar is read when the command runs, so it may be created further down.
    commands->setHandler(Command::ShowToolbar, [this] { setToolbarShown(m_toolBar->isHidden()); });

    // The chart's and the outline's context menus follow the same state.
    const auto windowState = [commands] {
        // Recomputed at once and not scheduled, because the context menu needs the state in the
        // same call.
        commands->recompute();
        return commands->state();
    };
    m_ganttSplit->chart()->setCommandStateSource(windowState);
    m_ganttSplit->outline()->setCommandStateSource(windowState);

    m_toolBar = new MainToolBar(this);
    addToolBar(Qt::TopToolBarArea, m_toolBar);

    // What the actions show follows the selection, the history, the
    // baselines and the view, once per turn of the event loop.
    for (const QString& name :
         {Notifications::ChangedSelectedTask, Notifications::SelectTask, Notifications::PDidUndo,
          Notifications::PDidRedo, Notifications::DocumentStateChanged, Notifications::PBaselineChange,
          Notifications::PAssignmentsChange, ViewInspectorController::VTShowCriticalPath}) {
        m_handlers.on(name, [commands](const Notification&) { commands->scheduleRecompute(); });
    }
    connect(m_views, &QStackedWidget::currentChanged, commands, &CommandActions::scheduleRecompute);
    connect(m_toolBar, &QToolBar::visibilityChanged, commands, &CommandActions::scheduleRecompute);
    // The first state is computed directly, once inputs, handlers and toolbar are in place, so the
    // actions do not wait for an event.
    commands->recompute();
}

// Takes a fresh snapshot at each call and changes nothing. The project and the settings may be
// null and are passed on as such; the undo manager and the organiser are used unchecked and must
// exist.
CommandInputs MainWindowController::commandInputs() const
{
    CommandInputs in;
    in.project = m_document->project();
    in.settings = m_document->projectSettings();
    in.selection = m_document->projectOrganizer()->selectedTaskID;
    in.viewMode = networkShown() ? 1 : 0;
    UndoRedoManager* history = m_document->undoRedoManager();
    in.canUndo = history->canUndo();
    in.canRedo = history->canRedo();
    in.baselines = BaselineCommands::baselines(*m_document);
    in.shownBaseline = BaselineCommands::shownBaseline(*m_document);
    in.hasFile = !m_document->fileURL().isEmpty();
    in.edited = m_document->isDocumentEdited();
    in.inspectorShown = !inspectorCollapsed();
    // The pointer tests allow a call before the bars are built. isHidden is asked, not isVisible,
    // because a bar in a window not yet shown is invisible without having been hidden.
    in.toolbarShown = m_toolBar && !m_toolBar->isHidden();
    in.quickActionsShown = m_touchBarManager && !m_touchBarManager->toolBar()->isHidden();
    const QMimeData* pasted = Pasteboard::general().mimeData();
    // Either the program's own task format or plain text is enough to turn Paste on.
    in.canPaste = pasted && (pasted->hasFormat(PasteboardTypes::CVTaskCopyType) || pasted->hasText());
    // What the row organiser answers for the view on screen.
    const RowOrganaizer& rows = m_ganttSplit->rows();
    // The argument picks the question: false asks whether the groups are expanded, true whether
    // they are collapsed. With some of each, both answers can be false.
    in.allExpanded = rows.isCollapseAll(false);
    in.allCollapsed = rows.isCollapseAll(true);
    in.selectionExpanded = rows.isCollapseSelections(false);
    in.selectionCollapsed = rows.isCollapseSelections(true);
    // The chart's scale and the diagram's magnification stop at their ends.
    const float scale = in.settings ? in.settings->horisontalScale() : 0.0f;
    // A smaller scale means zoomed in. At exactly minScale zooming in is off while zooming out
    // stays on; without settings both are off.
    in.canZoomIn = in.viewMode == 0 && in.settings && scale > DrawingNetForProject::minScale;
    in.canZoomOut = in.viewMode == 0 && in.settings && scale < DrawingNetForProject::maxScale;
    // Replaces the two zoom flags, which are false here because the lines above require view mode
    // 0.
    if (in.viewMode == 1) {
        const NetworkDiagramView* diagram = m_network->networkDiagramView();
        in.canZoomIn = diagram->canZoomIn();
        in.canZoomOut = diagram->canZoomOut();
        // Select All while some shown box is not selected.
        in.canSelectAll = m_network->canSelectAll();
    }
    in.updatesAvailable = !ApplicationInfo::releasePagePath().isEmpty();
    in.hasImportLog = !m_document->logImport().isEmpty();
    in.calendarsAvailable = true;
    in.reportsAvailable = true;
    in.templatesAvailable = true;
    in.printAvailable = true;
    in.fullScreen = isFullScreen();
    return in;
}

void MainWindowController::setToolbarShown(bool shown)
{
    // Showing or hiding also makes the bar signal its visibility; scheduled recomputes are merged,
    // so asking again costs nothing more.
    m_toolBar->setVisible(shown);
    m_commandActions->scheduleRecompute();
}

void MainWindowController::switchCriticalPath()
{
    ProjectSettings* settings = m_document->projectSettings();
    // Without settings there is nothing to switch, and during a chart gesture the request is
    // dropped.
    if (chartGestureUnderWay() || !settings)
        return;
    // One undoable change: computed when switched on, the rows redrawn when off.
    settings->criticalPath().setEnabled(!settings->criticalPathEnabled());
    // Posted after the change, so listeners see the new value. buildToolbar subscribes to this
    // name, which is how the command's own mark gets refreshed.
    NotificationCenter::defaultCenter().post(ViewInspectorController::VTShowCriticalPath, QVariant(), m_document.get());
}
