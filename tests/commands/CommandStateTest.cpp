/*
 * Feeds a CommandInputs, which pairs a project and its settings with the selection and what the
 * window knows, to CommandState::compute and checks the resulting states, labels, images and
 * marks. The fixture rebuilds one small outline before each test, and its helpers form a chain
 * from titles to ids to inputs to state. Nearly all tests walk a table of cases, with SCOPED_TRACE
 * naming the failing row. A CommandState is read as a snapshot, so a test that changes the model
 * or the inputs computes a new one before it checks again.
 */
#include "OutlineFixture.h"

#include "CommandState.h"
#include "CriticalPaths.h"

#include <QStringList>

#include <initializer_list>

namespace {

// Rows, in order: 0 A, 1 a1, 2 G, 3 x1, 4 x2, 5 a3, 6 b, 7 mc; a1 is linked
// to a3 and b to mc.
class CommandStateTest : public OutlineTest {
protected:
    // The order matters: the outline is built on what the base SetUp prepares, and the links come
    // last because item() can find a title only after build() has made it. Leading dots give the
    // depth, so a1 and G sit in A while x1 and x2 sit in G. The cases below rely on A and G being
    // groups, mc a milestone and the rest tasks.
    void SetUp() override
    {
        OutlineTest::SetUp();
        build(QStringLiteral("A .a1 .G ..x1 ..x2 .a3 b mc"));
        link(item(QStringLiteral("a1")), item(QStringLiteral("a3")));
        link(item(QStringLiteral("b")), item(QStringLiteral("mc")));
    }

