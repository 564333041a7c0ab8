#pragma once

#include "CommandState.h"

#include <QStringList>
#include <QToolBar>

#include <vector>

class ButtonMenu;
class ButtonMenu2;
class CommandActions;
class MainWindowController;
class QAction;
class QMenu;
class QToolButton;
class TBSegmentedController;

// The document window's toolbar: the view switch, Add, Undo and Redo,
// Connect, Disconnect, Group, Resources, Set Baseline, Baseline, Calendar,
// Critical Path and Inspectors. Each button runs the window's shared action
// for its command and shows that action's enabled and checked state; the
// toolbar keeps no rules of its own. The Resources and Baseline drop-downs
// are rebuilt from the document each time they open.
class MainToolBar : public QToolBar {
    Q_OBJECT

public:
    explicit MainToolBar(MainWindowController* windowController);

    MainWindowController* windowController() const { return m_windowController; }

    TBSegmentedController* segmentedControlView() const { return m_segmentedControlView; }
    ButtonMenu* buttonAdd() const { return m_buttonAdd; }
    QToolButton* buttonUndo() const { return m_buttonUndo; }
    QToolButton* buttonRedo() const { return m_buttonRedo; }
    ButtonMenu* buttonConnect() const { return m_buttonConnect; }
    ButtonMenu2* buttonSetDisconnect() const { return m_buttonSetDisconnect; }
    ButtonMenu2* buttonGroup() const { return m_buttonGroup; }
    ButtonMenu* buttonAssigment() const { return m_buttonAssigment; }
    ButtonMenu2* buttonSetBaseline() const { return m_buttonSetBaseline; }
    ButtonMenu* buttonBaseline() const { return m_buttonBaseline; }
    ButtonMenu2* buttonCalendar() const { return m_buttonCalendar; }
    ButtonMenu2* buttonSetCriticalPath() const { return m_buttonSetCriticalPath; }
    ButtonMenu2* buttonInspector() const { return m_buttonInspector; }

    // The drop-downs: Add, link type, assignments, baselines.
    QMenu* addMenu() const { return m_addMenu; }
    QMenu* connectMenu() const { return m_connectMenu; }
    QMenu* assignmentMenu() const { return m_assignmentMenu; }
    QMenu* baselineMenu() const { return m_baselineMenu; }
    // The resource ids and baseline names behind the drop-downs' items as
    // they were last built.
    const std::vector<qint64>& assigmments() const { return m_assigmments; }
    const QStringList& baselines() const { return m_baselines; }

    // The picture names the group and disconnect buttons show now.
    QString groupImage() const { return m_groupImage; }
    QString disconnectImage() const { return m_disconnectImage; }
    // The mark picture of a drop-down item: "icon_selected", "icon_mixed" or
    // "cleanImage".
    static QString markImage(CommandState::Mark mark);

    // Rebuilt from the document and the window's state now (done as each opens).
    void settingsAssignments();
    void settingsBaselineButton();

protected:
    void changeEvent(QEvent* event) override;

private:
    CommandActions& actions() const;
    // A button standing for the command's action: a click runs it; the
    // button shows the action's enabled and checked state. `label` empty:
    // the action's own text.
    void bind(QToolButton* button, Command command, const QString& label, const QString& image,
              const QString& alternateImage = QString());
    template <class Button>
    Button* addButton(const char* name, Command command, const QString& label, const QString& image,
                      const QString& alternateImage = QString());
    // Makes the button a drop-down whose menu `build` fills as it opens.
    QMenu* dropDown(ButtonMenu* button, const char* name, void (MainToolBar::*build)());
    QWidget* labelled(QWidget* control, const QString& label);
    void buildButtons();
    void initMenuAddTask();
    void settingsConnect();
    // Pictures and labels that the window's state chooses.
    void followState();
    void showImages();

    MainWindowController* m_windowController;
    TBSegmentedController* m_segmentedControlView = nullptr;
    ButtonMenu* m_buttonAdd = nullptr;
    QToolButton* m_buttonUndo = nullptr;
    QToolButton* m_buttonRedo = nullptr;
    ButtonMenu* m_buttonConnect = nullptr;
    ButtonMenu2* m_buttonSetDisconnect = nullptr;
    ButtonMenu2* m_buttonGroup = nullptr;
    ButtonMenu* m_buttonAssigment = nullptr;
    ButtonMenu2* m_buttonSetBaseline = nullptr;
    ButtonMenu* m_buttonBaseline = nullptr;
    ButtonMenu2* m_buttonCalendar = nullptr;
    ButtonMenu2* m_buttonSetCriticalPath = nullptr;
    ButtonMenu2* m_buttonInspector = nullptr;
    QMenu* m_addMenu = nullptr;
    QMenu* m_connectMenu = nullptr;
    QMenu* m_assignmentMenu = nullptr;
    QMenu* m_baselineMenu = nullptr;
    std::vector<qint64> m_assigmments;
    QStringList m_baselines;
    QString m_groupImage = QStringLiteral("Group");
    QString m_disconnectImage = QStringLiteral("Disconnect_inactive");
    // Each button with the pictures it shows off and on.
    struct Picture {
        QToolButton* button;
        QString image;
        QString alternate;
    };
    std::vector<Picture> m_pictures;
};
