/*
 * Stacks the grid over the footer and keeps the week model in step with the calendar on show.
 * Activating the page reloads the model, and deactivating it commits the model to the calendar.
 */
#include "RVProjectCalendarRegular.h"

#include "RVCRegularGrid.h"
#include "RVCWeekTimeLinesFooter.h"

#include <QVBoxLayout>

RVProjectCalendarRegular::RVProjectCalendarRegular(QWidget* parent)
    : QWidget(parent)
    , m_grid(new RVCRegularGrid(this))
    , m_footer(new RVCWeekTimeLinesFooter(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_footer);
}

RVProjectCalendarRegular::~RVProjectCalendarRegular() = default;

void RVProjectCalendarRegular::setCvCalendar(CVCalendar* calendar)
{
    m_calendar = calendar;
    showCalendarInEditor();
}

void RVProjectCalendarRegular::showCalendarInEditor()
{
    RVCWeekTimeLines& editor = m_grid->weekTimeLines();
    if (editor.calendar() != m_calendar) {
        // The commit must come before setCalendar, while the editor still points at the old
        // calendar, which therefore has to be alive at this point. The selection is cleared
        // because its path refers to the old week's blocks.
        editor.commitWeekDays();
        editor.setSelectedTimeIntervalIndex(RVWHIndexPath::none());
    }
    editor.setCalendar(m_calendar);
    reloadWeekTimeLines();
}

void RVProjectCalendarRegular::setIsActive(bool active)
{
    m_isActive = active;
    if (active)
        reloadWeekTimeLines();
    else
        commitWeekDays();
}

void RVProjectCalendarRegular::reloadWeekTimeLines()
{
    RVCWeekTimeLines& editor = m_grid->weekTimeLines();
    editor.rebuildWeekColumns();
    editor.loadWeekIntervals();
    m_grid->update();
}

void RVProjectCalendarRegular::commitWeekDays()
{
    m_grid->weekTimeLines().commitWeekDays();
}
