#include "CommandState.h"

#include "Group.h"
#include "Project.h"
#include "ProjectSettings.h"
#include "Relation.h"
#include "Task.h"
#include "TaskProtocolMTG.h"

#include <QCoreApplication>

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("CommandState", text);
}

// What the rules read of the selection, gathered in one pass over it. Rows
// are numbered densely in outline order, so a row's position indexes a flag
// per row: asking whether an item is selected hashes nothing. A few rows are
// looked for in a short list instead, which spares a click a flag per row.
struct SelectionFacts {
    static constexpr std::size_t FewRows = 64;

    std::vector<const TaskProtocolMTG*> items; // known, each once, in selection order
    qint64 rows = 0;
    std::vector<char> selectedRow;   // by position, for many rows
    std::vector<qint64> fewRows;     // the positions, for a few
    // Ids without an item, and items whose position lies outside the rows.
    std::unordered_set<qint64> others;
    std::size_t count = 0; // distinct ids selected, known or not
    const TaskProtocolMTG* last = nullptr;
    const Group* lastGroup = nullptr;

    bool inRows(qint64 position) const { return position >= 0 && position < rows; }
    bool rowSelected(qint64 position) const
    {
        if (!inRows(position))
            return false;
        if (!selectedRow.empty())
            return selectedRow[static_cast<std::size_t>(position)] != 0;
        return std::find(fewRows.begin(), fewRows.end(), position) != fewRows.end();
    }
    bool holds(const TaskProtocolMTG* item) const
    {
        if (!item)
            return false;
        const qint64 position = item->curentPosition();
        return inRows(position) ? rowSelected(position) : others.contains(item->uniqueID());
    }
    // Notes the row; false when it was noted already.
    bool select(qint64 position)
    {
        if (!selectedRow.empty()) {
            char& row = selectedRow[static_cast<std::size_t>(position)];
            return !std::exchange(row, char(1));
        }
        if (rowSelected(position))
            return false;
        fewRows.push_back(position);
        return true;
    }
};

SelectionFacts gather(const Project& project, const std::vector<qint64>& selection)
{
    SelectionFacts facts;
    facts.items.reserve(selection.size());
    facts.rows = std::max<qint64>(project.taskCount(), 0);
    if (selection.size() > SelectionFacts::FewRows)
        facts.selectedRow.assign(static_cast<std::size_t>(facts.rows), 0);
    for (qint64 id : selection) {
        const TaskProtocolMTG* item = project.taskFromID(id);
        const qint64 position = item ? item->curentPosition() : -1;
        if (item && facts.inRows(position) ? !facts.select(position) : !facts.others.insert(id).second)
            continue;
        ++facts.count;
        if (item)
            facts.items.push_back(item);
    }
    if (!selection.empty()) {
        facts.last = project.taskFromID(selection.back());
        facts.lastGroup = TaskProtocolMTG::asGroup(facts.last);
    }
    return facts;
}

// Some selected item has a link of its own (it is the link's start) that
// ends at another selected item: the links Disconnect removes.
bool linksAmongSelection(const Project& project, const SelectionFacts& facts)
{
    for (const TaskProtocolMTG* item : facts.items)
        for (qint64 linkID : item->relations())
            if (const Relation* link = project.relation(linkID);
                link && link->from() == item->uniqueID() && facts.holds(project.taskFromID(link->to())))
                return true;
    return false;
}

struct MoveFlags {
    bool up = false, down = false, left = false, right = false;
};

// A group's first child sits right after it: no list of all items is built
// or sorted.
MoveFlags moveFlags(const Project& project, const SelectionFacts& facts)
{
    MoveFlags flags;
    if (facts.items.empty())
        return flags;
    const qint64 rows = project.taskCount();

    for (const TaskProtocolMTG* item : facts.items) {
        const qint64 position = item->curentPosition();
        // A block starts where the row above is not selected, ends where
        // the row below is not.
        if (!flags.up && position != 0 && !facts.rowSelected(position - 1))
            flags.up = true;
        if (!flags.down && !facts.rowSelected(position + 1)) {
            qint64 after = position + 1;
            // The group's children the plan holds, counted in place.
            if (const Group* group = item->asGroup())
                for (qint64 childID : group->allChildrens())
                    after += project.taskFromID(childID) != nullptr;
            flags.down = after < rows;
        }
        // The top level of the selection: no selected group holds the item.
        bool upper = true;
        const TaskProtocolMTG* father = nullptr;
        for (const TaskProtocolMTG* above = item; above && above->father() >= 0;) {
            above = project.taskFromID(above->father());
            if (!father)
                father = above;
            if (facts.holds(above)) {
                upper = false;
                break;
            }
        }
        if (!upper)
            continue;
        if (item->father() >= 0)
            flags.left = true;
        // An earlier sibling: the first child of a group is the row right
        // after it, and row 0 is the first of the top level.
        const qint64 first = item->father() >= 0 ? (father ? father->curentPosition() + 1 : position) : 0;
        if (position > first)
            flags.right = true;
        if (flags.up && flags.down && flags.left && flags.right)
            break;
    }
    return flags;
}

} // namespace

