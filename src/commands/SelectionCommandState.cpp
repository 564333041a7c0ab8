/*
 * Decides what the toolbar, touch bar and inspector offer for a selection, starting from the
 * defaults of the state and changing only what differs for no id, one id or several. The plan is
 * read and never changed. The network diagram is dealt with last, so that it overrides whatever
 * the selection allowed for grouping.
 */
#include "SelectionCommandState.h"

#include "Project.h"
#include "Relation.h"
#include "TaskProtocolMTG.h"

namespace {

// True when a link of `earlier` ends at `later` (it starts at `earlier` or
// ends there, so either direction counts).
bool linked(const Project& project, qint64 earlier, qint64 later)
{
    const TaskProtocolMTG* item = project.taskFromID(earlier);
    if (!item)
        return false;
    for (qint64 linkID : item->relations())
        if (const Relation* link = project.relation(linkID); link && (link->from() == later || link->to() == later))
            return true;
    return false;
}

} // namespace

SelectionCommandState SelectionCommandState::fromSelection(const Project& project, const std::vector<qint64>& ids,
                                                           bool networkShown)
{
    SelectionCommandState state;
    if (ids.empty()) {
        state.groupEnabled = false;
        state.assignmentsEnabled = false;
        state.connectEnabled = false;
        state.touchBar = TouchBar::Nothing;
    } else if (ids.size() == 1) {
        state.connectEnabled = false;
        state.inspectorTaskID = ids.front();
        // An id whose item is gone gets the bar of a single item, and the inspector id still names
        // it.
        const TaskProtocolMTG* item = project.taskFromID(ids.front());
        if (item && item->kind() == TaskType::Group) {
            state.touchBar = TouchBar::OneGroup;
            state.assignmentsEnabled = false;
            state.groupTitle = QStringLiteral("Ungroup");
            state.groupImage = QStringLiteral("Ungroup");
        } else {
            state.touchBar = TouchBar::OneItem;
        }
    } else {
        state.touchBar = TouchBar::SeveralItems;
        // Only neighbours in the selection order are compared: ids 5, 9, 7 give the pairs 5-9 and
        // 9-7, so a lone link between 5 and 7 leaves Disconnect off.
        for (std::size_t i = 0; i + 1 < ids.size() && !state.disconnectEnabled; ++i)
            if (linked(project, ids[i], ids[i + 1])) {
                state.disconnectEnabled = true;
                state.disconnectImage = QStringLiteral("Disconnect_active");
            }
    }
    if (networkShown)
        state.groupEnabled = false;
    return state;
}
