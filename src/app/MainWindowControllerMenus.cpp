// MainWindowController: the menu bar. Every item is the window's shared
// action for its command; what it does is set here, whether it is enabled,
// checked and how it reads is the command state's.
#include "MainWindowController.h"

#include "AboutWindowController.h"
#include "ApplicationInfo.h"
#include "BaselineCommands.h"
#include "CVDocument.h"
#include "CVTabBarController.h"
#include "DesktopLinks.h"
#include "DocumentController.h"
#include "GantView.h"
#include "HelpWindow.h"
#include "KeyboardShortcutsWindow.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "OutlineViewHideableOutline.h"
#include "PositionObject.h"
#include "PreferencesWindow.h"
#include "Project.h"
#include "ProjectSettings.h"
#include "RVFeedbackManager.h"
#include "SubMenuNewFromTemplate.h"
#include "TemplateCommands.h"
#include "ReportsWindowController.h"
#include "TimeAxis.h"
#include "TouchBarManager.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QToolBar>

// Fills the menu bar with the window's shared command actions and gives commands their handlers.
// The builders fetch actions through command(), so a menu item and a toolbar button for one
// command are the same object; a call without a handler leaves the present one in place, which
// lets a menu list commands whose work is set elsewhere. Apart from Help, the top-level menus
// recompute the command state as they open. Many handlers that touch the plan return at once while
// a chart gesture is under way.
QAction* MainWindowController::command(Command which, std::function<void()> handler)
{
    if (handler)
        m_commandActions->setHandler(which, std::move(handler));
    return m_commandActions->action(which);
}

// Adds a submenu that stands for a command, as command() does for a plain item. The title is left
// empty here because the binding to the command is what supplies it.
QMenu* MainWindowController::commandMenu(QMenu* parent, Command which)
{
    QMenu* menu = parent->addMenu(QString());
    m_commandActions->bindMenu(which, menu);
    return menu;
}

ReportsWindowController* MainWindowController::reportsWindowController() const
{
    // The cast is unchecked, so nothing but a ReportsWindowController may be stored in this
    // member, as showReports does.
    return static_cast<ReportsWindowController*>(m_reportsWindowController.data());
}

// Keeps one report window per main window. One still on screen is only brought forward; one that
// was closed or hidden is thrown away and built afresh from the document.
void MainWindowController::showReports()
{
    if (!m_reportsWindowController || !m_reportsWindowController->isVisible()) {
        // Deleting null does nothing, so the first call takes the same path as a rebuild.
        delete m_reportsWindowController;
        auto* reports = new ReportsWindowController(this, m_document.get());
        reports->setWindowTitle(tr("Report"));
        m_reportsWindowController = reports;
    }
    m_reportsWindowController->show();
    m_reportsWindowController->raise();
    m_reportsWindowController->activateWindow();
}

