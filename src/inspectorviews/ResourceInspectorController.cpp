/*
 * Shows one resource of the plan, a person or a material, and writes the user's edits back to it;
 * resources are also added, imported, deleted and listed for showing here. The selection is kept
 * as an id and looked up in the plan at each use. loadData refills the list of ids and the pop-up
 * together, and showInfoResource then fills the controls from the selected id, so they run in that
 * order. Edits go to the resource or the plan, are shown again and are announced for this
 * document. Notifications are followed only while the inspector is shown.
 */
#include "ResourceInspectorController.h"

#include "CVDocument.h"
#include "CVTextField.h"
#include "CWColorWell.h"
#include "Color.h"
#include "ExpandedView.h"
#include "FieldReading.h"
#include "ImportResourceViewController.h"
#include "InspectorLooks.h"
#include "Materials.h"
#include "Notification.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "Project.h"
#include "RVSegmentView.h"
#include "RVSegmentViewItem.h"
#include "ResourceMenus.h"
#include "ShownNotificationHandlers.h"
#include "Staff.h"
#include "TitleRules.h"
#include "UserDefaults.h"
#include "ValidationTextField.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using InspectorFields::NumberField;
using Kind = ResourceInspectorController::NumberKind;

namespace {

// The order of the number fields down the page. The loops that build and fill the fields run over
// this list, so a kind left out would have no field in its slot.
constexpr Kind NumberKinds[] = {Kind::Units, Kind::CostUse, Kind::CostHour, Kind::Productivity};

// The enumerator's value is the index into m_numberFields and, in buildLayout, into the captions
// and object names. Reordering the enum means reordering those two arrays as well.
int slot(Kind kind)
{
    return static_cast<int>(kind);
}

// The rule for units depends on whether the resource is a person or a material, so callers ask at
// the time of the edit and do not keep the answer for a field.
NumberField fieldOf(Kind kind, const ResourcesProtocolGSME& resource)
{
    switch (kind) {
    case Kind::Units:
        return resource.isStaff() ? NumberField::PersonUnits : NumberField::MaterialUnits;
    case Kind::CostUse:
        return NumberField::CostPerUse;
    case Kind::CostHour:
        return NumberField::CostPerHour;
    case Kind::Productivity:
        return NumberField::Productivity;
    }
    // None of the kinds above gets here; the line only gives the function a result on every path.
    return NumberField::CostPerUse;
}

// Costs go down to 0; units and productivity to 1.
double lowerLimit(Kind kind)
{
    return kind == Kind::CostUse || kind == Kind::CostHour ? 0.0 : 1.0;
}

// A material has no productivity and reads as 0, which lies below the lower limit of 1. numberStep
// leaves that field alone because isNoResource disables it for materials.
double valueOf(Kind kind, const ResourcesProtocolGSME& resource)
{
    switch (kind) {
    case Kind::Units:
        return resource.isStaff() ? resource.asStaff()->unit() : resource.asMaterials()->unit();
    case Kind::CostUse:
        return resource.costToUse();
    case Kind::CostHour:
        return resource.costPerHour();
    case Kind::Productivity:
        return resource.isStaff() ? resource.asStaff()->productivity() : 0.0;
    }
    return 0.0;
}

// The text shown beside the value of valueOf; setValue takes the two together. For a material,
// cost per hour and productivity are written as a plain 0, whatever the value is.
QString textOf(Kind kind, const ResourcesProtocolGSME& resource)
{
    switch (kind) {
    case Kind::Units:
        return resource.unitStringValue();
    case Kind::CostUse:
        return resource.costToUseStringValue();
    case Kind::CostHour:
        return resource.isStaff() ? resource.costPerHourStringValue() : QStringLiteral("0");
    case Kind::Productivity:
        return resource.isStaff() ? resource.asStaff()->productivityStringValue() : QStringLiteral("0");
    }
    return {};
}

// Through the resource's own edit setters, each of which records its undo step.
void store(Kind kind, ResourcesProtocolGSME& resource, double value)
{
    switch (kind) {
    case Kind::Units:
        if (Staff* person = resource.asStaff())
            person->unit(value);
        else
            resource.asMaterials()->unit(value);
        return;
    case Kind::CostUse:
        resource.costToUse(value);
        return;
    case Kind::CostHour:
        resource.costPerHour(value);
        return;
    case Kind::Productivity:
        // For a material the value is dropped, as there is nothing to hold it.
        if (Staff* person = resource.asStaff())
            person->productivity(value);
        return;
    }
}

// Returns a reference, so the names must be objects that outlive the call, not temporaries.
// Productivity leaves the switch and takes the last return.
const QString& announcementOf(Kind kind)
{
    switch (kind) {
    case Kind::Units:
        return ResourceInspectorController::RTUnits;
    case Kind::CostUse:
        return ResourceInspectorController::RTCostUse;
    case Kind::CostHour:
        return ResourceInspectorController::RTCostHoure;
    case Kind::Productivity:
        break;
    }
    return ResourceInspectorController::RTProductivity;
}

QPushButton* button(const QString& title, QWidget* parent, const QString& name)
{
    return InspectorLooks::control<QPushButton>(name, title, parent);
}

QRadioButton* radio(const QString& title, QWidget* parent, const QString& name)
{
    return InspectorLooks::control<QRadioButton>(name, title, parent);
}

// QRadioButton sends clicked only for a click, not for setChecked, so showing a state here never
// runs the button's action.
void setChecked(QRadioButton* on, QRadioButton* off, bool first)
{
    // Both may be off (some resources shown): the group is not exclusive.
    on->setChecked(first);
    off->setChecked(!first);
}

} // namespace

