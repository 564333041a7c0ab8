#pragma once

#include "BenchPlans.h"
#include "CVCalendar.h"
#include "DateHelper.h"

// The project calendar with 5,000 one-day exceptions on every other day
// from 2010 on, and a person's calendar following it with 5,000 of its own
// on the days between, both opened as the calendar editor's working copies.
struct ExceptionPlan : EmptyPlan {
    CVCalendar* base = nullptr;
    CVCalendar* person = nullptr;
    double firstDay = 0;

    ExceptionPlan()
    {
        CalendarStore& store = project->calendarStore();
        CVCalendar* standard = store.projectCalendar();
        firstDay = DateHelper::dateFrom(2010, 1, 4);
        auto follower = CVCalendar::initWithDocumentCalID(&document, standard->uniqueID(), false);
        follower->setExceptions({});
        CVCalendar* own = store.addCalendar(std::move(follower));
        for (int i = 0; i < 5000; ++i) {
            const double inherited = DateHelper::addDays(firstDay, 2 * i);
            const double mine = DateHelper::addDays(inherited, 1);
            standard->addException(inherited, inherited).setWorkingTimes({TimeIntervale::fromTimes(9, 0, 12, 0)});
            CVException& added = own->addException(mine, mine);
            added.setIsDayWorking(i % 3 != 0);
            added.setWorkingTimes({TimeIntervale::fromTimes(7, 0, 11, 0)});
        }
        store.makeWorkingCopies();
        base = store.calendaFromID(standard->uniqueID(), true);
        person = store.calendaFromID(own->uniqueID(), true);
    }
};

