/*
 * Builds a toolbar holding each quick-actions item once and shows the subset that fits the
 * selection. The constructor makes the items, hides them and listens to the window's command state
 * and to edit notifications. A notification asks for a recompute of that state; when a state is
 * applied, refresh picks a bar, install switches the items' visibility, and the completion slider
 * and colour row take the values of the first selected item.
 */
#include "TouchBarManager.h"

#include "CVDocument.h"
#include "CommandActions.h"
#include "NotificationNames.h"
#include "Project.h"
#include "TaskProtocolMTG.h"
#include "TouchBarButton.h"
#include "TouchBarEdits.h"
#include "TouchBarItemAssigments.h"
#include "TouchBarItemCollapseExpand.h"
#include "TouchBarItemComplition.h"
#include "TouchBarItemTaskColor.h"

#include <QAction>
#include <QHBoxLayout>
#include <QToolBar>
#include <QWidgetAction>

namespace {

// Each identifier is at once the key in m_items, the object name of the item's holder and the
// entry in defaultItems, so all three must use the same constant.
const QString AddTask = QStringLiteral("touchBarItemAddTask");
const QString AddMilestone = QStringLiteral("touchBarItemAddMilestone");
const QString AddGroup = QStringLiteral("touchBarItemAddGroup");
const QString CollapseExpand = QStringLiteral("touchBarItemCollapseExpand");
const QString CollapseExpandAll = QStringLiteral("touchBarItemCollapseExpandAll");
const QString SetBaseline = QStringLiteral("touchBarItemSetBaseline");
const QString Reports = QStringLiteral("touchBarItemReports");
const QString Info = QStringLiteral("touchBarItemInfo");
const QString Assigments = QStringLiteral("touchBarItemAssigments");
const QString Complition = QStringLiteral("touchBarItemComplition");
const QString Groupe = QStringLiteral("touchBarItemGroupe");
const QString Ungroupe = QStringLiteral("touchBarItemUngroupe");
const QString MoveUp = QStringLiteral("touchBarItemMoveUp");
const QString MoveDown = QStringLiteral("touchBarItemMoveDown");
const QString MoveLeft = QStringLiteral("touchBarItemMoveLeft");
const QString MoveRight = QStringLiteral("touchBarItemMoveRight");
const QString TaskColor = QStringLiteral("touchBarItemTaskColor");

TouchBarManager::Bar barFor(CommandState::TouchBar choice)
{
    switch (choice) {
    case CommandState::TouchBar::Nothing:
        return TouchBarManager::Bar::TouchBar1;
    case CommandState::TouchBar::OneItem:
        return TouchBarManager::Bar::TouchBar2_1;
    case CommandState::TouchBar::SeveralItems:
        return TouchBarManager::Bar::TouchBar2_2;
    case CommandState::TouchBar::OneGroup:
        return TouchBarManager::Bar::TouchBar2_3;
    }
    // Reached when the value is none of the enumerators; the bar for an empty selection then
    // serves.
    return TouchBarManager::Bar::TouchBar1;
}

} // namespace

// These lists decide which items show, not where: positions come from the order of the addItem and
// addButton calls in the constructor. A list has to keep that order to be true, as TouchBar2_3
// does with the moves, then CollapseExpand, Ungroupe and Info.
QStringList TouchBarManager::defaultItems(Bar bar)
{
    switch (bar) {
    case Bar::TouchBar1:
        return {AddTask, AddMilestone, AddGroup, CollapseExpandAll, SetBaseline, Reports, Info};
    case Bar::TouchBar2_1:
        return {AddTask, MoveUp, MoveDown, MoveLeft, MoveRight, Assigments, Complition};
    case Bar::TouchBar2_2:
        return {AddTask, MoveUp, MoveDown, MoveLeft, MoveRight, Groupe, Ungroupe, TaskColor, Info};
    case Bar::TouchBar2_3:
        return {MoveUp, MoveDown, MoveLeft, MoveRight, CollapseExpand, Ungroupe, Info};
    }
    return {};
}