// The order matters: buildLayout creates the controls that reload fills, and the handlers are
// declared before anything can switch them on. Being shown adds the handlers and reloads, since
// changes made while hidden were not heard; being hidden removes them.
ResourceInspectorController::ResourceInspectorController(CVDocument* document, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
    , m_handlers(document)
{
    setObjectName(QStringLiteral("ResourceInspectorController"));
    setPrompts({});
    buildLayout();
    declareHandlers();
    m_shown = new ShownNotificationHandlers(this);
    m_shown->follow([this] { addNotification(); reload(); }, [this] { removeNotifications(); });
}

// Removing the notifications also ends a run of steps still open, so its buffer is settled before
// the inspector goes.
ResourceInspectorController::~ResourceInspectorController()
{
    ShownNotificationHandlers::detach(this, m_shown);
    removeNotifications();
}

// Each prompt that is left empty gets its default here, so the rest of the class calls m_prompts
// without testing for an empty function. A caller may replace just one of them.
void ResourceInspectorController::setPrompts(Prompts prompts)
{
    if (!prompts.chooseContactsFile)
        prompts.chooseContactsFile = [](QWidget* parent) {
            // The dialog starts from the remembered contacts file and returns an empty string when
            // cancelled, which the callers take as "do nothing".
            return QFileDialog::getOpenFileName(parent, tr("Choose a contacts file"),
                                                UserDefaults::standard().stringForKey(ContactsFileKey),
                                                tr("vCard files (*.vcf *.vcard);;All files (*)"));
        };
    if (!prompts.showError)
        prompts.showError = &InspectorLooks::showWarning;
    m_prompts = std::move(prompts);
}

// Builds the three sections, then connects the controls. The number fields share one loop for
// layout and another for behaviour, both indexed by kind, so a new kind needs no wiring of its
// own.
void ResourceInspectorController::buildLayout()
{
    QVBoxLayout* column = InspectorLooks::scrollingPage(this);
    QWidget* page = column->parentWidget();

    m_expandedViewResourceLoad = new ExpandedView(tr("Resources Load"), page);
    QGridLayout* load = InspectorLooks::formOf(m_expandedViewResourceLoad);
    m_radioButtonShowAll = radio(tr("Show All"), page, QStringLiteral("radioButtonShowAll"));
    m_radioButtonHideAll = radio(tr("Hide all"), page, QStringLiteral("radioButtonHideAll"));
    load->addWidget(InspectorLooks::caption(tr("Resource Load"), page), 0, 0);
    load->addWidget(m_radioButtonShowAll, 0, 1);
    load->addWidget(m_radioButtonHideAll, 1, 1);

    m_expandedViewAddNewResource = new ExpandedView(tr("Add new resource"), page);
    QGridLayout* add = InspectorLooks::formOf(m_expandedViewAddNewResource);
    m_buttonNewResource = button(tr("New Resource"), page, QStringLiteral("buttonNewResource"));
    m_buttonNewResourceFromContacts =
        button(tr("New Resource from Contacts"), page, QStringLiteral("buttonNewResourceFromContacts"));
    add->addWidget(m_buttonNewResource, 0, 0, 1, 2);
    add->addWidget(m_buttonNewResourceFromContacts, 1, 0, 1, 2);

    m_expandedViewResourceInfo = new ExpandedView(tr("Resource info"), page);
    QGridLayout* info = InspectorLooks::formOf(m_expandedViewResourceInfo);
    m_popUpButtonResource = InspectorLooks::control<QComboBox>(QStringLiteral("popUpButtonResource"), page);
    m_segmentViewType = new RVSegmentView(page);
    m_segmentViewType->setObjectName(QStringLiteral("segmentViewType"));
    // The order is fixed by its users: showInfoResource selects 0 for a person and 1 for a
    // material, and kindChange reads them back the same way.
    m_segmentViewType->setItems({RVSegmentViewItem::initWithTitle(tr("Staff")),
                                 RVSegmentViewItem::initWithTitle(tr("Material"))});
    m_segmentViewType->setMinimumHeight(24);
    m_textFieldName = InspectorLooks::control<ValidationTextField>(QStringLiteral("textFieldName"), page);
    const QString captions[] = {tr("Units"), tr("Cost/Use"), tr("Cost/Hour"), tr("Productivity")};
    const QString names[] = {QStringLiteral("textFieldUnits"), QStringLiteral("textFieldCostUse"),
                             QStringLiteral("textFieldCostHour"), QStringLiteral("textFieldProductivity")};
    m_colorWell = new CWColorWell(page);
    m_colorWell->setObjectName(QStringLiteral("colorWell"));
    m_radioButtonShow = radio(tr("Show"), page, QStringLiteral("radioButtonShow"));
    m_radioButtonHide = radio(tr("Hide"), page, QStringLiteral("radioButtonHide"));
    m_buttonDeleteResource = button(tr("Delete"), page, QStringLiteral("buttonDeleteResource"));

    // A caption takes `row` and the control beside it takes `row++`, so the pair shares a row and
    // the next pair moves down. Swapping the two calls would put them on different rows.
    int row = 0;
    info->addWidget(InspectorLooks::caption(tr("Resource"), page), row, 0);
    info->addWidget(m_popUpButtonResource, row++, 1);
    info->addWidget(m_segmentViewType, row++, 0, 1, 2);
    info->addWidget(InspectorLooks::caption(tr("Name"), page), row, 0);
    info->addWidget(m_textFieldName, row++, 1);
    for (Kind kind : NumberKinds) {
        auto* field = InspectorLooks::control<CVTextField>(names[slot(kind)], page);
        m_numberFields[slot(kind)] = field;
        info->addWidget(InspectorLooks::caption(captions[slot(kind)], page), row, 0);
        info->addWidget(field, row++, 1);
    }
    info->addWidget(InspectorLooks::caption(tr("Color"), page), row, 0);
    info->addWidget(m_colorWell, row++, 1, Qt::AlignLeft);
    auto* showRow = new QHBoxLayout();
    showRow->addWidget(m_radioButtonShow);
    showRow->addWidget(m_radioButtonHide);
    showRow->addStretch(1);
    info->addWidget(InspectorLooks::caption(tr("Resource Load"), page), row, 0);
    info->addLayout(showRow, row++, 1);
    info->addWidget(m_buttonDeleteResource, row++, 1, Qt::AlignRight);

    for (ExpandedView* section : {m_expandedViewResourceLoad, m_expandedViewAddNewResource, m_expandedViewResourceInfo})
        column->addWidget(section);
    column->addStretch(1);
    m_expandedViewResourceLoad->blockSetKey(QStringLiteral("ShowSectionResourceLoad"));
    m_expandedViewAddNewResource->blockSetKey(QStringLiteral("ShowSectionAddNewResource"));
    m_expandedViewResourceInfo->blockSetKey(QStringLiteral("ShowSectionResourceInfo"));
    InspectorLooks::followAppearance(this);

    // The radio pairs show states the inspector sets; a click is an action.
    for (QRadioButton* each : {m_radioButtonShowAll, m_radioButtonHideAll, m_radioButtonShow, m_radioButtonHide})
        each->setAutoExclusive(false);
    connect(m_radioButtonShowAll, &QRadioButton::clicked, this, [this] { actionRadioButtonShowAll(); });
    connect(m_radioButtonHideAll, &QRadioButton::clicked, this, [this] { actionRadioButtonHideAll(); });
    connect(m_radioButtonShow, &QRadioButton::clicked, this, [this] { actionRadioButtonShowOne(true); });
    connect(m_radioButtonHide, &QRadioButton::clicked, this, [this] { actionRadioButtonShowOne(false); });
    connect(m_buttonNewResource, &QPushButton::clicked, this, [this] { actionButtonNewResource(); });
    connect(m_buttonNewResourceFromContacts, &QPushButton::clicked, this,
            [this] { actionButtonNewResourceFromContacts(); });
    connect(m_buttonDeleteResource, &QPushButton::clicked, this, [this] { actionButtonDelete(); });
    connect(m_popUpButtonResource, &QComboBox::activated, this, [this](int i) { actionPopUpButtonResource(i); });
    // The list is read afresh each time it opens, so it is never stale.
    m_popUpButtonResource->installEventFilter(this);
    connect(m_colorWell, &CWColorWell::colorWellAction, this, [this](const Color& c) { colorWellAction(c); });
    // Runs kindChange with the index of the chosen segment.
    m_segmentViewType->setSelectBlock([this](qint64 index) { kindChange(index); });

    // Asked before a change goes in: it gets the text as it was, the range to be replaced and the
    // replacement, so a refused change never shows in the field.
    m_textFieldName->setVtfDelegate({[](ValidationTextField* field, ValidationTextField::TextRange range,
                                        const QString& replacement) {
        return InspectorFields::titleChangeAllowed({field->textBeforeEdit(), range.location, range.length, replacement});
    }});
    // A title the rules refuse gives no value, which sends the text to valueRejected below instead
    // of nameCommitted. The rejection asks the rules again to get the reason for the tool tip.
    m_textFieldName->setParser([](const QString& text) -> std::optional<QVariant> {
        if (TitleRules::titleError(text))
            return std::nullopt;
        return QVariant(text);
    });
    connect(m_textFieldName, &ValidationTextField::valueCommitted, this,
            [this](const QVariant& value) { nameCommitted(value.toString()); });
    connect(m_textFieldName, &ValidationTextField::valueRejected, this, [this](const QString& typed) {
        m_textFieldName->setToolTip(TitleRules::titleError(typed).value_or(QString()));
    });
    for (Kind kind : NumberKinds) {
        CVTextField* field = m_numberFields[slot(kind)];
        // The resource is looked up at each change, because the selection, and with it the units
        // rule, can differ from one keystroke to the next. With nothing selected every change is
        // refused.
        field->setVtfDelegate({[this, kind](ValidationTextField* f, ValidationTextField::TextRange range,
                                            const QString& replacement) {
            const ResourcesProtocolGSME* resource = selectedResource();
            return resource
                && InspectorFields::numberChangeAllowed(
                       fieldOf(kind, *resource), {f->textBeforeEdit(), range.location, range.length, replacement});
        }});
        // An empty or unreadable text keeps the value the resource holds.
        field->setParser([kind](const QString& text) -> std::optional<QVariant> {
            // The two costs go through the cost reader, units and productivity through the whole
            // number reader. The limits are not applied here but in numberCommitted, which knows
            // the resource.
            const InspectorFields::Reading<double> read = kind == Kind::CostUse || kind == Kind::CostHour
                                                               ? InspectorFields::readCost(text)
                                                               : InspectorFields::readWhole(text);
            return read.ok() ? std::optional<QVariant>(*read.value) : std::nullopt;
        });
        connect(field, &ValidationTextField::valueCommitted, this,
                [this, kind](const QVariant& value) { numberCommitted(kind, value.toDouble()); });
        // The first two callbacks step the number up and down; the third is left empty.
        field->setCvDelegate({[this, kind](CVTextField*) { numberStep(kind, true); },
                              [this, kind](CVTextField*) { numberStep(kind, false); }, {}});
        // The filter sees the key releases and loss of focus that end a run of steps.
        field->installEventFilter(this);
    }
}

// Undo, redo and changes to the resources from elsewhere all lead to the same full reload, so no
// handler needs to know what changed. Declared once here; addNotification and removeNotifications
// switch them as a group.
void ResourceInspectorController::declareHandlers()
{
    for (const QString& name : {Notifications::PDidUndo, Notifications::PDidRedo, Notifications::ChangeResource,
                                Notifications::ChangeResourcesCount})
        m_handlers.on(name, [this](const Notification&) { reload(); });
}

// Watches two kinds of control: the number fields, to end a run of steps, and the pop-up, to
// refresh its list before it opens. It takes no event for itself, so the controls still get each
// one.
bool ResourceInspectorController::eventFilter(QObject* watched, QEvent* event)
{
    if (std::find(std::begin(m_numberFields), std::end(m_numberFields), watched) != std::end(m_numberFields)) {
        // Holding a key sends releases marked as auto-repeat; these are passed over, so the run
        // lasts until the key is really let go. The call is queued because the filter runs before
        // the field: a direct call would close the run first, and the step made on this release
        // would open another.
        auto* key = event->type() == QEvent::KeyRelease ? static_cast<QKeyEvent*>(event) : nullptr;
        // The field steps on the release it is handed next; the run ends
        // after the last one, when the key is let go, or with the focus.
        if (key && !key->isAutoRepeat() && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down))
            QMetaObject::invokeMethod(this, [this] { endStepRun(); }, Qt::QueuedConnection);
        else if (event->type() == QEvent::FocusOut)
            endStepRun();
    }
    const bool opening = event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress;
    // loadData leaves the pop-up on another item than the selected one, so showInfoResource must
    // follow to set the index again.
    if (watched == m_popUpButtonResource && opening) {
        loadData();
        showInfoResource();
    }
    return QWidget::eventFilter(watched, event);
}

