/*
 * Builds the project settings pane, fills it from the document's Project and ProjectSettings, and
 * turns what the user does into calls to the change methods. Values flow in through startValue,
 * which runs when the pane is shown and after undo or redo, and through a lighter queued refresh
 * of direction, dates and cost when the plan changes. Edits flow out through button groups,
 * blocks, the date pickers' commit lambda and an event filter on the two text fields. The
 * m_refreshing flag keeps dates written by the pane from being taken for the user's. Widgets must
 * be built before the currencies are loaded or the colours applied, since both reach into them.
 */
#include "ProjectInspectorController.h"

#include "CBComboBox.h"
#include "CVDocument.h"
#include "Currency.h"
#include "DateHelper.h"
#include "EditStep.h"
#include "ExpandedView.h"
#include "FieldReading.h"
#include "InspectorLooks.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "PDDatePicker.h"
#include "Project.h"
#include "ProjectSettings.h"
#include "RVMultiSelectSegmentView.h"
#include "ShownNotificationHandlers.h"
#include "ThemedPainting.h"
#include "TimePoint.h"
#include "TitleRules.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QScrollArea>
#include <QSet>
#include <QTimer>
#include <QValidator>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The units the segments stand for: segment i is unit code i + 1.
const char* const UnitTitles[] = {"m", "h", "d", "w", "mo", "y"};
// Must equal the number of entries in UnitTitles: startValue walks codes 1 to UnitCount and
// addresses segment code - 1, so code 6 lands on the last segment, "y".
constexpr int UnitCount = 6;

// Puts the hours rule of InspectorFields behind Qt's validator interface, so the field refuses
// keystrokes by the same function that judges the text.
class HoursPerDayValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        // A plain cast works only while both enums number their states alike; the static_assert
        // below stops the build if they drift apart.
        return static_cast<State>(InspectorFields::validateHoursPerDay(input).state);
    }
};

class ProjectTitleValidator : public QValidator {
public:
    using QValidator::QValidator;
    // A title that cannot name the package is kept while typed; the end of
    // editing says why it is refused.
    State validate(QString& input, int&) const override
    {
        // Invalid is not returned, so no keystroke is refused. A QLineEdit holding Intermediate
        // text does not emit editingFinished on Return, which is why the title is committed from
        // eventFilter instead of that signal.
        return TitleRules::projectTitleError(input, CVDocument::mainExtension()) ? Intermediate : Acceptable;
    }
};

static_assert(int(InspectorFields::InputState::Invalid) == int(QValidator::Invalid)
              && int(InspectorFields::InputState::Intermediate) == int(QValidator::Intermediate)
              && int(InspectorFields::InputState::Acceptable) == int(QValidator::Acceptable));

// Keeps the date and clock digits but drops the zone, so the picker treats them as plain local
// time and does not shift them. 09:00 in the zoned value shows as 09:00 whatever zone the desktop
// is in.
QDateTime wallClock(double date)
{
    const QDateTime zoned = TimePoint::toDateTime(date);
    return QDateTime(zoned.date(), zoned.time());
}

// The way back from wallClock: the digits shown are read as a time in DateHelper's zone, and the
// zone carried by the argument is ignored. A picker value must pass through here before it reaches
// changeDate, or it would be off by the difference between the two zones.
double fromWallClock(const QDateTime& shown)
{
    return TimePoint::fromDateTime(QDateTime(shown.date(), shown.time(), DateHelper::timeZone()));
}

} // namespace

