#include "RVProjectCalendarRegular.h"

#include "RVCWeekTimeLinesFooter.h"

#include <QVBoxLayout>

RVProjectCalendarRegular::RVProjectCalendarRegular(QWidget* parent)
    : QWidget(parent)
    , m_footer(new RVCWeekTimeLinesFooter(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch(1);
    layout->addWidget(m_footer);
}

RVProjectCalendarRegular::~RVProjectCalendarRegular() = default;

void RVProjectCalendarRegular::setCvCalendar(CVCalendar* calendar)
{
    m_calendar = calendar;
    reloadWeekTimeLines();
}

void RVProjectCalendarRegular::setIsActive(bool active)
{
    m_isActive = active;
}

void RVProjectCalendarRegular::reloadWeekTimeLines()
{
    update();
}

void RVProjectCalendarRegular::commitWeekDays()
{
}