// Settles the buffer opened by the first step of a run: moved to the undo list when some step
// changed a value, cleaned when none did. Without an open run it does nothing, so a key release
// followed by loss of focus settles the run just once.
void ResourceInspectorController::endStepRun()
{
    if (!m_stepRun.open)
        return;
    const bool changed = m_stepRun.changed;
    // Cleared before the post, so a listener that leads back here finds no open run.
    m_stepRun = {};
    post(changed ? Notifications::UndoManagerMoveBufferProjectToList : Notifications::UndoManagerCleanBuffer);
}

void ResourceInspectorController::addNotification()
{
    m_handlers.add();
}

// The run is ended first, so hiding the inspector in the middle of a run does not leave its buffer
// open.
void ResourceInspectorController::removeNotifications()
{
    endStepRun();
    m_handlers.remove();
}

// The document goes along as the sender, which tells the announcements of several open documents
// apart.
void ResourceInspectorController::post(const QString& name) const
{
    NotificationCenter::defaultCenter().post(name, QVariant(), m_document);
}

Project* ResourceInspectorController::plan() const
{
    return m_document ? m_document->project() : nullptr;
}

// -1 stands for no selection. Callers fetch the pointer anew in each method, since undo, deletion
// or a change of kind may replace or remove the object behind the id.
ResourcesProtocolGSME* ResourceInspectorController::selectedResource() const
{
    Project* owner = plan();
    return owner && m_selectedResourceID >= 0 ? owner->resourceFromID(m_selectedResourceID) : nullptr;
}

