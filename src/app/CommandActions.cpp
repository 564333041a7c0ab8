/*
 * Keeps one QAction per command, built from a fixed table of titles, keys and checkability. The
 * command's numeric value is the shared index into the table, actions, handlers and menus.
 * Triggering an action runs its handler and then schedules a recompute, which gathers inputs, lets
 * CommandState work out the flags and passes them to apply. That step writes them to the actions
 * and bound menus and announces the result with stateApplied. Requests made before control returns
 * to the event loop are merged into one pass.
 */
#include "CommandActions.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMenu>
#include <QTimer>

namespace {

// One table row. The last member has a default, so a row for a plain command can stop after its
// keys.
struct CommandInfo {
    Command command;
    // Source text, not yet translated: title() looks it up on each call, so a translator installed
    // after the table was built still takes effect. It may hold "%1" for the application's name.
    const char* title;
    // Empty for a command without a shortcut.
    QKeySequence keys;
    bool checkable = false;
};

// Titles and keys of every command; the order is the enum's. Qt's standard
// keys where there are some, so that each desktop gets its own.
const std::array<CommandInfo, CommandCount>& commandTable()
{
    // Built on the first call and not during static initialisation, because Qt resolves standard
    // keys through the platform theme, which needs the application object. A new command needs its
    // row at the position of its enum value. Too many rows fail to compile, but too few do
    // compile: the entries left at the end have a null title and the enum's zero value, which the
    // assertion in the constructor catches in debug builds.
    static const std::array<CommandInfo, CommandCount> table{{
        {Command::New, QT_TRANSLATE_NOOP("CommandActions", "&New"), QKeySequence::New},
        {Command::Open, QT_TRANSLATE_NOOP("CommandActions", "&Open…"), QKeySequence::Open},
        {Command::OpenRecent, QT_TRANSLATE_NOOP("CommandActions", "Open &Recent"), {}},
        {Command::NewFromTemplate, QT_TRANSLATE_NOOP("CommandActions", "New From &Template"), {}},
        {Command::Close, QT_TRANSLATE_NOOP("CommandActions", "&Close"), QKeySequence::Close},
        {Command::Save, QT_TRANSLATE_NOOP("CommandActions", "&Save"), QKeySequence::Save},
        {Command::SaveAs, QT_TRANSLATE_NOOP("CommandActions", "Save &As…"), QKeySequence::SaveAs},
        {Command::SaveAsTemplate, QT_TRANSLATE_NOOP("CommandActions", "Save as Te&mplate…"), {}},
        {Command::Revert, QT_TRANSLATE_NOOP("CommandActions", "Re&vert to Saved"), {}},
        {Command::Duplicate, QT_TRANSLATE_NOOP("CommandActions", "D&uplicate"), {}},
        {Command::Reports, QT_TRANSLATE_NOOP("CommandActions", "Re&ports"), {}},
        {Command::Print, QT_TRANSLATE_NOOP("CommandActions", "&Print…"), QKeySequence::Print},
        {Command::Export, QT_TRANSLATE_NOOP("CommandActions", "&Export…"), QKeySequence(QStringLiteral("Ctrl+Shift+E"))},
        {Command::ImportLog, QT_TRANSLATE_NOOP("CommandActions", "Import &Log"), {}},
        {Command::Quit, QT_TRANSLATE_NOOP("CommandActions", "&Quit"), QKeySequence::Quit},
        {Command::CheckForUpdates, QT_TRANSLATE_NOOP("CommandActions", "Check for Updates…"), {}},
        {Command::Undo, QT_TRANSLATE_NOOP("CommandActions", "&Undo"), QKeySequence::Undo},
        {Command::Redo, QT_TRANSLATE_NOOP("CommandActions", "&Redo"), QKeySequence::Redo},
        {Command::Cut, QT_TRANSLATE_NOOP("CommandActions", "Cu&t"), QKeySequence::Cut},
        {Command::Copy, QT_TRANSLATE_NOOP("CommandActions", "&Copy"), QKeySequence::Copy},
        {Command::Paste, QT_TRANSLATE_NOOP("CommandActions", "&Paste"), QKeySequence::Paste},
        {Command::Delete, QT_TRANSLATE_NOOP("CommandActions", "&Delete"), QKeySequence::Delete},
        {Command::SelectAll, QT_TRANSLATE_NOOP("CommandActions", "Select &All"), QKeySequence::SelectAll},
        {Command::DeselectAll, QT_TRANSLATE_NOOP("CommandActions", "Deselect All"), QKeySequence::Deselect},
        {Command::Preferences, QT_TRANSLATE_NOOP("CommandActions", "Pr&eferences…"), QKeySequence::Preferences},
        {Command::ViewGantt, QT_TRANSLATE_NOOP("CommandActions", "&Gantt"), {}, true},
        {Command::ViewNetwork, QT_TRANSLATE_NOOP("CommandActions", "&Network"), {}, true},
        {Command::TimeScale, QT_TRANSLATE_NOOP("CommandActions", "&Time Scale"), {}},
        {Command::ZoomIn, QT_TRANSLATE_NOOP("CommandActions", "Zoom &In"), QKeySequence::ZoomIn},
        {Command::ZoomOut, QT_TRANSLATE_NOOP("CommandActions", "Zoom &Out"), QKeySequence::ZoomOut},
        {Command::Expand, QT_TRANSLATE_NOOP("CommandActions", "&Expand"), {}},
        {Command::Collapse, QT_TRANSLATE_NOOP("CommandActions", "&Collapse"), {}},
        {Command::ExpandAll, QT_TRANSLATE_NOOP("CommandActions", "Expand A&ll"), {}},
        {Command::CollapseAll, QT_TRANSLATE_NOOP("CommandActions", "Collapse &All"), {}},
        {Command::BaselineMenu, QT_TRANSLATE_NOOP("CommandActions", "&Baseline"), {}},
        {Command::ShowToolbar, QT_TRANSLATE_NOOP("CommandActions", "Show &Toolbar"), {}, true},
        {Command::ShowQuickActions, QT_TRANSLATE_NOOP("CommandActions", "Show &Quick Actions"), {}, true},
        {Command::FullScreen, QT_TRANSLATE_NOOP("CommandActions", "Enter &Full Screen"), QKeySequence::FullScreen, true},
        {Command::SetBaseline, QT_TRANSLATE_NOOP("CommandActions", "Set &Baseline…"), {}},
        {Command::DeleteBaseline, QT_TRANSLATE_NOOP("CommandActions", "&Delete Baseline"), {}},
        {Command::Calendar, QT_TRANSLATE_NOOP("CommandActions", "&Calendar…"), {}},
        {Command::Direction, QT_TRANSLATE_NOOP("CommandActions", "D&irection"), {}},
        {Command::DirectionForward, QT_TRANSLATE_NOOP("CommandActions", "&Forward"), {}, true},
        {Command::DirectionBackward, QT_TRANSLATE_NOOP("CommandActions", "&Backward"), {}, true},
        {Command::Granularity, QT_TRANSLATE_NOOP("CommandActions", "&Granularity"), {}},
        {Command::GranularityExact, QT_TRANSLATE_NOOP("CommandActions", "&Exact"), {}, true},
        {Command::GranularityHourly, QT_TRANSLATE_NOOP("CommandActions", "&Hourly"), {}, true},
        {Command::GranularityDaily, QT_TRANSLATE_NOOP("CommandActions", "&Daily"), {}, true},
        {Command::CriticalPath, QT_TRANSLATE_NOOP("CommandActions", "Critical &Path"), {}, true},
        {Command::Add, QT_TRANSLATE_NOOP("CommandActions", "Add"), {}},
        {Command::AddTask, QT_TRANSLATE_NOOP("CommandActions", "Task"), {}},
        {Command::AddGroup, QT_TRANSLATE_NOOP("CommandActions", "Group"), {}},
        {Command::AddMilestone, QT_TRANSLATE_NOOP("CommandActions", "Milestone"), {}},
        {Command::Move, QT_TRANSLATE_NOOP("CommandActions", "Move"), {}},
        {Command::MoveUp, QT_TRANSLATE_NOOP("CommandActions", "Up"), {}},
        {Command::MoveDown, QT_TRANSLATE_NOOP("CommandActions", "Down"), {}},
        {Command::MoveLeft, QT_TRANSLATE_NOOP("CommandActions", "Left"), {}},
        {Command::MoveRight, QT_TRANSLATE_NOOP("CommandActions", "Right"), {}},
        {Command::GroupOrUngroup, QT_TRANSLATE_NOOP("CommandActions", "Group create"), {}},
        {Command::Group, QT_TRANSLATE_NOOP("CommandActions", "Group create"), {}},
        {Command::Ungroup, QT_TRANSLATE_NOOP("CommandActions", "Ungroup"), {}},
        {Command::Connect, QT_TRANSLATE_NOOP("CommandActions", "Connect"), {}},
        {Command::ConnectMenu, QT_TRANSLATE_NOOP("CommandActions", "Connect"), {}},
        {Command::ConnectSS, QT_TRANSLATE_NOOP("CommandActions", "S → S"), {}},
        {Command::ConnectSF, QT_TRANSLATE_NOOP("CommandActions", "S → F"), {}},
        {Command::ConnectFS, QT_TRANSLATE_NOOP("CommandActions", "F → S"), {}},
        {Command::ConnectFF, QT_TRANSLATE_NOOP("CommandActions", "F → F"), {}},
        {Command::Disconnect, QT_TRANSLATE_NOOP("CommandActions", "Disconnect"), {}},
        {Command::Assignments, QT_TRANSLATE_NOOP("CommandActions", "Resources"), {}},
        {Command::AssignedResource, QT_TRANSLATE_NOOP("CommandActions", "Assigned Resource"), {}},
        {Command::ClearAssignments, QT_TRANSLATE_NOOP("CommandActions", "Clear Assignments"), {}},
        {Command::Completed, QT_TRANSLATE_NOOP("CommandActions", "Completed"), {}},
        {Command::CompletionIncrease, QT_TRANSLATE_NOOP("CommandActions", "Increase"), QKeySequence(Qt::ALT | Qt::Key_Equal)},
        {Command::CompletionDecrease, QT_TRANSLATE_NOOP("CommandActions", "Decrease"), QKeySequence(Qt::ALT | Qt::Key_Minus)},
        {Command::ExpandGroup, QT_TRANSLATE_NOOP("CommandActions", "Expand Group"), {}},
        {Command::CollapseGroup, QT_TRANSLATE_NOOP("CommandActions", "Collapsed Group"), {}},
        {Command::TypeMenu, QT_TRANSLATE_NOOP("CommandActions", "Type"), {}},
        {Command::TypeTask, QT_TRANSLATE_NOOP("CommandActions", "Task"), {}, true},
        {Command::TypeGroup, QT_TRANSLATE_NOOP("CommandActions", "Group"), {}, true},
        {Command::TypeMilestone, QT_TRANSLATE_NOOP("CommandActions", "Milestone"), {}, true},
        {Command::Inspectors, QT_TRANSLATE_NOOP("CommandActions", "Inspectors"), {}, true},
        {Command::InspectorView, QT_TRANSLATE_NOOP("CommandActions", "&View"), {}},
        {Command::InspectorProject, QT_TRANSLATE_NOOP("CommandActions", "&Project"), {}},
        {Command::InspectorResource, QT_TRANSLATE_NOOP("CommandActions", "&Resource"), {}},
        {Command::InspectorTask, QT_TRANSLATE_NOOP("CommandActions", "&Task"), {}},
        {Command::Minimize, QT_TRANSLATE_NOOP("CommandActions", "Mi&nimize"), {}},
        {Command::WindowZoom, QT_TRANSLATE_NOOP("CommandActions", "&Zoom"), {}},
        {Command::BringAllToFront, QT_TRANSLATE_NOOP("CommandActions", "&Bring All to Front"), {}},
        {Command::Help, QT_TRANSLATE_NOOP("CommandActions", "%1 Help"), QKeySequence::HelpContents},
        {Command::KeyboardShortcuts, QT_TRANSLATE_NOOP("CommandActions", "Keyboard Shortcuts"), {}},
        {Command::OnlineSupport, QT_TRANSLATE_NOOP("CommandActions", "Online Support"), {}},
        {Command::HowToVideos, QT_TRANSLATE_NOOP("CommandActions", "How-To Videos"), {}},
        {Command::Feedback, QT_TRANSLATE_NOOP("CommandActions", "Send Feedback…"), {}},
        {Command::About, QT_TRANSLATE_NOOP("CommandActions", "About %1"), {}},
        {Command::Info, QT_TRANSLATE_NOOP("CommandActions", "Info"), {}},
        {Command::BarColor, QT_TRANSLATE_NOOP("CommandActions", "Bar Color"), {}},
        {Command::CompletionSlider, QT_TRANSLATE_NOOP("CommandActions", "Completion"), {}},
    }};
    return table;
}

} // namespace