// Builds File, Edit and View, in that order, since the menu bar shows menus in the order they are
// added. The command actions, the document, the Gantt split and the view stack must exist already:
// all of them are used while building, not just when an item is chosen.
void MainWindowController::buildMenus()
{
    CommandActions* actions = m_commandActions;
    // Every menu shows the state as it stands when it opens.
    auto menu = [this, actions](const QString& title, const char* name) {
        QMenu* added = menuBar()->addMenu(title);
        added->setObjectName(QString::fromLatin1(name));
        // Connected before any other slot of the same menu, and Qt calls slots in connection
        // order, so later aboutToShow slots run after the state is fresh.
        connect(added, &QMenu::aboutToShow, actions, &CommandActions::recompute);
        return added;
    };

    QMenu* file = menu(tr("&File"), "fileMenu");
    file->addAction(command(Command::New, [this] { m_controller->newDocument(); }));
    file->addAction(command(Command::Open, [this] { m_controller->openWithDialog(this); }));
    m_recentMenu = commandMenu(file, Command::OpenRecent);
    // The list is rebuilt at each opening, so files opened or cleared through other windows show
    // up without any signal between windows.
    connect(m_recentMenu, &QMenu::aboutToShow, this, [this] {
        // Clearing also deletes the actions the menu owns, so the items of earlier openings do not
        // pile up.
        m_recentMenu->clear();
        for (const QString& path : m_controller->recentDocuments())
            m_recentMenu->addAction(menuItemText(QFileInfo(path).completeBaseName()), m_controller,
                                    [this, path] { m_controller->openDocument(path); })->setToolTip(path);
        m_recentMenu->addSeparator();
        // Added after the loop whatever its length: with no recent documents the menu still holds
        // this one item.
        m_recentMenu->addAction(tr("Clear Menu"), m_controller, [this] { m_controller->clearRecentDocuments(); });
    });
    // This submenu is a class of its own, so commandMenu cannot create it; it is added and then
    // bound to its command by hand, with the same effect.
    auto* fromTemplate = new SubMenuNewFromTemplate(m_controller, this);
    file->addMenu(fromTemplate);
    m_commandActions->bindMenu(Command::NewFromTemplate, fromTemplate);
    file->addSeparator();
    file->addAction(command(Command::Close, [this] { closeDocument(); }));
    file->addAction(command(Command::Save, [this] { save(); }));
    file->addAction(command(Command::SaveAs, [this] { saveAs(); }));
    // The gesture test comes before the commit, so a save asked for in the middle of a drag leaves
    // open editors as they are.
    file->addAction(command(Command::SaveAsTemplate, [this] {
        if (chartGestureUnderWay())
            return;
        // Text still in an editor belongs to the plan being saved.
        commitPendingEdits();
        TemplateCommands::saveTemplate(*m_controller, this);
    }));
    file->addAction(command(Command::Revert, [this] { revert(); }));
    file->addAction(command(Command::Duplicate, [this] {
        if (chartGestureUnderWay())
            return;
        // Text still in an editor belongs to the plan being copied.
        commitPendingEdits();
        m_controller->duplicateDocument(*m_document);
    }));
    file->addSeparator();
    file->addAction(command(Command::Reports, [this] { showReports(); }));
    file->addAction(command(Command::Print, [this] { printDocument(); }));
    file->addAction(command(Command::Export, [this] { actionExport(); }));
    // Only a document made by an import has a log to show.
    QAction* log =
        command(Command::ImportLog, [this] { m_controller->prompts().showImportLog(this, m_document->logImport()); });
    // Decided once, as the menus are built. A log that arrived in the document later would not
    // bring the item back through this line.
    log->setVisible(!m_document->logImport().isEmpty());
    file->addAction(log);
    file->addSeparator();
    QAction* quit = command(Command::Quit, [this] { m_controller->quit(); });
    // On macOS Qt moves an item with this role to the application menu; elsewhere it stays where
    // it is added.
    quit->setMenuRole(QAction::QuitRole);
    file->addAction(quit);

    QMenu* edit = menu(tr("&Edit"), "editMenu");
    // Undo and redo go over the bus to the view on screen.
    for (const auto& [which, name] :
         {std::pair{Command::Undo, Notifications::WillUndo}, std::pair{Command::Redo, Notifications::WillRedo}}) {
        // The handler outlives the loop and its list, so it takes its own copy of the name. During
        // a chart gesture the request is dropped, not kept for later.
        edit->addAction(command(which, [this, name = name] {
            if (chartGestureUnderWay())
                return;
            // The document goes along with the post, which ties the request to this window's plan
            // when several are open.
            NotificationCenter::defaultCenter().post(name, QVariant(), m_document.get());
            refreshState();
        }));
    }
    edit->addSeparator();
    // Cut and Copy are one command of the Gantt view's receiver whichever
    // view has the focus. Paste, Delete, Select All and Deselect All are
    // the focused view's own: the chart pastes around the row last clicked
    // and the outline around the selected row (both asking where when
    // items are on the pasteboard), and the outline's Select All takes its
    // open rows.
    GanttCommandReceiver& gantt = m_ganttSplit->receiver();
    // The capture refers to the split's own receiver, not to a copy, so that receiver has to live
    // as long as these actions can be triggered.
    edit->addAction(command(Command::Cut, [this, &gantt] {
        if (!chartGestureUnderWay())
            gantt.cutSelection();
    }));
    edit->addAction(command(Command::Copy, [this, &gantt] {
        if (!chartGestureUnderWay())
            gantt.copySelection();
    }));
    // Three cases, tried in order: focus in the outline, focus in the chart, then anything else,
    // such as an inspector. The first two hand over to the view; the last works out a position
    // itself.
    edit->addAction(command(Command::Paste, [this, &gantt] {
        if (chartGestureUnderWay())
            return;
        if (hasFocusIn(m_ganttSplit->outline())) {
            m_ganttSplit->outline()->paste();
            return;
        }
        if (hasFocusIn(m_ganttSplit->chart())) {
            runViewCommand(GantView::EditCommand::Paste);
            return;
        }
        // From elsewhere, after the last selected row (the end when none).
        const std::vector<qint64>& selection = gantt.organizer().selectedTaskID();
        // With tasks 4 and 9 selected in that order, back() gives 9 and the items go after task 9.
        // An empty selection must be tested first, since back() on an empty vector is undefined;
        // it sends a default position instead.
        const PositionObject where = selection.empty() ? PositionObject{}
                                                       : PositionObject{PositionObject::After, selection.back()};
        NotificationCenter::defaultCenter().post(Notifications::MoveCopyInPosition, where.toVariant(),
                                                 m_document.get());
    }));
    // These three pass only the name of the edit; runViewCommand finds the view it applies to, so
    // no view is fixed when the menu is built.
    edit->addAction(command(Command::Delete, [this] { runViewCommand(GantView::EditCommand::Delete); }));
    edit->addAction(command(Command::SelectAll, [this] { runViewCommand(GantView::EditCommand::SelectAll); }));
    edit->addAction(command(Command::DeselectAll, [this] { runViewCommand(GantView::EditCommand::DeselectAll); }));
    // What another program puts on the clipboard turns Paste on.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, actions, &CommandActions::scheduleRecompute);
    // Where Linux desktops keep the application's settings.
    edit->addSeparator();
    // The handler captures nothing: the preferences window is shared by the application and does
    // not depend on this main window staying open.
    QAction* preferences = command(Command::Preferences, [] { PreferencesWindow::showShared(); });
    preferences->setObjectName(QStringLiteral("preferencesAction"));
    preferences->setMenuRole(QAction::PreferencesRole);
    edit->addAction(preferences);

    QMenu* view = menu(tr("&View"), "viewMenu");
    // No handler is given for the two views because buildToolbar sets them, and it also puts the
    // pair into one exclusive group.
    view->addAction(command(Command::ViewGantt));
    view->addAction(command(Command::ViewNetwork));
    view->addSeparator();
    QMenu* timeScale = commandMenu(view, Command::TimeScale);
    timeScale->setObjectName(QStringLiteral("timeScaleMenu"));
    // The chart's zoom: a step of the scale, the date in the middle kept.
    timeScale->addAction(command(Command::ZoomIn, [this] { zoomView(true); }));
    timeScale->addAction(command(Command::ZoomOut, [this] { zoomView(false); }));
    timeScale->addSeparator();
    // The header's scales, the one shown checked.
    auto* modes = new QActionGroup(timeScale);
    // QT_TR_NOOP only marks the words for the translation tools; the translation itself happens at
    // tr(title) in the loop.
    const std::pair<const char*, TimeMode> scales[] = {{QT_TR_NOOP("Day"), TimeMode::Day},
                                                       {QT_TR_NOOP("Week"), TimeMode::Week},
                                                       {QT_TR_NOOP("Month"), TimeMode::Month},
                                                       {QT_TR_NOOP("Year"), TimeMode::Year}};
    for (const auto& [title, mode] : scales) {
        // The scales are plain menu items, not shared commands, so the command state does not
        // enable or tick them. The aboutToShow slot below does both.
        QAction* item = timeScale->addAction(tr(title), this, [this, mode = mode] {
            // The chart keeps its scale when the network diagram is the page on screen, even if
            // the item is triggered.
            if (m_views->currentWidget() == m_ganttSplit && !chartGestureUnderWay())
                m_ganttSplit->chart()->setTimeMode(mode);
        });
        item->setCheckable(true);
        // The mode is kept as an int so that the slot below can match an item to the chart's scale
        // without a separate table.
        item->setData(static_cast<int>(mode));
        modes->addAction(item);
    }
    // A click ticks its item even when the handler turned the request away, and the scale can
    // change by other routes. Reading the axis at each opening puts the tick back on the scale
    // really shown.
    connect(timeScale, &QMenu::aboutToShow, this, [this, modes] {
        const bool gantt = m_views->currentWidget() == m_ganttSplit;
        const int shown = static_cast<int>(m_ganttSplit->chart()->axis().timeMode());
        for (QAction* item : modes->actions()) {
            item->setEnabled(gantt);
            item->setChecked(item->data().toInt() == shown);
        }
    });
    view->addSeparator();
    // The groups of the selection, or all groups, in the view the window
    // shows (the Gantt view's and the network diagram's flags are apart).
    view->addAction(command(Command::Expand, [this] { collapseGroups(false, false); }));
    // The first argument says whether all groups are meant rather than the selected ones, the
    // second whether to collapse: (false, true) folds the selected groups, (true, false) opens all
    // of them.
    view->addAction(command(Command::Collapse, [this] { collapseGroups(false, true); }));
    view->addAction(command(Command::ExpandAll, [this] { collapseGroups(true, false); }));
    view->addAction(command(Command::CollapseAll, [this] { collapseGroups(true, true); }));
    connect(m_views, &QStackedWidget::currentChanged, actions, &CommandActions::scheduleRecompute);
    // Adds to the same View menu, so the place of this call decides where the baseline items
    // stand: after the group commands and before the toolbar switches.
    buildBaselineMenus(view);
    view->addSeparator();
    // Shown without a handler: the toolbar switch gets its own in buildToolbar, the quick-actions
    // switch in installQuickActions.
    view->addAction(command(Command::ShowToolbar));
    view->addAction(command(Command::ShowQuickActions));
    view->addAction(command(Command::FullScreen, [this] {
        // Exclusive-or flips the full-screen bit alone. A maximised window becomes maximised and
        // full screen, and the next call takes it back to maximised, not to its normal size.
        setWindowState(windowState() ^ Qt::WindowFullScreen);
        m_commandActions->scheduleRecompute();
    }));
    // Desktops without a key of their own for full screen get the usual F11.
    if (QAction* full = command(Command::FullScreen); full->shortcut().isEmpty())
        full->setShortcut(QKeySequence(Qt::Key_F11));
}