CVTextField* ResourceInspectorController::numberField(NumberKind kind) const
{
    return m_numberFields[slot(kind)];
}

// Refills the ids and the pop-up in step: item i belongs to m_resourcesIDs[i], which
// actionPopUpButtonResource relies on. The selected id is left as it is. Without a plan the list
// is empty, so the loop never touches `owner`.
void ResourceInspectorController::loadData()
{
    const Project* owner = plan();
    m_resourcesIDs = owner ? ResourceMenus::resourcesByTitle(*owner) : std::vector<qint64>();
    // Clearing and filling a combo box moves its current index, since the first item added becomes
    // current. The blocker keeps these moves from reaching listeners.
    const QSignalBlocker quiet(m_popUpButtonResource);
    m_popUpButtonResource->clear();
    // One item each, so that equal titles keep an item apiece.
    for (qint64 id : m_resourcesIDs)
        m_popUpButtonResource->addItem(owner->resourceFromID(id)->resourceTitle(), id);
}

// Keeps the selection when its resource still exists and otherwise takes the first in the list, or
// -1 when the plan has none. Undoing the addition of the selected resource, for example, moves the
// selection to the first one.
void ResourceInspectorController::reload()
{
    loadData();
    if (!selectedResource())
        m_selectedResourceID = m_resourcesIDs.empty() ? -1 : m_resourcesIDs.front();
    showInfoResource();
    showAllResourceStatus();
}

