#pragma once

#include "BenchPlans.h"
#include "CVCalendar.h"
#include "DateHelper.h"

// Gives `standard` 5,000 one-day exceptions on every other day from 2010 on
// and `own`, which follows it, 5,000 of its own on the days between.
// Answers the first day.
inline double addInheritedExceptions(CVCalendar& standard, CVCalendar& own)
{
    const double firstDay = DateHelper::dateFrom(2010, 1, 4);
    own.setBaseCalendarID(standard.uniqueID());
    own.setExceptions({});
    for (int i = 0; i < 5000; ++i) {
        const double inherited = DateHelper::addDays(firstDay, 2 * i);
        const double mine = DateHelper::addDays(inherited, 1);
        standard.addException(inherited, inherited).setWorkingTimes({TimeIntervale::fromTimes(9, 0, 12, 0)});
        CVException& added = own.addException(mine, mine);
        added.setIsDayWorking(i % 3 != 0);
        added.setWorkingTimes({TimeIntervale::fromTimes(7, 0, 11, 0)});
    }
    return firstDay;
}

// The project calendar and a person's calendar following it with the
// exceptions above, both opened as the calendar editor's working copies.
struct ExceptionPlan : EmptyPlan {
    CVCalendar* base = nullptr;
    CVCalendar* person = nullptr;
    double firstDay = 0;

    ExceptionPlan()
    {
        CalendarStore& store = project->calendarStore();
        CVCalendar* standard = store.projectCalendar();
        CVCalendar* own = store.addCalendar(CVCalendar::initWithDocumentCalID(&document, standard->uniqueID(), false));
        firstDay = addInheritedExceptions(*standard, *own);
        store.makeWorkingCopies();
        base = store.calendaFromID(standard->uniqueID(), true);
        person = store.calendaFromID(own->uniqueID(), true);
    }
};
