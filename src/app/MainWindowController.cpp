#include "MainWindowController.h"

#include "BaselineCommands.h"
#include "CVDocument.h"
#include "CVTabBarController.h"
#include "GantView.h"
#include "DocumentDrawingResources.h"
#include "DrawingLock.h"
#include "DocumentController.h"
#include "NotificationCenter.h"
#include "ExportPanel.h"
#include "NetworkDiagramView.h"
#include "NetworkDiagramViewController.h"
#include "NetworkDiagramPrintView.h"
#include "NewBaselineDialog.h"
#include "NotificationNames.h"
#include "OutlineViewHideableOutline.h"
#include "PreferencesWindow.h"
#include "PrintPanel.h"
#include "PrintView.h"
#include "Project.h"
#include "RowOrganaizer.h"
#include "UndoRedoManager.h"
#include "ViewInspectorController.h"
#include "ViewsReload.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

MainWindowController::MainWindowController(std::unique_ptr<CVDocument> document, DocumentController* controller)
    : m_document(std::move(document))
    , m_controller(controller)
    , m_handlers(m_document.get())
{
    // Registered for the window's life, each handler as it is declared.
    m_handlers.add();
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1200, 760);
    // Every menu item, button and quick action of the window is one of these.
    m_commandActions = new CommandActions(this);
    buildViews();
    buildMenus();
    buildProjectMenu();
    buildToolbar();
    buildEditorMenu();
    buildWindowMenus();
    restoreFrame();
    installShellHooks();
    installQuickActions();

    // The title, the edited mark and Undo and Redo follow the document.
    m_handlers.on(Notifications::DocumentStateChanged, [this](const Notification&) { scheduleRefresh(); });
    // Told once the command that failed is over, not while it runs.
    m_handlers.on(Notifications::ShowErrorMessage, [this](const Notification& notification) {
        QMetaObject::invokeMethod(
            this,
            [this, message = notification.object().toString()] { m_controller->prompts().showError(this, message); },
            Qt::QueuedConnection);
    });
    refreshState();
}

MainWindowController::~MainWindowController()
{
    // An open calendars dialog works on the document's plan: it ends (and
    // lets its working copies go) while the plan is still there.
    delete m_calendarsDialog.data();
    // So does an open print dialog: its pages write into the document.
    delete findChild<PrintPanel*>(QString(), Qt::FindDirectChildrenOnly);
    m_handlers.remove();
    // The views (and the receiver registered with them) go before their document.
    delete takeCentralWidget();
    delete m_commandActions;
}

void MainWindowController::buildViews()
{
    auto* content = new QWidget(this);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* topSeparator = new QFrame(content);
    topSeparator->setObjectName(QStringLiteral("topSeperator"));
    topSeparator->setFrameShape(QFrame::HLine);
    topSeparator->setFixedHeight(1);
    layout->addWidget(topSeparator);

    m_mainSplit = new QSplitter(Qt::Horizontal, content);
    m_mainSplit->setObjectName(QStringLiteral("MainSplitView"));
    m_mainSplit->setHandleWidth(1);

    m_views = new QStackedWidget(m_mainSplit);
    m_views->setObjectName(QStringLiteral("ViewsDiagram"));
    m_ganttSplit = new GanttSplitViewController(m_document.get(), m_views);
    m_network = new NetworkDiagramViewController(m_views);
    // The menus' zoom items follow the diagram's limits, the window its selection.
    connect(m_network->networkDiagramView(), &NetworkDiagramView::magnificationChanged, m_commandActions,
            &CommandActions::scheduleRecompute);
    m_views->addWidget(m_ganttSplit);
    m_views->addWidget(m_network);
    m_views->setCurrentWidget(m_ganttSplit);
    // The chart's collapse commands act on the view the window shows.
    m_ganttSplit->rows().setViewModeSource([this] { return networkShown() ? 1 : 0; });

    m_inspector = new CVTabBarController(m_document.get(), m_mainSplit);
    // The view inspector's baseline commands are the window's, with its
    // checks and menus.
    m_inspector->viewInspectorController()->setBaselineActions(
        {[this](const QString& name) { chooseBaseline(name); }, [this] { deleteShownBaseline(); }});
    // The inspector side may be collapsed but never resized.
    m_inspector->setMinimumWidth(InspectorWidth);
    m_inspector->setMaximumWidth(InspectorWidth);
    m_mainSplit->addWidget(m_views);
    m_mainSplit->addWidget(m_inspector);
    m_mainSplit->setStretchFactor(0, 1);
    m_mainSplit->setStretchFactor(1, 0);
    m_mainSplit->setCollapsible(0, false);
    m_mainSplit->handle(1)->setEnabled(false);
    layout->addWidget(m_mainSplit, 1);
    setCentralWidget(content);
}

