/*
 * Implements the project, staff, item, settings and document interfaces in memory, so that tests
 * of working time can set plain public fields and hand the objects to the code under test. The
 * document holds the project by value, and the project owns its calendars, people and items;
 * callers get raw pointers that stay valid only as long as that owner. Calendars and people belong
 * in place before items are added, because an item's effort-line key is computed once, from the
 * project as it stands then.
 */
#pragma once

#include "CVTimeLineDay.h"
#include "CalendarStore.h"
#include "DateHelper.h"
#include "WorkTimeDocument.h"
#include "WorkTimeItem.h"
#include "WorkTimeProject.h"
#include "WorkTimeSettings.h"
#include "WorkTimeStaff.h"


#include <gtest/gtest.h>

#include <memory>
#include <vector>

class TestStaff : public WorkTimeStaff {
public:
    qint64 id = 0;
    QString name = QStringLiteral("Anna");
    double units = 100.0;
    // A percentage that may be negative: at -100, an hour of working time counts as -3600 seconds
    // of effort.
    double productivityPercent = 100.0;
    std::optional<qint64> calendar;
    // The calendar in effect when it is not the own one.
    std::optional<qint64> inEffect;

    qint64 uniqueID() const override { return id; }
    QString title() const override { return name; }
    double unit() const override { return units; }
    double productivity() const override { return productivityPercent; }
    std::optional<qint64> calendarID() const override { return calendar; }
    void setCalendarID(qint64 value) override { calendar = value; }
    // With calendar 5 and inEffect 7, this answers 7 while calendarID() still answers 5.
    // setCalendarID() changes only the own calendar, so a set inEffect keeps winning.
    std::optional<qint64> useCalendarID() const override { return inEffect ? inEffect : calendar; }
};

class TestItem : public WorkTimeItem {
public:
    qint64 id = 0;
    std::map<qint64, double> assigned;
    // Filled in by TestProject::addItem() and not updated when the assignments change later.
    std::optional<QString> key;

    qint64 uniqueID() const override { return id; }
    std::optional<QString> effortLineID() const override { return key; }
    std::map<qint64, double> resources() const override { return assigned; }
};

// A project and document with just what the working-time records ask of
// them, over a calendar store.
class TestProject : public WorkTimeProject {
public:
    CalendarStore store;
    std::optional<double> start;
    std::vector<std::unique_ptr<TestStaff>> staff;
    std::vector<std::unique_ptr<TestItem>> items;
    // Resource ids that are materials: resolved to no person.
    std::vector<qint64> materials;

    std::vector<CVCalendar*> calendars() const override { return store.calendars(); }
    std::optional<double> startDate() const override { return start; }
    WorkTimeStaff* staffFromID(qint64 id) const override
    {
        for (const auto& person : staff) {
            if (person->id == id)
                return person.get();
        }
        // Callers must expect null for an id that no person carries.
        return nullptr;
    }
    std::vector<WorkTimeStaff*> projectStaff() const override
    {
        std::vector<WorkTimeStaff*> list;
        for (const auto& person : staff)
            list.push_back(person.get());
        return list;
    }
    std::vector<WorkTimeItem*> projectTasks() const override
    {
        std::vector<WorkTimeItem*> list;
        for (const auto& item : items)
            list.push_back(item.get());
        return list;
    }

    TestStaff* addStaff(qint64 id, std::optional<qint64> calendar)
    {
        auto person = std::make_unique<TestStaff>();
        person->id = id;
        person->calendar = calendar;
        staff.push_back(std::move(person));
        // The person lives on the heap, so this pointer survives later growth of the vector.
        return staff.back().get();
    }
    // An item with its effort-line key computed from its assignments.
    TestItem* addItem(qint64 id, std::map<qint64, double> assigned = {})
    {
        auto item = std::make_unique<TestItem>();
        item->id = id;
        item->assigned = std::move(assigned);
        // Needs the assignments set above. The item is not yet in the list, so projectTasks() does
        // not include it during this call.
        item->key = CVTimeLineDay::idEffortTimeLineWithTask(item.get(), this);
        items.push_back(std::move(item));
        return items.back().get();
    }

    CVCalendar* calendaFromID(qint64 id, bool usedCopyCalendar) const override
    {
        return store.calendaFromID(id, usedCopyCalendar);
    }
    std::optional<qint64> calendarUID() const override { return store.calendarUID(); }
    qint64 calendarCurID() const override { return store.calendarCurID(); }
    void setCalendarCurID(qint64 value) override { store.setCalendarCurID(value); }
    // Reads the counter without advancing it: with a current id of 4 the name is "Calendar 5", and
    // stays so until the id changes.
    QString newCaledarName() const override { return QStringLiteral("Calendar %1").arg(store.calendarCurID() + 1); }
};

class TestSettings : public WorkTimeSettings {
public:
    // Empty until a test sets it, in which case calendar() answers null.
    std::unique_ptr<CVCalendar> oldCalendar;
    const CVCalendar* calendar() const override { return oldCalendar.get(); }
};

class TestDocument : public WorkTimeDocument {
public:
    TestProject testProject;
    TestSettings settings;
    // Set to false to make project() answer null; testProject itself stays usable.
    bool hasProject = true;

    WorkTimeProject* project() const override
    {
        // The getter is const but hands out a mutable project, so a TestDocument must not itself
        // be declared const if the project is to be changed through it.
        return hasProject ? const_cast<TestProject*>(&testProject) : nullptr;
    }
    WorkTimeSettings* projectSettings() const override { return const_cast<TestSettings*>(&settings); }

    CVCalendar* add(std::unique_ptr<CVCalendar> calendar) { return testProject.store.addCalendar(std::move(calendar)); }
};

// Dates in Europe/Berlin, with weeks starting on Monday.
class BerlinTest : public ::testing::Test {
protected:
    // Omitted time parts mean midnight, so at(2024, 3, 9) is the start of 9 March.
    static double at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
    {
        return DateHelper::dateFrom(year, month, day, hour, minute, second);
    }
};
