/*
 * Shows one plan item in a form and passes the user's changes on as edits. Only the item's id is
 * kept; selectedTask() looks the object up each time, because undo replaces the plan's objects.
 * Data reaches the widgets through getAndShowInfo() and its helpers, called for a new id, a
 * notification or an observed key. In the other direction, a field's parser checks the typed text
 * and the commit handler takes the value. Handlers and observers are active between
 * addNotification() and removeNotifications(). Without an item the form is emptied and disabled,
 * apart from the colour well of a multiple selection.
 */
#include "TaskInspectorController.h"

#include "AppColors.h"
#include "CVDocument.h"
#include "CVTextField.h"
#include "CWColorWell.h"
#include "DurationEffortSettingsViewController.h"
#include "EditStep.h"
#include "ExpandedView.h"
#include "FieldReading.h"
#include "Group.h"
#include "MileStone.h"
#include "InspectorLooks.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "ObservedKeys.h"
#include "PDDatePicker.h"
#include "PDDatePickerPopoverController.h"
#include "Project.h"
#include "ProjectSettings.h"
#include "RVSegmentView.h"
#include "ShownNotificationHandlers.h"
#include "Task.h"
#include "TaskInspectorLinkSections.h"
#include "TextFieldClicked.h"
#include "ThemedPainting.h"
#include "TimePoint.h"
#include "TitleRules.h"
#include "TypedSpans.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Changes made elsewhere after which the whole item is read again.
const char* const ReReadAll[] = {"GCMType", "PDidUndo", "PDidRedo", "PTDirection", "PDirection", "PTStartDate",
                                 "PTEndDate", "RTCostUse", "RTCostHoure", "GConnectTask", "PDidDeleteTask"};

// The value texts of the four number fields, as the item itself formats them.
struct ShownTexts {
    QString duration, effort, completion, cost;
};

// Each kind formats its own texts, so the item is cast to the kind it is. An item of no known kind
// gives four empty texts.
ShownTexts textsOf(const TaskProtocolMTG& item)
{
    if (const Task* task = item.asTask())
        return {task->durationStringValue(), task->effortStringValue(), task->complitedStringValue(),
                task->taskCostStringValue()};
    if (const MileStone* milestone = item.asMileStone())
        return {milestone->durationStringValue(), milestone->effortStringValue(), milestone->complitedStringValue(),
                milestone->taskCostStringValue()};
    if (const Group* group = item.asGroup())
        return {group->durationStringValue(), group->effortStringValue(), group->complitedStringValue(),
                group->taskCostStringValue()};
    return {};
}

QLabel* caption(const QString& text, QWidget* parent)
{
    return InspectorLooks::caption(text, parent);
}

// A field's grading of a whole text, the same filter as the keystrokes'.
ValidationTextField::Delegate numberFilter(InspectorFields::NumberField kind)
{
    // The kind is captured by value, since the delegate lives on in the field after this function
    // returns.
    return {[kind](ValidationTextField* field, ValidationTextField::TextRange range, const QString& replacement) {
        return InspectorFields::numberChangeAllowed(kind,
                                                    {field->textBeforeEdit(), range.location, range.length, replacement});
    }};
}

} // namespace

