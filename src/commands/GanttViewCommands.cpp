// The edit commands of the chart and the outline: the context menu a
// secondary click opens, the Edit menu's commands and their enabled states.

#include "GanttViewCommands.h"

#include "EditStep.h"
#include "Group.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "Pasteboard.h"
#include "PositionObject.h"
#include "Project.h"
#include "ProjectDocument.h"
#include "ProjectSettings.h"
#include "RowOrganaizer.h"

#include <QCoreApplication>
#include <QCursor>
#include <QMenu>
#include <QMimeData>
#include <QVariantList>
#include <QVariantMap>
#include <QWidget>

#include <algorithm>
#include <span>
#include <tuple>
#include <unordered_map>

namespace {

// The context has to match the one in the QT_TRANSLATE_NOOP entries, or their titles would not be
// found in the translations.
QString tr(const char* text)
{
    return QCoreApplication::translate("GanttViewCommands", text);
}

// The three settings the label menus choose: the prefix before the left
// label and the labels left and right of every bar.
enum class LabelSetting { Prefix, Left, Right };

quint64 storedCode(const ProjectSettings& settings, LabelSetting which)
{
    switch (which) {
    case LabelSetting::Prefix:
        return settings.leftLabelPrefix();
    case LabelSetting::Left:
        return settings.leftLabelInfo();
    case LabelSetting::Right:
        return settings.rightLabelInfo();
    }
    // Reached only by a value outside the three enumerators; 0 is the code both tables list as
    // "None".
    return 0;
}

// A new code is one undo step (the settings go with every step) and marks
// the document edited; the code already stored changes nothing.
void chooseLabel(ProjectDocument* document, LabelSetting which, quint64 code)
{
    ProjectSettings* settings = document ? document->projectSettings() : nullptr;
    // The stored code is compared before the EditStep opens, so choosing the current item leaves
    // no step behind.
    if (!settings || !document->project() || storedCode(*settings, which) == code)
        return;
    // A label belongs to no single item, so the step is given the id of the task edited last.
    EditStep step(document, document->project()->lastTaskEditedID(), {.undo = EditStep::Undo::Buffer});
    // Each setter reloads the rows (once the step is done) and marks the
    // document edited.
    switch (which) {
    case LabelSetting::Prefix:
        // With an argument leftLabelPrefix is the setter; without one it is the getter storedCode
        // reads.
        settings->leftLabelPrefix(code);
        break;
    case LabelSetting::Left:
        settings->setLeftLabelInfo(code);
        break;
    case LabelSetting::Right:
        settings->setRightLabelInfo(code);
        break;
    }
    step.setChanged(true);
    // Counted as a change of the document, so that the next edit is a step
    // of its own and not taken for this one.
    step.then().announce(Notifications::RefrashSideInfoViews);
}

// Builds one label submenu from a fixed table. The titles stay untranslated in the tables and pass
// through tr each time a menu is built.
void addLabelMenu(QMenu& menu, const QString& title, ProjectDocument* document, LabelSetting which)
{
    using Item = std::pair<const char*, quint64>;
    QMenu* sub = menu.addMenu(title);
    // The prefix menu offers no outline position (code 2): the third item,
    // "ID", stores 3.
    static const Item prefixes[] = {{QT_TRANSLATE_NOOP("GanttViewCommands", "None"), 0},
                                    {QT_TRANSLATE_NOOP("GanttViewCommands", "WBS Number"), 1},
                                    {QT_TRANSLATE_NOOP("GanttViewCommands", "ID"), 3}};
    // The settings store these codes, and they differ in meaning from the prefix table: 1 is
    // "Title" here and "WBS Number" there. Renumbering an entry would change what an already
    // stored code selects.
    static const Item labels[] = {{QT_TRANSLATE_NOOP("GanttViewCommands", "None"), 0},
                                  {QT_TRANSLATE_NOOP("GanttViewCommands", "Title"), 1},
                                  {QT_TRANSLATE_NOOP("GanttViewCommands", "Assigned"), 2},
                                  {QT_TRANSLATE_NOOP("GanttViewCommands", "Start Date"), 3},
                                  {QT_TRANSLATE_NOOP("GanttViewCommands", "End Date"), 4},
                                  {QT_TRANSLATE_NOOP("GanttViewCommands", "Effort"), 5},
                                  {QT_TRANSLATE_NOOP("GanttViewCommands", "Duration"), 6},
                                  {QT_TRANSLATE_NOOP("GanttViewCommands", "Completed"), 7},
                                  {QT_TRANSLATE_NOOP("GanttViewCommands", "Task Cost"), 8}};
    const ProjectSettings* settings = document ? document->projectSettings() : nullptr;
    const quint64 stored = settings ? storedCode(*settings, which) : 0;
    const bool prefix = which == LabelSetting::Prefix;
    // The tables have 3 and 9 entries and so different array types; the spans give both branches
    // of the choice one type to loop over.
    for (const Item& item : prefix ? std::span<const Item>(prefixes) : std::span<const Item>(labels)) {
        const quint64 code = item.second;
        QAction* action = sub->addAction(tr(item.first));
        // A stored prefix of 2 is neither 1 nor 3 and so checks "None"; a stored left label of 12
        // equals no code from 0 to 8 and leaves that menu without a mark.
        action->setCheckable(true);
        // A stored prefix the menu does not offer checks "None"; a label code
        // beyond the list checks nothing.
        action->setChecked(prefix ? (stored == code || (code == 0 && stored != 1 && stored != 3)) : stored == code);
        // The connection ends with the submenu. Choosing an item already checked makes no edit,
        // because chooseLabel compares the code with the settings and not with the check mark.
        QObject::connect(action, &QAction::triggered, sub,
                         [document, which, code] { chooseLabel(document, which, code); });
    }
}

} // namespace

