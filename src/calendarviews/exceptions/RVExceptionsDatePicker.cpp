#include "RVExceptionsDatePicker.h"

#include "PDDatePicker.h"

#include <QVBoxLayout>

namespace {

// The widest range the field takes when a side has no bound.
const QDate EarliestDate(1900, 1, 1);
const QDate LatestDate(2199, 12, 31);

} // namespace

RVExceptionsDatePicker::RVExceptionsDatePicker(QWidget* parent)
    : QFrame(parent, Qt::Popup)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // The click that closes the popup is not passed on, so a second click on
    // its date cell closes it instead of opening it again.
    setAttribute(Qt::WA_NoMouseReplay);
    setFrameShape(QFrame::StyledPanel);
    m_datePicker = new PDDatePicker(this);
    m_datePicker->setDatePickerElements(QDateTimeEdit::YearSection | QDateTimeEdit::MonthSection
                                        | QDateTimeEdit::DaySection);
    m_datePicker->setDateRange(EarliestDate, LatestDate);
    m_datePicker->setDelegate([this](PDDatePicker*, QDateTime& proposedDate) { proposed(proposedDate); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(m_datePicker);
}

void RVExceptionsDatePicker::setMinDate(std::optional<QDate> date)
{
    m_datePicker->setMinimumDate(date && date->isValid() ? std::max(*date, EarliestDate) : EarliestDate);
}

void RVExceptionsDatePicker::setMaxDate(std::optional<QDate> date)
{
    m_datePicker->setMaximumDate(date && date->isValid() ? std::min(*date, LatestDate) : LatestDate);
}

void RVExceptionsDatePicker::setDate(std::optional<QDate> date)
{
    if (date && date->isValid()) {
        m_shownDate = *date;
        m_datePicker->setDate(*date);
    }
}

void RVExceptionsDatePicker::proposed(const QDateTime& date)
{
    // The field's range already holds the pick within the bounds; the field
    // shows the pick by now, so the day is compared with the one shown before.
    if (!date.isValid() || date.date() == m_shownDate)
        return;
    m_shownDate = date.date();
    m_changeDate(date.date());
}

void RVExceptionsDatePicker::showBelow(const QRect& anchor)
{
    adjustSize();
    move(anchor.left(), anchor.bottom() + 1);
    show();
    m_datePicker->setFocus();
}