// The order matters: the link sections are inserted into the layout that buildLayout() makes, and
// the handlers are declared before the callbacks that switch them on are handed over. The last
// call puts the form into its empty state, as no item is set yet.
TaskInspectorController::TaskInspectorController(CVDocument* document, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
    , m_handlers(document)
{
    buildLayout();
    m_linkSections = new TaskInspectorLinkSections(document, this);
    setLinkSections(m_linkSections->expandedViewPrerequisites(), m_linkSections->expandedViewDependends(),
                    m_linkSections->expandedViewAssignts());
    declareNotifications();
    m_shown = new ShownNotificationHandlers(this);
    m_shown->follow([this] { addNotification(); }, [this] { removeNotifications(); });
    isNoSelectTask();
}

// All of this happens while the form's widgets still exist; Qt deletes the child widgets only
// after this body has run.
TaskInspectorController::~TaskInspectorController()
{
    ShownNotificationHandlers::detach(this, m_shown);
    // The sections' widgets sit in this inspector's layout; they go first,
    // with the tables' models.
    delete m_linkSections;
    m_linkSections = nullptr;
    m_handlers.remove();
    stopObserving();
}

Project* TaskInspectorController::project() const
{
    return m_document ? m_document->project() : nullptr;
}

// Null for no id, no plan or an id the plan no longer holds. Callers must check the result and
// should not keep it beyond an edit or undo.
TaskProtocolMTG* TaskInspectorController::selectedTask() const
{
    Project* plan = project();
    return plan && m_taskID >= 0 ? plan->taskFromIDInt(m_taskID) : nullptr;
}

// The document goes along as the sender.
void TaskInspectorController::post(const QString& name, const QVariant& object) const
{
    NotificationCenter::defaultCenter().post(name, object, m_document);
}

void TaskInspectorController::buildLayout()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scrollArea = new QScrollArea(this);
    // The body follows the width of the scroll area, so only vertical scrolling is offered.
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(m_scrollArea);
    auto* body = new QWidget(m_scrollArea);
    m_sections = new QVBoxLayout(body);
    m_sections->setContentsMargins(0, 0, 0, 0);
    m_sections->setSpacing(0);
    m_scrollArea->setWidget(body);

    // Task Info: title, kind, note, bar colour.
    m_expandedViewTaskInfo = new ExpandedView(tr("Task Info"), body);
    QWidget* info = m_expandedViewTaskInfo->content();
    QGridLayout* infoGrid = InspectorLooks::formOn(info);
    m_textFieldTaskName = new ValidationTextField(info);
    m_textFieldTaskName->setPlaceholderText(tr("Title"));
    // Grades a single change against the text before it; the parser below judges the whole text.
    m_textFieldTaskName->setVtfDelegate({[](ValidationTextField* field, ValidationTextField::TextRange range,
                                            const QString& replacement) {
        return InspectorFields::titleChangeAllowed({field->textBeforeEdit(), range.location, range.length, replacement});
    }});
    // The parsers of all fields write their error to the same m_readError, and the rejected
    // handlers turn it into a tooltip. It therefore holds only the latest reading, and a
    // successful one empties it.
    m_textFieldTaskName->setParser([this](const QString& text) -> std::optional<QVariant> {
        const std::optional<QString> error = TitleRules::titleError(text);
        m_readError = error.value_or(QString());
        if (error)
            return std::nullopt;
        return QVariant(text);
    });
    connect(m_textFieldTaskName, &ValidationTextField::valueCommitted, this,
            [this](const QVariant& value) { commitTitle(value.toString()); });
    // A refused title is announced as well, just without a change to the item.
    connect(m_textFieldTaskName, &ValidationTextField::valueRejected, this, [this] {
        m_textFieldTaskName->setToolTip(m_readError);
        post(Notifications::TTTitle);
    });
    infoGrid->addWidget(m_textFieldTaskName, 0, 0, 1, 2);

    m_segmentViewTaskType = new RVSegmentView(info);
    // The order fixes the indexes used elsewhere: showKind() selects 0 for a task, 1 for a
    // milestone and 2 for a group, and typeChanged() receives the same numbers.
    m_segmentViewTaskType->setItems({RVSegmentViewItem::initWithTitle(tr("Task")),
                                     RVSegmentViewItem::initWithTitle(tr("Milestone")),
                                     RVSegmentViewItem::initWithTitle(tr("Group"))});
    m_segmentViewTaskType->setMinimumHeight(24);
    m_segmentViewTaskType->setSelectBlock([this](qint64 index) { typeChanged(index); });
    infoGrid->addWidget(m_segmentViewTaskType, 1, 0, 1, 2);

    m_labelNote = caption(tr("Note"), info);
    infoGrid->addWidget(m_labelNote, 2, 0, 1, 2);
    m_textViewTaskNote = new QPlainTextEdit(info);
    m_textViewTaskNote->setFont(ThemedPainting::systemFont(13));
    m_textViewTaskNote->setFixedHeight(64);
    // A plain text edit has no signal for the end of editing, so the inspector watches its events.
    m_textViewTaskNote->installEventFilter(this);
    infoGrid->addWidget(m_textViewTaskNote, 3, 0, 1, 2);

    m_labelBarColor = caption(tr("Bar Color"), info);
    m_colorWell = new CWColorWell(info);
    m_colorWell->setDelegate(this);
    connect(m_colorWell, &CWColorWell::colorWellAction, this, [this](const Color& color) { colorWellAction(color); });
    infoGrid->addWidget(m_labelBarColor, 4, 0);
    infoGrid->addWidget(m_colorWell, 4, 1, Qt::AlignLeft);
    m_sections->addWidget(m_expandedViewTaskInfo);

    // Scheduling: the numbers, the dates and the options.
    m_expandedViewScheduling = new ExpandedView(tr("Scheduling"), body);
    QWidget* scheduling = m_expandedViewScheduling->content();
    QGridLayout* grid = InspectorLooks::formOn(scheduling);
    int row = 0;
    // Builds one row with a time span: caption, field and a button for the settings. The widgets
    // are returned through the reference parameters, straight into the members, and the row
    // counter moves on for the next call. The inner handlers capture by value, because they run
    // long after this function has ended.
    const auto spanRow = [&](QLabel*& label, const QString& text, TextFieldClicked*& field, QToolButton*& button,
                             bool duration) {
        label = caption(text, scheduling);
        field = new TextFieldClicked(scheduling);
        field->setFont(ThemedPainting::systemFont(13));
        InspectorLooks::fitToColumn(field);
        // The settings are fetched at every reading, so a changed plan setting applies to the next
        // typed text without rebuilding the field.
        field->setParser([this, duration](const QString& typed) -> std::optional<QVariant> {
            const auto reading = InspectorFields::readSpan(typed, m_document ? m_document->projectSettings() : nullptr,
                                                           duration);
            m_readError = reading.error;
            if (!reading.ok())
                return std::nullopt;
            return QVariant(*reading.value);
        });
        // The flag tells commitSpan() which of the two spans the number belongs to.
        connect(field, &ValidationTextField::valueCommitted, this,
                [this, duration](const QVariant& value) { commitSpan(duration, value.toDouble()); });
        connect(field, &ValidationTextField::valueRejected, this, [this, field] { field->setToolTip(m_readError); });
        field->installEventFilter(this);
        button = new QToolButton(scheduling);
        button->setText(QStringLiteral("…"));
        button->setToolTip(duration ? tr("Duration in years, months, weeks, days and hours")
                                    : tr("Effort in years, months, weeks, days and hours"));
        button->setFixedSize(24, 22);
        connect(button, &QToolButton::clicked, this, [this, duration] { openSpanSettings(duration); });
        auto* cell = new QHBoxLayout();
        cell->setSpacing(4);
        cell->addWidget(field, 1);
        cell->addWidget(button);
        grid->addWidget(label, row, 0);
        grid->addLayout(cell, row, 1);
        ++row;
    };
    spanRow(m_labelEffort, tr("Effort"), m_textFieldEfford, m_buttonEffortSettings, false);
    spanRow(m_labelDurration, tr("Duration"), m_textFieldDuration, m_buttonDurationSettings, true);

    // The counterpart of spanRow for plain numbers, with a filter on keystrokes and no button. The
    // kind decides both the filter and the way the finished text is read.
    const auto numberRow = [&](QLabel*& label, const QString& text, CVTextField*& field,
                               InspectorFields::NumberField kind) {
        label = caption(text, scheduling);
        field = new CVTextField(scheduling);
        field->setFont(ThemedPainting::systemFont(13));
        InspectorLooks::fitToColumn(field);
        field->setVtfDelegate(numberFilter(kind));
        // A copy of the pointer for the handlers, which need this very field later and not the
        // reference parameter.
        CVTextField* edited = field;
        field->setParser([this, kind](const QString& typed) -> std::optional<QVariant> {
            TaskProtocolMTG* item = selectedTask();
            if (kind == InspectorFields::NumberField::Completion) {
                // Whether the item is a milestone is asked at reading time, as the same field
                // serves whatever item is shown.
                const auto reading = InspectorFields::readCompletion(typed, item && item->isMileStone());
                m_readError = reading.error;
                // Turned into a double, the type reloadTextField() also sets, so typed and loaded
                // completion values are alike.
                return reading.ok() ? std::optional<QVariant>(double(*reading.value)) : std::nullopt;
            }
            const auto reading = InspectorFields::readCost(typed);
            m_readError = reading.error;
            return reading.ok() ? std::optional<QVariant>(*reading.value) : std::nullopt;
        });
        connect(field, &ValidationTextField::valueCommitted, this,
                [this, edited](const QVariant& value) { commitNumber(edited, value.toDouble()); });
        connect(field, &ValidationTextField::valueRejected, this, [this, edited] { edited->setToolTip(m_readError); });
        field->installEventFilter(this);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
        ++row;
    };
    numberRow(m_labelComplation, tr("Completed"), m_textFieldComplation, InspectorFields::NumberField::Completion);
    numberRow(m_labelTaskCost, tr("Task Cost"), m_textFieldTaskCost, InspectorFields::NumberField::TaskCost);

    // The proposed date travels by reference, which lets proposeDate() alter it. The finished date
    // is handled separately by commitDate().
    const auto dateRow = [&](QLabel*& label, const QString& text, PDDatePicker*& picker) {
        label = caption(text, scheduling);
        picker = new PDDatePicker(scheduling);
        PDDatePicker* edited = picker;
        picker->setDelegate([this](PDDatePicker* field, QDateTime& proposed) { proposeDate(field, proposed); });
        // Typed dates are taken when editing ends, not at each keystroke.
        connect(picker, &QDateTimeEdit::editingFinished, this, [this, edited] { commitDate(edited); });
        grid->addWidget(label, row, 0);
        grid->addWidget(picker, row, 1);
        ++row;
    };
    dateRow(m_labelStartDate, tr("Start Date"), m_datePickerStartDate);
    dateRow(m_labelEndDate, tr("End Date"), m_datePickerEndDate);

    m_labelOptions = caption(tr("Options"), scheduling);
    m_radioButtonOptionsFixedEffort = new QRadioButton(tr("Fixed Effort"), scheduling);
    m_radioButtonOptionsFixedDuration = new QRadioButton(tr("Fixed Duration"), scheduling);
    for (QRadioButton* button : {m_radioButtonOptionsFixedEffort, m_radioButtonOptionsFixedDuration})
        button->setFont(ThemedPainting::systemFont(13));
    // Qt emits clicked for the user's action but not for setChecked(), so loading an item into the
    // buttons starts no edit. The numbers are the fixedTaskType values: 0 for effort, 1 for
    // duration.
    connect(m_radioButtonOptionsFixedEffort, &QRadioButton::clicked, this, [this] { chooseFixedTaskType(0); });
    connect(m_radioButtonOptionsFixedDuration, &QRadioButton::clicked, this, [this] { chooseFixedTaskType(1); });
    grid->addWidget(m_labelOptions, row, 0, Qt::AlignTop);
    auto* options = new QVBoxLayout();
    options->setSpacing(2);
    options->addWidget(m_radioButtonOptionsFixedEffort);
    options->addWidget(m_radioButtonOptionsFixedDuration);
    grid->addLayout(options, row, 1);
    m_sections->addWidget(m_expandedViewScheduling);
    // Takes up the spare height below the sections. It has to remain the last entry, since
    // setLinkSections() counts back from it.
    m_sections->addStretch(1);

    m_textFieldTaskName->installEventFilter(this);
    m_expandedViewTaskInfo->blockSetKey(QStringLiteral("ShowSectionTaskInfo"));
    m_expandedViewScheduling->blockSetKey(QStringLiteral("ShowSectionScheduling"));

    for (QLabel* label : {m_labelNote, m_labelBarColor, m_labelOptions})
        setCaptionEnabled(label, true);
    // The sections show the inspector's background through them.
    m_scrollArea->viewport()->setAutoFillBackground(false);
    // QScrollArea::setWidget() switches the fill of its widget on, so this has to come after that
    // call.
    body->setAutoFillBackground(false);
    InspectorLooks::followAppearance(this);
}