// The three pointers are kept but not owned. The document or the row organiser may be null:
// runEditCommand and fillContextMenu test for that before using them.
GanttViewCommands::GanttViewCommands(ProjectDocument* document, RowOrganaizer* rows, QWidget* owner)
    : m_document(document)
    , m_rows(rows)
    , m_owner(owner)
{
}

// The document goes along with each post, which ties the command to this view's plan when several
// documents are open.
void GanttViewCommands::post(const QString& name, const QVariant& object) const
{
    NotificationCenter::defaultCenter().post(name, object, m_document);
}

// exec returns only after the menu has closed, which lets runEditCommand show a menu that lives on
// its stack. An installed runner must also be done with the menu before it returns.
void GanttViewCommands::runMenu(QMenu& menu, const QPoint& globalPos) const
{
    if (m_menuRunner)
        m_menuRunner(menu, globalPos);
    else
        menu.exec(globalPos);
}

bool GanttViewCommands::canPaste() const
{
    // What the pasteboard holds now decides: items, or text from anywhere.
    // Lists this document copied or cut earlier count for nothing once
    // another program has replaced them there.
    const QMimeData* pasted = Pasteboard::general().mimeData();
    return m_document && pasted && (pasted->hasFormat(PasteboardTypes::CVTaskCopyType) || pasted->hasText());
}

// The three items post the same notification and differ only in the position. The anchor is
// captured by value, so a later click on another row does not move the place this menu pastes at.
void GanttViewCommands::addPastePlaces(QMenu& menu, qint64 anchor)
{
    for (auto [title, position] : {std::pair{QT_TRANSLATE_NOOP("GanttViewCommands", "Before"), PastePosition::Before},
                                   std::pair{QT_TRANSLATE_NOOP("GanttViewCommands", "Inside"), PastePosition::Inside},
                                   std::pair{QT_TRANSLATE_NOOP("GanttViewCommands", "After"), PastePosition::After}})
        // Bindings are captured by copy, as the tools' older compilers accept.
        menu.addAction(tr(title), m_owner, [this, position = position, anchor] {
            post(Notifications::MoveCopyInPosition, PositionObject{position, anchor}.toVariant());
        });
}

