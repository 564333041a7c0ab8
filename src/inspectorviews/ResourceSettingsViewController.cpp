/*
 * Shows one assignment in a popup frame and writes changes to it back to the plan. Amounts flow
 * out through startValue(), which rereads the plan and fills the field and both labels. Typed text
 * passes a filter, then a parser, then commitTyped(), while the buttons go through stepButton().
 * Both of these write through TaskInspectorLinkEdits, post a bus name and call startValue() again,
 * so the field ends up showing what the plan holds. Arrow keys change the field's text only. The
 * ids must be set with setIDs() before the popup has anything to show, and bus handlers are active
 * only between showEvent() and hideEvent().
 */
#include "ResourceSettingsViewController.h"

#include "ProjectDocument.h"
#include "FieldReading.h"
#include "Materials.h"
#include "Notification.h"
#include "NotificationCenter.h"
#include "NotificationHandlers.h"
#include "NotificationNames.h"
#include "NumberFormatter.h"
#include "NumberFormatterSettings.h"
#include "Project.h"
#include "ProjectSettings.h"
#include "ResourcesProtocolGSME.h"
#include "Staff.h"
#include "Task.h"
#include "TaskInspectorLinkSectionsEdits.h"
#include "ThemedPainting.h"
#include "ValidationTextField.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(ThemedPainting::systemFont(13));
    return label;
}

} // namespace

// The handlers are declared here but not yet added to the bus; showEvent() does that, so a popover
// that was never opened does not react to undo.
ResourceSettingsViewController::ResourceSettingsViewController(ProjectDocument* document, QWidget* parent)
    : QFrame(parent, Qt::Popup)
    , m_document(document)
    , m_handlers(std::make_unique<NotificationHandlers>(document))
{
    setFrameShape(QFrame::StyledPanel);
    // Closing only hides the frame, so the same object can be filled with other ids and opened
    // again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setHorizontalSpacing(8);
    layout->setVerticalSpacing(10);

    m_labelAssign = caption(tr("Assign"), this);
    m_labelAssignEffort = caption(tr("Assignment Effort"), this);
    m_labelResourceCost = caption(tr("Resource Cost"), this);
    m_textFieldAssign = new ValidationTextField(this);
    m_textFieldAssign->setFont(ThemedPainting::systemFont(13));
    m_textFieldAssign->setFixedWidth(90);
    // isPerson() is asked at every change, not once here, because setIDs() can switch the popover
    // between a person and a material.
    m_textFieldAssign->setVtfDelegate({[this](ValidationTextField* field, ValidationTextField::TextRange range,
                                               const QString& replacement) {
        // Deleting is always allowed: a shorter text is never too long.
        if (replacement.isEmpty())
            return true;
        return InspectorFields::amountChangeAllowed(
            isPerson(), {field->textBeforeEdit(), range.location, range.length, replacement});
    }});
    // Unreadable text gives nullopt instead of zero, so it cannot be mistaken for an amount.
    m_textFieldAssign->setParser([](const QString& text) -> std::optional<QVariant> {
        const InspectorFields::Reading<double> read = InspectorFields::readWhole(text);
        return read.ok() ? std::optional<QVariant>(*read.value) : std::nullopt;
    });
    // The filter lets eventFilter() see the up and down keys before the field does.
    m_textFieldAssign->installEventFilter(this);
    connect(m_textFieldAssign, &ValidationTextField::valueCommitted, this, &ResourceSettingsViewController::commitTyped);
    // A rejected text only sets the message; nothing is written to the plan. The next
    // commitTyped() rewrites or hides it.
    connect(m_textFieldAssign, &ValidationTextField::valueRejected, this, [this](const QString& typed) {
        m_error->setText(tr("\"%1\" is not an amount; the amount is kept.").arg(typed));
        m_error->show();
    });
    m_buttonAssignMinus = new QToolButton(this);
    m_buttonAssignMinus->setText(QStringLiteral("\u2212"));
    m_buttonAssignPlus = new QToolButton(this);
    m_buttonAssignPlus->setText(QStringLiteral("+"));
    connect(m_buttonAssignMinus, &QToolButton::clicked, this, [this] { stepButton(false); });
    connect(m_buttonAssignPlus, &QToolButton::clicked, this, [this] { stepButton(true); });
    m_textFieldAssignEffort = caption(QString(), this);
    m_textFieldResourceCost = caption(QString(), this);
    m_error = caption(QString(), this);
    m_error->setWordWrap(true);
    m_error->hide();

    auto* amount = new QHBoxLayout;
    amount->setSpacing(4);
    amount->addWidget(m_textFieldAssign);
    amount->addWidget(m_buttonAssignMinus);
    amount->addWidget(m_buttonAssignPlus);
    amount->addStretch();
    layout->addWidget(m_labelAssign, 0, 0, Qt::AlignRight);
    layout->addLayout(amount, 0, 1);
    layout->addWidget(m_labelAssignEffort, 1, 0, Qt::AlignRight);
    layout->addWidget(m_textFieldAssignEffort, 1, 1);
    layout->addWidget(m_labelResourceCost, 2, 0, Qt::AlignRight);
    layout->addWidget(m_textFieldResourceCost, 2, 1);
    layout->addWidget(m_error, 3, 0, 1, 2);

    // A refresh from the bus must not wipe out half-typed text. It is skipped while the field has
    // focus and its text differs from textBeforeEdit().
    const auto again = [this](const Notification&) {
        if (!m_textFieldAssign->hasFocus() || m_textFieldAssign->text() == m_textFieldAssign->textBeforeEdit())
            startValue();
    };
    m_handlers->on(Notifications::PDidUndo, again);
    m_handlers->on(Notifications::PDidRedo, again);
    m_handlers->on(Notifications::RefrashAssigment, again);
}

