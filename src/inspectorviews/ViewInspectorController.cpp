/*
 * Builds an inspector page for a document's filter, baseline, chart labels and critical path, and
 * keeps its controls in step with the plan and its settings. Data runs in two directions: reload
 * and the notification handlers read the document into the controls, while the slots write a
 * user's pick back and, for filter, baseline and critical path, post a notification. While
 * controls are being filled, m_isSetData is false and most slots return at once, and signal
 * blockers keep the menus silent. The layout must exist before handlers run, since they touch the
 * controls. Baseline commands go to m_baselineActions where set, otherwise to BaselineCommands,
 * with m_prompts asking and reporting.
 */
#include "ViewInspectorController.h"

#include "BaselineCommands.h"
#include "BaselineDeletePrompt.h"
#include "CVDocument.h"
#include "CriticalPaths.h"
#include "ExpandedView.h"
#include "InspectorLooks.h"
#include "Notification.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "Project.h"
#include "ProjectFilter.h"
#include "ProjectSettings.h"
#include "ResourceMenus.h"
#include "ShownNotificationHandlers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

using ResourceMenus::FilterGroup;

// Position is meaning here: the index of the "Filter by" menu picks from this array, so its order
// must match the titles filled in buildLayout. startValueFilter also casts the enum value straight
// to a menu index, so the enum's own order must agree as well.
constexpr FilterGroup FilterGroups[] = {FilterGroup::None, FilterGroup::Resource, FilterGroup::Status,
                                        FilterGroup::Type};

QComboBox* popUp(QWidget* parent, const QString& name)
{
    return InspectorLooks::control<QComboBox>(name, parent);
}

// Items are added one by one so that equal titles (two resources of one
// name) each keep an item.
void fill(QComboBox* box, const QStringList& titles)
{
    // Clearing and adding both change the current index, which listeners should not take for a
    // choice. Afterwards entry 0 is current, or none if `titles` is empty, so callers that want
    // another entry must select it after filling.
    const QSignalBlocker quiet(box);
    box->clear();
    for (const QString& title : titles)
        box->addItem(title);
}

} // namespace

