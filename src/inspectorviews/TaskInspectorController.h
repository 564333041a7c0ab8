#pragma once

#include "CWColorWellDelegate.h"
#include "NotificationHandlers.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class CVDocument;
class TaskInspectorLinkSections;
class CVTextField;
class CWColorWell;
class DurationEffortSettingsViewController;
class ExpandedView;
class PDDatePicker;
class Project;
class ProjectSettings;
class QLabel;
class QPlainTextEdit;
class QRadioButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class RVSegmentView;
class ShownNotificationHandlers;
class TaskProtocolMTG;
class TextFieldClicked;
class ValidationTextField;

// The Task tab of the inspector pane: the one selected item's title, kind,
// note, bar colour, effort, duration, completion, cost, dates and options,
// each edited in place as one undo step. It holds the item's id only and
// looks the item up at every use (undo and kind changes replace the
// objects). With no item or several items it shows nothing; with several
// the colour well recolours them all.
class TaskInspectorController : public QWidget, public CWColorWellDelegate {
    Q_OBJECT
public:
    explicit TaskInspectorController(CVDocument* document, QWidget* parent = nullptr);
    ~TaskInspectorController() override;

    // The item to show; -1 (or an id the plan does not hold) shows none.
    void setTaskID(qint64 id);
    qint64 taskID() const { return m_taskID; }
    // The document's selection, for the colour well when several are selected.
    void setSelectedTaskIDs(const std::vector<qint64>& ids);
    const std::vector<qint64>& selectedTaskIDs() const { return m_selectedTaskIDs; }

    // The link and assignment sections, laid out below Scheduling in this order.
    void setLinkSections(QWidget* prerequisites, QWidget* dependends, QWidget* assignts);
    // The Predecessors, Successors and Assignments sections the inspector
    // shows below its own; they follow the shown item and the bus with it.
    TaskInspectorLinkSections* linkSections() const { return m_linkSections; }

    // The window's touch bar items that follow the inspector's edits; the
    // window sets them when it has a touch bar. Either may be left empty.
    struct TouchBar {
        std::function<void(float percent)> showCompletion;
        std::function<void(const Color& color)> showSelectedColor;
    };
    void setTouchBar(TouchBar touchBar) { m_touchBar = std::move(touchBar); }

    // Bus handlers: registered while the inspector is shown.
    void addNotification();
    void removeNotifications();

    // Reads the item and shows it in every control.
    void getAndShowInfo();
    void reloadTextField();
    void dateInfo();
    // Stores the note when it differs from the item's.
    void saveNote();

    ExpandedView* expandedViewTaskInfo() const { return m_expandedViewTaskInfo; }
    ExpandedView* expandedViewScheduling() const { return m_expandedViewScheduling; }
    ValidationTextField* textFieldTaskName() const { return m_textFieldTaskName; }
    RVSegmentView* segmentViewTaskType() const { return m_segmentViewTaskType; }
    QPlainTextEdit* textViewTaskNote() const { return m_textViewTaskNote; }
    TextFieldClicked* textFieldEfford() const { return m_textFieldEfford; }
    TextFieldClicked* textFieldDuration() const { return m_textFieldDuration; }
    CVTextField* textFieldComplation() const { return m_textFieldComplation; }
    CVTextField* textFieldTaskCost() const { return m_textFieldTaskCost; }
    PDDatePicker* datePickerStartDate() const { return m_datePickerStartDate; }
    PDDatePicker* datePickerEndDate() const { return m_datePickerEndDate; }
    CWColorWell* colorWell() const { return m_colorWell; }
    QRadioButton* radioButtonOptionsFixedEffort() const { return m_radioButtonOptionsFixedEffort; }
    QRadioButton* radioButtonOptionsFixedDuration() const { return m_radioButtonOptionsFixedDuration; }
    QToolButton* buttonDurationSettings() const { return m_buttonDurationSettings; }
    QToolButton* buttonEffortSettings() const { return m_buttonEffortSettings; }
    QLabel* labelStartDate() const { return m_labelStartDate; }
    QLabel* labelEndDate() const { return m_labelEndDate; }
    QLabel* labelEffort() const { return m_labelEffort; }
    QLabel* labelDurration() const { return m_labelDurration; }
    QLabel* labelComplation() const { return m_labelComplation; }
    QLabel* labelTaskCost() const { return m_labelTaskCost; }
    // The popover of the duration and effort, while one was opened.
    DurationEffortSettingsViewController* durationSettingsViewController() const { return m_durationSettings; }
    DurationEffortSettingsViewController* effortSettingsViewController() const { return m_effortSettings; }
    // Opens the duration (`duration`) or effort popover of the shown task.
    void openSpanSettings(bool duration);