// Defined here because the header only forward-declares NotificationHandlers, and unique_ptr needs
// the complete type to destroy it.
ResourceSettingsViewController::~ResourceSettingsViewController() = default;

// The ids are not checked here. If either one finds nothing in the plan, startValue() shows an
// empty field.
void ResourceSettingsViewController::setIDs(qint64 taskID, qint64 resourceID)
{
    m_taskID = taskID;
    m_resourceID = resourceID;
    startValue();
}

// isHidden() tells whether the label itself was hidden. isVisible() would also be false whenever
// the popover is closed, and the message could then not be read.
QString ResourceSettingsViewController::errorText() const
{
    return m_error->isHidden() ? QString() : m_error->text();
}

// False also when the resource is no longer in the plan, so callers need no null check of their
// own.
bool ResourceSettingsViewController::isPerson() const
{
    const ResourcesProtocolGSME* resource = m_document->project()->resourceFromID(m_resourceID);
    return resource && resource->isStaff();
}

bool ResourceSettingsViewController::isMaterial() const
{
    const ResourcesProtocolGSME* resource = m_document->project()->resourceFromID(m_resourceID);
    return resource && resource->isMaterials();
}

void ResourceSettingsViewController::startValue()
{
    Project* project = m_document->project();
    const ResourcesProtocolGSME* resource = project->resourceFromID(m_resourceID);
    Task* task = Task::asTask(project->taskFromIDInt(m_taskID));
    const std::optional<double> amount = task ? task->assignmentAmount(m_resourceID) : std::nullopt;
    // Covers a missing task, assignment or resource and a resource of neither kind. Past this
    // point the task is non-null as well, since an amount exists only when a task was found.
    if (!resource || !amount || (!resource->isStaff() && !resource->isMaterials())) {
        m_textFieldAssign->setValue(QVariant(), QString());
        m_textFieldAssignEffort->clear();
        m_textFieldResourceCost->clear();
        return;
    }
    NumberFormatter formatter;
    NumberFormatterSettings::formatterGroupSymbol(formatter);
    formatter.setMaximumFractionDigits(0);
    // Only the shown value is rounded; the plan keeps its own. An amount of 49.6 appears as "50%"
    // for a person and as "50" for a material.
    const double whole = std::round(*amount);
    const bool person = resource->isStaff();
    const QString text = formatter.stringFromNumber(whole) + (person ? QStringLiteral("%") : QString());
    m_textFieldAssign->setValue(whole, text);
    // Effort is shown for people only, so for a material the whole row disappears. The cost below
    // is filled in for both kinds.
    m_labelAssignEffort->setVisible(person);
    m_textFieldAssignEffort->setVisible(person);
    const ProjectSettings* settings = m_document->projectSettings();
    m_textFieldAssignEffort->setText(person ? settings->parceEffortNSTimeInterval(task->assigmentEffortForResource(m_resourceID))
                                            : QString());
    m_textFieldResourceCost->setText(settings->currency().stringLikeCostFromDouble(resource->costForTask(m_taskID)));
}

// The name posted is not among those handled in the constructor, so the callers refresh the
// popover themselves with startValue().
void ResourceSettingsViewController::announce()
{
    NotificationCenter::defaultCenter().post(Notifications::TTAssigned, QVariant(), m_document);
}