ViewInspectorController::ViewInspectorController(CVDocument* document, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
    , m_handlers(document)
{
    setObjectName(QStringLiteral("ViewInspectorController"));
    // Empty prompts are replaced by the defaults, so m_prompts can be called without a test from
    // here on.
    setPrompts({});
    buildLayout();
    declareHandlers();
    m_shown = new ShownNotificationHandlers(this);
    // The handlers are added before everything is read, so the reading covers whatever changed
    // while nobody listened, and later changes arrive as notifications.
    m_shown->follow([this] { addNotification(); reload(); }, [this] { removeNotifications(); });
}

ViewInspectorController::~ViewInspectorController()
{
    // The callbacks given to the follower capture this object, so it is detached before the rest
    // is taken down.
    ShownNotificationHandlers::detach(this, m_shown);
    removeNotifications();
}

// Each prompt left empty gets its default on its own, so a caller can replace the question and
// keep the error box, or the reverse.
void ViewInspectorController::setPrompts(Prompts prompts)
{
    if (!prompts.confirmDeleteBaseline)
        prompts.confirmDeleteBaseline = &BaselineDeletePrompt::confirm;
    if (!prompts.showError)
        prompts.showError = &InspectorLooks::showWarning;
    m_prompts = std::move(prompts);
}

void ViewInspectorController::buildLayout()
{
    QVBoxLayout* column = InspectorLooks::scrollingPage(this);
    // The page is the widget inside the scrolling area; sections and controls are made as its
    // children, not as children of the controller itself.
    QWidget* page = column->parentWidget();

    m_expandedViewFilter = new ExpandedView(tr("Filter"), page);
    QGridLayout* filter = InspectorLooks::formOf(m_expandedViewFilter);
    m_popUpButtonFilterBy = popUp(page, QStringLiteral("popUpButtonFilterBy"));
    m_popUpButtonFilter = popUp(page, QStringLiteral("popUpButtonFilter"));
    filter->addWidget(InspectorLooks::caption(tr("Filter by"), page), 0, 0);
    filter->addWidget(m_popUpButtonFilterBy, 0, 1);
    filter->addWidget(InspectorLooks::caption(tr("Options"), page), 1, 0);
    filter->addWidget(m_popUpButtonFilter, 1, 1);

    m_expandedViewBaseline = new ExpandedView(tr("Baseline"), page);
    QGridLayout* baseline = InspectorLooks::formOf(m_expandedViewBaseline);
    m_popUpButtonBaseline = popUp(page, QStringLiteral("popUpButtonBaseline"));
    m_buttonDeleteBaseline = InspectorLooks::control<QPushButton>(QStringLiteral("buttonDeleteBaseline"), tr("Delete"), page);
    baseline->addWidget(InspectorLooks::caption(tr("Baseline"), page), 0, 0);
    baseline->addWidget(m_popUpButtonBaseline, 0, 1);
    baseline->addWidget(m_buttonDeleteBaseline, 1, 1, Qt::AlignRight);

    m_expandedViewGanttBarLabels = new ExpandedView(tr("Gantt chart view"), page);
    QGridLayout* labels = InspectorLooks::formOf(m_expandedViewGanttBarLabels);
    m_popUpButtonTaskPrefix = popUp(page, QStringLiteral("popUpButtonTaskPrefix"));
    m_popUpButtonLeftLabel = popUp(page, QStringLiteral("popUpButtonLeftLabel"));
    m_popUpButtonRightLabel = popUp(page, QStringLiteral("popUpButtonRightLabel"));
    m_checkBoxShowGroupBackground =
        InspectorLooks::control<QCheckBox>(QStringLiteral("checkBoxShowGroupBackground"), tr("Show group background"), page);
    labels->addWidget(InspectorLooks::caption(tr("Task Prefix"), page), 0, 0);
    labels->addWidget(m_popUpButtonTaskPrefix, 0, 1);
    labels->addWidget(InspectorLooks::caption(tr("Left Label"), page), 1, 0);
    labels->addWidget(m_popUpButtonLeftLabel, 1, 1);
    labels->addWidget(InspectorLooks::caption(tr("Right Label"), page), 2, 0);
    labels->addWidget(m_popUpButtonRightLabel, 2, 1);
    labels->addWidget(m_checkBoxShowGroupBackground, 3, 0, 1, 2);

    m_expandedViewCriticalPath = new ExpandedView(tr("Critical Path"), page);
    QGridLayout* critical = InspectorLooks::formOf(m_expandedViewCriticalPath);
    m_checkBoxShowCriticalPath =
        InspectorLooks::control<QCheckBox>(QStringLiteral("checkBoxShowCriticalPath"), tr("Show critical path of this project"), page);
    critical->addWidget(m_checkBoxShowCriticalPath, 0, 0, 1, 2);

    for (ExpandedView* section :
         {m_expandedViewFilter, m_expandedViewBaseline, m_expandedViewGanttBarLabels, m_expandedViewCriticalPath})
        column->addWidget(section);
    // Takes up the spare height, so the sections stay together at the top when some are folded or
    // the panel is tall.
    column->addStretch(1);

    m_expandedViewFilter->blockSetKey(QStringLiteral("ShowSectionFilter"));
    m_expandedViewBaseline->blockSetKey(QStringLiteral("ShowSectionBaseline"));
    m_expandedViewGanttBarLabels->blockSetKey(QStringLiteral("ShowSectionGanttBarLabels"));
    m_expandedViewCriticalPath->blockSetKey(QStringLiteral("ShowSectionCriticalPath"));
    InspectorLooks::followAppearance(this);

    // Same order as FilterGroups: the chosen index is used there directly.
    fill(m_popUpButtonFilterBy,
         {tr("No Filter"), tr("Filter by Resource"), tr("Filter by Status"), tr("Filter by Type")});
    // The order has to agree with ResourceMenus::prefixEntry and prefixCode, which translate
    // between these positions and the stored prefix.
    fill(m_popUpButtonTaskPrefix, {tr("None"), tr("WBS Number"), tr("ID")});
    // The position is the code kept in the settings: 0 is "None", 1 is "Title", 6 is "Duration"
    // and 8 is "Task Cost". Moving an entry would change what an already stored code shows; adding
    // one also means raising the limit of 8 in startValue and popUpButtonLabelChange.
    const QStringList barLabels{tr("None"),       tr("Title"),  tr("Assigned"),  tr("Start Date"), tr("End Date"),
                                tr("Effort"),     tr("Duration"), tr("Completed"), tr("Task Cost")};
    fill(m_popUpButtonLeftLabel, barLabels);
    fill(m_popUpButtonRightLabel, barLabels);

    // Only what the user picks: `activated`, not a change made from code.
    connect(m_popUpButtonFilterBy, &QComboBox::activated, this, &ViewInspectorController::popUpButtonFilterByChange);
    connect(m_popUpButtonFilter, &QComboBox::activated, this, &ViewInspectorController::popUpButtonFilterChange);
    connect(m_popUpButtonBaseline, &QComboBox::activated, this, &ViewInspectorController::popUpButtonBaselineChange);
    connect(m_buttonDeleteBaseline, &QPushButton::clicked, this, &ViewInspectorController::buttonBaselineDelete);
    connect(m_popUpButtonTaskPrefix, &QComboBox::activated, this,
            &ViewInspectorController::popUpButtonTaskPrefixChange);
    // Both label menus share one slot; the flag says which side of the bar is meant.
    connect(m_popUpButtonLeftLabel, &QComboBox::activated, this, [this](int i) { popUpButtonLabelChange(true, i); });
    connect(m_popUpButtonRightLabel, &QComboBox::activated, this,
            [this](int i) { popUpButtonLabelChange(false, i); });
    // `clicked` is not emitted by setChecked, so the boxes can be set from code without a signal
    // blocker and without flipping the setting again.
    connect(m_checkBoxShowCriticalPath, &QCheckBox::clicked, this,
            &ViewInspectorController::checkBoxShowCriticalPathChange);
    connect(m_checkBoxShowGroupBackground, &QCheckBox::clicked, this,
            &ViewInspectorController::checkBoxShowGroupBackgroundChange);
}

// Only declares what to do for each notification; nothing is received until addNotification adds
// the handlers. The same set is added and removed again without being declared anew.
void ViewInspectorController::declareHandlers()
{
    // A changed list can shift positions and can become empty, so both the selection and the
    // enabled states are worked out again.
    m_handlers.on(Notifications::PBaselineChange, [this](const Notification&) {
        setPopUpButtonBiselineArray();
        enabling();
    });
    m_handlers.on(BaselineSelect, [this](const Notification& n) {
        // The notification carries a menu index, with 0 for "None". Objects that are not a number
        // or lie outside the menu are ignored. popUpButtonBaselineChange posts this same
        // notification, and selecting the index it already shows has no further effect.
        bool ok = false;
        const int index = n.object().toInt(&ok);
        if (ok && index >= 0 && index < m_popUpButtonBaseline->count()) {
            const QSignalBlocker quiet(m_popUpButtonBaseline);
            m_popUpButtonBaseline->setCurrentIndex(index);
        }
    });
    // The critical path switched from the toolbar or the menu.
    m_handlers.on(VTShowCriticalPath, [this](const Notification&) {
        if (const ProjectSettings* settings = m_document ? m_document->projectSettings() : nullptr)
            m_checkBoxShowCriticalPath->setChecked(settings->criticalPathEnabled());
    });
    // An undo or redo replaces the plan and its settings: everything is read again.
    for (const QString& name : {Notifications::PDidUndo, Notifications::PDidRedo})
        m_handlers.on(name, [this](const Notification&) { reload(); });
    // The settings' label, prefix and background setters reload the chart's
    // rows: the controls follow changes made from the menus too.
    m_handlers.on(Notifications::ReloadAllRowsInGantView, [this](const Notification&) { startValue(); });
    // The resource entries of the filter menu follow the resources.
    for (const QString& name : {Notifications::ChangeResource, Notifications::ChangeResourcesCount})
        m_handlers.on(name, [this](const Notification&) {
            // The slots are held off while the entries are replaced. The stored filter then
            // decides the selection, because a resource added or removed may have moved the entry
            // to another position.
            m_isSetData = false;
            setPopUpButtonFilterArray();
            startValueFilter();
            m_isSetData = true;
        });
}

void ViewInspectorController::addNotification()
{
    m_handlers.add();
}

void ViewInspectorController::removeNotifications()
{
    m_handlers.remove();
}

// Everything this controller announces goes out together with its document, the same one
// m_handlers was made for.
void ViewInspectorController::post(const QString& name, const QVariant& object) const
{
    NotificationCenter::defaultCenter().post(name, object, m_document);
}

// The enabled states come last because they depend on the indexes and the baseline list that the
// steps before have set.
void ViewInspectorController::reload()
{
    m_isSetData = false;
    startValueFilter();
    setPopUpButtonBiselineArray();
    startValue();
    m_isSetData = true;
    enabling();
}

void ViewInspectorController::startValueFilter()
{
    const Project* plan = m_document ? m_document->project() : nullptr;
    if (!plan) {
        // Without a plan the options menu still shows one entry instead of being blank; enabling
        // then turns it off.
        fill(m_popUpButtonFilter, {tr("None")});
        return;
    }
    // The plan stores a single code; this splits it into the group for the first menu and the
    // entry within that group for the second.
    const ResourceMenus::FilterSelection selection = ResourceMenus::selectionFor(plan->filter().stored(), *plan);
    {
        const QSignalBlocker quiet(m_popUpButtonFilterBy);
        m_popUpButtonFilterBy->setCurrentIndex(static_cast<int>(selection.group));
    }
    // Reads the group from the first menu, so that menu must have been set just before. The entry
    // can be selected only after this has filled the options.
    setPopUpButtonFilterArray();
    const QSignalBlocker quiet(m_popUpButtonFilter);
    m_popUpButtonFilter->setCurrentIndex(selection.entry.value_or(0));
}

void ViewInspectorController::setPopUpButtonFilterArray()
{
    const Project* plan = m_document ? m_document->project() : nullptr;
    // A menu without a selection reports -1, which is taken as the first group, "No Filter", and
    // keeps the array index in range.
    const int group = std::max(0, m_popUpButtonFilterBy->currentIndex());
    m_filterCodes.clear();
    QStringList titles;
    if (plan) {
        for (const ResourceMenus::FilterEntry& entry : ResourceMenus::filterEntries(FilterGroups[group], *plan)) {
            titles << entry.title;
            // Titles and codes grow together, so entry i of the menu always stands for
            // m_filterCodes[i]. popUpButtonFilterChange relies on that.
            m_filterCodes.push_back(entry.code);
        }
    }
    // Must be read before fill resets it. It is a position, not an entry: index 5 survives if six
    // titles or more remain, while with four left the menu falls back to 0. Callers that know the
    // right entry select it afterwards.
    const int kept = m_popUpButtonFilter->currentIndex();
    fill(m_popUpButtonFilter, titles);
    const QSignalBlocker quiet(m_popUpButtonFilter);
    m_popUpButtonFilter->setCurrentIndex(kept >= 0 && kept < titles.size() ? kept : 0);
}

void ViewInspectorController::setPopUpButtonBiselineArray()
{
    m_baselines = m_document ? BaselineCommands::baselines(*m_document) : QStringList();
    // "None" takes position 0, so the baseline at i in m_baselines sits at i + 1 in the menu. The
    // other baseline methods count on this shift.
    fill(m_popUpButtonBaseline, QStringList(tr("None")) + m_baselines);
    selectShownBaseline();
}

void ViewInspectorController::selectShownBaseline()
{
    const QString shown = m_document ? BaselineCommands::shownBaseline(*m_document) : QString();
    const QSignalBlocker quiet(m_popUpButtonBaseline);
    // With baselines A and B and B shown, indexOf gives 1 and the menu goes to 2. A name not in
    // the list gives -1 + 1 = 0, which is "None".
    m_popUpButtonBaseline->setCurrentIndex(shown.isEmpty() ? 0 : std::max<int>(0, m_baselines.indexOf(shown) + 1));
}

void ViewInspectorController::startValue()
{
    // Without settings the controls keep what they show.
    const ProjectSettings* settings = m_document ? m_document->projectSettings() : nullptr;
    if (!settings)
        return;
    const QSignalBlocker quietPrefix(m_popUpButtonTaskPrefix);
    m_popUpButtonTaskPrefix->setCurrentIndex(ResourceMenus::prefixEntry(settings->leftLabelPrefix()));
    // Codes run from 0 to 8, the positions of the label titles. A larger stored code, say 12,
    // shows as "None"; the setting itself is not altered.
    const auto labelIndex = [](quint64 code) { return code <= 8 ? static_cast<int>(code) : 0; };
    const QSignalBlocker quietLeft(m_popUpButtonLeftLabel);
    m_popUpButtonLeftLabel->setCurrentIndex(labelIndex(settings->leftLabelInfo()));
    const QSignalBlocker quietRight(m_popUpButtonRightLabel);
    m_popUpButtonRightLabel->setCurrentIndex(labelIndex(settings->rightLabelInfo()));
    m_checkBoxShowCriticalPath->setChecked(settings->criticalPathEnabled());
    m_checkBoxShowGroupBackground->setChecked(settings->showGroupBackground());
}

void ViewInspectorController::setViewMode(int mode)
{
    // The mode changes nothing but which controls can be used, so no values are read again.
    m_viewMode = mode;
    enabling();
}

void ViewInspectorController::enabling()
{
    const bool hasPlan = m_document && m_document->project();
    // Mode 1 turns off the filter, label and prefix menus and the delete button; the two check
    // boxes need only a plan.
    const bool chart = hasPlan && m_viewMode != 1;
    for (QWidget* control : std::initializer_list<QWidget*>{m_popUpButtonLeftLabel, m_popUpButtonRightLabel,
                                                            m_popUpButtonTaskPrefix, m_popUpButtonFilterBy})
        control->setEnabled(chart);
    m_checkBoxShowCriticalPath->setEnabled(hasPlan);
    m_checkBoxShowGroupBackground->setEnabled(hasPlan);
    // Entry 0 is "No Filter", which has no options to choose from.
    m_popUpButtonFilter->setEnabled(chart && m_popUpButtonFilterBy->currentIndex() > 0);
    if (m_viewMode != 1)
        m_popUpButtonBaseline->setEnabled(hasPlan && !m_baselines.isEmpty());
    // Only a shown baseline can be deleted.
    m_buttonDeleteBaseline->setEnabled(chart && m_popUpButtonBaseline->currentIndex() > 0);
}

void ViewInspectorController::popUpButtonFilterByChange(int index)
{
    Project* plan = m_document ? m_document->project() : nullptr;
    // Besides a held-off slot and a missing plan, this refuses an index outside FilterGroups,
    // which is read with it next.
    if (!m_isSetData || !plan || index < 0 || index >= static_cast<int>(std::size(FilterGroups)))
        return;
    const qint64 code = ResourceMenus::firstCode(FilterGroups[index]);
    m_isSetData = false;
    // Rebuilding keeps the old position, which belonged to the previous group, so entry 0 is
    // selected explicitly to go with the group's first code.
    setPopUpButtonFilterArray();
    {
        const QSignalBlocker quiet(m_popUpButtonFilter);
        m_popUpButtonFilter->setCurrentIndex(0);
    }
    m_isSetData = true;
    // The plan is written only for a new code, but VTFilter is posted either way, after the plan
    // holds the filter that listeners will read.
    if (plan->filter().stored() != code)
        plan->filter(TaskFilterCode::fromStored(code));
    enabling();
    post(VTFilter);
}

void ViewInspectorController::popUpButtonFilterChange(int index)
{
    Project* plan = m_document ? m_document->project() : nullptr;
    if (!m_isSetData || !plan || index < 0 || index >= static_cast<int>(m_filterCodes.size()))
        return;
    // The code comes from the list built with the menu, so the titles, which may repeat, are never
    // used to find the entry.
    const qint64 code = m_filterCodes[static_cast<size_t>(index)];
    if (plan->filter().stored() != code)
        plan->filter(TaskFilterCode::fromStored(code));
    post(VTFilter);
}

void ViewInspectorController::popUpButtonBaselineChange(int index)
{
    // An index equal to the number of baselines is valid because "None" takes a place: with three
    // baselines, index 3 is the last and reads m_baselines.at(2). Index 0 becomes an empty name,
    // meaning no baseline.
    if (!m_isSetData || !m_document || index < 0 || index > m_baselines.size())
        return;
    const QString name = index > 0 ? m_baselines.at(index - 1) : QString();
    chooseBaseline(name);
    // The menu, and every surface told, show what the chart shows: a
    // baseline that could not be read leaves the old one.
    selectShownBaseline();
    enabling();
    // Read back from the menu instead of using `index`, since the choice may not have taken
    // effect. Both notifications carry this index.
    const int shown = m_popUpButtonBaseline->currentIndex();
    post(BaselineSelect, shown);
    post(VTBaselineSelect, shown);
}

void ViewInspectorController::chooseBaseline(const QString& name)
{
    // A supplied action replaces the whole command, including how a failure is reported.
    if (m_baselineActions.choose) {
        m_baselineActions.choose(name);
        return;
    }
    QString error;
    // A failure without a text stays silent; only a reason that can be shown opens the error box.
    if (!BaselineCommands::chooseBaseline(*m_document, name, &error) && !error.isEmpty())
        m_prompts.showError(this, error);
}

void ViewInspectorController::buttonBaselineDelete()
{
    // Position 0 is "None", so there is no shown baseline to delete.
    if (!m_document || m_popUpButtonBaseline->currentIndex() <= 0)
        return;
    deleteShownBaseline();
    post(VTBaselineDelete);
}

void ViewInspectorController::deleteShownBaseline()
{
    // A supplied action takes over completely, so the question below is not asked here in that
    // case.
    if (m_baselineActions.deleteShown) {
        m_baselineActions.deleteShown();
        return;
    }
    const QString shown = BaselineCommands::shownBaseline(*m_document);
    // The name is read from the document, not from the menu, and the user is asked only when there
    // is one. Declining leaves everything as it is.
    if (shown.isEmpty() || !m_prompts.confirmDeleteBaseline(this, shown))
        return;
    QString error;
    if (!BaselineCommands::projectDeleteActualBaseline(*m_document, &error) && !error.isEmpty())
        m_prompts.showError(this, error);
}

void ViewInspectorController::popUpButtonTaskPrefixChange(int index)
{
    ProjectSettings* settings = m_document ? m_document->projectSettings() : nullptr;
    if (!m_isSetData || !settings)
        return;
    // The reverse of prefixEntry in startValue. The comparison avoids a write, and the reload of
    // chart rows that follows one, when the same entry is picked again.
    const quint64 code = ResourceMenus::prefixCode(index);
    if (settings->leftLabelPrefix() != code)
        settings->leftLabelPrefix(code);
}

void ViewInspectorController::popUpButtonLabelChange(bool left, int index)
{
    ProjectSettings* settings = m_document ? m_document->projectSettings() : nullptr;
    if (!m_isSetData || !settings)
        return;
    // Positions 1 to 8 are stored as they are, and 0 or an index out of range becomes 0, "None".
    // This matches how startValue reads the codes back.
    const quint64 code = index >= 1 && index <= 8 ? static_cast<quint64>(index) : 0;
    if (left && settings->leftLabelInfo() != code)
        settings->setLeftLabelInfo(code);
    else if (!left && settings->rightLabelInfo() != code)
        settings->setRightLabelInfo(code);
}

void ViewInspectorController::checkBoxShowCriticalPathChange()
{
    ProjectSettings* settings = m_document ? m_document->projectSettings() : nullptr;
    if (!settings)
        return;
    // The setting flips whatever the box shows; the box then shows the setting.
    settings->criticalPath().setEnabled(!settings->criticalPathEnabled());
    m_checkBoxShowCriticalPath->setChecked(settings->criticalPathEnabled());
    // This controller's own handler for the notification sets the box to the same value again,
    // which does not emit `clicked` and so ends there.
    post(VTShowCriticalPath);
}

void ViewInspectorController::checkBoxShowGroupBackgroundChange()
{
    ProjectSettings* settings = m_document ? m_document->projectSettings() : nullptr;
    if (!settings)
        return;
    // Works like the critical path box, but posts nothing itself: the setter already has the
    // chart's rows reloaded, and that notification leads back to startValue.
    settings->setShowGroupBackground(!settings->showGroupBackground());
    m_checkBoxShowGroupBackground->setChecked(settings->showGroupBackground());
}