    // The colour well's eight preset rows: the bar palette.
    quint64 numberOfRowsInColorWell(const CWColorWell* colorWell) const override;
    std::optional<Color> colorWell(const CWColorWell* colorWell, quint64 row) const override;
    std::optional<Color> colorBorderWell(const CWColorWell* colorWell, quint64 row) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildLayout();
    void declareNotifications();
    TaskProtocolMTG* selectedTask() const;
    Project* project() const;
    bool isNoSelectTask();
    void infoTaskType();
    void showKind(TaskProtocolMTG& item);
    void showColor();
    void observeItem();
    void stopObserving();
    void setCaptionEnabled(QLabel* label, bool enabled);
    void post(const QString& name, const QVariant& object = QVariant()) const;

    void typeChanged(qint64 segment);
    void commitTitle(const QString& title);
    void commitNumber(CVTextField* field, double value);
    void commitSpan(bool duration, double seconds);
    void commitDate(PDDatePicker* picker);
    void proposeDate(PDDatePicker* picker, QDateTime& proposed);
    void chooseFixedTaskType(quint64 type);
    void colorWellAction(const Color& color);
    bool step(QWidget* field, bool up);
    void endStepRun();
    void reloadSpanSettings();

    CVDocument* m_document;
    qint64 m_taskID = -1;
    // The item whose note the note field holds.
    qint64 m_noteTaskID = -1;
    std::vector<qint64> m_selectedTaskIDs;
    // The item object whose changes are observed, and its id; compared with
    // the plan's object before it is touched (undo may have deleted it).
    TaskProtocolMTG* m_observed = nullptr;
    qint64 m_observedID = -1;
    // The settings whose time-of-day switch is observed; undo may replace them.
    ProjectSettings* m_observedSettings = nullptr;
    bool m_isChangeDate = true;
    // A held arrow key's run of steps is one undo step.
    struct StepRun {
        bool open = false;
        bool changed = false;
    } m_stepRun;
    // The last reader error of each field, shown when it refuses a text.
    QString m_readError;

    TouchBar m_touchBar;
    NotificationHandlers m_handlers;
    ShownNotificationHandlers* m_shown = nullptr;
    TaskInspectorLinkSections* m_linkSections = nullptr;

    QScrollArea* m_scrollArea = nullptr;
    QVBoxLayout* m_sections = nullptr;
    ExpandedView* m_expandedViewTaskInfo = nullptr;
    ExpandedView* m_expandedViewScheduling = nullptr;
    ValidationTextField* m_textFieldTaskName = nullptr;
    RVSegmentView* m_segmentViewTaskType = nullptr;
    QPlainTextEdit* m_textViewTaskNote = nullptr;
    QLabel* m_labelNote = nullptr;
    QLabel* m_labelBarColor = nullptr;
    CWColorWell* m_colorWell = nullptr;
    QLabel* m_labelEffort = nullptr;
    QLabel* m_labelDurration = nullptr;
    QLabel* m_labelComplation = nullptr;
    QLabel* m_labelTaskCost = nullptr;
    QLabel* m_labelStartDate = nullptr;
    QLabel* m_labelEndDate = nullptr;
    QLabel* m_labelOptions = nullptr;
    TextFieldClicked* m_textFieldEfford = nullptr;
    TextFieldClicked* m_textFieldDuration = nullptr;
    QToolButton* m_buttonEffortSettings = nullptr;
    QToolButton* m_buttonDurationSettings = nullptr;
    CVTextField* m_textFieldComplation = nullptr;
    CVTextField* m_textFieldTaskCost = nullptr;
    PDDatePicker* m_datePickerStartDate = nullptr;
    PDDatePicker* m_datePickerEndDate = nullptr;
    QRadioButton* m_radioButtonOptionsFixedEffort = nullptr;
    QRadioButton* m_radioButtonOptionsFixedDuration = nullptr;
    DurationEffortSettingsViewController* m_durationSettings = nullptr;
    DurationEffortSettingsViewController* m_effortSettings = nullptr;
};
