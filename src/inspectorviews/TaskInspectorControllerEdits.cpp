// The task inspector's edits: each looks the item up by id, changes it only
// when the value differs and is one undo step (none when nothing changed).
#include "TaskInspectorController.h"

#include "AppColors.h"
#include "CVDocument.h"
#include "CVTextField.h"
#include "CriticalPathBlock.h"
#include "CWColorWell.h"
#include "DurationEffortSettingsViewController.h"
#include "EditStep.h"
#include "Group.h"
#include "MileStone.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "PDDatePicker.h"
#include "PDDatePickerPopoverController.h"
#include "Project.h"
#include "RVSegmentView.h"
#include "Task.h"
#include "TextFieldClicked.h"
#include "TimePoint.h"
#include "TouchBarEdits.h"
#include "TypedSpans.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTimer>

namespace {

// Names of notifications posted from here as plain strings, beside the shared ones in
// Notifications.
const QString TTNotes = QStringLiteral("TTNotes");
const QString TTCost = QStringLiteral("TTCost");
const QString TTStartDate = QStringLiteral("TTStartDate");
const QString TTEndDate = QStringLiteral("TTEndDate");
const QString TTOptions = QStringLiteral("TTOptions");
const QString TTColor = QStringLiteral("TTColor");
const QString TTType = QStringLiteral("TTType");

} // namespace

// Writes the title and then fills the field from the item, so the field shows what the item kept
// rather than what was typed. The announcement goes out even when the title was the same.
void TaskInspectorController::commitTitle(const QString& title)
{
    TaskProtocolMTG* item = selectedTask();
    if (item && title != item->title()) {
        // The title's setter records no undo step of its own.
        EditStep step(m_document, item->uniqueID());
        item->title(title);
    }
    // Looked up again instead of reusing the pointer from before the edit step.
    if ((item = selectedTask()))
        m_textFieldTaskName->setValue(item->title(), item->title());
    post(Notifications::TTTitle);
}

// Serves two fields: the completion field is told apart by its pointer, and a value from any other
// field is taken as the cost. Groups are refused for both.
void TaskInspectorController::commitNumber(CVTextField* field, double value)
{
    TaskProtocolMTG* item = selectedTask();
    if (!item || item->isGroup())
        return;
    if (field == m_textFieldComplation) {
        // Narrowed to float first, just as the setter gets it. 33.3 as a double differs from
        // 33.3f, so without the cast the same number typed again would count as a change.
        if (static_cast<float>(value) != item->complited()) {
            if (Task* task = item->asTask())
                task->complited(static_cast<float>(value));
            else if (MileStone* milestone = item->asMileStone())
                milestone->complited(static_cast<float>(value));
            // The touch bar callback may be unset, and the item is fetched anew so that it gets
            // the stored completion.
            if (m_touchBar.showCompletion && (item = selectedTask()))
                m_touchBar.showCompletion(item->complited());
        }
        // Done without a change too, so that the typed text gives way to the stored value.
        reloadTextField();
        post(Notifications::TTComplation);
        return;
    }
    if (value != item->taskCost()) {
        if (Task* task = item->asTask())
            task->taskCost(value);
        else if (MileStone* milestone = item->asMileStone())
            milestone->taskCost(value);
    }
    reloadTextField();
    post(TTCost);
}

// Sets the duration or the effort, in seconds; only a Task has them. Unlike commitNumber, it
// announces only a real change, but the field is reloaded either way.
void TaskInspectorController::commitSpan(bool duration, double seconds)
{
    Task* task = TaskProtocolMTG::asTask(selectedTask());
    if (!task)
        return;
    if (seconds != (duration ? task->duration() : task->effort())) {
        {
            // The inner braces end this hold before the announcement, so listeners run after it is
            // released.
            CriticalPathBlock hold(project());
            duration ? task->setDurationWithNumber(seconds) : task->setEffortWithNumber(seconds);
        }
        post(duration ? Notifications::TTDuration : Notifications::TTEffort);
    }
    reloadTextField();
}