// An id that is not in the list is ignored, so a new resource can be shown only after loadData has
// run.
void ResourceInspectorController::showResource(qint64 id)
{
    if (std::find(m_resourcesIDs.begin(), m_resourcesIDs.end(), id) == m_resourcesIDs.end())
        return;
    m_selectedResourceID = id;
    showInfoResource();
}

// Brings the controls in line with the selected id, without changing the model. An id absent from
// the list gives index -1, an empty pop-up.
void ResourceInspectorController::showInfoResource()
{
    const ResourcesProtocolGSME* resource = selectedResource();
    const auto at = std::find(m_resourcesIDs.begin(), m_resourcesIDs.end(), m_selectedResourceID);
    {
        const QSignalBlocker quiet(m_popUpButtonResource);
        m_popUpButtonResource->setCurrentIndex(at == m_resourcesIDs.end() ? -1
                                                                           : static_cast<int>(at - m_resourcesIDs.begin()));
    }
    if (!resource) {
        // The colour and the radio buttons keep their last state, as resourceLoadStatus returns
        // early without a resource; isNoResource below disables them.
        m_textFieldName->setValue(QString(), QString());
        for (CVTextField* field : m_numberFields)
            field->setValue(QVariant(), QString());
    } else {
        m_textFieldName->setValue(resource->resourceTitle(), resource->resourceTitle());
        for (Kind kind : NumberKinds)
            showNumber(kind);
        m_segmentViewType->setSelectedIndex(resource->isStaff() ? 0 : 1);
    }
    resourceLoadStatus();
    isNoResource();
}

