#pragma once

#include "CalendarStore.h"
#include "DateHelper.h"
#include "WorkTimeDocument.h"
#include "WorkTimeProject.h"
#include "WorkTimeSettings.h"

#include <QTimeZone>

#include <gtest/gtest.h>

// A project and document with just what the working-time records ask of
// them, over a calendar store.
class TestProject : public WorkTimeProject {
public:
    CalendarStore store;
    bool exists = true;

    CVCalendar* calendaFromID(qint64 id, bool usedCopyCalendar) const override
    {
        return store.calendaFromID(id, usedCopyCalendar);
    }
    std::optional<qint64> calendarUID() const override { return store.calendarUID(); }
    qint64 calendarCurID() const override { return store.calendarCurID(); }
    void setCalendarCurID(qint64 value) override { store.setCalendarCurID(value); }
    QString newCaledarName() const override { return QStringLiteral("Calendar %1").arg(store.calendarCurID() + 1); }
};

class TestSettings : public WorkTimeSettings {
public:
    std::unique_ptr<CVCalendar> oldCalendar;
    const CVCalendar* calendar() const override { return oldCalendar.get(); }
};

class TestDocument : public WorkTimeDocument {
public:
    TestProject testProject;
    TestSettings settings;
    bool hasProject = true;

    WorkTimeProject* project() const override
    {
        return hasProject ? const_cast<TestProject*>(&testProject) : nullptr;
    }
    WorkTimeSettings* projectSettings() const override { return const_cast<TestSettings*>(&settings); }

    CVCalendar* add(std::unique_ptr<CVCalendar> calendar) { return testProject.store.addCalendar(std::move(calendar)); }
};

// Dates in Europe/Berlin, with weeks starting on Monday.
class BerlinTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DateHelper::configure(QTimeZone("Europe/Berlin"), QLocale(QLocale::English, QLocale::UnitedKingdom), 2);
    }
    void TearDown() override { DateHelper::configureFromSystem(); }

    static double at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
    {
        return DateHelper::dateFrom(year, month, day, hour, minute, second);
    }
};