// Adjusts a date the picker is about to take: the proposal comes by reference and may be changed
// in place. While m_isChangeDate is off, nothing is limited or committed.
void TaskInspectorController::proposeDate(PDDatePicker* picker, QDateTime& proposed)
{
    TaskProtocolMTG* item = selectedTask();
    if (!m_isChangeDate || !item)
        return;
    const bool start = picker == m_datePickerStartDate;
    // The limit is taken afresh at the first proposal after each load.
    if (!picker->property("limited").toBool()) {
        // An unset dynamic property reads as false, so a fresh picker gets here. The flag is set
        // before the limit is read, so an item without a limit is asked only once as well.
        picker->setProperty("limited", true);
        const std::optional<double> limit = start ? item->minStartDate() : item->maxEndDate();
        // A start has a lower bound and an end an upper one. With a start limit on the 10th, a
        // proposal of the 8th becomes the 10th and one of the 12th stays.
        if (limit) {
            const QDateTime bound = TimePoint::toDateTime(*limit);
            if (start && proposed < bound)
                proposed = bound;
            else if (!start && proposed > bound)
                proposed = bound;
        }
    }
    // A calendar pick is taken at once; typing waits for the end of editing.
    PDDatePickerPopoverController* popover = picker->datePickerViewController();
    if (popover && popover->isVisible()) {
        // commitDate reads the picker's own date, not the proposal, so it waits for the event
        // loop, when the caller has had the reference back. The picker may be destroyed by then,
        // hence the guarded pointer.
        QPointer<PDDatePicker> guarded(picker);
        QTimer::singleShot(0, this, [this, guarded] {
            if (guarded)
                commitDate(guarded);
        });
    }
}

// Takes the picker's date into the item as one buffered undo step and then refreshes the date
// fields through dateInfo. A disabled picker changes nothing.
void TaskInspectorController::commitDate(PDDatePicker* picker)
{
    TaskProtocolMTG* item = selectedTask();
    if (!m_isChangeDate || !item || !picker->isEnabled())
        return;
    const bool start = picker == m_datePickerStartDate;
    const double date = TimePoint::fromDateTime(picker->dateTime());
    const std::optional<double> before = start ? item->startDate() : item->endDate();
    // An item without a date has nothing to compare with and goes on to be set.
    if (before && *before == date)
        return;
    {
        EditStep step(m_document, item->uniqueID(), {EditStep::Undo::Buffer});
        {
            // Released before the date is read back below, so the comparison sees the item after
            // the hold has ended.
            CriticalPathBlock hold(project());
            if (Task* task = item->asTask())
                start ? task->startDate(date) : task->endDate(date);
            else if (MileStone* milestone = item->asMileStone())
                start ? milestone->startDate(date) : milestone->endDate(date);
            else if (Group* group = item->asGroup())
                start ? group->startDate(date) : group->endDate(date);
        }
        TaskProtocolMTG* after = selectedTask();
        // Judged by the date the item holds now, not by the one asked for: if the setter leaves
        // the old date, the step counts as unchanged. An item that is no longer found counts as
        // unchanged too.
        step.setChanged(after && (start ? after->startDate() : after->endDate()) != before);
    }
    // The step has closed with its scope, so listeners are told after the undo state is settled.
    post(start ? TTStartDate : TTEndDate);
    dateInfo();
}

// Stores the type, where 0 is fixed effort and 1 is fixed duration, and sets the radio buttons
// from the item again, so that they follow the stored type and not the click.
void TaskInspectorController::chooseFixedTaskType(quint64 type)
{
    TaskProtocolMTG* item = selectedTask();
    if (!item)
        return;
    if (item->fixedTaskType() != type) {
        if (Task* task = item->asTask())
            task->fixedTaskType(type);
        else if (MileStone* milestone = item->asMileStone())
            milestone->fixedTaskType(type);
        else if (Group* group = item->asGroup())
            group->fixedTaskType(type);
    }
    if ((item = selectedTask())) {
        m_radioButtonOptionsFixedEffort->setChecked(item->fixedTaskType() == 0);
        m_radioButtonOptionsFixedDuration->setChecked(item->fixedTaskType() == 1);
    }
    post(TTOptions);
}


// Recolours the shown item, or the whole selection when m_taskID is negative.
void TaskInspectorController::colorWellAction(const Color& color)
{
    Project* plan = project();
    if (!plan)
        return;
    std::vector<qint64> ids;
    if (m_taskID >= 0)
        ids.push_back(m_taskID);
    else
        ids = m_selectedTaskIDs;
    // Several items recoloured together are one step.
    TouchBarEdits::recolor(*m_document, ids, color);
    showColor();
    // The touch bar shows the shown item's colour, or the first selected one's.
    const qint64 first = m_taskID >= 0 ? m_taskID : ids.empty() ? -1 : ids.front();
    if (const TaskProtocolMTG* shown = plan->taskFromIDInt(first); shown && m_touchBar.showSelectedColor) {
        // This inner color hides the parameter: the touch bar gets the colour the item now holds,
        // which need not be the one picked.
        if (const std::optional<Color> color = shown->color())
            m_touchBar.showSelectedColor(*color);
    }
    post(TTColor);
}

