/*
 * Splits one span of seconds into five counts, shows each in its own field and puts the span
 * together again after each typed count. A typed text goes through the field's change filter and
 * parser to takeCount, which changes the split, saves the total through the opener's setter, then
 * splits and shows that total afresh. m_propertyForChange holds the span between these steps and
 * m_periodsCount the split derived from it, so the split has to be rebuilt when the span or the
 * unit lengths change. The opener sets the document, span and callbacks before showRelativeTo.
 */
#include "DurationEffortSettingsViewController.h"

#include "CVDocument.h"
#include "CVTextField.h"
#include "FieldReading.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "ProjectSettings.h"
#include "ThemedPainting.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>

DurationEffortSettingsViewController::DurationEffortSettingsViewController(QWidget* parent)
    : QFrame(parent, Qt::Popup)
{
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(12, 10, 12, 10);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    const char* const captions[SpanBreakdown::CountOfPositions] = {
        QT_TR_NOOP("Years"), QT_TR_NOOP("Months"), QT_TR_NOOP("Weeks"), QT_TR_NOOP("Days"), QT_TR_NOOP("Hours")};
    for (int position = 0; position < SpanBreakdown::CountOfPositions; ++position) {
        auto* label = new QLabel(tr(captions[position]), this);
        label->setFont(ThemedPainting::systemFont(13));
        auto* field = new CVTextField(this);
        field->setFont(ThemedPainting::systemFont(13));
        field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        field->setFixedWidth(70);
        // The filter gets the text before the edit, the replaced range and the replacement, which
        // together tell what text the edit would leave.
        field->setVtfDelegate({[](ValidationTextField* edited, ValidationTextField::TextRange range,
                                  const QString& replacement) {
            return InspectorFields::countChangeAllowed(
                {edited->textBeforeEdit(), range.location, range.length, replacement});
        }});
        const auto at = static_cast<SpanBreakdown::Position>(position);
        // The reader's reason is what the field shows when it refuses the text.
        field->setParser([this, at](const QString& text) -> std::optional<QVariant> {
            QString error;
            const std::optional<int> count = SpanBreakdown::readCount(text, &error);
            // Stored after a successful reading too, where it replaces the reason left by an
            // earlier refusal.
            m_errors[at] = error;
            if (!count)
                return std::nullopt;
            return QVariant(*count);
        });
        connect(field, &ValidationTextField::valueCommitted, this,
                [this, at](const QVariant& value) { takeCount(at, value.toInt()); });
        // The tip shows what the parser last stored for this position, so the parser has to run
        // before this signal.
        connect(field, &ValidationTextField::valueRejected, this,
                [this, field, at] { field->setToolTip(m_errors[at]); });
        grid->addWidget(label, position, 0);
        grid->addWidget(field, position, 1);
        m_labels[position] = label;
        m_fields[position] = field;
    }
}

void DurationEffortSettingsViewController::showRelativeTo(QWidget* anchor)
{
    // Drawn in the appearance of the moment it opens.
    QPalette palette = this->palette();
    const QColor fill = ThemedPainting::color(QStringLiteral("ControlViewType1FillColor"));
    const QColor text = ThemedPainting::color(QStringLiteral("ControlViewType1FontColor"));
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Window, ThemedPainting::color(QStringLiteral("InspectorBackgroundColor")));
        palette.setColor(group, QPalette::Base, fill);
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::WindowText, text);
    }
    setPalette(palette);
    // The split comes first, because startValue reads its counts from m_periodsCount.
    setupPeriodsCounts();
    startValue();
    adjustSize();
    if (anchor) {
        // The anchor's lower left corner in screen coordinates, which move() expects because a
        // popup is a top-level window.
        const QPoint below = anchor->mapToGlobal(QPoint(0, anchor->height()));
        move(below);
    }
    show();
    m_fields[SpanBreakdown::Days]->setFocus(Qt::PopupFocusReason);
    // With the count selected, the first digit typed replaces it.
    m_fields[SpanBreakdown::Days]->selectAll();
}

void DurationEffortSettingsViewController::setupPeriodsCounts()
{
    // Without a document or its settings the split is built from an empty table of unit lengths.
    const ProjectSettings* settings = m_document ? m_document->projectSettings() : nullptr;
    m_periodsCount.emplace(m_propertyForChange, settings ? settings->effortUnitConversions() : QMap<int, double>());
}

void DurationEffortSettingsViewController::startValue()
{
    if (!m_periodsCount)
        return;
    for (int position = 0; position < SpanBreakdown::CountOfPositions; ++position) {
        const int count = m_periodsCount->count(static_cast<SpanBreakdown::Position>(position));
        m_fields[position]->setValue(count, QString::number(count));
    }
}

// Runs for each committed field. The second split reads the span and the unit lengths anew, after
// the opener's callbacks have run, so all five fields show how the saved total divides and not
// just the count that was typed.
void DurationEffortSettingsViewController::takeCount(SpanBreakdown::Position position, int count)
{
    // A count can arrive before the popover was ever shown; the split is then made from the span
    // as the opener set it.
    if (!m_periodsCount)
        setupPeriodsCounts();
    m_periodsCount->setCount(position, count, m_canBeMinus);
    saveResoults();
    setupPeriodsCounts();
    startValue();
}

void DurationEffortSettingsViewController::saveResoults()
{
    // The remainder below an hour is part of the total: typing a count
    // loses nothing.
    m_propertyForChange = m_periodsCount->total();
    // The setter runs before the reload and the announcement, so whoever they wake finds the new
    // span already handed over.
    if (m_setValue)
        m_setValue(m_propertyForChange);
    if (m_reload)
        m_reload();
    if (!m_announcement.isEmpty())
        post(m_announcement);
}

void DurationEffortSettingsViewController::post(const QString& name) const
{
    NotificationCenter::defaultCenter().post(name, QVariant(), m_document);
}

void DurationEffortSettingsViewController::showEvent(QShowEvent* event)
{
    m_isShowPopOver = true;
    QFrame::showEvent(event);
}

void DurationEffortSettingsViewController::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    // The flag set in showEvent makes the notice below go out once for each opening.
    if (!m_isShowPopOver)
        return;
    m_isShowPopOver = false;
    // Sent whether or not a count was changed, and independent of the opener's own announcement.
    post(Notifications::TTConnectBuffer);
}

void DurationEffortSettingsViewController::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Closing hides the popup, so hideEvent sends its notice on this way out too.
        close();
        return;
    }
    QFrame::keyPressEvent(event);
}