void TaskInspectorController::setLinkSections(QWidget* prerequisites, QWidget* dependends, QWidget* assignts)
{
    // Before the stretch that keeps the sections at the top.
    int at = m_sections->count() - 1;
    // With two sections and the stretch in the layout, the first position is 2; three added
    // sections take 2, 3 and 4, and the stretch moves to 5. A null section is skipped and uses up
    // no position.
    for (QWidget* section : {prerequisites, dependends, assignts}) {
        if (!section)
            continue;
        section->setParent(m_sections->parentWidget());
        m_sections->insertWidget(at++, section);
    }
    // The new sections arrived after buildLayout() had set up the appearance, so it is applied
    // once more.
    InspectorLooks::applyAppearance(this);
}

// Declares which notifications matter and what each one does. Switching them on and off is left to
// addNotification() and removeNotifications().
void TaskInspectorController::declareNotifications()
{
    for (const char* name : ReReadAll)
        m_handlers.on(QString::fromLatin1(name), [this](const Notification&) {
            // The span settings are reloaded after the form, so both follow the same state of the
            // plan.
            getAndShowInfo();
            reloadSpanSettings();
        });
    // These two refresh just the four number fields and leave title, note and dates alone.
    m_handlers.on(Notifications::ReloadAllInGantView, [this](const Notification&) { reloadTextField(); });
    m_handlers.on(Notifications::RefrashAssigment, [this](const Notification&) { reloadTextField(); });
}