void GanttViewCommands::runEditCommand(EditCommand command)
{
    if (!m_document)
        return;
    switch (command) {
    case EditCommand::Undo:
        post(Notifications::WillUndo);
        break;
    case EditCommand::Redo:
        post(Notifications::WillRedo);
        break;
    case EditCommand::Cut:
        post(Notifications::WillCutTasks);
        break;
    case EditCommand::Copy:
        post(Notifications::WillCopyTasks);
        break;
    case EditCommand::Delete:
        post(Notifications::GDeleteTask);
        break;
    case EditCommand::SelectAll: {
        // The ids come in the order of the plan's map, ascending by id and not by outline
        // position. Without a plan an empty list is posted.
        QVariantList all;
        if (const Project* plan = m_document->project())
            for (const auto& [id, item] : plan->tasks())
                all.append(id);
        post(Notifications::SelectTask, all);
        break;
    }
    case EditCommand::DeselectAll:
        post(Notifications::SelectTask);
        break;
    case EditCommand::Paste: {
        const Project* plan = m_document->project();
        // The item clicked last may have been deleted since, so its id counts as an anchor only
        // while the plan still finds it.
        const std::optional<qint64> tapped = m_rows ? m_rows->lastTapedTaskID() : std::nullopt;
        const bool anchored = plan && tapped && plan->taskFromID(*tapped);
        // With row 42 clicked, items open the menu around 42 and text posts After with 42. Without
        // a usable row, both post the default PositionObject: AfterNoRow with -1.
        if (anchored && Pasteboard::general().hasType(PasteboardTypes::CVTaskCopyType)) {
            // Items go where the user says, around the clicked row.
            QMenu menu(m_owner);
            addPastePlaces(menu, *tapped);
            // The menu is destroyed at the end of this block, so the chosen action has to have
            // posted by the time runMenu returns.
            runMenu(menu, QCursor::pos());
        } else {
            // Text follows the clicked row; without one everything goes to the end.
            post(Notifications::MoveCopyInPosition,
                 (anchored ? PositionObject{PastePosition::After, *tapped} : PositionObject{}).toVariant());
        }
        break;
    }
    }
}

bool GanttViewCommands::isEditCommandEnabled(EditCommand command) const
{
    const ProjectOrganizer* organizer = m_document ? m_document->projectOrganizer() : nullptr;
    // Tests only that the selection holds an id, not that the plan still has an item for it.
    const bool selected = organizer && !organizer->selectedTaskID.empty();
    switch (command) {
    case EditCommand::Cut:
    case EditCommand::Copy:
    case EditCommand::Delete:
    case EditCommand::DeselectAll:
        return selected;
    case EditCommand::Paste:
        return canPaste();
    case EditCommand::Undo:
    case EditCommand::Redo:
    case EditCommand::SelectAll:
        return m_document != nullptr;
    }
    return false;
}

CommandState GanttViewCommands::commandState() const
{
    // An installed source replaces all of the work below: this view's own selection and the
    // pasteboard are then not consulted.
    if (m_stateSource)
        return m_stateSource();
    // What is missing keeps its default in the inputs, so a view without a document still gets a
    // state.
    CommandInputs in;
    if (m_document) {
        in.project = m_document->project();
        in.settings = m_document->projectSettings();
        if (const ProjectOrganizer* organizer = m_document->projectOrganizer())
            in.selection = organizer->selectedTaskID;
    }
    in.canPaste = canPaste();
    return CommandState::compute(in);
}