// Adds the Project menu: baselines, calendar, scheduling direction and granularity. The recompute
// on opening is connected by hand because the helper in buildMenus is local to that method.
void MainWindowController::buildProjectMenu()
{
    QMenu* project = menuBar()->addMenu(tr("&Project"));
    project->setObjectName(QStringLiteral("projectMenu"));
    connect(project, &QMenu::aboutToShow, m_commandActions, &CommandActions::recompute);
    project->addAction(command(Command::SetBaseline, [this] { setBaseline(); }));
    project->addAction(command(Command::DeleteBaseline, [this] { deleteShownBaseline(); }));
    project->addSeparator();
    // Opened by the calendars' own window where it is built.
    project->addAction(command(Command::Calendar));
    QMenu* direction = commandMenu(project, Command::Direction);
    auto* directions = new QActionGroup(direction);
    for (const auto& [which, value] : {std::pair{Command::DirectionForward, Direction::Forward},
                                       std::pair{Command::DirectionBackward, Direction::Backward}}) {
        // The plan is looked up at each click instead of being captured, because undo, redo and
        // revert can put another plan into the document. Without a plan the click does nothing.
        QAction* item = command(which, [this, value = value] {
            Project* plan = m_document->project();
            if (chartGestureUnderWay() || !plan)
                return;
            plan->direction(value);
            NotificationCenter::defaultCenter().post(QStringLiteral("PDirection"), QVariant(), m_document.get());
        });
        // Membership in the group makes the two directions exclusive, so ticking one clears the
        // other.
        directions->addAction(item);
        direction->addAction(item);
    }
    QMenu* granularity = commandMenu(project, Command::Granularity);
    auto* details = new QActionGroup(granularity);
    for (const auto& [which, value] : {std::pair{Command::GranularityExact, DetailingModeExact},
                                       std::pair{Command::GranularityHourly, DetailingModeHourly},
                                       std::pair{Command::GranularityDaily, DetailingModeDaily}}) {
        // Follows the direction items: settings are fetched at the click, changed first and
        // announced after, so a listener reading them finds the new value.
        QAction* item = command(which, [this, value = value] {
            ProjectSettings* settings = m_document->projectSettings();
            // The granularity already set changes nothing.
            if (chartGestureUnderWay() || !settings || settings->granuality() == value)
                return;
            settings->granuality(value);
            NotificationCenter::defaultCenter().post(QStringLiteral("PDetailing"), QVariant(), m_document.get());
        });
        details->addAction(item);
        granularity->addAction(item);
    }
}