void TaskInspectorController::addNotification()
{
    // Must come first: observeItem() sets up nothing as long as the handlers are not registered.
    m_handlers.add();
    // What changed while the inspector was away (an undo, say) shows before
    // anything is edited: a stale note would otherwise be stored back.
    getAndShowInfo();
    // The call above may already have done this when the inspector is visible; a second call for
    // the same item and settings returns at once.
    observeItem();
    if (m_linkSections)
        m_linkSections->addNotification();
}

// The mirror of addNotification(). The handlers go first, and from then on observeItem() refuses
// to start anew until they are back.
void TaskInspectorController::removeNotifications()
{
    m_handlers.remove();
    stopObserving();
    if (m_linkSections)
        m_linkSections->removeNotifications();
}

// Takes the observers off the item and the settings; calling it with nothing observed does no
// harm. The lookup uses the id copied in observeItem(), because asking m_observed for its id would
// read an object that undo may have deleted.
void TaskInspectorController::stopObserving()
{
    Project* plan = project();
    // Only an object the plan still holds is touched: undo deletes the old ones.
    if (m_observed && plan && plan->taskFromIDInt(m_observedID) == m_observed) {
        // These ten keys must match those added in observeItem(): a key missing here would leave a
        // callback to this inspector behind.
        static const QString keys[] = {ObservedKeys::title,     ObservedKeys::duration, ObservedKeys::complited,
                                       ObservedKeys::effort,    ObservedKeys::effortDone, ObservedKeys::startDate,
                                       ObservedKeys::endDate,   ObservedKeys::taskCost, ObservedKeys::color,
                                       ObservedKeys::fixedTaskType};
        for (const QString& key : keys)
            m_observed->removeSafeObserver(this, key);
    }
    // Forgotten in either case. If the plan no longer holds the object, there is nothing left to
    // take off.
    m_observed = nullptr;
    m_observedID = -1;
    // The settings are compared as pointers without being read, since they too may have been
    // replaced.
    if (m_observedSettings && m_document && m_document->projectSettings() == m_observedSettings)
        m_observedSettings->removeSafeObserver(this, ObservedKeys::timeOfDay);
    m_observedSettings = nullptr;
}