void MainWindowController::enableInspector()
{
    // A hidden side takes no room in the split and its inspectors stop
    // listening; shown again, the front one reloads.
    m_inspector->setVisible(inspectorCollapsed());
}

bool MainWindowController::inspectorCollapsed() const
{
    return m_inspector->isHidden();
}

QWidget* MainWindowController::networkDiagramView() const
{
    return m_network;
}

bool MainWindowController::networkShown() const
{
    return m_views->currentWidget() == static_cast<const QWidget*>(m_network);
}

void MainWindowController::showNetworkDiagram(bool network)
{
    // A drag under way in the chart keeps its undo step open.
    if (network && chartGestureUnderWay())
        return;
    m_network->setIsActive(network);
    if (network)
        m_network->setDocument(m_document.get());
    m_views->setCurrentWidget(network ? static_cast<QWidget*>(m_network) : static_cast<QWidget*>(m_ganttSplit));
    if (ViewInspectorController* view = m_inspector->viewInspectorController())
        view->setViewMode(network ? 1 : 0);
    // Zoom, Move and Group change with the view at once.
    m_commandActions->recompute();
}

void MainWindowController::buildBaselineMenus(QMenu* view)
{
    view->addSeparator();
    m_baselineMenu = view->addMenu(tr("&Baseline"));
    m_baselineMenu->setObjectName(QStringLiteral("baselineMenu"));
    connect(m_baselineMenu, &QMenu::aboutToShow, this, [this] { rebuildBaselineMenu(); });

    // Taken, chosen or deleted from anywhere: the list and the commands follow.
    m_handlers.on(Notifications::PBaselineChange, [this](const Notification&) {
        rebuildBaselineMenu();
        scheduleRefresh();
    });
    rebuildBaselineMenu();
}

void MainWindowController::rebuildBaselineMenu()
{
    const QString shown = BaselineCommands::shownBaseline(*m_document);
    const QStringList names = BaselineCommands::baselines(*m_document);
    // While the names stay, the items stay and only their marks follow: the
    // menu may be answering the very item whose choice brought us here.
    QStringList listed;
    QList<QAction*> items;
    for (QAction* action : m_baselineMenu->actions()) {
        if (action->isCheckable()) {
            listed.append(action->data().toString());
            items.append(action);
        }
    }
    if (listed == QStringList(QString()) + names) {
        for (QAction* item : items)
            item->setChecked(item->data().toString() == shown);
        return;
    }
    m_baselineMenu->clear();
    for (QActionGroup* old : m_baselineMenu->findChildren<QActionGroup*>(Qt::FindDirectChildrenOnly))
        delete old;
    auto* group = new QActionGroup(m_baselineMenu);
    const auto add = [this, group, &shown](const QString& text, const QString& name) {
        QAction* item = m_baselineMenu->addAction(text, this, [this, name] { chooseBaseline(name); });
        item->setCheckable(true);
        item->setChecked(name == shown);
        item->setData(name);
        // A long name is cut in the menu and shown whole beside it.
        if (item->text() != name)
            item->setToolTip(name);
        group->addAction(item);
    };
    add(tr("None"), QString());
    if (!names.isEmpty())
        m_baselineMenu->addSeparator();
    for (const QString& name : names)
        add(menuItemText(name), name);
}

