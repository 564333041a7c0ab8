#pragma once

#include "CommandState.h"

#include <QObject>

#include <array>
#include <functional>

class QAction;
class QMenu;

// The actions of one window: one per command, made once and shared by the
// menu bar, the toolbar, the context menus and the quick actions, so that
// an item is enabled, checked and labelled alike everywhere. The window
// tells how to read its inputs and what each command does.
class CommandActions : public QObject {
    Q_OBJECT

public:
    explicit CommandActions(QObject* parent = nullptr);
    ~CommandActions() override;

    QAction* action(Command command) const { return m_actions[static_cast<std::size_t>(command)]; }
    // The command an action stands for, or Count_ for another action.
    Command commandOf(const QAction* action) const;

    // What the rules read, asked at each recompute.
    void setInputs(std::function<CommandInputs()> inputs) { m_inputs = std::move(inputs); }
    // What a command does when its action is triggered.
    void setHandler(Command command, std::function<void()> handler);

    // Sets every action's enabled, checked and text from the state.
    void apply(const CommandState& state);
    const CommandState& state() const { return m_state; }

    // One recompute at the next turn of the event loop, however many calls
    // come before it.
    void scheduleRecompute();
    bool recomputePending() const { return m_pending; }
    // Reads the inputs and applies the state now (a menu about to show).
    void recompute();

    // A submenu standing for a command: it follows the command's enabled
    // state and recomputes as it opens.
    void bindMenu(Command command, QMenu* menu);

    // The command's title as menus show it, before any label of the state.
    static QString title(Command command);

signals:
    // After each apply: surfaces with items of their own (drop-downs) follow.
    void stateApplied();

private:
    std::array<QAction*, CommandCount> m_actions{};
    std::array<std::function<void()>, CommandCount> m_handlers{};
    std::array<QMenu*, CommandCount> m_menus{};
    std::function<CommandInputs()> m_inputs;
    CommandState m_state;
    bool m_pending = false;
};