// An empty error means the amount was accepted, which also hides an earlier message. The final
// startValue() runs in both cases, so a refused number is replaced by the plan's amount while the
// message stays visible.
void ResourceSettingsViewController::commitTyped(const QVariant& value)
{
    const TaskInspectorLinkEdits::Outcome outcome =
        TaskInspectorLinkEdits::setAmount(*m_document, m_taskID, m_resourceID, value.toDouble());
    m_error->setText(outcome.error);
    m_error->setVisible(!outcome.error.isEmpty());
    announce();
    startValue();
}

// Each click is written to the plan at once, unlike an arrow key, which waits for the typing to
// end.
void ResourceSettingsViewController::stepButton(bool up)
{
    TaskInspectorLinkEdits::stepAmount(*m_document, m_taskID, m_resourceID, up, 0.0);
    announce();
    startValue();
}

void ResourceSettingsViewController::stepTyped(bool up)
{
    // The arrow keys step the typed amount by one within the model's
    // limits; the run is stored once, when typing ends.
    const InspectorFields::Reading<double> read = InspectorFields::readWhole(m_textFieldAssign->text());
    // Text that cannot be read is left untouched, and so is the field when the resource is gone.
    const ResourcesProtocolGSME* resource = m_document->project()->resourceFromID(m_resourceID);
    if (!read.ok() || !resource)
        return;
    // The cast relies on isStaff() having been checked first. A person's upper limit is unit().
    const double upper = resource->isStaff() ? static_cast<const Staff*>(resource)->unit() : 999999999.0;
    // With a limit of 100, stepping up from 100 gives 101 and is clamped to 100; stepping down
    // from 1 gives 0 and returns to 1. The inner max keeps the upper bound from falling below 1,
    // because std::clamp is undefined when its bounds are reversed.
    const double stepped = std::clamp(*read.value + (up ? 1.0 : -1.0), 1.0, std::max(1.0, upper));
    NumberFormatter formatter;
    NumberFormatterSettings::formatterGroupSymbol(formatter);
    formatter.setMaximumFractionDigits(0);
    const QString text = formatter.stringFromNumber(stepped) + (resource->isStaff() ? QStringLiteral("%") : QString());
    // As typed text (setText is not filtered): it is stored when typing ends.
    m_textFieldAssign->setText(text);
}

bool ResourceSettingsViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_textFieldAssign && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            stepTyped(key == Qt::Key_Up);
            // Returning true consumes the key, so the field does not act on it as well. Other keys
            // take the normal path.
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void ResourceSettingsViewController::popUp(QWidget* anchor, const QRect& rect)
{
    // Drawn in the appearance of the moment it opens.
    QPalette palette = this->palette();
    const QColor text = ThemedPainting::color(QStringLiteral("ControlViewType1FontColor"));
    // All three groups are set so that the colours stay the same when the window is inactive or a
    // control is disabled.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Window, ThemedPainting::color(QStringLiteral("InspectorBackgroundColor")));
        palette.setColor(group, QPalette::Base, ThemedPainting::color(QStringLiteral("ControlViewType1FillColor")));
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::ButtonText, text);
        palette.setColor(group, QPalette::Button, ThemedPainting::color(QStringLiteral("ControlViewType1FillColor")));
    }
    setPalette(palette);
    setAutoFillBackground(true);
    adjustSize();
    // A popup is a top-level window, so its position must be in screen coordinates, not the
    // anchor's.
    move(anchor->mapToGlobal(rect.bottomLeft()));
    show();
    // Gives the field the focus so that typing and arrow keys work without a click first.
    m_textFieldAssign->setFocus();
}

// Handlers are added before the values are read, which also picks up changes made while the
// popover was hidden.
void ResourceSettingsViewController::showEvent(QShowEvent* event)
{
    m_isShowPopOver = true;
    addNotification();
    startValue();
    QFrame::showEvent(event);
}

void ResourceSettingsViewController::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    // The flag pairs each popoverClosed() with an earlier show. It is cleared before the signal
    // goes out, so a slot asking isShowPopOver() already gets false.
    if (!m_isShowPopOver)
        return;
    m_isShowPopOver = false;
    removeNotifications();
    emit popoverClosed();
}

void ResourceSettingsViewController::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // close() hides the frame and so leads to hideEvent(), which does the cleanup.
        close();
        return;
    }
    QFrame::keyPressEvent(event);
}

void ResourceSettingsViewController::addNotification()
{
    m_handlers->add();
}

void ResourceSettingsViewController::removeNotifications()
{
    m_handlers->remove();
}