TouchBarManager::TouchBarManager(CVDocument* document, CommandActions* actions, QWidget* window)
    : QObject(window)
    , m_document(document)
    , m_actions(actions)
    , m_toolBar(new QToolBar(tr("Quick Actions"), window))
    , m_handlers(document)
{
    m_toolBar->setObjectName(QStringLiteral("quickActions"));
    m_toolBar->setFloatable(false);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_toolBar->hide();

    // Every item once, in one order that keeps each bar's own: a bar shows
    // its items and hides the others.
    addButton(AddTask, Command::AddTask, tr("Add Task"));
    addButton(AddMilestone, Command::AddMilestone, tr("Add Milestone"));
    addButton(AddGroup, Command::AddGroup, tr("Add Group"));
    m_collapseAll = new TouchBarItemCollapseExpand(CollapseExpandAll, actions->action(Command::ExpandAll),
                                                   actions->action(Command::CollapseAll));
    addItem(CollapseExpandAll, m_collapseAll);
    addButton(SetBaseline, Command::SetBaseline, tr("Set Baseline"));
    addButton(Reports, Command::Reports, tr("Reports"));
    addButton(MoveUp, Command::MoveUp, tr("Move Up"));
    addButton(MoveDown, Command::MoveDown, tr("Move Down"));
    addButton(MoveLeft, Command::MoveLeft, tr("Move Left"));
    addButton(MoveRight, Command::MoveRight, tr("Move Right"));
    m_assigments = new TouchBarItemAssigments(document, actions);
    addItem(Assigments, m_assigments);
    m_complition = new TouchBarItemComplition(document, actions->action(Command::CompletionSlider));
    addItem(Complition, m_complition);
    m_collapse = new TouchBarItemCollapseExpand(CollapseExpand, actions->action(Command::Expand),
                                                actions->action(Command::Collapse));
    addItem(CollapseExpand, m_collapse);
    addButton(Groupe, Command::Group, tr("Group create"));
    addButton(Ungroupe, Command::Ungroup, tr("Ungroup"));
    m_taskColor = new TouchBarItemTaskColor(document, actions->action(Command::BarColor));
    addItem(TaskColor, m_taskColor);
    addButton(Info, Command::Info, tr("Inspectors"));
    // No item shows until the first applied state makes refresh install a bar.
    for (const auto& [identifier, shown] : m_items)
        shown.holder->setVisible(false);

    connect(actions, &CommandActions::stateApplied, this, &TouchBarManager::refresh);
    // Values changed by edits elsewhere, and a plan put back by undo.
    for (const QString& name : {Notifications::PDidUndo, Notifications::PDidRedo, Notifications::GCompleteTask,
                                Notifications::TTComplation, TouchBarEdits::TTColor,
                                Notifications::PAssignmentsChange, Notifications::ChangeResource})
        m_handlers.on(name, [this](const Notification&) { scheduleRefresh(); });
    m_handlers.add();
}

TouchBarManager::~TouchBarManager()
{
    // The handlers capture this object, so they are removed before its members are destroyed.
    m_handlers.remove();
}

void TouchBarManager::addItem(const QString& identifier, QWidget* widget)
{
    // The holder enables its widget whenever it is shown or hidden: the item
    // sits in a frame of its own, so that its own enabled state stays.
    auto* frame = new QWidget;
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(widget);
    auto* holder = new QWidgetAction(this);
    // shownItems reads this name back from the toolbar's actions.
    holder->setObjectName(identifier);
    // The holder takes ownership of the frame, and the layout has made the frame the widget's
    // parent, so both go when the holder does.
    holder->setDefaultWidget(frame);
    m_toolBar->addAction(holder);
    m_items[identifier] = {holder, widget};
}

void TouchBarManager::addButton(const QString& identifier, Command command, const QString& label)
{
    addItem(identifier, new TouchBarButton(m_actions->action(command), identifier, label));
}

QWidget* TouchBarManager::item(const QString& identifier) const
{
    // An unknown identifier gives null. The result is the item's own widget, not the frame around
    // it.
    const auto found = m_items.find(identifier);
    return found == m_items.end() ? nullptr : found->second.widget;
}

QStringList TouchBarManager::shownItems() const
{
    QStringList shown;
    // The test is on each action's own visibility, so the list is filled even while the toolbar
    // itself is hidden.
    for (const QAction* action : m_toolBar->actions())
        if (action->isVisible())
            shown.append(action->objectName());
    return shown;
}

void TouchBarManager::scheduleRefresh()
{
    // Does not refresh directly: refresh runs when the recomputed state is applied, so the bar and
    // the values shown come from the same moment.
    m_actions->scheduleRecompute();
}

void TouchBarManager::install(Bar bar)
{
    // An empty m_installed equals no bar, so the first call goes through whichever bar it asks
    // for.
    if (m_installed == bar)
        return;
    m_installed = bar;
    const QStringList shown = defaultItems(bar);
    for (const auto& [identifier, item] : m_items)
        item.holder->setVisible(shown.contains(identifier));
}

void TouchBarManager::refresh()
{
    // The state is the one just applied. Before any bar is installed, one is chosen even in the
    // network diagram, since the toolbar would otherwise have no items.
    const CommandState& state = m_actions->state();
    // The network diagram leaves the bar as the Gantt view's selection set it.
    if (!state.checked(Command::ViewNetwork) || !m_installed)
        install(barFor(state.touchBar()));

    const Project* plan = m_document->project();
    const ProjectOrganizer* organizer = m_document->projectOrganizer();
    // The first selected item supplies the values shown, while the slider and the assignments edit
    // the last one. With items at 20 and then 80 percent selected, the slider shows 20 and a drag
    // changes the second item.
    const TaskProtocolMTG* first = plan && organizer && !organizer->selectedTaskID.empty()
                                       ? plan->taskFromID(organizer->selectedTaskID.front())
                                       : nullptr;
    if (first)
        m_complition->showValue(first->complited());
    // Without an item the colour mark is cleared, whereas the slider keeps its last value.
    m_taskColor->setSelectedColor(first ? first->color() : std::nullopt);
}