// Gives the default text, translated at the time of the call. With the application named "Corvane
// X", "About %1" becomes "About Corvane X". The command's value indexes the table unchecked, so it
// must be below CommandCount. The test for "%1" keeps arg() from warning about titles that have no
// place marker.
QString CommandActions::title(Command command)
{
    const CommandInfo& info = commandTable()[static_cast<std::size_t>(command)];
    QString text = QCoreApplication::translate("CommandActions", info.title);
    if (text.contains(QStringLiteral("%1")))
        text = text.arg(QCoreApplication::applicationName());
    return text;
}

// Makes every action as a child of this object, which therefore deletes them. No state is computed
// here: the actions stay disabled, shortcuts included, until the first apply, so the owner has to
// start a recompute once its inputs are ready.
CommandActions::CommandActions(QObject* parent)
    : QObject(parent)
{
    for (std::size_t i = 0; i < CommandCount; ++i) {
        const CommandInfo& info = commandTable()[i];
        // Lookups go by position, so a row out of order would give a command another one's title
        // and keys. Builds without assertions would not notice.
        Q_ASSERT(static_cast<std::size_t>(info.command) == i);
        auto* action = new QAction(title(info.command), this);
        action->setShortcut(info.keys);
        action->setCheckable(info.checkable);
        action->setEnabled(false);
        // The lambda captures the index, not the handler, so a handler set or replaced after
        // construction is the one that runs.
        connect(action, &QAction::triggered, this, [this, i] {
            // Calling an empty std::function would throw, so a command without a handler skips
            // straight to the recompute.
            if (m_handlers[i])
                m_handlers[i]();
            // Qt has already flipped a checkable action's mark when triggered arrives. The
            // recompute puts the mark back to what the state says, even if the handler changed
            // nothing.
            scheduleRecompute();
        });
        m_actions[i] = action;
    }
}