// Moves the observers to the item now shown. It may be called often: the same item with the same
// settings is left alone, and anything else starts with stopObserving(), so no key is observed
// twice.
void TaskInspectorController::observeItem()
{
    TaskProtocolMTG* item = selectedTask();
    ProjectSettings* settings = m_document ? m_document->projectSettings() : nullptr;
    if (item == m_observed && item && settings == m_observedSettings)
        return;
    stopObserving();
    // No item, or an inspector that is not registered, ends here with nothing observed.
    if (!item || !m_handlers.isRegistered())
        return;
    // An assignment on purpose: it records the settings, which may be null, and goes on only when
    // there are some.
    if ((m_observedSettings = settings))
        settings->addSafeObserver(this, ObservedKeys::timeOfDay, KeyValueObservingOptionNew,
                                  [this](const KeyValueChange&) { dateInfo(); });
    // Kept only so that stopObserving() can recognise the object; the callbacks ask selectedTask()
    // instead.
    m_observed = item;
    m_observedID = item->uniqueID();
    const unsigned options = KeyValueObservingOptionNew;
    item->addSafeObserver(this, ObservedKeys::title, options, [this](const KeyValueChange&) {
        if (TaskProtocolMTG* shown = selectedTask())
            m_textFieldTaskName->setValue(shown->title(), shown->title());
    });
    // Any of these values can alter the others' texts, so one reload refreshes all four fields.
    for (const QString& key : {ObservedKeys::duration, ObservedKeys::complited, ObservedKeys::effort,
                               ObservedKeys::effortDone, ObservedKeys::taskCost})
        item->addSafeObserver(this, key, options, [this](const KeyValueChange&) { reloadTextField(); });
    // Either date reloads both pickers.
    for (const QString& key : {ObservedKeys::startDate, ObservedKeys::endDate})
        item->addSafeObserver(this, key, options, [this](const KeyValueChange&) { dateInfo(); });
    item->addSafeObserver(this, ObservedKeys::color, options, [this](const KeyValueChange&) { showColor(); });
    item->addSafeObserver(this, ObservedKeys::fixedTaskType, options, [this](const KeyValueChange&) {
        if (TaskProtocolMTG* shown = selectedTask()) {
            m_radioButtonOptionsFixedEffort->setChecked(shown->fixedTaskType() == 0);
            m_radioButtonOptionsFixedDuration->setChecked(shown->fixedTaskType() == 1);
        }
    });
}