// Adds Inspectors and Window. Inspectors is a fixed list of tabs; the lower part of Window is
// built anew at each opening from the controller's windows.
void MainWindowController::buildWindowMenus()
{
    QMenu* inspectors = menuBar()->addMenu(tr("&Inspectors"));
    inspectors->setObjectName(QStringLiteral("inspectorsMenu"));
    connect(inspectors, &QMenu::aboutToShow, m_commandActions, &CommandActions::recompute);
    // The handler comes from buildToolbar and calls enableInspector, the method the tab items
    // below use to open a collapsed pane.
    inspectors->addAction(command(Command::Inspectors));
    inspectors->addSeparator();
    // A collapsed pane opens on the chosen tab.
    for (const auto& [which, tab] : {std::pair{Command::InspectorView, CVTabBarController::ViewTab},
                                     std::pair{Command::InspectorProject, CVTabBarController::ProjectTab},
                                     std::pair{Command::InspectorResource, CVTabBarController::ResourceTab},
                                     std::pair{Command::InspectorTask, CVTabBarController::TaskTab}}) {
        inspectors->addAction(command(which, [this, tab = tab] {
            // enableInspector is called only for a collapsed pane, and before the tab is chosen,
            // so that an open pane merely changes tab.
            if (inspectorCollapsed())
                enableInspector();
            m_inspector->selectItem(tab);
            m_commandActions->scheduleRecompute();
        }));
    }

    QMenu* windows = menuBar()->addMenu(tr("&Window"));
    windows->setObjectName(QStringLiteral("windowMenu"));
    connect(windows, &QMenu::aboutToShow, m_commandActions, &CommandActions::recompute);
    windows->addAction(command(Command::Minimize, [this] { showMinimized(); }));
    windows->addAction(command(Command::WindowZoom, [this] { isMaximized() ? showNormal() : showMaximized(); }));
    windows->addSeparator();
    // This window is left out of the loop and raised last, so it ends up on top of the others and
    // takes the focus.
    windows->addAction(command(Command::BringAllToFront, [this] {
        for (MainWindowController* other : m_controller->windows())
            if (other != this)
                other->raise();
        raise();
        activateWindow();
    }));
    windows->addSeparator();
    // The application's open windows, this one checked, listed as the menu opens.
    auto* open = new QActionGroup(windows);
    // Runs after the recompute connected above. The old items go first, then one item per window
    // is added below the last separator.
    connect(windows, &QMenu::aboutToShow, this, [this, windows, open] {
        // actions() returns a list of its own, so deleting while looping is sound. A deleted
        // action leaves both the group and the menu by itself.
        for (QAction* old : open->actions())
            delete old;
        for (MainWindowController* other : m_controller->windows()) {
            // The group owns the item, which is how the next opening finds it again for deletion.
            QAction* item = new QAction(menuItemText(other->document()->displayName()), open);
            item->setCheckable(true);
            item->setChecked(other == this);
            item->setToolTip(other->document()->fileURL());
            // The data keeps the display name as the document gives it, apart from the text
            // prepared for the menu.
            item->setData(other->document()->displayName());
            // A window may be closed while its item still exists; QPointer then turns null and the
            // click does nothing, where a plain pointer would dangle.
            QPointer<MainWindowController> target(other);
            connect(item, &QAction::triggered, this, [target] {
                if (!target)
                    return;
                // Raising does not restore a minimised window, so that comes first. Others keep
                // their state: a maximised window stays maximised.
                if (target->isMinimized())
                    target->showNormal();
                target->raise();
                target->activateWindow();
            });
            windows->addAction(item);
        }
    });
}

