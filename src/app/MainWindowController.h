#pragma once

#include "CVTabBarController.h"
#include "CommandActions.h"
#include "GantView.h"
#include "GanttSplitViewController.h"
#include "NotificationHandlers.h"

#include <QMainWindow>
#include <QPointer>
#include <QSplitter>

#include <functional>
#include <memory>
#include <vector>

class CVDocument;
class PrintableView;
class DocumentController;
class DocumentDrawingResources;
class MainToolBar;
class NetworkDiagramViewController;
class QAction;
class QMenu;
class QStackedWidget;
class RVProjectCalendarsWindowController;
class ReportsWindowController;
class TouchBarManager;

// The window of one document: the views container (the outline and chart
// split, or the network diagram) beside the inspector side, 300 points wide.
// It owns its document; closing the window releases both.
class MainWindowController : public QMainWindow {
    Q_OBJECT

public:
    static constexpr int InspectorWidth = 300;

    MainWindowController(std::unique_ptr<CVDocument> document, DocumentController* controller);
    ~MainWindowController() override;

    // The menu bar's items are the window's shared actions: Edit's Undo and
    // Redo, View's zoom, Expand, Collapse, Expand All and Collapse All.
    QAction* undoAction() const { return m_commandActions->action(Command::Undo); }
    QAction* redoAction() const { return m_commandActions->action(Command::Redo); }
    QAction* zoomInAction() const { return m_commandActions->action(Command::ZoomIn); }
    QAction* zoomOutAction() const { return m_commandActions->action(Command::ZoomOut); }
    QAction* expandAction() const { return m_commandActions->action(Command::Expand); }
    QAction* collapseAction() const { return m_commandActions->action(Command::Collapse); }
    QAction* expandAllAction() const { return m_commandActions->action(Command::ExpandAll); }
    QAction* collapseAllAction() const { return m_commandActions->action(Command::CollapseAll); }
    // Every action's enabled and checked state as the window stands now
    // (done as a menu opens).
    void refreshViewCommands() { m_commandActions->recompute(); }
    // The Project menu's Set Baseline… and Delete Baseline, and the View
    // menu's Baseline submenu ("None", then the document's baselines oldest
    // first, the shown one checked).
    QAction* setBaselineAction() const { return m_commandActions->action(Command::SetBaseline); }
    QAction* deleteBaselineAction() const { return m_commandActions->action(Command::DeleteBaseline); }
    QMenu* baselineMenu() const { return m_baselineMenu; }
    // Opens the new-baseline sheet on this window; OK stores the plan of
    // this window's document.
    void setBaseline();
    // Shows the stored baseline `name` in the chart, or none for an empty name.
    void chooseBaseline(const QString& name);
    void deleteShownBaseline();
    // File > Export…: the export panel as a sheet on this window.
    void actionExport();
    // File > Print…: the print dialog on this window, for the network
    // diagram when it is shown, else for the Gantt chart.
    void printDocument();
    // Makes the view a print job pages through, on a copy of `document`:
    // the network diagram's or the chart's; none when it cannot be made.
    using PrintViewMaker = std::function<std::unique_ptr<PrintableView>(const CVDocument& document, bool network)>;
    void setPrintViewMaker(PrintViewMaker maker) { m_printViewMaker = std::move(maker); }

    CVDocument* document() const { return m_document.get(); }
    GanttSplitViewController* ganttSplitView() const { return m_ganttSplit; }
    QStackedWidget* viewsContainer() const { return m_views; }
    // The inspector pane, 300 points wide, which may be collapsed.
    CVTabBarController* inspectorSide() const { return m_inspector; }
    // Collapses the inspector side when it is shown, shows it when collapsed.
    void enableInspector();
    bool inspectorCollapsed() const;
    QSplitter* mainSplit() const { return m_mainSplit; }
    QWidget* networkDiagramView() const;
    NetworkDiagramViewController* networkDiagramViewController() const { return m_network; }
    bool networkShown() const;

    // Shows the network diagram in place of the outline and chart, or back.
    // Each switch to the diagram hands it the document, which rebuilds it
    // and registers its command handlers once; the chart's leave as it hides.
    void showNetworkDiagram(bool network);

    // The window's file commands; false when the user cancelled or the
    // file could not be written (the user was told).
    bool save();
    bool saveAs();
    bool revert();
    // Asks about unsaved changes and closes; false when the user cancelled.
    bool closeDocument();

    // The title (name and modified mark) and the commands' enabling follow
    // the document.
    void refreshState();

    // The key under which the window frame of a saved document is kept.
    static QString frameKey(const QString& path);

