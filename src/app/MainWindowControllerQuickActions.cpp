// MainWindowController: the quick-actions bar, and the commands of the
// window's shared actions that only it offers so far.
#include "MainWindowController.h"

#include "CVDocument.h"
#include "CVTabBarController.h"
#include "Project.h"
#include "TaskInspectorController.h"
#include "TouchBarManager.h"

#include <QAction>
#include <QStackedWidget>
#include <QToolBar>

void MainWindowController::installQuickActions()
{
    m_touchBarManager = new TouchBarManager(m_document.get(), m_commandActions, this);
    QToolBar* bar = m_touchBarManager->toolBar();
    addToolBar(Qt::BottomToolBarArea, bar);
    bar->hide();
    CommandActions* commands = m_commandActions;
    commands->setHandler(Command::ShowQuickActions, [bar] { bar->setVisible(bar->isHidden()); });
    commands->setHandler(Command::Info, [this] { enableInspector(); });
    // Hidden by the toolbars' own menu too: the View menu's mark follows.
    connect(bar, &QToolBar::visibilityChanged, m_touchBarManager, &TouchBarManager::scheduleRefresh);

    // The selected groups, or all, as View > Expand and Collapse do.
    commands->setHandler(Command::Expand, [this] { collapseGroups(false, false); });
    commands->setHandler(Command::Collapse, [this] { collapseGroups(false, true); });
    commands->setHandler(Command::ExpandAll, [this] { collapseGroups(true, false); });
    commands->setHandler(Command::CollapseAll, [this] { collapseGroups(true, true); });
    // The selection's rows moved in the outline, each move one step of the plan's own.
    const std::pair<Command, void (*)(Project&, const std::vector<qint64>&)> moves[] = {
        {Command::MoveUp, [](Project& plan, const std::vector<qint64>&) { plan.moveTasksUp(); }},
        {Command::MoveDown, [](Project& plan, const std::vector<qint64>&) { plan.moveTasksDown(); }},
        {Command::MoveLeft, [](Project& plan, const std::vector<qint64>& ids) { plan.moveTasksLeft(ids); }},
        {Command::MoveRight, [](Project& plan, const std::vector<qint64>& ids) { plan.moveTasksRight(ids); }},
    };
    for (const auto& [command, move] : moves) {
        commands->setHandler(command, [this, move = move] {
            Project* plan = m_document->project();
            const ProjectOrganizer* organizer = m_document->projectOrganizer();
            if (chartGestureUnderWay() || !plan || !organizer || m_views->currentWidget() == m_network)
                return;
            const std::vector<qint64> ids = organizer->selectedTaskID;
            plan->generateBlocks(ids);
            move(*plan, ids);
        });
    }

    // The task inspector's completion and colour edits only ask for a refresh.
    if (TaskInspectorController* task = m_inspector->taskInspectorController()) {
        TouchBarManager* manager = m_touchBarManager;
        task->setTouchBar({[manager](float) { manager->scheduleRefresh(); },
                           [manager](const Color&) { manager->scheduleRefresh(); }});
    }
    m_touchBarManager->scheduleRefresh();
}
