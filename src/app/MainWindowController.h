#pragma once

#include "CVTabBarController.h"
#include "CommandActions.h"
#include "GantView.h"
#include "GanttSplitViewController.h"
#include "NotificationHandlers.h"
#include "SelectionCommandState.h"

#include <QMainWindow>
#include <QSplitter>

#include <memory>
#include <vector>

class CVDocument;
class DocumentController;
class DocumentDrawingResources;
class MainToolBar;
class QAction;
class QMenu;
class QStackedWidget;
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

    // The Edit menu's Undo and Redo.
    QAction* undoAction() const { return m_undoAction; }
    QAction* redoAction() const { return m_redoAction; }
    // The View menu's zoom commands.
    QAction* zoomInAction() const { return m_zoomInAction; }
    QAction* zoomOutAction() const { return m_zoomOutAction; }
    // The View menu's Expand, Collapse, Expand All and Collapse All.
    QAction* expandAction() const { return m_expandAction; }
    QAction* collapseAction() const { return m_collapseAction; }
    QAction* expandAllAction() const { return m_expandAllAction; }
    QAction* collapseAllAction() const { return m_collapseAllAction; }
    // The View menu's items enabled as the window's view and selection
    // stand now (done as the menu opens).
    void refreshViewCommands();
    // The Project menu's Set Baseline… and Delete Baseline, and the View
    // menu's Baseline submenu ("None", then the document's baselines oldest
    // first, the shown one checked).
    QAction* setBaselineAction() const { return m_setBaselineAction; }
    QAction* deleteBaselineAction() const { return m_deleteBaselineAction; }
    QMenu* baselineMenu() const { return m_baselineMenu; }
    // Opens the new-baseline sheet on this window; OK stores the plan of
    // this window's document.
    void setBaseline();
    // Shows the stored baseline `name` in the chart, or none for an empty name.
    void chooseBaseline(const QString& name);
    void deleteShownBaseline();
    // File > Export…: the export panel as a sheet on this window.
    void actionExport();

    CVDocument* document() const { return m_document.get(); }
    GanttSplitViewController* ganttSplitView() const { return m_ganttSplit; }
    QStackedWidget* viewsContainer() const { return m_views; }
    // The inspector pane, 300 points wide, which may be collapsed.
    CVTabBarController* inspectorSide() const { return m_inspector; }
    // Collapses the inspector side when it is shown, shows it when collapsed.
    void enableInspector();
    bool inspectorCollapsed() const;
    QSplitter* mainSplit() const { return m_mainSplit; }
    QWidget* networkDiagramView() const { return m_network; }

    // Shows the network diagram in place of the outline and chart, or back.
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
    // What the toolbar and the inspector show for the current selection,
    // worked out once the selection changed.
    const SelectionCommandState& commandState() const { return m_commandState; }
    // The window's one action per command, shared by every surface.
    CommandActions* commandActions() const { return m_commandActions; }
    // What the commands' rules read from this window now.
    CommandInputs commandInputs() const;

    // The document toolbar, and View > Show Toolbar's switch of it.
    MainToolBar* toolBar() const { return m_toolBar; }
    void setToolbarShown(bool shown);
    // Switches the critical path on or off as one undoable change.
    void switchCriticalPath();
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
    // The View menu's commands act on the view the window shows.
    void zoomChart(double delta);
    // Expand, Collapse (the selected groups), Expand All and Collapse All.
    void collapseGroups(bool all, bool collapsed);
    void buildViews();
    void buildMenus();
    // The Editor menu over the shared actions (MainWindowCommands.cpp).
    void buildEditorMenu();
    void rebuildAssignedResourceMenu(QMenu* menu);
    void buildBaselineMenus(QMenu* view);
    void rebuildBaselineMenu();
    void refreshBaselineCommands();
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
    QWidget* m_network = nullptr;
    CVTabBarController* m_inspector = nullptr;
    QAction* m_saveAction = nullptr;
    QAction* m_revertAction = nullptr;
    QAction* m_undoAction = nullptr;
    QAction* m_redoAction = nullptr;
    QAction* m_zoomInAction = nullptr;
    QAction* m_zoomOutAction = nullptr;
    QAction* m_expandAction = nullptr;
    QAction* m_collapseAction = nullptr;
    QAction* m_expandAllAction = nullptr;
    QAction* m_collapseAllAction = nullptr;
    QMenu* m_recentMenu = nullptr;
    QMenu* m_baselineMenu = nullptr;
    QAction* m_setBaselineAction = nullptr;
    QAction* m_deleteBaselineAction = nullptr;
    bool m_refreshPending = false;
    bool m_closeAsked = false;
    NotificationHandlers m_handlers;
    std::unique_ptr<DocumentDrawingResources> m_drawingResources;
    SelectionCommandState m_commandState;
    CommandActions* m_commandActions = nullptr;
    MainToolBar* m_toolBar = nullptr;
    bool m_commandStatePending = false;
    TouchBarManager* m_touchBarManager = nullptr;
};