    // The fonts, colours, images and date formats this document's views
    // draw with, made on first use.
    DocumentDrawingResources& drawingResources();
    // Enabled, checked and label of every command as last worked out
    // (once per selection change or announcement, and as a menu opens).
    const CommandState& commandState() const { return m_commandActions->state(); }
    // The window's one action per command, shared by every surface.
    CommandActions* commandActions() const { return m_commandActions; }
    // What the commands' rules read from this window now.
    CommandInputs commandInputs() const;

    // The document toolbar, and View > Show Toolbar's switch of it.
    MainToolBar* toolBar() const { return m_toolBar; }
    void setToolbarShown(bool shown);
    // Switches the critical path on or off as one undoable change.
    void switchCriticalPath();
    // Opens the calendars dialog on this window's plan, one at a time.
    void showCalendarSettings();
    RVProjectCalendarsWindowController* calendarsDialog() const;
    // File > Reports: the reports window of this document, above this
    // window; a new one (showing the short report) once the last was closed.
    void showReports();
    ReportsWindowController* reportsWindowController() const;
    // The quick actions: a toolbar, hidden at first, chosen by the selection.
    TouchBarManager* touchBarManager() const { return m_touchBarManager; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // After a save: tells the user what failed, or notes the file among the
    // recent ones; the window's state follows either way.
    bool saved(bool done, const QString& error);
    // Stores what an inspector field holds unstored (a note being typed).
    void commitPendingEdits();
    // Whether the keyboard focus is in the view or one of its children.
    bool hasFocusIn(const QWidget* view) const;
    // Whether the chart's pointer gesture holds its undo step open: the
    // window's keys then change nothing, as the chart's own do not, since
    // Escape would take their change back with no step.
    bool chartGestureUnderWay() const;
    // An Edit menu command in the outline when it has the focus, else in
    // the chart; nothing when the view has it disabled.
    void runViewCommand(GantView::EditCommand command);
    // The View menu's commands act on the view the window shows: the
    // chart's scale or the diagram's magnification.
    void zoomChart(double delta);
    void zoomView(bool in);
    // Delete, Select All and Deselect All on the diagram while it is shown.
    void runNetworkCommand(GantView::EditCommand command);
    // Expand, Collapse (the selected groups), Expand All and Collapse All.
    void collapseGroups(bool all, bool collapsed);
    void buildViews();
    void buildMenus();
    // The Project menu, the Inspectors and Window menus (MainWindowControllerMenus.cpp).
    void buildProjectMenu();
    void buildWindowMenus();
    // The shared action of a command, its handler set when one is given.
    QAction* command(Command which, std::function<void()> handler = {});
    // A submenu standing for a command, added to `parent`.
    QMenu* commandMenu(QMenu* parent, Command which);
    // Help > Keyboard Shortcuts: the keys of the live menu items.
    void showKeyboardShortcuts();
    // The Editor menu over the shared actions (MainWindowCommands.cpp).
    void buildEditorMenu();
    void rebuildAssignedResourceMenu(QMenu* menu);
    void buildBaselineMenus(QMenu* view);
    void rebuildBaselineMenu();
    void scheduleRefresh();
    void rememberFrame();
    void restoreFrame();
    // The Help menu, the completion keys, the clipboard and the first frame
    // of an untitled window (MainWindowControllerShell.cpp).
    void installShellHooks();
    void buildHelpMenu();
    // The toolbar and the handlers of its commands (MainWindowControllerToolbar.cpp).
    void buildToolbar();
    // The quick-actions bar and what it reads (MainWindowControllerQuickActions.cpp).
    void installQuickActions();

    std::unique_ptr<CVDocument> m_document;
    DocumentController* m_controller;
    QSplitter* m_mainSplit = nullptr;
    QStackedWidget* m_views = nullptr;
    GanttSplitViewController* m_ganttSplit = nullptr;
    NetworkDiagramViewController* m_network = nullptr;
    CVTabBarController* m_inspector = nullptr;
    QMenu* m_recentMenu = nullptr;
    QMenu* m_baselineMenu = nullptr;
    bool m_refreshPending = false;
    bool m_closeAsked = false;
    NotificationHandlers m_handlers;
    std::unique_ptr<DocumentDrawingResources> m_drawingResources;
    CommandActions* m_commandActions = nullptr;
    QPointer<QWidget> m_calendarsDialog;
    QPointer<QWidget> m_reportsWindowController;
    MainToolBar* m_toolBar = nullptr;
    bool m_selectionShowPending = false;
    TouchBarManager* m_touchBarManager = nullptr;
    PrintViewMaker m_printViewMaker;
};