// Turns the item into another kind: segment 2 is a group, 1 a milestone and anything else a task.
// A group that still has children stays a group.
void TaskInspectorController::typeChanged(qint64 segment)
{
    TaskProtocolMTG* item = selectedTask();
    if (!item)
        return;
    if (const Group* group = item->asGroup(); group && !group->allChildrens().empty()) {
        // Blocked so that putting the control back on the group segment does not signal another
        // change.
        const QSignalBlocker quiet(m_segmentViewTaskType);
        m_segmentViewTaskType->setSelectedIndex(2);
        return;
    }
    const TaskType kind = segment == 2 ? TaskType::Group : segment == 1 ? TaskType::MileStone : TaskType::Task;
    if (item->kind() == kind)
        return;
    // Kept from here on in place of item, which must not be used once transformTask has run.
    const qint64 id = item->uniqueID();
    {
        EditStep step(m_document, id);
        // TTType is handed to the step instead of being posted here, and before the transform.
        step.then().scrollTo(QVariant(id)).announce(TTType);
        project()->transformTask(id, kind);
    }
    // The object under the id is new: observe that one.
    stopObserving();
    getAndShowInfo();
}

// Runs when the note loses focus and when the inspector hides. If both happen, the second call
// finds the text equal to the stored note and adds no second undo step.
void TaskInspectorController::saveNote()
{
    TaskProtocolMTG* item = selectedTask();
    if (!item || m_textViewTaskNote->isReadOnly())
        return;
    const QString text = m_textViewTaskNote->toPlainText();
    // Cleared before the comparison, so the editor counts as unmodified even when the text was
    // typed back to what it was.
    m_textViewTaskNote->document()->setModified(false);
    if (text == item->notes())
        return;
    const qint64 id = item->uniqueID();
    {
        EditStep step(m_document, id);
        item->setNotes(text);
    }
    post(Notifications::RefrashSideInfoViews, QVariant(id));
    post(TTNotes);
}

// One Up or Down press in a number field. The first press opens a run, later ones join it, and
// endStepRun settles it. False means that the field does not apply to this item: groups take no
// steps, and duration and effort need a Task.
bool TaskInspectorController::step(QWidget* field, bool up)
{
    TaskProtocolMTG* item = selectedTask();
    Project* plan = project();
    if (!item || !plan || item->isGroup())
        return false;
    const bool duration = field == m_textFieldDuration;
    const bool span = duration || field == m_textFieldEfford;
    if (span && !item->isTask())
        return false;
    if (!m_stepRun.open) {
        // The whole run of a held key waits in one buffered snapshot.
        plan->setLastTaskEditedID(item->uniqueID());
        // Posted before any value is touched, so the buffer holds the plan as it was before the
        // first press. The edited id is set ahead of it.
        post(Notifications::UndoManagerAddProjectToBuffer);
        m_stepRun = {true, false};
    }
    QString announcement;
    double before = 0.0;
    double after = 0.0;
    if (field == m_textFieldComplation) {
        before = item->complited();
        // A task moves by 1 a press, but a milestone is either done or not: Up gives 100 and Down
        // gives 0.
        if (Task* task = item->asTask())
            up ? task->addCompletion(1) : task->minusCompletion(1);
        else if (MileStone* milestone = item->asMileStone())
            milestone->complited(up ? 100.0f : 0.0f);
        after = item->complited();
        announcement = Notifications::TTComplation;
        if (m_touchBar.showCompletion)
            m_touchBar.showCompletion(item->complited());
    } else if (field == m_textFieldTaskCost) {
        before = item->taskCost();
        if (Task* task = item->asTask())
            up ? task->addTaskCost(1.0) : task->minusTaskCost(1.0);
        else if (MileStone* milestone = item->asMileStone())
            up ? milestone->addTaskCost(1.0) : milestone->minusTaskCost(1.0);
        after = item->taskCost();
        announcement = TTCost;
    } else if (span) {
        Task* task = item->asTask();
        // The size of a step comes from the project's settings and may differ between duration and
        // effort.
        const double amount = TypedSpans::spanStep(m_document->projectSettings(), duration);
        before = duration ? task->duration() : task->effort();
        {
            CriticalPathBlock hold(plan);
            if (duration)
                up ? task->addDuration(amount) : task->minusDuration(amount);
            else
                up ? task->addEffort(amount) : task->minusEffort(amount);
        }
        after = duration ? task->duration() : task->effort();
        announcement = duration ? Notifications::TTDuration : Notifications::TTEffort;
    } else {
        return false;
    }
    // One effective press is enough to keep the run. A step from 41 to 42 sets the flag, and a
    // later press that leaves 42 as it is does not clear it.
    m_stepRun.changed = m_stepRun.changed || before != after;
    reloadTextField();
    post(announcement);
    return true;
}

// Closes the run: the buffered snapshot joins the undo list if a press changed something and is
// dropped otherwise. Without an open run it does nothing, so it can be called at any time.
void TaskInspectorController::endStepRun()
{
    if (!m_stepRun.open)
        return;
    const bool changed = m_stepRun.changed;
    // Reset before posting, so a listener that leads back here finds no open run.
    m_stepRun = {};
    post(changed ? Notifications::UndoManagerMoveBufferProjectToList : Notifications::UndoManagerCleanBuffer);
}

