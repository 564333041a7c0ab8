// The Editor menu, built over the window's shared command actions.

#include "MainWindowController.h"

#include "CompletionStep.h"
#include "CVDocument.h"
#include "GanttViewCommands.h"
#include "Project.h"
#include "ResourceMenuItems.h"
#include "ToolbarMenus.h"
#include "RowOrganaizer.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>


// Fills the Editor menu with the window's shared actions, so an item and a toolbar button for one
// command are the same QAction. m_commandActions must exist before this runs. Items added through
// shared get no handler here; those added through bind do.
void MainWindowController::buildEditorMenu()
{
    // The posted commands' handlers are set with the toolbar's.
    CommandActions* actions = m_commandActions;
    auto bind = [actions](Command command, std::function<void()> handler) {
        actions->setHandler(command, std::move(handler));
        return actions->action(command);
    };
    auto shared = [actions](Command command) { return actions->action(command); };

    QMenu* editor = menuBar()->addMenu(tr("E&ditor"));
    editor->setObjectName(QStringLiteral("editorMenu"));
    // Enabled and checked states are worked out again on each opening, before the user sees the
    // items.
    connect(editor, &QMenu::aboutToShow, actions, &CommandActions::recompute);

    QMenu* add = editor->addMenu(QString());
    actions->bindMenu(Command::Add, add);
    add->addAction(shared(Command::AddTask));
    add->addAction(shared(Command::AddMilestone));
    add->addAction(shared(Command::AddGroup));

    QMenu* move = editor->addMenu(QString());
    actions->bindMenu(Command::Move, move);
    // Nothing moves in the network diagram or while a bar is dragged.
    auto moving = [this](GanttViewCommands::MoveDirection direction) {
        // The project and organizer are looked up on each run, so the handler holds no pointer
        // from before a revert. Only the window and the direction are captured.
        return [this, direction] {
            Project* project = m_document->project();
            const ProjectOrganizer* organizer = m_document->projectOrganizer();
            if (chartGestureUnderWay() || !project || !organizer || networkShown())
                return;
            GanttViewCommands::moveSelection(*project, organizer->selectedTaskID, direction);
        };
    };
    move->addAction(bind(Command::MoveUp, moving(GanttViewCommands::MoveDirection::Up)));
    move->addAction(bind(Command::MoveDown, moving(GanttViewCommands::MoveDirection::Down)));
    move->addAction(bind(Command::MoveLeft, moving(GanttViewCommands::MoveDirection::Left)));
    move->addAction(bind(Command::MoveRight, moving(GanttViewCommands::MoveDirection::Right)));

    editor->addSeparator();
    editor->addAction(shared(Command::Group));
    editor->addAction(shared(Command::Ungroup));
    editor->addSeparator();
    QMenu* connectMenu = editor->addMenu(QString());
    actions->bindMenu(Command::ConnectMenu, connectMenu);
    connectMenu->addAction(shared(Command::ConnectSS));
    connectMenu->addAction(shared(Command::ConnectSF));
    connectMenu->addAction(shared(Command::ConnectFS));
    connectMenu->addAction(shared(Command::ConnectFF));
    editor->addAction(shared(Command::Disconnect));
    editor->addSeparator();
    // The first flag picks all groups or just the selected ones, the second folds or unfolds:
    // (true, false) expands everything, (false, true) collapses the selection. collapseGroups
    // itself refuses during a drag and leaves no undo step when nothing would change.
    editor->addAction(bind(Command::CollapseAll, [this] { collapseGroups(true, true); }));
    editor->addAction(bind(Command::ExpandAll, [this] { collapseGroups(true, false); }));
    editor->addAction(bind(Command::Collapse, [this] { collapseGroups(false, true); }));
    editor->addAction(bind(Command::Expand, [this] { collapseGroups(false, false); }));
    editor->addSeparator();
    QMenu* assigned = editor->addMenu(QString());
    actions->bindMenu(Command::AssignedResource, assigned);
    // Filled when the submenu itself opens. The Editor menu opened before it and has already
    // recomputed the state that the marks are read from.
    connect(assigned, &QMenu::aboutToShow, this, [this, assigned] { rebuildAssignedResourceMenu(assigned); });
    editor->addAction(shared(Command::ClearAssignments));
    editor->addSeparator();
    QMenu* completed = editor->addMenu(QString());
    actions->bindMenu(Command::Completed, completed);
    // The window's Alt+= and Alt+- carry out the steps; the items show the
    // keys without taking them.
    for (Command step : {Command::CompletionIncrease, Command::CompletionDecrease}) {
        // raise is fixed per item as the loop runs: true for CompletionIncrease, false for
        // CompletionDecrease.
        QAction* item = bind(step, [this, raise = step == Command::CompletionIncrease] {
            if (!chartGestureUnderWay())
                CompletionStep::apply(*m_document, raise);
        });
        // With Qt's default window context, the same keys bound twice would be ambiguous and
        // neither binding would fire. The context belongs to the shared action, so it holds
        // wherever else that action is shown.
        item->setShortcutContext(Qt::WidgetShortcut);
        completed->addAction(item);
    }

    // Gives the newly bound actions and submenus their state now, as a shortcut can be pressed
    // before the menu is first opened.
    actions->recompute();
}

void MainWindowController::rebuildAssignedResourceMenu(QMenu* menu)
{
    // Deletes the items the menu owns, so no pointer to one may be kept across openings.
    menu->clear();
    // The mark the user saw decides; with no item or no such resource left,
    // nothing is posted.
    ResourceMenuItems::fill(*menu, m_document.get(), m_commandActions->state(), this,
                            [this](qint64 id, CommandState::Mark mark) {
                                // The drag is checked at the click, not when the list is built,
                                // and the resource is passed by id.
                                if (!chartGestureUnderWay())
                                    ToolbarMenus::toggleAssignment(m_document.get(), id, mark);
                            });
}