    // Keeps the order and any repeats of the titles. Both matter to the rules under test: the last
    // id is the one the inspector shows, and a title given twice must reach compute() as two equal
    // ids.
    std::vector<qint64> select(const QStringList& titles) const
    {
        std::vector<qint64> list;
        for (const QString& title : titles)
            list.push_back(id(title));
        return list;
    }
    // View mode 0 is the Gantt chart and 1 the network diagram. Whatever is not set here keeps the
    // default of CommandInputs, and several cases further down test exactly those defaults, so
    // setting another field here would change what they prove.
    CommandInputs inputs(const QStringList& titles, int viewMode = 0) const
    {
        CommandInputs in;
        in.project = project;
        in.settings = document.projectSettings();
        in.selection = select(titles);
        in.viewMode = viewMode;
        return in;
    }
    // Takes the state straight from the helper's inputs. Tests that have to alter a field first
    // call inputs() and compute() themselves.
    CommandState state(const QStringList& titles, int viewMode = 0) const
    {
        return CommandState::compute(inputs(titles, viewMode));
    }
};

using Commands = std::initializer_list<Command>;

// The default inputs carry no project, so this is the state of a window without a document. The
// second half computes from the fixture's project with an empty selection, which separates what
// needs a document from what needs a selected item.
TEST_F(CommandStateTest, WithoutADocumentOnlyTheApplicationsCommandsAreOn)
{
    const CommandState none = CommandState::compute(CommandInputs{});
    const Commands alwaysOn{Command::New,        Command::Open,        Command::OpenRecent,
                            Command::Quit,       Command::Preferences, Command::Help,
                            Command::KeyboardShortcuts, Command::OnlineSupport, Command::HowToVideos,
                            Command::Feedback,   Command::About,       Command::ShowToolbar,
                            Command::ShowQuickActions, Command::FullScreen};
    // Walks the whole enum by number instead of a list of names, so a newly added command is
    // expected to be off until it is entered in alwaysOn. This needs the values to run without
    // gaps from 0 up to CommandCount.
    for (std::size_t i = 0; i < CommandCount; ++i) {
        const Command command = static_cast<Command>(i);
        const bool expected = std::find(alwaysOn.begin(), alwaysOn.end(), command) != alwaysOn.end();
        EXPECT_EQ(none.enabled(command), expected) << "command " << i;
    }
    EXPECT_FALSE(none.resourceEnabled());
    // -1 stands for no task to show, here and in the selection cases below.
    EXPECT_EQ(none.inspectorTaskID(), -1);
    EXPECT_EQ(none.touchBar(), CommandState::TouchBar::Nothing);

    // The same document with nothing selected turns the document's commands on.
    const CommandState empty = state({});
    for (Command command : {Command::Export, Command::ViewGantt, Command::ViewNetwork, Command::SetBaseline,
                            Command::DirectionForward, Command::GranularityDaily, Command::InspectorTask,
                            Command::Minimize, Command::AddTask, Command::Add, Command::Move})
        EXPECT_TRUE(empty.enabled(command)) << static_cast<int>(command);
}

// The toolbar's buttons, the Editor menu's group, link and resource items
// and the quick-actions bar, for one selection each.
TEST_F(CommandStateTest, TheSelectionDecidesGroupingLinkingAndResources)
{
    using Bar = CommandState::TouchBar;
    // One selection with everything it should lead to. The single connect flag covers all five
    // connect commands, and groupLabel also decides which toolbar image is expected.
    struct Case {
        const char* name;
        QStringList titles;
        int viewMode;
        bool groupOrUngroup, group, ungroup, assignments, connect, disconnect;
        const char* groupLabel;
        Bar bar;
        // When true, the expected inspector task is the last title's id, otherwise -1. It has to
        // stay false for an empty selection, because the check would then call back() on an empty
        // list.
        bool inspectorShowsLast;
    };
    // The network rows turn off grouping only: a1 with a3 loses Group there but keeps Connect and
    // Disconnect. A lone group has no assignments, while two groups together do. The same item
    // given twice counts as one, so it yields OneItem and no Connect although the list holds two
    // ids.
    const Case cases[] = {
        {"nothing", {}, 0, false, false, false, false, false, false, "Group create", Bar::Nothing, false},
        {"one task", {"a1"}, 0, true, true, false, true, false, false, "Group create", Bar::OneItem, true},
        {"one milestone", {"mc"}, 0, true, true, false, true, false, false, "Group create", Bar::OneItem, true},
        {"one group", {"G"}, 0, true, false, true, false, false, false, "Ungroup", Bar::OneGroup, true},
        {"one group in the network", {"G"}, 1, false, false, false, false, false, false, "Ungroup", Bar::OneGroup,
         true},
        {"one task in the network", {"a1"}, 1, false, false, false, true, false, false, "Group create", Bar::OneItem,
         true},
        // Two or more: grouping whatever the kinds, never ungrouping.
        {"two groups", {"A", "G"}, 0, true, true, false, true, true, false, "Group create", Bar::SeveralItems,
         false},
        {"a linked pair", {"a1", "a3"}, 0, true, true, false, true, true, true, "Group create", Bar::SeveralItems,
         false},
        {"the link's direction does not count", {"a3", "a1"}, 0, true, true, false, true, true, true,
         "Group create", Bar::SeveralItems, false},
        // Disconnect removes every link among the selection, neighbours in
        // the selection order or not.
        {"linked across an unlinked item", {"a1", "b", "a3"}, 0, true, true, false, true, true, true,
         "Group create", Bar::SeveralItems, false},
        {"each linked only outside", {"a1", "b"}, 0, true, true, false, true, true, false, "Group create",
         Bar::SeveralItems, false},
        {"linked only from outside", {"a3", "mc"}, 0, true, true, false, true, true, false, "Group create",
         Bar::SeveralItems, false},
        {"several in the network", {"a1", "a3"}, 1, false, false, false, true, true, true, "Group create",
         Bar::SeveralItems, false},
        {"the same item twice", {"a1", "a1"}, 0, true, true, false, true, false, false, "Group create",
         Bar::OneItem, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandState s = state(c.titles, c.viewMode);
        EXPECT_EQ(s.enabled(Command::GroupOrUngroup), c.groupOrUngroup);
        EXPECT_EQ(s.enabled(Command::Group), c.group);
        EXPECT_EQ(s.enabled(Command::Ungroup), c.ungroup);
        EXPECT_EQ(s.enabled(Command::Assignments), c.assignments);
        // The five link kinds are switched together, so one flag per row is enough for them.
        for (Command link : {Command::Connect, Command::ConnectSS, Command::ConnectSF, Command::ConnectFS,
                             Command::ConnectFF})
            EXPECT_EQ(s.enabled(link), c.connect);
        // The submenu itself stays on for every row, even with nothing selected and all its
        // connect entries off.
        EXPECT_TRUE(s.enabled(Command::ConnectMenu));
        EXPECT_EQ(s.enabled(Command::Disconnect), c.disconnect);
        EXPECT_EQ(s.disconnectImage(),
                  c.disconnect ? QStringLiteral("Disconnect_active") : QStringLiteral("Disconnect_inactive"));
        // The label follows the kind of the selection and not whether the command can run: one
        // group in the network still reads "Ungroup" although GroupOrUngroup is off there.
        EXPECT_EQ(s.flags(Command::GroupOrUngroup).label, QString::fromLatin1(c.groupLabel));
        EXPECT_EQ(s.groupImage(), QString::fromLatin1(c.groupLabel) == QStringLiteral("Ungroup")
                                      ? QStringLiteral("Ungroup")
                                      : QStringLiteral("Group"));
        EXPECT_EQ(s.touchBar(), c.bar);
        // id() runs only for rows with inspectorShowsLast set. For a single group G the expected
        // value is G's own id, so groups are shown in the inspector as well as tasks.
        EXPECT_EQ(s.inspectorTaskID(), c.inspectorShowsLast ? id(c.titles.back()) : -1);
        // Clearing needs a selection on every surface.
        EXPECT_EQ(s.enabled(Command::ClearAssignments), !c.titles.isEmpty());
        EXPECT_EQ(s.resourceEnabled(), !c.titles.isEmpty());
    }
}

// Takes an id ten past the project's task counter, which no item of the outline has. Commands that
// need the item itself turn off, while the touch bar still answers OneItem, because one id is
// selected.
TEST_F(CommandStateTest, AnIdWithoutItemCountsAsNoTask)
{
    CommandInputs in = inputs({});
    in.selection = {project->taskCurID() + 10};
    const CommandState s = CommandState::compute(in);
    EXPECT_FALSE(s.enabled(Command::Group));
    EXPECT_FALSE(s.enabled(Command::Ungroup));
    EXPECT_FALSE(s.enabled(Command::CompletionIncrease));
    EXPECT_FALSE(s.enabled(Command::TypeTask));
    EXPECT_EQ(s.touchBar(), CommandState::TouchBar::OneItem);
}

// Up and Down by the runs of selected rows, Left and Right by the selected
// items no selected group holds.
TEST_F(CommandStateTest, MoveFollowsTheRowsAndTheOutline)
{
    // The four flags are the expected Gantt answers. The network answer needs no field, since it
    // is false for every row.
    struct Case {
        const char* name;
        QStringList titles;
        bool up, down, left, right;
    };
    // Up and Down are on as soon as one run can move: A and mc are two runs, rows 0 and 7, where
    // mc can go up and A can go down. Left needs a parent and Right an earlier sibling, and again
    // one item that qualifies is enough. With A and a3 selected, a3 is left out because A holds
    // it, so only A is judged and both are off.
    const Case cases[] = {
        {"nothing", {}, false, false, false, false},
        // A's direct children (a1, G, a3) count as rows after it.
        {"the first row, a group", {"A"}, false, true, false, false},
        {"a run from the first row", {"A", "a1"}, false, true, false, false},
        {"a first child", {"a1"}, true, true, true, false},
        {"a second child", {"G"}, true, true, true, true},
        {"a first grandchild", {"x1"}, true, true, true, false},
        {"a later grandchild", {"x2"}, true, true, true, true},
        {"the last row", {"mc"}, true, false, false, true},
        {"the first and the last row", {"A", "mc"}, true, true, false, true},
        {"a child under its selected group", {"G", "x2"}, true, true, true, true},
        {"children whose group is selected do not count", {"A", "a3"}, true, true, false, false},
        {"top-level items after the first", {"b", "mc"}, true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandState s = state(c.titles);
        EXPECT_EQ(s.enabled(Command::MoveUp), c.up);
        EXPECT_EQ(s.enabled(Command::MoveDown), c.down);
        EXPECT_EQ(s.enabled(Command::MoveLeft), c.left);
        EXPECT_EQ(s.enabled(Command::MoveRight), c.right);
        // Nothing moves in the network diagram.
        const CommandState network = state(c.titles, 1);
        for (Command move : {Command::MoveUp, Command::MoveDown, Command::MoveLeft, Command::MoveRight})
            EXPECT_FALSE(network.enabled(move));
    }
}

// Down is judged by the group's direct children only.
TEST_F(CommandStateTest, AGroupsDirectChildrenCountAsRowsAfterIt)
{
    struct Case {
        const char* outline;
        const char* selected;
        bool down;
    };
    // In the first row B, b1 and b2 fill rows 1 to 3, which is the end of the outline, so Down is
    // off. In the last row c follows the block of B and b1, so Down is on.
    const Case cases[] = {
        {"a B .b1 .b2", "B", false},
        // The grandchild below the group's only child counts as a row after the block.
        {"a B .C ..c1", "B", true},
        {"a B .b1 c", "B", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outline);
        // Each row needs an outline of its own, so the ids of the one before are dropped and the
        // base SetUp is run again. Calling this class's SetUp instead would bring back the
        // standard outline with its links, and the row numbers would no longer fit the case.
        ids.clear();
        OutlineTest::SetUp();
        build(QString::fromLatin1(c.outline));
        EXPECT_EQ(state({QString::fromLatin1(c.selected)}).enabled(Command::MoveDown), c.down);
    }
}

// The mark compares the number of selected holders with the number of selected items that are not
// groups. No holder gives Off, equal numbers give On and anything else gives Mixed. For b with a1
// that is 1 against 2, so Mixed; for b with A it is 1 against 1, so On, because A adds to neither
// side.
TEST_F(CommandStateTest, ResourceMarksCountHoldersAgainstItemsThatAreNotGroups)
{
    const qint64 r = addPerson(QStringLiteral("Res"))->uniqueID();
    const qint64 other = addPerson(QStringLiteral("Other"))->uniqueID();
    // The casts hold because b and x1 are plain tasks. Giving the resources to other items of the
    // outline would shift the expected marks and might need another type here.
    static_cast<Task*>(item(QStringLiteral("b")))->addResourceWithID(r);
    static_cast<Task*>(item(QStringLiteral("x1")))->addResourceWithID(other);
    using Mark = CommandState::Mark;
    struct Case {
        const char* name;
        QStringList titles;
        // The expected marks of the two resources, r held by b and other held by x1.
        Mark r, other;
    };
    // Groups can add a holder without adding to the other side. G alone is 1 holder against 0
    // items, and G with x1 is 2 against 1; neither pair is equal, so both give Mixed and not On.
    // With nothing selected 0 equals 0, yet the mark is Off, so the test for no holder has to win.
    const Case cases[] = {
        {"nothing selected", {}, Mark::Off, Mark::Off},
        {"the holder", {"b"}, Mark::On, Mark::Off},
        {"the holder and a group without it", {"b", "A"}, Mark::On, Mark::Off},
        {"the holder and a task without it", {"b", "a1"}, Mark::Mixed, Mark::Off},
        {"a task without it", {"a1"}, Mark::Off, Mark::Off},
        // G's people are its direct children's: G holds `other` as x1 does.
        {"a group and its holding child", {"G", "x1"}, Mark::Off, Mark::Mixed},
        {"a group alone", {"G"}, Mark::Off, Mark::Mixed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandState s = state(c.titles);
        EXPECT_EQ(s.resourceState(r), c.r);
        EXPECT_EQ(s.resourceState(other), c.other);
        // An id past the resource counter belongs to no resource and has to answer Off for every
        // selection.
        EXPECT_EQ(s.resourceState(project->resourceCurID() + 50), Mark::Off);
    }
}

// Only a1 changes between the rows and it is selected last, after b. The expected values follow
// a1, so the current item decides and not the whole selection.
TEST_F(CommandStateTest, CompletionStepsStopAtTheEnds)
{
    auto* task = static_cast<Task*>(item(QStringLiteral("a1")));
    struct Case {
        float percent;
        bool increase, decrease;
    };
    // 5 and 95 lie closer to an end than a full step of ten, yet both directions stay on, because
    // the step is cut off at 0 or 100. Only standing exactly on an end turns one direction off.
    for (const Case& c : {Case{0, true, false}, Case{5, true, true}, Case{95, true, true}, Case{100, false, true}}) {
        SCOPED_TRACE(c.percent);
        task->complited(c.percent);
        const CommandState s = state({"b", "a1"});
        EXPECT_EQ(s.enabled(Command::CompletionIncrease), c.increase);
        EXPECT_EQ(s.enabled(Command::CompletionDecrease), c.decrease);
        // Completed does not depend on the value and stays on even at 100.
        EXPECT_TRUE(s.enabled(Command::Completed));
    }
    const CommandState none = state({});
    EXPECT_FALSE(none.enabled(Command::CompletionIncrease));
    EXPECT_FALSE(none.enabled(Command::CompletionDecrease));
}

// The context menu's items with nothing, one or several items selected.
TEST_F(CommandStateTest, ContextMenuItemsFollowTheSelection)
{
    // Adds an empty group to the standard outline. The items made by SetUp remain, so the rows
    // below can use both.
    build(QStringLiteral("E"));
    struct Case {
        const char* name;
        QStringList titles;
        // The edit flag stands for Cut, Copy, Delete and DeselectAll together.
        bool edit, expandGroup, collapseGroup, typeTask, typeGroup, typeMilestone;
        // Count_ equals none of the three type commands, so a row that holds it expects no type to
        // be checked.
        Command checkedType;
    };
    // Being checked and being enabled are separate answers: two tasks show TypeTask checked
    // although no type can be chosen for them. A group that is not collapsed offers Collapse even
    // when it is empty.
    const Case cases[] = {
        {"nothing", {}, false, false, false, false, false, false, Command::Count_},
        {"a task", {"a1"}, true, false, false, true, true, true, Command::TypeTask},
        {"a milestone", {"mc"}, true, false, false, true, true, true, Command::TypeMilestone},
        // A group that holds items stays a group; an empty one may change.
        {"a group with children", {"G"}, true, false, true, false, true, false, Command::TypeGroup},
        {"an empty group", {"E"}, true, false, true, true, true, true, Command::TypeGroup},
        {"two items", {"a1", "b"}, true, false, false, false, false, false, Command::TypeTask},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandState s = state(c.titles);
        for (Command edit : {Command::Cut, Command::Copy, Command::Delete, Command::DeselectAll})
            EXPECT_EQ(s.enabled(edit), c.edit);
        EXPECT_EQ(s.enabled(Command::ExpandGroup), c.expandGroup);
        EXPECT_EQ(s.enabled(Command::CollapseGroup), c.collapseGroup);
        EXPECT_EQ(s.enabled(Command::TypeTask), c.typeTask);
        EXPECT_EQ(s.enabled(Command::TypeGroup), c.typeGroup);
        EXPECT_EQ(s.enabled(Command::TypeMilestone), c.typeMilestone);
        for (Command type : {Command::TypeTask, Command::TypeGroup, Command::TypeMilestone})
            EXPECT_EQ(s.checked(type), type == c.checkedType);
        EXPECT_TRUE(s.enabled(Command::Add));
        EXPECT_TRUE(s.enabled(Command::Move));
        EXPECT_TRUE(s.enabled(Command::TypeMenu));
    }
    // A collapsed group offers to expand.
    static_cast<Group*>(item(QStringLiteral("G")))->setCollapsedInUI(true);
    // The collapsed flag lives on the item and not in the inputs, so the same selection now gives
    // the opposite pair of answers.
    const CommandState collapsed = state({"G"});
    EXPECT_TRUE(collapsed.enabled(Command::ExpandGroup));
    EXPECT_FALSE(collapsed.enabled(Command::CollapseGroup));
}

// What the window knows and the rules pass on: the history, the pasteboard,
// the collapse answers, the zoom limits and the window's switches.
TEST_F(CommandStateTest, TheWindowsAnswersBecomeEnabledAndCheckedStates)
{
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything and may
        // work only on the inputs they are given.
        void (*change)(CommandInputs&);
        Command command;
        bool enabled, checked;
    };
    // Rows with an empty lambda check a default of CommandInputs. ExpandAll is ruled by
    // allExpanded and CollapseAll by allCollapsed, each command being on when its flag is false:
    // clearing allCollapsed alone leaves ExpandAll off. Revert needs both a file and unsaved
    // changes, so an edited document without a file keeps it off.
    const Case cases[] = {
        {"undo", [](CommandInputs& in) { in.canUndo = true; }, Command::Undo, true, false},
        {"nothing to undo", [](CommandInputs&) {}, Command::Undo, false, false},
        {"redo", [](CommandInputs& in) { in.canRedo = true; }, Command::Redo, true, false},
        {"paste", [](CommandInputs& in) { in.canPaste = true; }, Command::Paste, true, false},
        {"nothing to paste", [](CommandInputs&) {}, Command::Paste, false, false},
        {"all expanded", [](CommandInputs& in) { in.allCollapsed = false; }, Command::ExpandAll, false, false},
        {"some collapsed", [](CommandInputs& in) { in.allExpanded = false; }, Command::ExpandAll, true, false},
        {"collapse all", [](CommandInputs& in) { in.allCollapsed = false; }, Command::CollapseAll, true, false},
        {"selection expanded", [](CommandInputs& in) { in.selectionCollapsed = false; }, Command::Collapse, true,
         false},
        {"selection without groups", [](CommandInputs&) {}, Command::Expand, false, false},
        {"zoom in at the limit", [](CommandInputs& in) { in.canZoomIn = false; }, Command::ZoomIn, false, false},
        {"zoom out", [](CommandInputs&) {}, Command::ZoomOut, true, false},
        {"unsaved file", [](CommandInputs& in) { in.hasFile = true, in.edited = true; }, Command::Revert, true,
         false},
        {"never saved", [](CommandInputs& in) { in.edited = true; }, Command::Revert, false, false},
        {"import log", [](CommandInputs& in) { in.hasImportLog = true; }, Command::ImportLog, true, false},
        {"inspector shown", [](CommandInputs& in) { in.inspectorShown = true; }, Command::Inspectors, true, true},
        {"inspector hidden", [](CommandInputs& in) { in.inspectorShown = false; }, Command::Inspectors, true,
         false},
        {"toolbar hidden", [](CommandInputs& in) { in.toolbarShown = false; }, Command::ShowToolbar, true, false},
        {"quick actions", [](CommandInputs& in) { in.quickActionsShown = true; }, Command::ShowQuickActions, true,
         true},
        {"full screen", [](CommandInputs& in) { in.fullScreen = true; }, Command::FullScreen, true, true},
        {"gantt", [](CommandInputs&) {}, Command::ViewGantt, true, true},
        {"network", [](CommandInputs& in) { in.viewMode = 1; }, Command::ViewNetwork, true, true},
        {"gantt not checked in the network", [](CommandInputs& in) { in.viewMode = 1; }, Command::ViewGantt, true,
         false},
        {"no calendars window yet", [](CommandInputs&) {}, Command::Calendar, false, false},
        {"calendars", [](CommandInputs& in) { in.calendarsAvailable = true; }, Command::Calendar, true, false},
        {"reports", [](CommandInputs& in) { in.reportsAvailable = true; }, Command::Reports, true, false},
        {"no templates", [](CommandInputs&) {}, Command::SaveAsTemplate, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh inputs for every row, so that one row's change cannot leak into the next.
        CommandInputs in = inputs({});
        c.change(in);
        const CommandState s = CommandState::compute(in);
        EXPECT_EQ(s.enabled(c.command), c.enabled);
        EXPECT_EQ(s.checked(c.command), c.checked);
    }
}

// Sets one group of values, checks the marks, then sets another group. This shows that a mark
// moves to the new choice and leaves the old one, and that CriticalPath goes from unchecked to
// checked.
TEST_F(CommandStateTest, DirectionGranularityAndCriticalPathAreChecked)
{
    project->setDirection(Direction::Backward);
    document.projectSettings()->granuality(DetailingModeHourly);
    CommandState s = state({});
    EXPECT_TRUE(s.checked(Command::DirectionBackward));
    EXPECT_FALSE(s.checked(Command::DirectionForward));
    EXPECT_TRUE(s.checked(Command::GranularityHourly));
    EXPECT_FALSE(s.checked(Command::GranularityExact));
    EXPECT_FALSE(s.checked(Command::GranularityDaily));
    EXPECT_FALSE(s.checked(Command::CriticalPath));

    project->setDirection(Direction::Forward);
    document.projectSettings()->granuality(DetailingModeDaily);
    document.projectSettings()->criticalPath().setEnabled(true);
    // The state computed earlier still describes the old settings, so it has to be replaced before
    // the second round of checks.
    s = state({});
    EXPECT_TRUE(s.checked(Command::DirectionForward));
    EXPECT_TRUE(s.checked(Command::GranularityDaily));
    EXPECT_TRUE(s.checked(Command::CriticalPath));
}

TEST_F(CommandStateTest, DeleteBaselineNamesTheShownBaseline)
{
    struct Case {
        // The baseline on display; empty means none, which turns the command off and leaves it
        // without a label.
        QString shown;
        bool enabled;
        QString label;
    };
    // Qt takes a single "&" in a menu text as the mark of the shortcut letter and shows "&&" as
    // one "&". The one before Delete is therefore kept single, while the one inside R&D is
    // doubled.
    const Case cases[] = {
        {QString(), false, QString()},
        {QStringLiteral("Plan A"), true, QStringLiteral("&Delete 'Plan A'")},
        {QStringLiteral("R&D"), true, QStringLiteral("&Delete 'R&&D'")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        CommandInputs in = inputs({});
        // Both baselines exist in every row and only the shown one varies, so the command must
        // follow the shown name and not the mere presence of baselines.
        in.baselines = {QStringLiteral("Plan A"), QStringLiteral("R&D")};
        in.shownBaseline = c.shown;
        const CommandState s = CommandState::compute(in);
        EXPECT_EQ(s.enabled(Command::DeleteBaseline), c.enabled);
        EXPECT_EQ(s.flags(Command::DeleteBaseline).label, c.label);
        // "None" is the empty name.
        EXPECT_EQ(s.baselineState(QString()),
                  c.shown.isEmpty() ? CommandState::Mark::On : CommandState::Mark::Off);
        EXPECT_EQ(s.baselineState(QStringLiteral("Plan A")),
                  c.shown == QStringLiteral("Plan A") ? CommandState::Mark::On : CommandState::Mark::Off);
    }
}

TEST(MenuItemText, NamesAreShownAsTheyAreStored)
{
    struct Case {
        QString name;
        // Counted before any "&" is doubled and including the ellipsis, so the finished text can
        // be longer than this.
        int maxLength;
        QString text;
    };
    // With a limit of 5, ten letters become four and the ellipsis, while exactly five letters stay
    // whole. "abc&efgh" is cut to "abc&" first and doubled afterwards, which gives six characters.
    // A tab or line break turns into a single space.
    const Case cases[] = {
        {QStringLiteral("Plain"), 60, QStringLiteral("Plain")},
        {QStringLiteral("R&D"), 60, QStringLiteral("R&&D")},
        {QStringLiteral("a\tb\nc"), 60, QStringLiteral("a b c")},
        {QStringLiteral("abcdefghij"), 5, QStringLiteral("abcd…")},
        // The cut never splits a doubled "&".
        {QStringLiteral("abc&efgh"), 5, QStringLiteral("abc&&…")},
        {QStringLiteral("abcde"), 5, QStringLiteral("abcde")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(menuItemText(c.name, c.maxLength), c.text);
    }
}

} // namespace