void MainWindowController::setBaseline()
{
    // One sheet at a time per window.
    if (findChild<NewBaselineDialog*>())
        return;
    auto* sheet = new NewBaselineDialog(*m_document, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    connect(sheet, &QDialog::accepted, this, [this, sheet] {
        if (sheet->storedName().isEmpty())
            m_controller->prompts().showError(this, tr("The baseline was not set. %1").arg(sheet->error()));
    });
    sheet->open();
}

void MainWindowController::actionExport()
{
    // One panel per window, kept: it offers the last format, content and folder again.
    auto* panel = findChild<ExportPanel*>(QString(), Qt::FindDirectChildrenOnly);
    if (!panel)
        panel = new ExportPanel(*this, *m_controller);
    if (!panel->isVisible())
        panel->begin();
}

void MainWindowController::printDocument()
{
    // One print dialog per window.
    if (chartGestureUnderWay() || findChild<PrintPanel*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    // Text still in an editor belongs to the plan being printed.
    commitPendingEdits();
    const bool network = networkShown();
    std::unique_ptr<PrintableView> view;
    if (m_printViewMaker)
        view = m_printViewMaker(*m_document, network);
    else if (network)
        view = NetworkDiagramPrintView::create(*m_document);
    else
        view = PrintView::create(*m_document, 1);
    if (!view) {
        m_controller->prompts().showError(
            this, network ? tr("The network diagram cannot be printed.")
                          : tr("Printing the Gantt chart is not available in this version."));
        return;
    }
    auto* panel = new PrintPanel(std::move(view), m_document.get(), m_document->fileURL(), this);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->open();
}

void MainWindowController::chooseBaseline(const QString& name)
{
    if (chartGestureUnderWay()) {
        rebuildBaselineMenu();
        return;
    }
    QString error;
    if (BaselineCommands::chooseBaseline(*m_document, name, &error))
        return; // The change's notice brings the menu and the commands up to date.
    if (!error.isEmpty())
        m_controller->prompts().showError(this, error);
    // Nothing changed: the mark goes back to what is shown.
    rebuildBaselineMenu();
}

void MainWindowController::deleteShownBaseline()
{
    const QString shown = BaselineCommands::shownBaseline(*m_document);
    if (chartGestureUnderWay() || shown.isEmpty())
        return;
    // Deleting cannot be undone: the user says so first.
    if (!m_controller->prompts().confirmDeleteBaseline(this, shown))
        return;
    // A deletion's notice brings the menu and the commands up to date.
    QString error;
    if (!BaselineCommands::projectDeleteActualBaseline(*m_document, &error) && !error.isEmpty())
        m_controller->prompts().showError(this, error);
}

void MainWindowController::collapseGroups(bool all, bool collapsed)
{
    RowOrganaizer& rows = m_ganttSplit->rows();
    // Nothing to change: no step in the history.
    if (chartGestureUnderWay() || (all ? rows.isCollapseAll(collapsed) : rows.isCollapseSelections(collapsed)))
        return;
    // The groups' flags are kept with the plan: the change is one undo step,
    // as a click on a group's button in the chart is.
    // With nothing selected the step names no item: its undo must not show
    // one an earlier edit changed.
    const std::vector<qint64> selection = rows.selection();
    rows.foldAsUndoStep(selection.empty() ? -1 : selection.back(), [&rows, all, collapsed] {
        return all ? rows.collapseAll(collapsed) : rows.collapseSelections(collapsed);
    });
    // The diagram's flags changed: its boxes are laid out again, without
    // the selection (a selected box may now be hidden).
    if (networkShown())
        m_network->networkDiagramView()->organizer().drawTasksAndConnectsWithSavedSelected(false);
    refreshState();
}

void MainWindowController::zoomChart(double delta)
{
    // The drag's bar follows the scale it started at.
    if (m_views->currentWidget() == m_ganttSplit && !chartGestureUnderWay())
        m_ganttSplit->chart()->zoomBy(delta);
}

void MainWindowController::zoomView(bool in)
{
    if (networkShown()) {
        NetworkDiagramView* diagram = m_network->networkDiagramView();
        diagram->boundsZoomWithDelta(in ? NetworkDiagramView::menuZoomStep : -NetworkDiagramView::menuZoomStep);
        return;
    }
    // The chart's scale is seconds per point: zooming in makes it smaller.
    zoomChart(in ? -50.0 : 50.0);
}

void MainWindowController::runNetworkCommand(GantView::EditCommand command)
{
    switch (command) {
    case GantView::EditCommand::Delete:
        m_network->deleteSelection();
        break;
    case GantView::EditCommand::SelectAll:
        m_network->selectAll();
        break;
    case GantView::EditCommand::DeselectAll:
        m_network->deselectAll();
        break;
    default:
        break;
    }
}

bool MainWindowController::chartGestureUnderWay() const
{
    return m_ganttSplit->chart()->drag() != nullptr;
}

bool MainWindowController::hasFocusIn(const QWidget* view) const
{
    const QWidget* focus = QApplication::focusWidget();
    return view && focus && (focus == view || view->isAncestorOf(focus));
}

void MainWindowController::runViewCommand(GantView::EditCommand command)
{
    // The diagram's while it is shown; else the outline's own while it has
    // the focus (its Select All takes the open rows), else the chart's.
    if (networkShown()) {
        runNetworkCommand(command);
        return;
    }
    if (chartGestureUnderWay())
        return;
    if (OutlineViewHideableOutline* outline = m_ganttSplit->outline(); hasFocusIn(outline)) {
        if (outline->isEditCommandEnabled(command))
            outline->runEditCommand(command);
        return;
    }
    GantView* chart = m_ganttSplit->chart();
    if (chart->isEditCommandEnabled(command))
        chart->runEditCommand(command);
}

void MainWindowController::scheduleRefresh()
{
    // An announcement comes before its change; the state is read once it is done.
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    QTimer::singleShot(0, this, [this] { refreshState(); });
}

void MainWindowController::refreshState()
{
    m_refreshPending = false;
    setWindowTitle(m_document->displayName() + QStringLiteral("[*]"));
    setWindowFilePath(m_document->fileURL());
    setWindowModified(m_document->isDocumentEdited());
    // Revert, Undo, Redo and Delete Baseline follow.
    m_commandActions->recompute();
}

void MainWindowController::commitPendingEdits()
{
    // A field of the inspector being typed in stores its text when it loses
    // the focus: that must happen before the window saves or decides whether
    // there is anything to save.
    QWidget* focused = QApplication::focusWidget();
    if (focused && m_inspector && m_inspector->isAncestorOf(focused))
        focused->clearFocus();
}

bool MainWindowController::save()
{
    commitPendingEdits();
    if (m_document->fileURL().isEmpty())
        return saveAs();
    QString error;
    return saved(m_document->save(&error), error);
}

bool MainWindowController::saveAs()
{
    commitPendingEdits();
    QString path = m_controller->prompts().savePath(this, m_document->displayName());
    if (path.isEmpty())
        return false;
    const QString extension = QStringLiteral(".") + CVDocument::mainExtension();
    if (!path.endsWith(extension, Qt::CaseInsensitive))
        path += extension;
    QString error;
    return saved(m_document->saveAs(path, &error), error);
}

bool MainWindowController::saved(bool done, const QString& error)
{
    if (!done)
        m_controller->prompts().showError(this, error);
    else
        m_controller->noteRecentDocument(m_document->fileURL());
    refreshState();
    return done;
}

bool MainWindowController::revert()
{
    if (m_document->fileURL().isEmpty() || !m_controller->prompts().confirmRevert(this, m_document->displayName()))
        return false;
    QString error;
    // The views hear nothing of the plan being read again until it is in
    // place, and then reload once.
    const bool reverted = [&] {
        DrawingLock lock(m_document.get());
        return m_document->revert(&error);
    }();
    if (!reverted) {
        m_controller->prompts().showError(this, error);
    } else {
        // The saved plan and settings replace the live ones as a state the
        // history restores does: the views reload and take the new settings.
        ViewsReload(m_document.get()).announce(Notifications::PDidUndo).post();
    }
    refreshState();
    return reverted;
}

bool MainWindowController::closeDocument()
{
    return close();
}

void MainWindowController::closeEvent(QCloseEvent* event)
{
    // The chart as it stands goes into the package first, so that a save on
    // the way out writes it along.
    commitPendingEdits();
    m_document->addPreviewImage(m_ganttSplit->previewJpeg());
    const bool edited = m_document->isDocumentEdited();
    if (edited) {
        switch (m_controller->prompts().askToSave(this, m_document->displayName())) {
        case DocumentPrompts::SaveChoice::Cancel:
            event->ignore();
            return;
        case DocumentPrompts::SaveChoice::Save:
            if (!save()) {
                event->ignore();
                return;
            }
            break;
        case DocumentPrompts::SaveChoice::Discard:
            break;
        }
    }
    // A package that needed no save still gets the picture of its chart.
    QString previewError;
    if (!edited && !m_document->writePreviewImage(&previewError))
        qWarning("%s", qPrintable(previewError));
    rememberFrame();
    // Nothing of this document answers the bus any more.
    m_ganttSplit->receiver().viewWillDisappear();
    m_inspector->removeNotifications();
    m_handlers.remove();
    event->accept();
}

QString MainWindowController::frameKey(const QString& path)
{
    return QStringLiteral("NSFileSystemFileNumberFrame_%1").arg(path);
}

void MainWindowController::rememberFrame()
{
    QSettings settings;
    if (!m_document->fileURL().isEmpty())
        settings.setValue(frameKey(m_document->fileURL()), saveGeometry());
    settings.setValue(QStringLiteral("MainWindow"), saveGeometry());
}

void MainWindowController::restoreFrame()
{
    QSettings settings;
    const QByteArray frame = settings.value(m_document->fileURL().isEmpty()
                                                ? QStringLiteral("MainWindow")
                                                : frameKey(m_document->fileURL()))
                                 .toByteArray();
    if (!frame.isEmpty())
        restoreGeometry(frame);
}
