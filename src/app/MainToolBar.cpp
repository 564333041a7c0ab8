/*
 * Builds the main window's toolbar as a front for the window's shared command actions: a click on
 * a button triggers the matching action, and changes to that action flow back into the button's
 * state and text. buildButtons() creates the controls in display order, and their pictures are
 * recorded in m_pictures. Menus either hold shared actions, mirror them, or are refilled from the
 * current CommandState just before opening. When a new state is applied, followState() swaps the
 * two pictures that depend on it, and showImages() sets the icons again, as it also does after a
 * palette change.
 */
#include "MainToolBar.h"

#include "BaselineCommands.h"
#include "ButtonMenu.h"
#include "ButtonMenu2.h"
#include "CVDocument.h"
#include "CommandActions.h"
#include "MainWindowController.h"
#include "Project.h"
#include "ResourceMenus.h"
#include "ResourceMenuItems.h"
#include "TBSegmentedController.h"
#include "ToolbarImages.h"
#include "ToolbarMenus.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A stored name in full, shown as it is even when it looks like markup.

} // namespace

MainToolBar::MainToolBar(MainWindowController* windowController)
    : QToolBar(tr("Toolbar"), windowController)
    , m_windowController(windowController)
{
    setObjectName(QStringLiteral("MainToolBar"));
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(20, 20));
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Its own context menu shows or hides it, with the window's command.
    toggleViewAction()->setVisible(false);
    // With this policy a right click arrives as a signal instead of opening a standard menu. The
    // menu lives on the stack, which works because exec() returns only once it has closed; its
    // action is borrowed from the window.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        menu.addAction(actions().action(Command::ShowToolbar));
        menu.exec(mapToGlobal(at));
    });
    // The buttons must exist before followState() runs, because it looks for them in m_pictures by
    // pointer.
    buildButtons();
    connect(&actions(), &CommandActions::stateApplied, this, &MainToolBar::followState);
    followState();
}

// The window must already have its CommandActions when it creates this toolbar, since the
// constructor goes through here.
CommandActions& MainToolBar::actions() const
{
    return *m_windowController->commandActions();
}

// Ties a button to a command in both directions. Clicking triggers the action; each change of the
// action runs follow, which copies its enabled and checked state and its text. This does not loop,
// as setChecked() does not emit clicked(). An empty label means the text comes from the action and
// can change with it, while a given label stays fixed. The picture names are only recorded here;
// showImages() must run afterwards for the icon to appear.
void MainToolBar::bind(QToolButton* button, Command command, const QString& label, const QString& image,
                       const QString& alternateImage)
{
    QAction* action = actions().action(command);
    button->setCheckable(action->isCheckable());
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setIconSize(iconSize());
    connect(button, &QToolButton::clicked, action, [action] { action->trigger(); });
    // Captured by value, since the connection keeps this running long after bind() has returned.
    const auto follow = [button, action, label] {
        button->setEnabled(action->isEnabled());
        button->setChecked(action->isCheckable() && action->isChecked());
        // The title without shortcut marks, as toolbars show it.
        const QString text = label.isEmpty() ? action->iconText() : label;
        button->setText(text);
        button->setToolTip(text);
    };
    // The button is the context object, so the connection ends when the button is destroyed. The
    // signal reports only later changes, so the direct call below sets the first state.
    connect(action, &QAction::changed, button, follow);
    follow();
    m_pictures.push_back({button, image, alternateImage});
}

QWidget* MainToolBar::labelled(QWidget* control, const QString& label)
{
    // The view switch with its label below, as the buttons show theirs.
    auto* item = new QWidget(this);
    auto* layout = new QVBoxLayout(item);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(0);
    // The control was made as a child of the toolbar; it moves to the wrapper, so that both go
    // together.
    control->setParent(item);
    layout->addWidget(control, 0, Qt::AlignHCenter);
    auto* caption = new QLabel(label, item);
    caption->setAlignment(Qt::AlignHCenter);
    layout->addWidget(caption, 0, Qt::AlignHCenter);
    return item;
}

template <class Button>
Button* MainToolBar::addButton(const char* name, Command command, const QString& label, const QString& image,
                               const QString& alternateImage)
{
    auto* button = new Button(this);
    button->setObjectName(QLatin1String(name));
    bind(button, command, label, image, alternateImage);
    addWidget(button);
    return button;
}