void ResourceInspectorController::showNumber(NumberKind kind)
{
    if (const ResourcesProtocolGSME* resource = selectedResource())
        m_numberFields[slot(kind)]->setValue(valueOf(kind, *resource), textOf(kind, *resource));
}

// plan() needs no test of its own further down: a selected resource is found only through a plan.
void ResourceInspectorController::resourceLoadStatus()
{
    const ResourcesProtocolGSME* resource = selectedResource();
    if (!resource)
        return;
    // The colour well reports colours through a signal, so without the block showing a resource
    // would come back as a colour edit.
    m_colorWell->blockSignals(true);
    m_colorWell->setColor(resource->color());
    m_colorWell->blockSignals(false);
    const std::vector<qint64>& showing = plan()->showingResources();
    setChecked(m_radioButtonShow, m_radioButtonHide,
               std::find(showing.begin(), showing.end(), m_selectedResourceID) != showing.end());
}

// Two buttons show three states. With three resources, none shown checks Hide all, three shown
// checks Show All, and two shown leaves both off. A plan without resources counts as hidden. Sizes
// alone are compared, so the plan's list must hold no id twice.
void ResourceInspectorController::showAllResourceStatus()
{
    const Project* owner = plan();
    const size_t shown = owner ? owner->showingResources().size() : 0;
    m_radioButtonHideAll->setChecked(shown == 0);
    m_radioButtonShowAll->setChecked(shown > 0 && shown == m_resourcesIDs.size());
}

// Adding and showing or hiding all need only a plan; the other controls need a resource, and cost
// per hour and productivity need a person.
void ResourceInspectorController::isNoResource()
{
    const ResourcesProtocolGSME* resource = selectedResource();
    const bool any = resource != nullptr;
    for (QWidget* control : std::initializer_list<QWidget*>{m_colorWell, m_textFieldName, numberField(Kind::Units),
                                                            numberField(Kind::CostUse), m_buttonDeleteResource,
                                                            m_radioButtonShow, m_radioButtonHide, m_segmentViewType})
        control->setEnabled(any);
    // The test of `any` comes first, so isStaff is not called on a null resource.
    const bool person = any && resource->isStaff();
    numberField(Kind::CostHour)->setEnabled(person);
    numberField(Kind::Productivity)->setEnabled(person);
    const bool hasPlan = plan() != nullptr;
    for (QWidget* control : std::initializer_list<QWidget*>{m_buttonNewResource, m_buttonNewResourceFromContacts,
                                                            m_radioButtonShowAll, m_radioButtonHideAll})
        control->setEnabled(hasPlan);
}

// The index is checked against the ids, so the -1 of an empty pop-up changes nothing.
void ResourceInspectorController::actionPopUpButtonResource(int index)
{
    if (index < 0 || index >= static_cast<int>(m_resourcesIDs.size()))
        return;
    m_selectedResourceID = m_resourcesIDs[static_cast<size_t>(index)];
    showInfoResource();
}

// The new id is selected only after loadData has put it in the list, so that showInfoResource
// finds its item. The radio pair for all is refreshed too, as one more resource can end the state
// in which all were shown.
void ResourceInspectorController::actionButtonNewResource()
{
    Project* owner = plan();
    if (!owner)
        return;
    // Posted before the plan is touched, so its listeners meet the plan as it was before the
    // addition.
    NotificationCenter::defaultCenter().post(Notifications::UndoManagerAddChanges, QVariant(), m_document);
    const qint64 id = owner->addResource();
    loadData();
    m_selectedResourceID = id;
    showInfoResource();
    showAllResourceStatus();
}

