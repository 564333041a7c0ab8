/*
 * Turns a project into lines of text, so that two plans can be compared even when their ids
 * differ. describe() looks up the ids it meets and writes a row number or a title in their place,
 * then has describeCalendar() add the lines of each calendar. expectSameLines() compares two such
 * lists by position, so the order of the lines is part of the comparison.
 */
#pragma once

#include "CVCalendar.h"
#include "Direction.h"
#include "MSPDateTime.h"
#include "Project.h"
#include "Relation.h"
#include "ResourcesProtocolGSME.h"
#include "TaskProtocolMTG.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>

// Plans compared as the user sees them, line by line.
namespace MSPPlanDescription {

// The project serves to find the base calendar's title. A derived calendar gets no line for a day
// it does not set, so a day taken from the base reads differently from the same day set to off.
inline QStringList describeCalendar(const CVCalendar& calendar, const Project& project)
{
    // A missing time gives -1, which keeps it apart from midnight at 0. 08:30 gives 8 * 3600 + 30
    // * 60 = 30600.
    const auto seconds = [](const std::optional<DateComponents>& time) {
        return time ? time->hour.value_or(0) * 3600 + time->minute.value_or(0) * 60 + time->second.value_or(0) : -1;
    };
    const auto intervals = [&](const std::vector<TimeIntervaleArchiveData>& stored) {
        QStringList text;
        for (const TimeIntervaleArchiveData& interval : stored) {
            // Midnight and its last second both end the day.
            int end = seconds(interval.end);
            if (end == 0 || end == 86399)
                end = 86400;
            // The beginning is padded to five digits so that the text sort is also a sort by time:
            // 01:00 is 03600 and comes before 28800, where a bare 3600 would come after it. 13:00
            // to 00:00 and 13:00 to 23:59:59 both give 46800-86400.
            text << QStringLiteral("%1-%2").arg(seconds(interval.beginning), 5, 10, QChar(u'0')).arg(end);
        }
        // The order they are kept in means nothing.
        text.sort();
        return text.join(u',');
    };
    const CalendarArchiveData stored = calendar.archiveData();
    const CVCalendar* base =
        calendar.baseCalendarID() ? project.calendaFromID(*calendar.baseCalendarID(), false) : nullptr;
    QStringList lines;
    lines << QStringLiteral("calendar %1 base %2 %3")
                 .arg(stored.title.value_or(QString()), base ? base->title().value_or(QString()) : QString())
                 .arg(calendar.isBaseCalendar());
    for (qint64 day = 1; day <= 7; ++day) {
        // The first entry for the day counts. One with the working flag or with times prints both;
        // one with neither prints off.
        const auto own = std::find_if(stored.workWeekDays.begin(), stored.workWeekDays.end(),
                                      [&](const WeekDayArchiveData& weekDay) { return weekDay.dayType == day; });
        // A base calendar's day it does not set is a day off.
        if (own != stored.workWeekDays.end() && (own->isDayWorking || !own->workingTimes.empty()))
            lines << QStringLiteral("day %1 %2 %3").arg(day).arg(own->isDayWorking).arg(intervals(own->workingTimes));
        else if (own != stored.workWeekDays.end() || calendar.isBaseCalendar())
            lines << QStringLiteral("day %1 off").arg(day);
    }
    // Exceptions stay in their stored order, so a changed order counts as a difference.
    for (const ExceptionArchiveData& exception : stored.workExceptions)
        lines << QStringLiteral("exception %1 %2 %3 %4")
                     .arg(MSPDateTime::stringFromDateTime(exception.fromDate.value_or(0)),
                          MSPDateTime::stringFromDateTime(exception.toDate.value_or(0)))
                     .arg(exception.isDayWorking)
                     .arg(intervals(exception.workingTimes));
    return lines;
}

// The plan as a user sees it, without ids: items by row with their parents,
// dates and amounts, links, resources, assignments and calendars.
inline QStringList describe(Project& project)
{
    std::vector<TaskProtocolMTG*> items = project.items();
    // Sorts a local copy of the pointers. Rows should be distinct, as std::sort promises no order
    // among equal ones.
    std::sort(items.begin(), items.end(), [](const TaskProtocolMTG* a, const TaskProtocolMTG* b) {
        return a->curentPosition() < b->curentPosition();
    });
    const auto row = [&](qint64 id) {
        const TaskProtocolMTG* found = project.taskFromIDInt(id);
        return found ? found->curentPosition() : -1;
    };
    const auto resourceTitle = [&](qint64 id) {
        const ResourcesProtocolGSME* found = project.resourceFromID(id);
        return found ? found->resourceTitle() : QStringLiteral("?");
    };
    const auto calendarTitle = [&](std::optional<qint64> id) {
        const CVCalendar* found = id ? project.calendaFromID(*id, false) : nullptr;
        return found ? found->title().value_or(QString()) : QString();
    };
    QStringList lines;
    lines << QStringLiteral("project %1 %2 %3 calendar %4")
                 .arg(MSPDateTime::stringFromDateTime(project.startDate().value_or(0)),
                      MSPDateTime::stringFromDateTime(project.endDate().value_or(0)))
                 .arg(storedDirection(project.direction()))
                 .arg(calendarTitle(project.calendarUID()));
    for (TaskProtocolMTG* item : items) {
        // The casts cut duration and done to whole numbers, so 28800.7 and 28800.2 compare as
        // equal. A group's cost is written as 0 and its real value is not compared.
        lines << QStringLiteral("item %1 %2 \"%3\" parent %4 %5 %6 duration %7 done %8 cost %9")
                     .arg(item->curentPosition())
                     .arg(int(item->kind()))
                     .arg(item->title())
                     .arg(row(item->father()))
                     .arg(MSPDateTime::stringFromDateTime(item->startDate().value_or(0)),
                          MSPDateTime::stringFromDateTime(item->endDate().value_or(0)))
                     .arg(qint64(item->duration()))
                     .arg(qint64(item->complited()))
                     .arg(item->isGroup() ? 0.0 : item->taskCost());
        // A link prints under the item it leads to, with the row it comes from. The test on to()
        // leaves out links of this item that end elsewhere, so a link held at both ends appears
        // once.
        for (const qint64 id : item->relations()) {
            const Relation* link = project.relation(id);
            if (link && link->to() == item->uniqueID())
                lines << QStringLiteral("  link from %1 type %2 lag %3")
                             .arg(row(link->from()))
                             .arg(storedConnectType(link->typeOfRelation()))
                             .arg(link->connectionTimeBuffer());
        }
        if (!item->isGroup()) {
            for (const auto& [resource, amount] : item->resources())
                lines << QStringLiteral("  assigned %1 %2").arg(resourceTitle(resource)).arg(amount);
        }
    }
    for (const qint64 id : project.resourcesOrder()) {
        const ResourcesProtocolGSME* resource = project.resourceFromID(id);
        const ResourceArchiveData stored = resource->archiveData();
        // The calendar title is written for type 1 alone; a calendar id held by another type does
        // not reach the text.
        lines << QStringLiteral("resource \"%1\" %2 unit %3 use %4 hour %5 total %6 calendar %7")
                     .arg(stored.title)
                     .arg(stored.typeR)
                     .arg(stored.unit)
                     .arg(stored.costToUse)
                     .arg(stored.costPerHour)
                     .arg(stored.totalCost)
                     .arg(stored.typeR == 1 ? calendarTitle(stored.calendarID) : QString());
    }
    for (const CVCalendar* calendar : project.calendars())
        lines << describeCalendar(*calendar, project);
    return lines;
}

// Line by line, so that a difference names itself.
inline void expectSameLines(const QStringList& before, const QStringList& after)
{
    EXPECT_EQ(after.size(), before.size());
    int shown = 0;
    // Compares the part both lists have; the size check above covers the rest. The stop at ten
    // matters when a line is missing, because then nearly every line after it may differ.
    for (qsizetype i = 0; i < std::min(before.size(), after.size()) && shown < 10; ++i) {
        if (after[i] != before[i]) {
            ++shown;
            ADD_FAILURE() << "line " << i << "\n  before: " << before[i].toStdString()
                          << "\n  after:  " << after[i].toStdString();
        }
    }
}

} // namespace MSPPlanDescription

using MSPPlanDescription::describe;
using MSPPlanDescription::describeCalendar;
using MSPPlanDescription::expectSameLines;