QString menuItemText(const QString& name, int maxLength)
{
    QString text;
    text.reserve(name.size());
    for (QChar c : name) {
        if (c == QLatin1Char('&'))
            text += QStringLiteral("&&");
        else if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            text += QLatin1Char(' ');
        else
            text += c;
    }
    if (maxLength > 0 && name.size() > maxLength) {
        // Cut on the name, not on the doubled text, and never between "&&".
        return menuItemText(name.left(maxLength - 1), 0) + QChar(0x2026);
    }
    return text;
}

CommandState CommandState::compute(const CommandInputs& in)
{
    CommandState state;
    auto set = [&state](Command command, bool enabled, bool checked = false) {
        CommandFlags& flags = state.at(command);
        flags.enabled = enabled;
        flags.checked = checked;
    };
    // Always on: they need no document.
    for (Command command : {Command::New, Command::Open, Command::OpenRecent, Command::Quit, Command::Preferences,
                            Command::Help, Command::KeyboardShortcuts, Command::OnlineSupport, Command::HowToVideos,
                            Command::Feedback, Command::About})
        set(command, true);
    set(Command::CheckForUpdates, in.updatesAvailable);
    set(Command::ShowToolbar, true, in.toolbarShown);
    set(Command::ShowQuickActions, true, in.quickActionsShown);
    set(Command::FullScreen, true, in.fullScreen);
    state.at(Command::FullScreen).label = in.fullScreen ? tr("Exit &Full Screen") : QString();
    state.at(Command::GroupOrUngroup).label = tr("Group create");
    state.m_shownBaseline = in.shownBaseline;

    const Project* project = in.project;
    if (!project)
        return state;
    const bool network = in.viewMode == 1;
    const SelectionFacts facts = gather(*project, in.selection);
    const std::size_t count = facts.count;
    const TaskProtocolMTG* last = facts.last;
    const Group* lastGroup = facts.lastGroup;

    // File
    for (Command command : {Command::Close, Command::Save, Command::SaveAs, Command::Duplicate, Command::Export})
        set(command, true);
    set(Command::Revert, in.hasFile && in.edited);
    set(Command::ImportLog, in.hasImportLog);
    set(Command::NewFromTemplate, in.templatesAvailable);
    set(Command::SaveAsTemplate, in.templatesAvailable);
    set(Command::Reports, in.reportsAvailable);
    set(Command::Print, in.printAvailable);

    // Edit
    set(Command::Undo, in.canUndo);
    set(Command::Redo, in.canRedo);
    for (Command command : {Command::Cut, Command::Copy, Command::Delete, Command::DeselectAll})
        set(command, count > 0);
    set(Command::Paste, in.canPaste);
    set(Command::SelectAll, in.canSelectAll);

    // View
    set(Command::ViewGantt, true, !network);
    set(Command::ViewNetwork, true, network);
    set(Command::TimeScale, true);
    set(Command::ZoomIn, in.canZoomIn);
    set(Command::ZoomOut, in.canZoomOut);
    set(Command::ExpandAll, !in.allExpanded);
    set(Command::CollapseAll, !in.allCollapsed);
    set(Command::Expand, !in.selectionExpanded);
    set(Command::Collapse, !in.selectionCollapsed);
    set(Command::BaselineMenu, true);

    // Project
    set(Command::SetBaseline, true);
    set(Command::DeleteBaseline, !in.shownBaseline.isEmpty());
    if (!in.shownBaseline.isEmpty())
        state.at(Command::DeleteBaseline).label =
            tr("%1 '%2'").arg(tr("&Delete"), menuItemText(in.shownBaseline));
    set(Command::Calendar, in.calendarsAvailable);
    set(Command::Direction, true);
    set(Command::DirectionForward, true, project->direction() == Direction::Forward);
    set(Command::DirectionBackward, true, project->direction() == Direction::Backward);
    const ProjectSettings* settings = in.settings;
    set(Command::Granularity, true);
    set(Command::GranularityExact, true, settings && settings->granuality() == DetailingModeExact);
    set(Command::GranularityHourly, true, settings && settings->granuality() == DetailingModeHourly);
    set(Command::GranularityDaily, true, settings && settings->granuality() == DetailingModeDaily);
    set(Command::CriticalPath, true, settings && settings->criticalPath().enabled());

    // Editor: adding, moving, grouping, linking.
    for (Command command : {Command::Add, Command::AddTask, Command::AddGroup, Command::AddMilestone, Command::Move,
                            Command::ConnectMenu, Command::AssignedResource, Command::Assignments, Command::Completed})
        set(command, true);
    if (!network) {
        const MoveFlags move = moveFlags(*project, facts);
        set(Command::MoveUp, move.up);
        set(Command::MoveDown, move.down);
        set(Command::MoveLeft, move.left);
        set(Command::MoveRight, move.right);
    }
    const bool oneGroup = count == 1 && lastGroup;
    set(Command::Group, !network && (count >= 2 || (count == 1 && last && !lastGroup)));
    set(Command::Ungroup, !network && oneGroup);
    set(Command::GroupOrUngroup, !network && count >= 1);
    if (oneGroup) {
        state.at(Command::GroupOrUngroup).label = tr("Ungroup");
        state.m_groupImage = QStringLiteral("Ungroup");
    }
    for (Command command : {Command::Connect, Command::ConnectSS, Command::ConnectSF, Command::ConnectFS,
                            Command::ConnectFF})
        set(command, count >= 2);
    const bool disconnect = count >= 2 && linksAmongSelection(*project, facts);
    set(Command::Disconnect, disconnect);
    if (disconnect)
        state.m_disconnectImage = QStringLiteral("Disconnect_active");

    // Resources: the toolbar's button is off for one group alone; the marks
    // count the holders among the selected items in one pass.
    set(Command::Assignments, count >= 1 && !oneGroup);
    set(Command::ClearAssignments, count >= 1);
    state.m_resourceEnabled = count >= 1;
    std::unordered_set<qint64> groupHeld;
    for (const TaskProtocolMTG* item : facts.items) {
        if (item->kind() != TaskType::Group)
            ++state.m_assignable;
        // A task's people are read in place; a group holds what its direct
        // children that are not groups hold, read in place too.
        if (const Task* task = item->asTask()) {
            for (const auto& [resourceID, amount] : task->assignments())
                ++state.m_holders[resourceID];
        } else if (const Group* group = item->asGroup()) {
            groupHeld.clear();
            for (qint64 childID : group->allChildrens()) {
                const TaskProtocolMTG* child = project->taskFromID(childID);
                if (!child || child->isGroup())
                    continue;
                if (const Task* task = child->asTask()) {
                    for (const auto& [resourceID, amount] : task->assignments())
                        groupHeld.insert(resourceID);
                } else {
                    for (const auto& [resourceID, amount] : child->resources())
                        groupHeld.insert(resourceID);
                }
            }
            for (qint64 resourceID : groupHeld)
                ++state.m_holders[resourceID];
        } else {
            for (const auto& [resourceID, amount] : item->resources())
                ++state.m_holders[resourceID];
        }
    }

    // Completion of the last selected item.
    set(Command::CompletionIncrease, last && last->complited() != 100.0f);
    set(Command::CompletionDecrease, last && last->complited() != 0.0f);
    set(Command::CompletionSlider, last != nullptr);
    set(Command::BarColor, count >= 1);

    // The context menu's group and type items.
    set(Command::ExpandGroup, oneGroup && lastGroup->collapsedInUI());
    set(Command::CollapseGroup, oneGroup && !lastGroup->collapsedInUI());
    set(Command::TypeMenu, true);
    const bool groupWithChildren = lastGroup && !lastGroup->allChildrens().empty();
    set(Command::TypeTask, count == 1 && last && !groupWithChildren, last && last->kind() == TaskType::Task);
    set(Command::TypeGroup, count == 1 && last, last && last->kind() == TaskType::Group);
    set(Command::TypeMilestone, count == 1 && last && !groupWithChildren, last && last->kind() == TaskType::MileStone);

    // Inspectors, windows, quick actions.
    set(Command::Inspectors, true, in.inspectorShown);
    for (Command command : {Command::InspectorView, Command::InspectorProject, Command::InspectorResource,
                            Command::InspectorTask, Command::Minimize, Command::WindowZoom, Command::BringAllToFront,
                            Command::Info})
        set(command, true);

    if (count == 0)
        state.m_touchBar = TouchBar::Nothing;
    else if (count == 1)
        state.m_touchBar = oneGroup ? TouchBar::OneGroup : TouchBar::OneItem;
    else
        state.m_touchBar = TouchBar::SeveralItems;
    state.m_inspectorTaskID = count == 1 ? in.selection.back() : -1;
    return state;
}

CommandState::Mark CommandState::resourceState(qint64 resourceID) const
{
    if (!m_resourceEnabled)
        return Mark::Off;
    const auto found = m_holders.find(resourceID);
    const int holders = found == m_holders.end() ? 0 : found->second;
    if (holders == 0)
        return Mark::Off;
    return holders == m_assignable ? Mark::On : Mark::Mixed;
}

CommandState::Mark CommandState::baselineState(const QString& name) const
{
    return name == m_shownBaseline ? Mark::On : Mark::Off;
}