// Removes the selected resource from the plan and from the list of those shown, then selects a
// neighbour. The position is taken before loadData, because afterwards the deleted id can no
// longer be found.
void ResourceInspectorController::actionButtonDelete()
{
    Project* owner = plan();
    const auto at = std::find(m_resourcesIDs.begin(), m_resourcesIDs.end(), m_selectedResourceID);
    if (!owner || at == m_resourcesIDs.end() || !selectedResource())
        return;
    size_t k = static_cast<size_t>(at - m_resourcesIDs.begin());
    NotificationCenter::defaultCenter().post(Notifications::UndoManagerAddChanges, QVariant(), m_document);
    const qint64 gone = m_selectedResourceID;
    owner->removeResource(gone);
    // Written straight to the plan and not through setShowing, which would count a second change
    // on top of the deletion announced above. The list is set only when it held the id.
    std::vector<qint64> showing = owner->showingResources();
    if (std::erase(showing, gone) > 0)
        owner->setShowingResources(std::move(showing));
    loadData();
    // The one that took its place, or the new last.
    if (k >= m_resourcesIDs.size() && k > 0)
        k = m_resourcesIDs.size() - 1;
    // With three resources, deleting the second keeps k at 1, now the former third; deleting the
    // third turns k from 2 into 1. Deleting the only one leaves k at 0 in an empty list, which
    // gives -1.
    m_selectedResourceID = k < m_resourcesIDs.size() ? m_resourcesIDs[k] : -1;
    showInfoResource();
    showAllResourceStatus();
    post(Notifications::ReloadAllResourceView);
}

// The single way by which the four radio buttons change the list of shown resources. An equal
// list, order included, counts no change and reloads no view, but is still announced.
void ResourceInspectorController::setShowing(std::vector<qint64> ids)
{
    Project* owner = plan();
    if (!owner)
        return;
    if (ids != owner->showingResources()) {
        owner->setShowingResources(std::move(ids));
        // Which rows the chart shows is kept with the document but is no
        // undo step: a counted change, so the history never takes a state
        // without it for the current one.
        m_document->updateChangeCount(EditedDocument::ChangeDone);
        post(Notifications::ReloadAllResourceView);
    }
    // Runs even when the list is unchanged: the buttons are not exclusive, so clicking a checked
    // one switches it off, and only this sets it back to match the plan.
    resourceLoadStatus();
    showAllResourceStatus();
    post(RTLoadChange);
}