// The button keeps its bound command, which still supplies its enabled state. The build method
// refills the menu through the member that receives this return value, so the caller must store it
// before the menu can open.
QMenu* MainToolBar::dropDown(ButtonMenu* button, const char* name, void (MainToolBar::*build)())
{
    // Only opens its menu, rebuilt each time it opens.
    button->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(button);
    menu->setObjectName(QLatin1String(name));
    menu->setToolTipsVisible(true);
    connect(menu, &QMenu::aboutToShow, this, build);
    button->setButtonMenu(menu);
    return menu;
}

void MainToolBar::buildButtons()
{
    // The view switch first: its two segments are the window's exclusive
    // Gantt and Network commands.
    m_segmentedControlView = new TBSegmentedController(this);
    m_segmentedControlView->setSegmentActions(actions().action(Command::ViewGantt),
                                              actions().action(Command::ViewNetwork));
    // addWidget() returns the action that stands for the widget in the toolbar, and the name goes
    // to that action.
    addWidget(labelled(m_segmentedControlView, tr("View")))->setObjectName(QStringLiteral("toolbarItemView"));
    addSeparator();

    // Add: a click adds a task, the arrow offers the three kinds.
    m_buttonAdd = addButton<ButtonMenu>("buttonAdd", Command::AddTask, tr("Add"), QStringLiteral("add"));
    initMenuAddTask();
    m_buttonUndo = addButton<ButtonMenu2>("buttonUndo", Command::Undo, tr("Undo"), QStringLiteral("undo"));
    m_buttonRedo = addButton<ButtonMenu2>("buttonRedo", Command::Redo, tr("Redo"), QStringLiteral("redo"));
    addSeparator();

    // Connect: a click links finish-to-start, the arrow offers the four types.
    m_buttonConnect =
        addButton<ButtonMenu>("buttonConnect", Command::Connect, tr("Connect"), QStringLiteral("connect"));
    settingsConnect();
    m_buttonSetDisconnect =
        addButton<ButtonMenu2>("buttonSetDisconnect", Command::Disconnect, tr("Disconnect"), m_disconnectImage);
    // "Group create", or "Ungroup" while one group is selected: the label
    // is the command's as the window's state names it.
    m_buttonGroup = addButton<ButtonMenu2>("buttonGroup", Command::GroupOrUngroup, QString(), m_groupImage);
    m_buttonAssigment =
        addButton<ButtonMenu>("buttonAssigment", Command::Assignments, tr("Resources"), QStringLiteral("resources"));
    m_assignmentMenu = dropDown(m_buttonAssigment, "assignmentMenu", &MainToolBar::settingsAssignments);
    addSeparator();

    m_buttonSetBaseline = addButton<ButtonMenu2>("buttonSetBaseline", Command::SetBaseline, tr("Set Baseline"),
                                                 QStringLiteral("set_baseline"));
    m_buttonBaseline =
        addButton<ButtonMenu>("buttonBaseline", Command::BaselineMenu, tr("Baseline"), QStringLiteral("baseline"));
    m_baselineMenu = dropDown(m_buttonBaseline, "toolbarBaselineMenu", &MainToolBar::settingsBaselineButton);
    addSeparator();

    m_buttonCalendar =
        addButton<ButtonMenu2>("buttonCalendar", Command::Calendar, tr("Calendar"), QStringLiteral("calendar"));
    m_buttonSetCriticalPath =
        addButton<ButtonMenu2>("buttonSetCriticalPath", Command::CriticalPath, tr("Critical Path"),
                               QStringLiteral("critical_path"), QStringLiteral("critical_path_on"));
    m_buttonInspector = addButton<ButtonMenu2>("buttonInspector", Command::Inspectors, tr("Inspectors"),
                                               QStringLiteral("inspectors"), QStringLiteral("inspectors_on"));
    showImages();
}

void MainToolBar::initMenuAddTask()
{
    // The menu holds the window's own actions, not copies, so their text, keys and enabled state
    // need no syncing. Recomputing before it opens brings the enabled state up to date.
    m_addMenu = new QMenu(m_buttonAdd);
    m_addMenu->setObjectName(QStringLiteral("addMenu"));
    for (Command command : {Command::AddTask, Command::AddGroup, Command::AddMilestone})
        m_addMenu->addAction(actions().action(command));
    connect(m_addMenu, &QMenu::aboutToShow, &actions(), &CommandActions::recompute);
    m_buttonAdd->setButtonMenu(m_addMenu);
}