// The order matters: loadCurrencys fills a combo box made by buildViews, and followAppearance
// recolours at once, which calls applyAppearance on the finished widgets. The handlers are
// registered before they are given to m_shownHandlers to follow.
ProjectInspectorController::ProjectInspectorController(CVDocument* document, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
    , m_handlers(document)
{
    setObjectName(QStringLiteral("ProjectInspectorController"));
    buildViews();
    loadCurrencys();
    InspectorLooks::followAppearance(this, [this] { applyAppearance(); });

    // Undo and redo put other settings in place; the model's reloads follow
    // a new start, end or direction and the costs of edited items.
    for (const QString& name : {Notifications::PDidUndo, Notifications::PDidRedo})
        m_handlers.on(name, [this](const Notification&) { startValue(); });
    // Edited items move the plan's dates and cost: shown once per burst of
    // changes, not once per item of a re-dated plan.
    for (const QString& name : {Notifications::ReloadAllInGantView, Notifications::ReloadAllRowsInGantView,
                                Notifications::RefrashSideInfoViews, Notifications::ChangeTask})
        m_handlers.on(name, [this](const Notification&) { schedulePlanRefresh(); });
    m_shownHandlers = new ShownNotificationHandlers(this);
    m_shownHandlers->follow(m_handlers);
}

ProjectInspectorController::~ProjectInspectorController()
{
    // Members are destroyed before the QWidget base deletes its children, so m_handlers is gone
    // while child objects may still exist. Detaching first ends the tie between the two while both
    // are alive.
    ShownNotificationHandlers::detach(this, m_shownHandlers);
    m_handlers.remove();
}

void ProjectInspectorController::addNotification()
{
    m_handlers.add();
}

void ProjectInspectorController::removeNotifications()
{
    m_handlers.remove();
}

// Lays out the title box and three sections in one scrolling column. Each section is created
// before its build method runs, because that method fills the section's content widget.
void ProjectInspectorController::buildViews()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_settingsScrollView = new QScrollArea(this);
    m_settingsScrollView->setFrameShape(QFrame::NoFrame);
    m_settingsScrollView->setWidgetResizable(true);
    // With no sideways scrolling, anything wider than the viewport would be cut off, so controls
    // with long texts have to be able to shrink, as the currency list does through fitToColumn.
    m_settingsScrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(m_settingsScrollView);

    auto* page = new QWidget(m_settingsScrollView);
    page->setObjectName(QStringLiteral("settingsSVDocumentView"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(6);

    auto* titleBox = new QWidget(page);
    auto* titleLayout = new QVBoxLayout(titleBox);
    titleLayout->setContentsMargins(InspectorLooks::SideMargin, 0, InspectorLooks::SideMargin, 0);
    titleLayout->setSpacing(2);
    m_textFieldTitleProject = new QLineEdit(titleBox);
    m_textFieldTitleProject->setObjectName(QStringLiteral("textFieldTitleProject"));
    m_textFieldTitleProject->setPlaceholderText(tr("Project title"));
    m_textFieldTitleProject->setFont(ThemedPainting::systemFont(15, QFont::Normal));
    m_textFieldTitleProject->setValidator(new ProjectTitleValidator(m_textFieldTitleProject));
    // Focus loss and the Return and arrow keys of this field are handled in eventFilter; without
    // this line a typed title would not be committed.
    m_textFieldTitleProject->installEventFilter(this);
    m_labelTitleError = new QLabel(titleBox);
    m_labelTitleError->setObjectName(QStringLiteral("labelTitleError"));
    m_labelTitleError->setWordWrap(true);
    m_labelTitleError->hide();
    titleLayout->addWidget(m_textFieldTitleProject);
    titleLayout->addWidget(m_labelTitleError);
    column->addWidget(titleBox);

    m_expandedViewDataPresets = new ExpandedView(tr("Data presets"), page);
    m_expandedViewDataPresets->setObjectName(QStringLiteral("expandedViewDataPresets"));
    buildDataPresets();
    m_expandedViewFormats = new ExpandedView(tr("Formats"), page);
    m_expandedViewFormats->setObjectName(QStringLiteral("expandedViewFormats"));
    buildFormats();
    m_expandedViewWork = new ExpandedView(tr("Work"), page);
    m_expandedViewWork->setObjectName(QStringLiteral("expandedViewWork"));
    buildWork();
    column->addWidget(m_expandedViewDataPresets);
    column->addWidget(m_expandedViewFormats);
    column->addWidget(m_expandedViewWork);
    column->addStretch(1);
    m_settingsScrollView->setWidget(page);
    // The page paints the background in place of the viewport. As the scroll area resizes its
    // widget, the page covers the viewport even when the sections are short.
    m_settingsScrollView->viewport()->setAutoFillBackground(false);
    page->setAutoFillBackground(true);
    m_page = page;
}

QWidget* ProjectInspectorController::buildDataPresets()
{
    QWidget* content = m_expandedViewDataPresets->content();
    QGridLayout* grid = InspectorLooks::formOf(m_expandedViewDataPresets);

    m_labelPlanningDierection = InspectorLooks::caption(tr("Direction"), content);
    m_buttonDirectionFixedStart = new QRadioButton(tr("Forward"), content);
    m_buttonDirectionFixedStart->setObjectName(QStringLiteral("buttonDirectionFixedStart"));
    m_buttonDirectionFixedEnd = new QRadioButton(tr("Backward"), content);
    m_buttonDirectionFixedEnd->setObjectName(QStringLiteral("buttonDirectionFixedEnd"));
    auto* directions = new QButtonGroup(content);
    directions->addButton(m_buttonDirectionFixedStart, 0);
    directions->addButton(m_buttonDirectionFixedEnd, 1);
    // idClicked answers a user's click and not setChecked, so directionViewsSettings can set the
    // buttons without changing the direction. Id 0 is forward, 1 backward.
    connect(directions, &QButtonGroup::idClicked, this, [this](int id) { changeDirection(id); });
    // One above the other: side by side they are wider than the field column.
    auto* directionRow = new QVBoxLayout();
    directionRow->setSpacing(2);
    directionRow->addWidget(m_buttonDirectionFixedStart, 0, Qt::AlignLeft);
    directionRow->addWidget(m_buttonDirectionFixedEnd, 0, Qt::AlignLeft);
    grid->addWidget(m_labelPlanningDierection, 0, 0, Qt::AlignTop);
    grid->addLayout(directionRow, 0, 1);

    m_labelStartDate = InspectorLooks::caption(tr("Start Date"), content);
    m_datePickerStart = new PDDatePicker(content);
    m_datePickerStart->setObjectName(QStringLiteral("datePickerStart"));
    m_labelEndDate = InspectorLooks::caption(tr("End Date"), content);
    m_datePickerEnd = new PDDatePicker(content);
    m_datePickerEnd->setObjectName(QStringLiteral("datePickerEnd"));
    // A typed date counts once editing ends; a date picked in the calendar
    // (the field is not being typed in) counts at once.
    for (PDDatePicker* picker : {m_datePickerStart, m_datePickerEnd}) {
        picker->setLocale(DateHelper::locale());
        picker->setFont(ThemedPainting::systemFont(13));
        // Taken by value for the lambdas below, which outlive the loop; each picker thereby
        // remembers which of the two dates it edits.
        const bool start = picker == m_datePickerStart;
        // The single way from a picker to changeDate. Dates written while m_refreshing is set are
        // ignored, otherwise showing the plan's dates could be taken for an edit, and so are
        // invalid ones.
        auto commit = [this, start](const QDateTime& shown) {
            if (m_refreshing || !shown.isValid())
                return;
            changeDate(start, fromWallClock(shown));
        };
        // The focus test splits the two routes: with focus the value is still being typed and
        // waits for editingFinished, without focus it is committed here.
        picker->setDelegate([commit](PDDatePicker* field, QDateTime& proposed) {
            if (!field->hasFocus())
                commit(proposed);
        });
        // editingFinished also comes when the field merely loses focus, so changeDate can be
        // called with a date that has not changed.
        connect(picker, &QAbstractSpinBox::editingFinished, this, [picker, commit] { commit(picker->dateTime()); });
    }
    grid->addWidget(m_labelStartDate, 1, 0);
    grid->addWidget(m_datePickerStart, 1, 1);
    grid->addWidget(m_labelEndDate, 2, 0);
    grid->addWidget(m_datePickerEnd, 2, 1);

    m_labelTotalCost = InspectorLooks::caption(tr("Total Cost"), content);
    m_textFieldTotalCost = new QLineEdit(content);
    m_textFieldTotalCost->setObjectName(QStringLiteral("textFieldTotalCost"));
    m_textFieldTotalCost->setReadOnly(true);
    m_textFieldTotalCost->setFont(ThemedPainting::systemFont(13));
    grid->addWidget(m_labelTotalCost, 3, 0);
    grid->addWidget(m_textFieldTotalCost, 3, 1);

    m_labelCurrency = InspectorLooks::caption(tr("Currency"), content);
    m_comboBoxCurrency = new CBComboBox(content);
    m_comboBoxCurrency->setObjectName(QStringLiteral("comboBoxCurrency"));
    m_comboBoxCurrency->setEditable(false);
    m_comboBoxCurrency->setFont(ThemedPainting::systemFont(13));
    m_comboBoxCurrency->setMaxVisibleItems(16);
    InspectorLooks::fitToColumn(m_comboBoxCurrency);
    // Moving through the list changes nothing; a choice does.
    connect(m_comboBoxCurrency, &QComboBox::activated, this, [this](int row) { changeCurrency(row); });
    grid->addWidget(m_labelCurrency, 4, 0);
    grid->addWidget(m_comboBoxCurrency, 4, 1);
    return content;
}

QWidget* ProjectInspectorController::buildFormats()
{
    QWidget* content = m_expandedViewFormats->content();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(InspectorLooks::SideMargin, 4, InspectorLooks::SideMargin, 8);
    column->setSpacing(6);
    m_labelDurationAndEffortTimeUnits = InspectorLooks::caption(tr("Duration and effort time units"), content);
    m_multiSelectSegmentView = new RVMultiSelectSegmentView(content);
    m_multiSelectSegmentView->setObjectName(QStringLiteral("multiSelectSegmentView"));
    m_multiSelectSegmentView->setMinimumHeight(24);
    QStringList units;
    for (const char* unit : UnitTitles)
        units << tr(unit);
    m_multiSelectSegmentView->setItems(units);
    // Segments count from 0 and unit codes from 1, hence the + 1: choosing "d", segment 2, calls
    // changeUnit(3, true), and clearing it calls changeUnit(3, false).
    m_multiSelectSegmentView->setSelectBlock([this](qint64 index) { changeUnit(int(index) + 1, true); });
    m_multiSelectSegmentView->setDeselectBlock([this](qint64 index) { changeUnit(int(index) + 1, false); });
    column->addWidget(m_labelDurationAndEffortTimeUnits);
    column->addWidget(m_multiSelectSegmentView);

    m_labelTimeOptions = InspectorLooks::caption(tr("Time options"), content);
    m_radioButtonDateOnly = new QRadioButton(tr("Date only"), content);
    m_radioButtonDateOnly->setObjectName(QStringLiteral("radioButtonDateOnly"));
    m_radioButtonDateAndTime = new QRadioButton(tr("Date and time"), content);
    m_radioButtonDateAndTime->setObjectName(QStringLiteral("radioButtonDateAndTime"));
    auto* times = new QButtonGroup(content);
    times->addButton(m_radioButtonDateOnly, 0);
    times->addButton(m_radioButtonDateAndTime, 1);
    // The group's ids carry the meaning: 1 is date and time, anything else date only. Swapping the
    // ids in addButton would invert the setting.
    connect(times, &QButtonGroup::idClicked, this, [this](int id) { changeTimeOfDay(id == 1); });
    auto* timeRow = new QHBoxLayout();
    timeRow->addWidget(m_radioButtonDateOnly);
    timeRow->addWidget(m_radioButtonDateAndTime);
    timeRow->addStretch(1);
    column->addWidget(m_labelTimeOptions);
    column->addLayout(timeRow);
    return content;
}

QWidget* ProjectInspectorController::buildWork()
{
    QWidget* content = m_expandedViewWork->content();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(InspectorLooks::SideMargin, 4, InspectorLooks::SideMargin, 8);
    column->setSpacing(2);
    auto* row = new QHBoxLayout();
    m_labelDay = InspectorLooks::caption(tr("1 %1 =").arg(tr("day")), content);
    m_textFieldECDay = new QLineEdit(content);
    m_textFieldECDay->setObjectName(QStringLiteral("textFieldECDay"));
    m_textFieldECDay->setFont(ThemedPainting::systemFont(13));
    m_textFieldECDay->setFixedWidth(70);
    m_textFieldECDay->setAlignment(Qt::AlignRight);
    m_textFieldECDay->setValidator(new HoursPerDayValidator(m_textFieldECDay));
    // Sends this field's keys through eventFilter too, where Up and Down step the number of hours
    // and Return or loss of focus commits it.
    m_textFieldECDay->installEventFilter(this);
    m_labelDayH = InspectorLooks::caption(tr("hours"), content);
    row->addWidget(m_labelDay);
    row->addWidget(m_textFieldECDay);
    row->addWidget(m_labelDayH);
    row->addStretch(1);
    m_labelHoursError = new QLabel(content);
    m_labelHoursError->setObjectName(QStringLiteral("labelHoursError"));
    m_labelHoursError->setWordWrap(true);
    m_labelHoursError->hide();
    column->addLayout(row);
    column->addWidget(m_labelHoursError);
    return content;
}

// The currency codes in the order of the combo box: the common ones first as listed, then the rest
// alphabetically. A row of the list is an index into this one, which both loadCurrencys and
// startValue rely on, so it is built once and kept unchanged.
const QStringList& ProjectInspectorController::sortedKeys()
{
    static const QStringList keys = [] {
        const QStringList common = commonCurrencys();
        // Used to skip codes already at the top, so that none is listed twice and indexOf finds
        // the only row for a code.
        const QSet<QString> leading(common.begin(), common.end());
        // A set, because many locales share one currency.
        QSet<QString> others;
        for (const QLocale& locale :
             QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
            // Locales without a currency give a text that fails the three-letter test below and
            // are left out.
            const QString code = locale.currencySymbol(QLocale::CurrencyIsoCode);
            // ISO 4217 codes: three capital letters.
            if (code.size() == 3 && std::all_of(code.begin(), code.end(), [](QChar c) { return c >= u'A' && c <= u'Z'; })
                && !leading.contains(code))
                others.insert(code);
        }
        QStringList rest(others.begin(), others.end());
        // A QSet has no dependable order, so without sorting the rows could differ from one run to
        // the next.
        std::sort(rest.begin(), rest.end(),
                  [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        return common + rest;
    }();
    return keys;
}

// The order here is the order on screen: USD takes row 0 and UAH row 8, and the remaining
// currencies start at row 9.
QStringList ProjectInspectorController::commonCurrencys()
{
    return {QStringLiteral("USD"), QStringLiteral("EUR"), QStringLiteral("GBP"),
            QStringLiteral("JPY"), QStringLiteral("CAD"), QStringLiteral("AUD"),
            QStringLiteral("CHF"), QStringLiteral("CNY"), QStringLiteral("UAH")};
}

// Fills the list with one sample amount, about 1234.56, written the way each currency writes it.
// The code itself appears only as the row's tooltip.
void ProjectInspectorController::loadCurrencys()
{
    // The samples are formatted once and shared by later inspectors, in step with sortedKeys row
    // by row.
    static const QStringList entries = [] {
        QStringList texts;
        for (const QString& code : sortedKeys())
            texts << Currency(code).stringLikeCostFromDouble(double(1234.56f));
        return texts;
    }();
    // Clearing and refilling moves the current row, and that must not be announced as a change.
    const QSignalBlocker blocker(m_comboBoxCurrency);
    m_comboBoxCurrency->clear();
    for (int row = 0; row < entries.size(); ++row) {
        m_comboBoxCurrency->addItem(QString());
        m_comboBoxCurrency->setItemText(row, entries.at(row));
        m_comboBoxCurrency->setItemData(row, sortedKeys().at(row), Qt::ToolTipRole);
    }
}

// Joins a burst of notifications into one refresh: the first sets the flag and queues a zero
// timer, the others return at once. If 200 items report a change in one go, dates and cost are
// redrawn once, when control is back in the event loop.
void ProjectInspectorController::schedulePlanRefresh()
{
    if (m_planRefreshPending)
        return;
    m_planRefreshPending = true;
    // Passing this as the context drops the queued call if the inspector is destroyed first.
    QTimer::singleShot(0, this, [this] {
        // Lowered before the work, so a change reported during the refresh queues another one
        // instead of being lost.
        m_planRefreshPending = false;
        directionViewsSettings();
        showTotalCost();
    });
}

void ProjectInspectorController::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    startValue();
}

// Runs on a change of appearance and from startValue, so it must bear being repeated. The start
// and end captions are missing from the list because their colour depends on the direction; the
// closing call to directionViewsSettings sets them.
void ProjectInspectorController::applyAppearance()
{
    // Binding a section to its key also gives its header the theme's colours.
    m_expandedViewDataPresets->blockSetKey(QStringLiteral("ShowSectionDataPresets"));
    m_expandedViewFormats->blockSetKey(QStringLiteral("ShowSectionFormats"));
    m_expandedViewWork->blockSetKey(QStringLiteral("ShowSectionWork"));
    for (QWidget* control : std::initializer_list<QWidget*>{
             m_labelPlanningDierection, m_labelCurrency, m_labelDurationAndEffortTimeUnits, m_labelTimeOptions,
             m_labelDay, m_labelDayH, m_buttonDirectionFixedStart, m_buttonDirectionFixedEnd, m_radioButtonDateOnly,
             m_radioButtonDateAndTime})
        InspectorLooks::applyControlLook(control);
    InspectorLooks::setTextColor(m_labelTotalCost, QStringLiteral("ControlViewType1FontDisableColor"));
    InspectorLooks::setTextColor(m_labelTitleError, QStringLiteral("InspectorErrorFontColor"));
    InspectorLooks::setTextColor(m_labelHoursError, QStringLiteral("InspectorErrorFontColor"));
    directionViewsSettings();
}

// Reads the whole pane afresh from the document, and leaves it as it is when there is no project
// or no settings. m_refreshing stays set from the first write to the last, so a return added in
// between must clear it, or later date edits would be ignored.
void ProjectInspectorController::startValue()
{
    Project* project = m_document ? m_document->project() : nullptr;
    ProjectSettings* settings = m_document ? m_document->projectSettings() : nullptr;
    if (!project || !settings)
        return;
    m_refreshing = true;
    const bool timeOfDay = settings->timeOfDay();
    // The form of the date fields is settled before the dates go in.
    setDateElements(timeOfDay);
    // A project without a date is shown as time point 0.0, since the picker needs some value.
    m_datePickerStart->setDateTime(wallClock(project->startDate().value_or(0.0)));
    m_datePickerEnd->setDateTime(wallClock(project->endDate().value_or(0.0)));
    setTitleProject(project->title());
    showTotalCost();
    applyAppearance();
    m_radioButtonDateOnly->setChecked(!timeOfDay);
    m_radioButtonDateAndTime->setChecked(timeOfDay);
    // A code missing from the duration format counts as off. Both branches are needed, because
    // segments keep their state from the previous filling: code 4 switched off clears segment 3,
    // "w".
    for (int code = 1; code <= UnitCount; ++code) {
        if (settings->durationFormat().value(code, false))
            m_multiSelectSegmentView->selectSegment(code - 1);
        else
            m_multiSelectSegmentView->deselectSegment(code - 1);
    }
    // indexOf gives -1 for a currency outside the list, and the combo box then keeps the row it
    // had.
    const int row = int(sortedKeys().indexOf(settings->currency().ISOcode()));
    if (row >= 0) {
        const QSignalBlocker blocker(m_comboBoxCurrency);
        m_comboBoxCurrency->setCurrentIndex(row);
    }
    // Always read afresh: the field never holds a value of its own.
    m_textFieldECDay->setText(InspectorFields::hoursPerDayText(settings->effortUnitConversions()));
    m_textFieldECDay->setModified(false);
    m_refreshing = false;
}

// The cleared modified flag marks the text as the document's own, so eventFilter does not call
// changeTitle when the user only passes through the field.
void ProjectInspectorController::setTitleProject(const QString& title)
{
    m_textFieldTitleProject->setText(title);
    m_textFieldTitleProject->setModified(false);
}

// Sets sections and display format together so that they agree. A locale with the short format
// dd.MM.yy gives "dd.MM.yy HH:mm" with the time of day and "dd.MM.yy" without it.
void ProjectInspectorController::setDateElements(bool timeOfDay)
{
    const QDateTimeEdit::Sections sections =
        timeOfDay ? QDateTimeEdit::DateSections_Mask | QDateTimeEdit::HourSection | QDateTimeEdit::MinuteSection
                  : QDateTimeEdit::Sections(QDateTimeEdit::DateSections_Mask);
    const QString format = DateHelper::locale().dateFormat(QLocale::ShortFormat)
                           + (timeOfDay ? QStringLiteral(" HH:mm") : QString());
    for (PDDatePicker* picker : {m_datePickerStart, m_datePickerEnd}) {
        picker->setDatePickerElements(sections);
        picker->setDisplayFormat(format);
    }
}

// Opens for editing only the date the plan is fixed to: the start when planning forward, the end
// when planning backward. The other field is disabled and its caption greyed.
void ProjectInspectorController::directionViewsSettings()
{
    const Project* project = m_document ? m_document->project() : nullptr;
    if (!project)
        return;
    const bool forward = project->direction() == Direction::Forward;
    m_buttonDirectionFixedStart->setChecked(forward);
    m_buttonDirectionFixedEnd->setChecked(!forward);
    m_datePickerStart->setEnabled(forward);
    m_datePickerEnd->setEnabled(!forward);
    const QString normal = QStringLiteral("ControlViewType1FontColor");
    const QString disabled = QStringLiteral("ControlViewType1FontDisableColor");
    InspectorLooks::setTextColor(m_labelStartDate, forward ? normal : disabled);
    InspectorLooks::setTextColor(m_labelEndDate, forward ? disabled : normal);
    // A re-dated plan shows its new dates.
    const bool refreshing = m_refreshing;
    // The earlier value is put back afterwards instead of false, because startValue comes through
    // here by way of applyAppearance and still has fields to fill under the flag.
    m_refreshing = true;
    m_datePickerStart->setDateTime(wallClock(project->startDate().value_or(0.0)));
    m_datePickerEnd->setDateTime(wallClock(project->endDate().value_or(0.0)));
    m_refreshing = refreshing;
}

void ProjectInspectorController::showTotalCost()
{
    if (const Project* project = m_document ? m_document->project() : nullptr)
        m_textFieldTotalCost->setText(project->totalCostString());
}

// An empty error clears and hides the label, so one call serves both to report a problem and to
// take it back.
void ProjectInspectorController::showError(QLabel* label, const QString& error)
{
    label->setText(error);
    label->setVisible(!error.isEmpty());
}

// The document goes along as the notification's object, so the post is tied to this document; no
// value is sent.
void ProjectInspectorController::post(const QString& name) const
{
    NotificationCenter::defaultCenter().post(name, QVariant(), m_document);
}

// Commits the title and the hours when editing ends and handles their special keys. Returning true
// swallows a key; everything else goes on to the base class and then to the field.
bool ProjectInspectorController::eventFilter(QObject* watched, QEvent* event)
{
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (!field || (field != m_textFieldTitleProject && field != m_textFieldECDay))
        return QWidget::eventFilter(watched, event);
    // The title is committed only if the user changed it, while the hours go to commitHoursPerDay
    // on every Return or loss of focus, changed or not.
    const auto commit = [this, field] {
        if (field == m_textFieldTitleProject) {
            if (field->isModified())
                changeTitle(field->text());
        } else {
            commitHoursPerDay();
        }
    };
    // Does not return here: the field still needs the event to finish losing focus.
    if (event->type() == QEvent::FocusOut) {
        commit();
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            commit();
            // Swallowed, so Return stays in the field and does not travel on to a parent widget.
            // Focus stays too, so leaving the field later runs commit once more.
            return true;
        }
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            // Steps only the text: a held key is one change when editing ends.
            if (field == m_textFieldECDay) {
                // Steps from the text as it stands, including uncommitted typing. If the text
                // cannot be stepped, it is left alone.
                const auto stepped = InspectorFields::steppedHoursPerDay(field->text(), key == Qt::Key_Up);
                if (stepped.ok()) {
                    // Up to ten significant digits without trailing zeros: 8.0 becomes "8" and 7.5
                    // stays "7.5".
                    field->setText(QString::number(*stepped.value, 'g', 10));
                    // setText has just cleared the modified flag; raising it again makes the
                    // stepped number count as typed by the user.
                    field->setModified(true);
                }
            }
            // Up and Down are swallowed in the title field as well, where they do nothing.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