// Ids already shown keep their order and the missing ones follow in list order. With 7 and 3 shown
// and the list 3, 5, 7, the result is 7, 3, 5.
void ResourceInspectorController::actionRadioButtonShowAll()
{
    Project* owner = plan();
    if (!owner)
        return;
    std::vector<qint64> ids = owner->showingResources();
    for (qint64 id : m_resourcesIDs)
        if (std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    setShowing(std::move(ids));
}

void ResourceInspectorController::actionRadioButtonHideAll()
{
    setShowing({});
}

// Showing a resource already listed adds nothing, which keeps the ids unique; hiding one that is
// not listed erases nothing. In both cases setShowing gets an equal list and just refreshes the
// buttons.
void ResourceInspectorController::actionRadioButtonShowOne(bool show)
{
    Project* owner = plan();
    if (!owner || !selectedResource())
        return;
    std::vector<qint64> ids = owner->showingResources();
    const bool listed = std::find(ids.begin(), ids.end(), m_selectedResourceID) != ids.end();
    if (show && !listed)
        ids.push_back(m_selectedResourceID);
    else if (!show)
        std::erase(ids, m_selectedResourceID);
    setShowing(std::move(ids));
}

// Choosing the colour the resource already has sets nothing, so no undo step arises, yet the
// choice is still announced.
void ResourceInspectorController::colorWellAction(const Color& color)
{
    ResourcesProtocolGSME* resource = selectedResource();
    if (!resource)
        return;
    if (!isColorEqualToColor(resource->color(), color))
        resource->color(color);
    post(RTColor);
}

// A segment that matches the present kind stops here, so setting the segment in showInfoResource
// cannot turn into an edit. After the swap the old `resource` pointer must not be used;
// showInfoResource looks the id up again.
void ResourceInspectorController::kindChange(qint64 segment)
{
    Project* owner = plan();
    const ResourcesProtocolGSME* resource = selectedResource();
    if (!owner || !resource)
        return;
    const ResourceType kind = segment == 1 ? ResourceType::Materials : ResourceType::Staff;
    if (resource->resourceKind() == kind)
        return;
    // The swap records its own undo step.
    owner->transformResource(m_selectedResourceID, kind);
    showInfoResource();
    post(RTType);
}

// The parser has already turned away titles the rules refuse. Only a differing title announces an
// undo step and is stored, but the list is read again and RTName posted either way.
void ResourceInspectorController::nameCommitted(const QString& text)
{
    ResourcesProtocolGSME* resource = selectedResource();
    if (!resource)
        return;
    if (text != resource->resourceTitle()) {
        NotificationCenter::defaultCenter().post(Notifications::UndoManagerAddChanges, QVariant(), m_document);
        resource->setTitle(text);
    }
    // A new title can move the resource within the list, so the selection is brought back by its
    // id and not by its position.
    const qint64 id = m_selectedResourceID;
    loadData();
    showResource(id);
    post(RTName);
}

// The typed number is first brought within the limits, so 0 units become 1. Showing it again
// afterwards puts the stored value in the field in place of what was typed.
void ResourceInspectorController::numberCommitted(NumberKind kind, double value)
{
    ResourcesProtocolGSME* resource = selectedResource();
    if (!resource)
        return;
    const double limited = std::clamp(value, lowerLimit(kind), InspectorFields::upperLimit(fieldOf(kind, *resource)));
    if (limited != valueOf(kind, *resource))
        store(kind, *resource, limited);
    showNumber(kind);
    post(announcementOf(kind));
}

// One step of 1 up or down. The first step of a run announces the buffer and the later ones join
// it, so holding an arrow key is settled as a whole by endStepRun.
void ResourceInspectorController::numberStep(NumberKind kind, bool up)
{
    ResourcesProtocolGSME* resource = selectedResource();
    if (!resource || !numberField(kind)->isEnabled())
        return;
    const double before = valueOf(kind, *resource);
    // The limits cut a step short and do not refuse it: a cost of 0.5 stepped down gives -0.5 and
    // is stored as 0, while 1 unit stepped down stays 1.
    const double after = std::clamp(before + (up ? 1.0 : -1.0), lowerLimit(kind),
                                    InspectorFields::upperLimit(fieldOf(kind, *resource)));
    // The buffer is announced before store runs, so its listeners meet the plan as it was before
    // the run.
    if (!m_stepRun.open) {
        post(Notifications::UndoManagerAddProjectToBuffer);
        m_stepRun = {true, false};
    }
    // At a limit the step changes nothing and records nothing.
    if (after != before) {
        store(kind, *resource, after);
        m_stepRun.changed = true;
    }
    showNumber(kind);
    post(announcementOf(kind));
}

// Called by the contacts popover with the id of an imported resource. The list must be read first,
// as showResource ignores an id it does not hold.
void ResourceInspectorController::importResource(qint64 id)
{
    loadData();
    showResource(id);
    showAllResourceStatus();
}

// Goes straight to the remembered file when that is still a regular file and asks for one
// otherwise. Returns true only when the popover was opened; a missing plan, a cancelled choice or
// an unreadable file gives false.
bool ResourceInspectorController::actionButtonNewResourceFromContacts()
{
    if (!plan())
        return false;
    const QString remembered = UserDefaults::standard().stringForKey(ContactsFileKey);
    QString path = remembered;
    if (path.isEmpty() || !QFileInfo(path).isFile())
        path = m_prompts.chooseContactsFile(this);
    if (path.isEmpty())
        return false;
    if (!openContactsFile(path))
        return false;
    // The popover exists by now: openContactsFile creates it before it tries to load a file.
    m_importResourceViewController->popUp(m_buttonNewResourceFromContacts);
    return true;
}

// Loads a file into the popover, which is made on first use and kept for later ones. A file that
// fails to load is reported to the user and leaves the remembered path as it was.
bool ResourceInspectorController::openContactsFile(const QString& path)
{
    if (!m_importResourceViewController) {
        auto* popover = new ImportResourceViewController(m_document, this);
        popover->setIdForReload([this](qint64 id) { importResource(id); });
        // Choosing another file from within the popover comes back through this method, so it gets
        // the same error message and is remembered the same way. A cancelled choice keeps the file
        // now loaded.
        popover->setChooseFile([this, popover] {
            const QString other = m_prompts.chooseContactsFile(popover);
            if (!other.isEmpty())
                openContactsFile(other);
        });
        m_importResourceViewController = popover;
    }
    QString error;
    if (!m_importResourceViewController->loadFile(path, &error)) {
        m_prompts.showError(this, tr("The contacts file “%1” could not be read. %2")
                                      .arg(QFileInfo(path).fileName(), error));
        return false;
    }
    // Remembered only after a successful load, so the next import does not start from a file that
    // could not be read.
    UserDefaults::standard().setString(ContactsFileKey, path);
    return true;
}