// Switches the form to another item. An id the plan does not hold counts as none, and so becomes
// -1.
void TaskInspectorController::setTaskID(qint64 id)
{
    Project* plan = project();
    const qint64 shown = plan && id >= 0 && plan->taskFromIDInt(id) ? id : -1;
    // The item already shown is not loaded again. For -1 the work is repeated, which empties the
    // form again after an item has vanished.
    if (shown == m_taskID && shown >= 0)
        return;
    // Both calls run while m_taskID still names the former item; after the assignment below,
    // selectedTask() would answer with the new one.
    endStepRun();
    saveNote();
    stopObserving();
    m_taskID = shown;
    // Reads the new item only after the old note was dealt with, because this replaces the note's
    // text and its owner.
    getAndShowInfo();
    if (m_linkSections)
        m_linkSections->setTaskID(shown);
    // A hidden inspector observes nothing; addNotification() catches up when it is shown.
    if (isVisible())
        observeItem();
}

// The selection matters to the form only when no single item is shown. It then decides whether the
// colour well can be used.
void TaskInspectorController::setSelectedTaskIDs(const std::vector<qint64>& ids)
{
    m_selectedTaskIDs = ids;
    if (m_taskID < 0)
        isNoSelectTask();
}

void TaskInspectorController::setCaptionEnabled(QLabel* label, bool enabled)
{
    label->setProperty("captionEnabled", enabled);
    InspectorLooks::setTextColor(label, enabled ? QStringLiteral("ControlViewType1FontColor")
                                                : QStringLiteral("ControlViewType1FontDisableColor"));
}

