#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>
#include <cstddef>
#include <unordered_map>
#include <vector>

class Project;
class ProjectSettings;

// Every user command of a window: the menu bar, the Editor menu, the
// toolbar, the context menus and the quick actions. Each has one action per
// window, shared by every surface that offers it.
enum class Command {
    // File
    New,
    Open,
    OpenRecent,
    NewFromTemplate,
    Close,
    Save,
    SaveAs,
    SaveAsTemplate,
    Revert,
    Duplicate,
    Reports,
    Print,
    Export,
    ImportLog,
    Quit,
    CheckForUpdates,
    // Edit
    Undo,
    Redo,
    Cut,
    Copy,
    Paste,
    Delete,
    SelectAll,
    DeselectAll,
    Preferences,
    // View
    ViewGantt,
    ViewNetwork,
    TimeScale,
    ZoomIn,
    ZoomOut,
    Expand,
    Collapse,
    ExpandAll,
    CollapseAll,
    BaselineMenu,
    ShowToolbar,
    ShowQuickActions,
    FullScreen,
    // Project
    SetBaseline,
    DeleteBaseline,
    Calendar,
    Direction,
    DirectionForward,
    DirectionBackward,
    Granularity,
    GranularityExact,
    GranularityHourly,
    GranularityDaily,
    CriticalPath,
    // Editor
    Add,
    AddTask,
    AddGroup,
    AddMilestone,
    Move,
    MoveUp,
    MoveDown,
    MoveLeft,
    MoveRight,
    // The toolbar's one button: "Group create", or "Ungroup" while one
    // group is selected.
    GroupOrUngroup,
    Group,
    Ungroup,
    // The toolbar's button: finish-to-start.
    Connect,
    ConnectMenu,
    ConnectSS,
    ConnectSF,
    ConnectFS,
    ConnectFF,
    Disconnect,
    // The toolbar's drop-down and the Editor's submenu of resources.
    Assignments,
    AssignedResource,
    ClearAssignments,
    Completed,
    CompletionIncrease,
    CompletionDecrease,
    // Context menu
    ExpandGroup,
    CollapseGroup,
    TypeMenu,
    TypeTask,
    TypeGroup,
    TypeMilestone,
    // Inspectors
    Inspectors,
    InspectorView,
    InspectorProject,
    InspectorResource,
    InspectorTask,
    // Window
    Minimize,
    WindowZoom,
    BringAllToFront,
    // Help
    Help,
    KeyboardShortcuts,
    OnlineSupport,
    HowToVideos,
    Feedback,
    About,
    // Quick actions
    Info,
    BarColor,
    CompletionSlider,

    Count_
};

constexpr std::size_t CommandCount = static_cast<std::size_t>(Command::Count_);

struct CommandFlags {
    bool enabled = false;
    bool checked = false;
    // Empty: the command's own title.
    QString label;

    friend bool operator==(const CommandFlags&, const CommandFlags&) = default;
};

// A stored name as a menu item shows it: "&" doubled (no shortcut mark),
// control characters as blanks, and cut to `maxLength` characters with an
// ellipsis (0: not cut).
QString menuItemText(const QString& name, int maxLength = 60);

// What the rules read: the window's document (or none), its selection, the
// view on screen and the window's own switches. The row organiser's collapse
// answers and the pasteboard are asked by the window, which owns them.
struct CommandInputs {
    // No project: the window has no document.
    const Project* project = nullptr;
    const ProjectSettings* settings = nullptr;
    // Selection order; the last is the last selected.
    std::vector<qint64> selection;
    // 0 the Gantt view, 1 the network diagram.
    int viewMode = 0;
    bool canPaste = false;
    bool canUndo = false;
    bool canRedo = false;
    QString undoTitle;
    QString redoTitle;
    // The row organiser's answers in the view on screen: every group of
    // the plan / of the selection expanded, or collapsed.
    bool allExpanded = true;
    bool allCollapsed = true;
    bool selectionExpanded = true;
    bool selectionCollapsed = true;
    bool canZoomIn = true;
    bool canZoomOut = true;
    // The network diagram's Select All is off once every shown box is selected.
    bool canSelectAll = true;
    // The stored baseline names, oldest first, and the one shown (empty: none).
    QStringList baselines;
    QString shownBaseline;
    bool hasFile = false;
    bool edited = false;
    bool hasImportLog = false;
    bool inspectorShown = true;
    bool toolbarShown = true;
    bool quickActionsShown = false;
    bool fullScreen = false;
    // Commands whose windows come with other work stay off until those land.
    bool calendarsAvailable = false;
    bool reportsAvailable = false;
    bool printAvailable = false;
    bool templatesAvailable = false;
    bool updatesAvailable = false;
};

// Enabled, checked and label of every command for one moment of a window,
// worked out in one pass over the selection (never over the whole plan per
// selection beyond hashing it once).
class CommandState {
public:
    // The quick-actions bar for the selection: nothing selected, one task
    // or milestone, several items, one group.
    enum class TouchBar { Nothing, OneItem, SeveralItems, OneGroup };
    // A resource's or baseline's mark in a drop-down: held by all, some or
    // none of the selected items.
    enum class Mark { Off, Mixed, On };

    static CommandState compute(const CommandInputs& inputs);

    const CommandFlags& flags(Command command) const { return m_flags[static_cast<std::size_t>(command)]; }
    bool enabled(Command command) const { return flags(command).enabled; }
    bool checked(Command command) const { return flags(command).checked; }

    // Resource items (toolbar drop-down, Editor submenu): enabled while
    // something is selected; the mark counts the selected items that hold
    // the resource against those that are not groups.
    bool resourceEnabled() const { return m_resourceEnabled; }
    Mark resourceState(qint64 resourceID) const;
    // The baseline drop-down: "None" (empty name) or a stored name.
    Mark baselineState(const QString& name) const;

    TouchBar touchBar() const { return m_touchBar; }
    // The item the task inspector shows, -1 for none (not exactly one).
    qint64 inspectorTaskID() const { return m_inspectorTaskID; }
    // The toolbar's images for the group and disconnect buttons.
    QString groupImage() const { return m_groupImage; }
    QString disconnectImage() const { return m_disconnectImage; }

    friend bool operator==(const CommandState&, const CommandState&) = default;

private:
    CommandFlags& at(Command command) { return m_flags[static_cast<std::size_t>(command)]; }

    std::array<CommandFlags, CommandCount> m_flags{};
    bool m_resourceEnabled = false;
    // How many selected items hold each resource, and how many are not groups.
    std::unordered_map<qint64, int> m_holders;
    int m_assignable = 0;
    QString m_shownBaseline;
    TouchBar m_touchBar = TouchBar::Nothing;
    qint64 m_inspectorTaskID = -1;
    QString m_groupImage = QStringLiteral("Group");
    QString m_disconnectImage = QStringLiteral("Disconnect_inactive");
};