CommandActions::~CommandActions() = default;

// Searches by pointer, so an action from elsewhere, or null, gives Command::Count_. Callers must
// test for that value before using the result as an index.
Command CommandActions::commandOf(const QAction* action) const
{
    for (std::size_t i = 0; i < CommandCount; ++i)
        if (m_actions[i] == action)
            return static_cast<Command>(i);
    return Command::Count_;
}

// Replaces any earlier handler; an empty function removes it. Enabling is unaffected, since that
// comes from the computed state alone.
void CommandActions::setHandler(Command command, std::function<void()> handler)
{
    m_handlers[static_cast<std::size_t>(command)] = std::move(handler);
}

// Writes a whole state to the actions. The state is stored before the loop, so a slot that runs on
// an action's change signal already finds the new one, though actions later in the order may still
// show old values.
void CommandActions::apply(const CommandState& state)
{
    m_state = state;
    for (std::size_t i = 0; i < CommandCount; ++i) {
        const Command command = static_cast<Command>(i);
        const CommandFlags& flags = state.flags(command);
        QAction* action = m_actions[i];
        action->setEnabled(flags.enabled);
        // setChecked emits toggled but not triggered, so updating a mark neither runs the handler
        // nor schedules another recompute.
        if (action->isCheckable())
            action->setChecked(flags.checked);
        // An empty label means the table's title. A label given in one pass therefore disappears
        // in the next pass that leaves it empty, with no separate reset.
        const QString text = flags.label.isEmpty() ? title(command) : flags.label;
        if (action->text() != text)
            action->setText(text);
        // A bound menu follows only the enabled flag. Its title was set in bindMenu, so a label
        // from the state changes the action's text and not the menu's.
        if (QMenu* menu = m_menus[i])
            menu->setEnabled(flags.enabled);
    }
    // Emitted after the loop, so listeners see all actions in agreement with the state.
    emit stateApplied();
}