// Answers whether there is no item and sets the form accordingly. With an item it enables the
// controls and returns false, leaving the values to the caller. Without one it also empties every
// field and returns true. Restrictions for a kind of item come later, in showKind().
bool TaskInspectorController::isNoSelectTask()
{
    const bool none = selectedTask() == nullptr;
    QWidget* const editing[] = {m_textFieldTaskName,   m_segmentViewTaskType,  m_textFieldEfford,
                                m_textFieldDuration,   m_buttonEffortSettings, m_buttonDurationSettings,
                                m_textFieldComplation, m_textFieldTaskCost,    m_datePickerStartDate,
                                m_datePickerEndDate,   m_radioButtonOptionsFixedEffort,
                                m_radioButtonOptionsFixedDuration};
    for (QWidget* control : editing)
        control->setEnabled(!none);
    QLabel* const captions[] = {m_labelEffort,    m_labelEndDate,  m_labelOptions,   m_labelBarColor,
                                m_labelTaskCost,  m_labelDurration, m_labelStartDate, m_labelComplation};
    for (QLabel* label : captions)
        setCaptionEnabled(label, !none);
    m_textViewTaskNote->setReadOnly(none);
    if (!none)
        return false;
    m_textViewTaskNote->setPlainText(QString());
    {
        // No kind is shown for no item.
        const QSignalBlocker quiet(m_segmentViewTaskType);
        m_segmentViewTaskType->setSelectedIndex(-1);
    }
    // An invalid value with empty text clears a field's number as well as its display.
    for (ValidationTextField* field : std::initializer_list<ValidationTextField*>{
             m_textFieldTaskName, m_textFieldEfford, m_textFieldDuration, m_textFieldComplation, m_textFieldTaskCost})
        field->setValue(QVariant(), QString());
    // Qt does not let the checked button of an exclusive pair be unchecked. Taking one button out
    // dissolves the pair, so both can be cleared, and afterwards it is restored.
    m_radioButtonOptionsFixedEffort->setAutoExclusive(false);
    m_radioButtonOptionsFixedEffort->setChecked(false);
    m_radioButtonOptionsFixedDuration->setChecked(false);
    m_radioButtonOptionsFixedEffort->setAutoExclusive(true);
    // Several selected: only the well stays, showing the first one's colour.
    const bool several = m_selectedTaskIDs.size() >= 2;
    // With ids 3 and 7 selected the well is usable; with one id or none it is disabled like the
    // rest.
    m_colorWell->setEnabled(several);
    m_labelBarColor->setEnabled(several);
    setCaptionEnabled(m_labelBarColor, several);
    if (several)
        showColor();
    return true;
}

// The shown item's colour comes first, otherwise that of the first selected id the plan still
// holds. An item without a colour leaves the well as it was.
void TaskInspectorController::showColor()
{
    Project* plan = project();
    TaskProtocolMTG* item = selectedTask();
    if (!item && plan) {
        for (qint64 id : m_selectedTaskIDs) {
            if ((item = plan->taskFromIDInt(id)))
                break;
        }
    }
    if (!item)
        return;
    const QSignalBlocker quiet(m_colorWell);
    if (const std::optional<Color> color = item->color())
        m_colorWell->setColor(color);
}

// Loads the whole item into the form. The first call enables everything and the later ones narrow
// it down by kind and plan direction, so the order has to stay.
void TaskInspectorController::getAndShowInfo()
{
    // False also means that selectedTask() found an item, so the pointer below is not null.
    if (isNoSelectTask())
        return;
    TaskProtocolMTG* item = selectedTask();
    // The well is missing from the list of controls that isNoSelectTask() enables, so it is
    // switched on here.
    m_colorWell->setEnabled(true);
    m_textFieldTaskName->setValue(item->title(), item->title());
    // Removes the message of an earlier refused title.
    m_textFieldTaskName->setToolTip(QString());
    // A note being typed for this item stays until it is stored (on leaving
    // the field); everything else shows the item's note.
    const bool typing = m_textViewTaskNote->hasFocus() && m_textViewTaskNote->document()->isModified()
                        && m_noteTaskID == m_taskID;
    // Set only when it differs, because setPlainText() resets the cursor and the undo history.
    if (!typing && m_textViewTaskNote->toPlainText() != item->notes())
        m_textViewTaskNote->setPlainText(item->notes());
    // From here on the modified mark stands for the user's own typing, which is what the test
    // above looks for.
    if (!typing)
        m_textViewTaskNote->document()->setModified(false);
    // Records whose note the text field holds, so text typed for one item is not taken for that of
    // another.
    m_noteTaskID = m_taskID;
    showColor();
    infoTaskType();
    dateInfo();
    m_radioButtonOptionsFixedEffort->setChecked(item->fixedTaskType() == 0);
    m_radioButtonOptionsFixedDuration->setChecked(item->fixedTaskType() == 1);
    // After an undo the same id can belong to a new object, and the observers have to move to it.
    if (isVisible())
        observeItem();
}

// Kind first, then the numbers: the fields are enabled or disabled before their values are filled
// in.
void TaskInspectorController::infoTaskType()
{
    TaskProtocolMTG* item = selectedTask();
    if (!item)
        return;
    showKind(*item);
    reloadTextField();
}

