// MainWindowController: the quick-actions bar. Its buttons are the window's
// shared actions, whose commands the menus set.
#include "MainWindowController.h"

#include "CVDocument.h"
#include "CVTabBarController.h"
#include "TaskInspectorController.h"
#include "TouchBarManager.h"

#include <QAction>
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

    // The task inspector's completion and colour edits only ask for a refresh.
    if (TaskInspectorController* task = m_inspector->taskInspectorController()) {
        TouchBarManager* manager = m_touchBarManager;
        task->setTouchBar({[manager](float) { manager->scheduleRefresh(); },
                           [manager](const Color&) { manager->scheduleRefresh(); }});
    }
    m_touchBarManager->scheduleRefresh();
}