void MainToolBar::settingsConnect()
{
    m_connectMenu = new QMenu(m_buttonConnect);
    m_connectMenu->setObjectName(QStringLiteral("connectMenu"));
    // The items carry their link type; each runs the window's command for it
    // and is enabled as that command is.
    for (int position = 0; position < ToolbarMenus::LinkTypeCount; ++position) {
        // The position is the place in the menu, the link type the value stored with the item; the
        // two need not be equal, so the command is looked up by type and the title by position.
        const int linkType = ToolbarMenus::linkTypeAtPosition(position);
        QAction* shared = actions().action(ToolbarMenus::connectCommand(linkType));
        QAction* item = m_connectMenu->addAction(ToolbarMenus::linkTypeTitle(position));
        item->setData(linkType);
        connect(item, &QAction::triggered, shared, [shared] { shared->trigger(); });
        const auto follow = [item, shared] { item->setEnabled(shared->isEnabled()); };
        connect(shared, &QAction::changed, item, follow);
        follow();
    }
    connect(m_connectMenu, &QMenu::aboutToShow, &actions(), &CommandActions::recompute);
    m_buttonConnect->setButtonMenu(m_connectMenu);
}

QString MainToolBar::markImage(CommandState::Mark mark)
{
    switch (mark) {
    case CommandState::Mark::On:
        return QStringLiteral("icon_selected");
    case CommandState::Mark::Mixed:
        return QStringLiteral("icon_mixed");
    case CommandState::Mark::Off:
        // Off leaves the switch for the return below, which also serves a value outside the enum.
        break;
    }
    return QStringLiteral("cleanImage");
}

void MainToolBar::settingsAssignments()
{
    // The marks and enabling are the window's state as it stands now.
    actions().recompute();
    const CommandState& state = actions().state();
    // clear() deletes the items this menu made but not the shared Clear action, which it does not
    // own and which is added again at the end.
    m_assignmentMenu->clear();
    CVDocument* document = m_windowController->document();
    // The mark the user saw decides: held by all, it is taken off.
    m_assigmments = ResourceMenuItems::fill(
        *m_assignmentMenu, document, state, this,
        [document](qint64 id, CommandState::Mark mark) { ToolbarMenus::toggleAssignment(document, id, mark); },
        [](CommandState::Mark mark) { return ToolbarImages::icon(markImage(mark)); });
    if (!m_assigmments.empty())
        m_assignmentMenu->addSeparator();
    m_assignmentMenu->addAction(actions().action(Command::ClearAssignments));
}

void MainToolBar::settingsBaselineButton()
{
    actions().recompute();
    const CommandState& state = actions().state();
    m_baselineMenu->clear();
    CVDocument* document = m_windowController->document();
    // Without a document the list is empty and the menu offers only None.
    m_baselines = document ? BaselineCommands::baselines(*document) : QStringList();
    // The state is captured by reference, which holds because add is used only within this call.
    // The click handler outlives it and so keeps its own copy of the name.
    const auto add = [this, &state](const QString& text, const QString& name) {
        const CommandState::Mark mark = state.baselineState(name);
        QAction* item = m_baselineMenu->addAction(QString());
        item->setText(text);
        item->setToolTip(ResourceMenuItems::toolTip(name));
        item->setData(name);
        item->setProperty("mark", static_cast<int>(mark));
        item->setIcon(ToolbarImages::icon(markImage(mark)));
        connect(item, &QAction::triggered, this, [this, name] { m_windowController->chooseBaseline(name); });
    };
    add(tr("None"), QString());
    for (const QString& name : m_baselines)
        add(menuItemText(name), name);
}

void MainToolBar::followState()
{
    const CommandState& state = actions().state();
    // A state may be applied without touching either picture; leaving early avoids setting every
    // icon again.
    if (state.groupImage() == m_groupImage && state.disconnectImage() == m_disconnectImage)
        return;
    m_groupImage = state.groupImage();
    m_disconnectImage = state.disconnectImage();
    for (Picture& picture : m_pictures) {
        if (picture.button == m_buttonGroup)
            picture.image = m_groupImage;
        else if (picture.button == m_buttonSetDisconnect)
            picture.image = m_disconnectImage;
    }
    showImages();
}

void MainToolBar::showImages()
{
    // A picture with an alternate, such as critical_path with critical_path_on, passes both names
    // to make its icon; the rest pass one.
    for (const Picture& picture : m_pictures)
        picture.button->setIcon(picture.alternate.isEmpty() ? ToolbarImages::icon(picture.image)
                                                            : ToolbarImages::icon(picture.image, picture.alternate));
}

void MainToolBar::changeEvent(QEvent* event)
{
    QToolBar::changeEvent(event);
    // The pictures are drawn in the appearance's colours.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
        showImages();
}