void GanttViewCommands::fillContextMenu(QMenu& menu)
{
    const ProjectOrganizer* organizer = m_document ? m_document->projectOrganizer() : nullptr;
    // This test also covers the helpers called below, which use the document, its project or
    // m_rows without testing them again. When it fails, the menu stays as it was passed in.
    if (!m_document || !m_document->project() || !organizer || !m_rows)
        return;
    // One state is read for the whole menu, so its edit, move, group and type items agree with
    // each other.
    const CommandState state = commandState();
    // The last selected id is fixed here for the group and type items. With 4, 9 and 7 selected in
    // that order it is 7; -1 stands for an empty selection.
    const qint64 lastID = organizer->selectedTaskID.empty() ? -1 : organizer->selectedTaskID.back();

    addEditItems(menu, state);
    menu.addSeparator();
    addMoveMenu(menu, state);
    addGroupItems(menu, state, lastID);
    addTypeMenu(menu, state, lastID);
    menu.addSeparator();
    // The label menus take neither the state nor the selection, since their settings apply to
    // every bar.
    addLabelMenu(menu, tr("Task Prefix"), m_document, LabelSetting::Prefix);
    addLabelMenu(menu, tr("Left Label"), m_document, LabelSetting::Left);
    addLabelMenu(menu, tr("Right Label"), m_document, LabelSetting::Right);
}

void GanttViewCommands::addEditItems(QMenu& menu, const CommandState& state)
{
    QMenu* add = menu.addMenu(tr("Add"));
    add->setEnabled(state.enabled(Command::Add));
    // The number is the notification's object: 2 for a task, 3 for a group, 1 for a milestone. It
    // is all that tells the kinds apart, so each title must keep its number if the menu is
    // reordered.
    for (auto [title, kind] : {std::pair{QT_TRANSLATE_NOOP("GanttViewCommands", "Task"), 2u},
                               std::pair{QT_TRANSLATE_NOOP("GanttViewCommands", "Group"), 3u},
                               std::pair{QT_TRANSLATE_NOOP("GanttViewCommands", "Milestone"), 1u}})
        add->addAction(tr(title), m_owner, [this, kind = kind] { post(Notifications::WillAddTask, kind); });

    menu.addAction(tr("Cut"), m_owner, [this] { post(Notifications::WillCutTasks); })
        ->setEnabled(state.enabled(Command::Cut));
    menu.addAction(tr("Copy"), m_owner, [this] { post(Notifications::WillCopyTasks); })
        ->setEnabled(state.enabled(Command::Copy));

    // Paste: at a place around the clicked row, or at the end.
    const bool pasting = state.enabled(Command::Paste);
    const std::optional<qint64> tapped = m_rows->lastTapedTaskID();
    // Paste becomes a submenu only when pasting is enabled and the clicked item still exists; it
    // then offers the places for text too, while runEditCommand does so for items only. Otherwise
    // it is one plain item that pastes at the end, greyed when pasting is off.
    if (pasting && tapped && m_document->project()->taskFromID(*tapped)) {
        addPastePlaces(*menu.addMenu(tr("Paste")), *tapped);
    } else {
        menu.addAction(tr("Paste"), m_owner,
                       [this] { post(Notifications::MoveCopyInPosition, PositionObject{}.toVariant()); })
            ->setEnabled(pasting);
    }
    menu.addAction(tr("Delete"), m_owner, [this] { post(Notifications::GDeleteTask); })
        ->setEnabled(state.enabled(Command::Delete));
}

void GanttViewCommands::addMoveMenu(QMenu& menu, const CommandState& state)
{
    QMenu* move = menu.addMenu(tr("Move"));
    move->setEnabled(state.enabled(Command::Move));
    // This helper runs only inside the method and may capture by reference. The handler it
    // connects outlives the call, so it holds its own copies of this and the direction.
    auto moveAction = [&](const char* title, Command command, MoveDirection direction) {
        move->addAction(tr(title), m_owner,
                        [this, direction] {
                            // The project and the selection are read when the item is chosen, so
                            // the move works on what is selected then, not on what was selected
                            // when the menu was filled.
                            Project* project = m_document->project();
                            const ProjectOrganizer* now = m_document->projectOrganizer();
                            if (project && now)
                                moveSelection(*project, now->selectedTaskID, direction);
                        })
            ->setEnabled(state.enabled(command));
    };
    moveAction(QT_TRANSLATE_NOOP("GanttViewCommands", "Down"), Command::MoveDown, MoveDirection::Down);
    moveAction(QT_TRANSLATE_NOOP("GanttViewCommands", "Right"), Command::MoveRight, MoveDirection::Right);
    moveAction(QT_TRANSLATE_NOOP("GanttViewCommands", "Up"), Command::MoveUp, MoveDirection::Up);
    moveAction(QT_TRANSLATE_NOOP("GanttViewCommands", "Left"), Command::MoveLeft, MoveDirection::Left);
}