// Adds the Help menu, called at the end of installShellHooks. It has no recompute on opening, so
// its items show the state last worked out.
void MainWindowController::buildHelpMenu()
{
    QMenu* help = menuBar()->addMenu(tr("&Help"));
    help->setObjectName(QStringLiteral("helpMenu"));
    // Returns the action it was given, so an item can be named and added in one expression.
    auto named = [](QAction* action, const char* name) {
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    help->addAction(named(command(Command::Help, [] { HelpWindow::showShared(HelpWindow::Page::Help); }),
                          "helpAction"));
    help->addAction(named(command(Command::KeyboardShortcuts, [this] { showKeyboardShortcuts(); }),
                          "shortcutsAction"));
    help->addSeparator();
    help->addAction(named(command(Command::OnlineSupport,
                                  [] { DesktopLinks::open(QUrl(ApplicationInfo::shared().helpPath())); }),
                          "supportAction"));
    help->addAction(named(command(Command::HowToVideos,
                                  [] { DesktopLinks::open(QUrl(ApplicationInfo::shared().howToVideoPath())); }),
                          "howToAction"));
    help->addSeparator();
    help->addAction(named(command(Command::Feedback,
                                  [this] {
                                      // The document is read when the item is chosen, and the
                                      // window is passed along with it; the last argument is an
                                      // empty text.
                                      RVFeedbackManager::shared().feedbackSheetAlert(m_document.get(), this,
                                                                                     QString());
                                  }),
                          "feedbackAction"));
    // Only a build that names its release page offers to look for a newer
    // version there; nothing is downloaded.
    const QString releases = ApplicationInfo::shared().releasePagePath();
    // Tested once while building: with an empty path the item is missing altogether, not greyed
    // out. The handler carries its own copy of the path.
    if (!releases.isEmpty())
        help->addAction(command(Command::CheckForUpdates, [releases] { DesktopLinks::open(QUrl(releases)); }));
    help->addSeparator();
    QAction* about = named(command(Command::About, [] { AboutWindowController::showShared(); }), "aboutAction");
    about->setMenuRole(QAction::AboutRole);
    help->addAction(about);
}

// The window's children serve as the record of the list, so no member has to be kept in step with
// it.
void MainWindowController::showKeyboardShortcuts()
{
    // One list per window, brought to the front when asked again.
    auto* shown = findChild<KeyboardShortcutsWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (!shown)
        shown = new KeyboardShortcutsWindow(menuBar(), this);
    // Reloaded at each request, new window or old, so that a list kept from before does not show
    // outdated shortcuts.
    shown->reload();
    shown->show();
    shown->raise();
    shown->activateWindow();
}
