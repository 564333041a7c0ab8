#pragma once

#include <QString>
#include <QtGlobal>

#include <vector>

class Project;

// What the window's toolbar, touch bar and task inspector show for a
// selection, worked out afresh on every selection change. It looks only at
// the selected items and their links, never at the rest of the plan.
struct SelectionCommandState {
    // The bar for the selection: nothing selected, one task or milestone,
    // several items, one group.
    enum class TouchBar { Nothing, OneItem, SeveralItems, OneGroup };

    bool groupEnabled = true;
    bool assignmentsEnabled = true;
    bool connectEnabled = true;
    // Offered only when two items next to each other in the selection
    // order are linked, in either direction.
    bool disconnectEnabled = false;
    // "Group create", or "Ungroup" when exactly one group is selected.
    QString groupTitle = QStringLiteral("Group create");
    QString groupImage = QStringLiteral("Group");
    QString disconnectImage = QStringLiteral("Disconnect_inactive");
    TouchBar touchBar = TouchBar::Nothing;
    // The item the task inspector shows, -1 for none (not exactly one).
    qint64 inspectorTaskID = -1;

    // `networkShown`: the network diagram is on screen, where nothing groups.
    static SelectionCommandState fromSelection(const Project& project, const std::vector<qint64>& ids,
                                               bool networkShown);

    friend bool operator==(const SelectionCommandState&, const SelectionCommandState&) = default;
};