// Up and Down take no ids: they depend on the blocks generated first. Left and Right are given the
// ids themselves.
void GanttViewCommands::moveSelection(Project& project, const std::vector<qint64>& selection,
                                      MoveDirection direction)
{
    // The runs of rows come from the selection as it stands.
    project.generateBlocks(selection);
    std::vector<qint64> ids = selection;
    // unique drops only equal neighbours, so the ids are sorted first: 9, 4, 9 becomes 4, 9. The
    // result is in id order, not outline order.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    switch (direction) {
    case MoveDirection::Up:
        project.moveTasksUp();
        break;
    case MoveDirection::Down:
        project.moveTasksDown();
        break;
    case MoveDirection::Left:
        project.moveTasksLeft(ids);
        break;
    case MoveDirection::Right:
        project.moveTasksRight(ids);
        break;
    }
}

void GanttViewCommands::addGroupItems(QMenu& menu, const CommandState& state, qint64 lastID)
{
    menu.addAction(tr("Group create"), m_owner, [this] { post(Notifications::GroupTasks); })
        ->setEnabled(state.enabled(Command::Group));
    menu.addAction(tr("Ungroup"), m_owner, [this] { post(Notifications::UngroupTasks); })
        ->setEnabled(state.enabled(Command::Ungroup));
    // One undo step, as the group's button in the chart and View > Collapse
    // are: the flag is kept with the plan.
    auto toggle = [this, lastID] { m_rows->toggleGroupAsUndoStep(m_rows->rowForTask(lastID)); };
    // Both items run the same toggle, and only their enabled states tell them apart. The row is
    // looked up at the moment of choice, since an item's row can shift while its id stays the
    // same.
    menu.addAction(tr("Expand Group"), m_owner, toggle)->setEnabled(state.enabled(Command::ExpandGroup));
    menu.addAction(tr("Collapsed Group"), m_owner, toggle)->setEnabled(state.enabled(Command::CollapseGroup));
}

void GanttViewCommands::addTypeMenu(QMenu& menu, const CommandState& state, qint64 lastID)
{
    QMenu* type = menu.addMenu(tr("Type"));
    type->setEnabled(state.enabled(Command::TypeMenu));
    for (auto [title, kind, command] :
         {std::tuple{QT_TRANSLATE_NOOP("GanttViewCommands", "Task"), TaskType::Task, Command::TypeTask},
          std::tuple{QT_TRANSLATE_NOOP("GanttViewCommands", "Group"), TaskType::Group, Command::TypeGroup},
          std::tuple{QT_TRANSLATE_NOOP("GanttViewCommands", "Milestone"), TaskType::MileStone,
                     Command::TypeMilestone}}) {
        QAction* action = type->addAction(tr(title), m_owner, [this, lastID, kind = kind] {
            // The item is looked up again at the moment of choice, as it may have gone since the
            // menu was filled.
            Project* project = m_document->project();
            const TaskProtocolMTG* item = project ? project->taskFromID(lastID) : nullptr;
            // Choosing the type the item already has returns before the EditStep opens, so it
            // leaves no undo step.
            if (!item || item->kind() == kind)
                return;
            // The step opens before the transform so that it covers the change. The item pointer
            // fetched above is not used after this; the rest goes by id.
            EditStep step(m_document, lastID);
            project->transformTask(lastID, kind);
            // A milestone has no duration: its resources' loads change.
            step.then().reloadResources().announce(Notifications::GCMType).scrollTo(lastID);
        });
        action->setCheckable(true);
        // The three items share no action group, so nothing here makes their marks exclusive; the
        // state alone decides which one is checked.
        action->setChecked(state.checked(command));
        action->setEnabled(state.enabled(command));
    }
}