// Asks for a recompute once control is back in the event loop. Three calls within one handler
// start one timer, because the second and third find m_pending set. Having this object as the
// timer's context drops the call if the object is destroyed first.
void CommandActions::scheduleRecompute()
{
    if (m_pending)
        return;
    m_pending = true;
    QTimer::singleShot(0, this, [this] {
        // A direct recompute, such as one from an opening menu, may have cleared the flag since
        // the timer started; the work is then done and this call is skipped.
        if (m_pending)
            recompute();
    });
}

// Recomputes at once, also serving any request still waiting. Without an input source, the state
// is computed from default CommandInputs.
void CommandActions::recompute()
{
    // Cleared before the work, so a request made while inputs are gathered or from a stateApplied
    // listener queues a new pass. Clearing it afterwards would lose that request.
    m_pending = false;
    apply(CommandState::compute(m_inputs ? m_inputs() : CommandInputs{}));
}

// Ties a submenu to its command so that apply can enable or disable it. The menu must not be null,
// and ownership stays with the caller. Each command has one slot, so binding another menu takes
// the place of the first.
void CommandActions::bindMenu(Command command, QMenu* menu)
{
    m_menus[static_cast<std::size_t>(command)] = menu;
    menu->setTitle(title(command));
    // Runs directly, before the menu appears, so its entries are current even if a scheduled pass
    // is still waiting.
    connect(menu, &QMenu::aboutToShow, this, &CommandActions::recompute);
    // Empties the slot when the menu goes, so that later passes skip it.
    connect(menu, &QObject::destroyed, this, [this, command] { m_menus[static_cast<std::size_t>(command)] = nullptr; });
}