void TaskInspectorController::showKind(TaskProtocolMTG& item)
{
    const QSignalBlocker quiet(m_segmentViewTaskType);
    // Every display starts from the enabled state, so nothing a former kind
    // disabled stays disabled.
    const bool task = item.isTask();
    const bool group = item.isGroup();
    // Anything that is neither task nor milestone is shown as a group.
    m_segmentViewTaskType->setSelectedIndex(task ? 0 : item.isMileStone() ? 1 : 2);
    // A group that still has children cannot change its kind; an empty one can.
    m_segmentViewTaskType->setEnabled(!group || item.asGroup()->allChildrens().empty());
    // Spans can be edited for a task alone. A milestone keeps completion and cost, and a group
    // offers none of the four.
    for (QWidget* control :
         std::initializer_list<QWidget*>{m_textFieldEfford, m_textFieldDuration, m_buttonEffortSettings,
                                         m_buttonDurationSettings})
        control->setEnabled(task);
    m_textFieldComplation->setEnabled(!group);
    m_textFieldTaskCost->setEnabled(!group);
    for (QLabel* label : {m_labelEffort, m_labelDurration, m_labelComplation, m_labelTaskCost})
        setCaptionEnabled(label, !group);
    const Project* plan = project();
    // Just one date can be edited: the start in a forward plan, the end otherwise. Without a plan
    // the start is taken.
    const bool forward = !plan || plan->direction() == Direction::Forward;
    m_datePickerStartDate->setEnabled(forward);
    m_datePickerEndDate->setEnabled(!forward);
    setCaptionEnabled(m_labelStartDate, forward);
    setCaptionEnabled(m_labelEndDate, !forward);
}

// Each field receives the raw number together with the text that shows it. With no item the fields
// stay as they are, since isNoSelectTask() does the emptying.
void TaskInspectorController::reloadTextField()
{
    TaskProtocolMTG* item = selectedTask();
    if (!item)
        return;
    const ShownTexts texts = textsOf(*item);
    const double duration = item->duration();
    const double effort = item->effort();
    m_textFieldDuration->setValue(duration, texts.duration);
    m_textFieldEfford->setValue(effort, texts.effort);
    m_textFieldComplation->setValue(double(item->complited()), texts.completion);
    m_textFieldTaskCost->setValue(item->taskCost(), texts.cost);
}

// Sets both pickers from the item. While m_isChangeDate is false, changes of the pickers come from
// this method and not from the user; past the early return there is no way out that skips setting
// it back.
void TaskInspectorController::dateInfo()
{
    TaskProtocolMTG* item = selectedTask();
    if (!item)
        return;
    // Loading the pickers is not an edit.
    m_isChangeDate = false;
    const Project* plan = project();
    // The document needs no check here, because selectedTask() finds an item only through it.
    const ProjectSettings* settings = m_document->projectSettings();
    // Hours and minutes appear only when the plan's settings ask for the time of day.
    const QDateTimeEdit::Sections sections = settings && settings->timeOfDay()
                                                 ? QDateTimeEdit::DaySection | QDateTimeEdit::MonthSection
                                                       | QDateTimeEdit::YearSection | QDateTimeEdit::HourSection
                                                       | QDateTimeEdit::MinuteSection
                                                 : QDateTimeEdit::DaySection | QDateTimeEdit::MonthSection
                                                       | QDateTimeEdit::YearSection;
    // An item without a start date shows the plan's start. The end has no such substitute, so
    // without one its picker keeps the date it had.
    const std::optional<double> start = item->startDate() ? item->startDate()
                                        : plan               ? plan->startDate()
                                                             : std::nullopt;
    for (PDDatePicker* picker : {m_datePickerStartDate, m_datePickerEndDate}) {
        picker->setDatePickerElements(sections);
        // Limits have to go before the dates are set, as the picker forces a date into its range:
        // a minimum of 10 March left from before would turn 1 March into 10 March.
        picker->clearMinimumDateTime();
        picker->clearMaximumDateTime();
        picker->setProperty("limited", false);
    }
    if (start)
        m_datePickerStartDate->setDateTime(TimePoint::toDateTime(*start));
    if (const std::optional<double> end = item->endDate())
        m_datePickerEndDate->setDateTime(TimePoint::toDateTime(*end));
    m_isChangeDate = true;
}