// Watches the note editor for loss of focus and the number fields for Up and Down. Those two keys
// are swallowed here, in the title as well, so the widgets never see them; other events go on as
// usual.
bool TaskInspectorController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_textViewTaskNote) {
        if (event->type() == QEvent::FocusOut)
            saveNote();
        return QWidget::eventFilter(watched, event);
    }
    const bool stepping = watched == m_textFieldComplation || watched == m_textFieldTaskCost
                          || watched == m_textFieldDuration || watched == m_textFieldEfford;
    // If focus leaves while the key is down, the release arrives elsewhere and the run would stay
    // open.
    if (event->type() == QEvent::FocusOut && stepping)
        endStepRun();
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Up && key->key() != Qt::Key_Down)
        return QWidget::eventFilter(watched, event);
    // Up and Down step the number fields and do nothing in the title.
    if (!stepping && watched != m_textFieldTaskName)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        if (stepping)
            step(static_cast<QWidget*>(watched), key->key() == Qt::Key_Up);
    } else if (!key->isAutoRepeat()) {
        // A held key also sends releases between its repeats. Only the real one ends the run, so
        // ten repeats make one undo step.
        endStepRun();
    }
    return true;
}

// Hiding settles pending work: an open run is closed first, then the note is saved.
void TaskInspectorController::hideEvent(QHideEvent* event)
{
    endStepRun();
    saveNote();
    QWidget::hideEvent(event);
}

// Shows the popover for the duration or the effort. Each is created once and reused, so every
// opening hands it the document, the value and the callbacks afresh.
void TaskInspectorController::openSpanSettings(bool duration)
{
    Task* task = TaskProtocolMTG::asTask(selectedTask());
    if (!task)
        return;
    // A reference to the member pointer, so that a new popover is stored in the right one of the
    // two.
    DurationEffortSettingsViewController*& popover = duration ? m_durationSettings : m_effortSettings;
    if (!popover)
        popover = new DurationEffortSettingsViewController(this);
    const qint64 id = task->uniqueID();
    popover->setDocument(m_document);
    popover->setCanBeMinus(false);
    popover->setPropertyForChange(duration ? task->duration() : task->effort());
    // The item is looked up when the value arrives: an undo while the
    // popover is open replaces it.
    popover->setSetValue([this, id, duration](double seconds) {
        Project* plan = project();
        Task* live = plan ? TaskProtocolMTG::asTask(plan->taskFromIDInt(id)) : nullptr;
        if (!live || seconds == (duration ? live->duration() : live->effort()))
            return;
        CriticalPathBlock hold(plan);
        duration ? live->setDurationWithNumber(seconds) : live->setEffortWithNumber(seconds);
    });
    popover->setReload([this] { reloadTextField(); });
    popover->setAnnouncement(duration ? Notifications::TTDuration : Notifications::TTEffort);
    popover->showRelativeTo(duration ? static_cast<QWidget*>(m_textFieldDuration) : m_textFieldEfford);
}

// Brings open popovers up to date with the item. Closed ones are skipped, as openSpanSettings
// gives them their value when they open.
void TaskInspectorController::reloadSpanSettings()
{
    Task* task = TaskProtocolMTG::asTask(selectedTask());
    for (bool duration : {true, false}) {
        DurationEffortSettingsViewController* popover = duration ? m_durationSettings : m_effortSettings;
        if (!popover || !popover->isShowPopOver() || !task)
            continue;
        // The new value goes in before the two calls that take no argument.
        popover->setPropertyForChange(duration ? task->duration() : task->effort());
        popover->setupPeriodsCounts();
        popover->startValue();
    }
}

// One row for each task colour. The border colours are a separate list, checked against its own
// size.
quint64 TaskInspectorController::numberOfRowsInColorWell(const CWColorWell*) const
{
    return AppColors::shared().defaultTaskColors().size();
}

std::optional<Color> TaskInspectorController::colorWell(const CWColorWell*, quint64 row) const
{
    const AppColors::Palette& colors = AppColors::shared().defaultTaskColors();
    // Rows count from 0, so with 12 colours row 11 is the last and row 12 gives nothing.
    return row < colors.size() ? std::optional<Color>(colors[row]) : std::nullopt;
}

std::optional<Color> TaskInspectorController::colorBorderWell(const CWColorWell*, quint64 row) const
{
    const AppColors::Palette& colors = AppColors::shared().defaultTaskBorderColors();
    return row < colors.size() ? std::optional<Color>(colors[row]) : std::nullopt;
}
