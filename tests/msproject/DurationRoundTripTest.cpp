/*
 * Builds a small MSPDI plan in code, or takes a sample file, imports it and follows its tasks'
 * start, end, duration and effort from step to step. The free functions put the XML together from
 * the inside out: times into days, days into weeks, weeks into calendars that the people's own
 * calendars refer to. The fixture turns the XML into a document, saves and reopens it, and picks
 * the exported figures out of the written text. For the generated plan, the length and end read
 * from the imported document are the reference that the later steps must meet exactly.
 */
#include "DateHelper.h"
#include "XMLProjectDocument.h"

#include "DocumentFixture.h"
#include "MSPDateTime.h"
#include "MSPTestData.h"
#include "TaskProtocolMTG.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

// Durations and efforts of whole minutes stay whole minutes, and ends stay on
// whole minutes, through import, re-dating, saving and export: nothing is
// lost where a shift ends at midnight and the next begins.

namespace {

const QByteArray Namespace = "xmlns=\"http://schemas.microsoft.com/project\"";

// An empty list still gives the enclosing element, which is not an empty text, so weekDay() would
// mark that day as working. A day off is passed to weekDay() as an empty QByteArray instead.
QByteArray workingTimes(std::initializer_list<std::pair<const char*, const char*>> times)
{
    QByteArray text = "<WorkingTimes>";
    for (const auto& [from, to] : times)
        text += QByteArray("<WorkingTime><FromTime>") + from + "</FromTime><ToTime>" + to + "</ToTime></WorkingTime>";
    return text + "</WorkingTimes>";
}

// The text of the times alone decides whether the day is worked: empty gives DayWorking 0 and no
// times, anything else gives 1 with the times after it.
QByteArray weekDay(int day, const QByteArray& times)
{
    return "<WeekDay><DayType>" + QByteArray::number(day) + "</DayType><DayWorking>" + (times.isEmpty() ? "0" : "1")
        + "</DayWorking>" + times + "</WeekDay>";
}

// A day person on the standard week at half time and a night person at three
// quarters on a night shift that runs from 23:00 over midnight to 08:00 with
// an hour off at 03:00, sharing one fixed-effort task of `hours` of work in a
// group.
QByteArray dayAndNightPlan(int hours)
{
    const QByteArray day = workingTimes({{"08:00:00", "12:00:00"}, {"13:00:00", "17:00:00"}});
    // A stretch of work can't run past midnight within one day, so the night shift is cut in two
    // there. The first night of the week has only its hour before midnight on day 2, and the last
    // only its seven hours after midnight on day 7.
    const QByteArray lateHour = workingTimes({{"23:00:00", "00:00:00"}});
    const QByteArray night = workingTimes({{"00:00:00", "03:00:00"}, {"04:00:00", "08:00:00"}, {"23:00:00", "00:00:00"}});
    const QByteArray earlyHours = workingTimes({{"00:00:00", "03:00:00"}, {"04:00:00", "08:00:00"}});
    QByteArray standardWeek;
    QByteArray nightWeek;
    // Days count from Sunday as 1 to Saturday as 7. The night week comes to 1 + 4 x 8 + 7 = 40
    // hours, as many as the standard week's 5 x 8.
    for (int d = 1; d <= 7; ++d) {
        standardWeek += weekDay(d, d == 1 || d == 7 ? QByteArray() : day);
        nightWeek += weekDay(d, d == 1 ? QByteArray() : d == 2 ? lateHour : d == 7 ? earlyHours : night);
    }
    const QByteArray work = "PT" + QByteArray::number(hours) + "H0M0S";
    // The start, a Tuesday at 08:00, is when the day shift begins and the night shift has just
    // ended. Calendars 3 and 4 carry no week of their own and name 1 and 2 as their base, so each
    // person reaches a shift through their own calendar. The same hours are written as Duration
    // and as Work, though two people at part time need not take that long.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project " + Namespace
        + "><Title>Shifts</Title><StartDate>2024-03-05T08:00:00</StartDate><CalendarUID>1</CalendarUID><Calendars>"
          "<Calendar><UID>1</UID><Name>Standard</Name><IsBaseCalendar>1</IsBaseCalendar><WeekDays>"
        + standardWeek
        + "</WeekDays></Calendar><Calendar><UID>2</UID><Name>Night Shift</Name><IsBaseCalendar>1</IsBaseCalendar>"
          "<WeekDays>"
        + nightWeek
        + "</WeekDays></Calendar><Calendar><UID>3</UID><Name>Day</Name><IsBaseCalendar>0</IsBaseCalendar>"
          "<BaseCalendarUID>1</BaseCalendarUID></Calendar><Calendar><UID>4</UID><Name>Night</Name>"
          "<IsBaseCalendar>0</IsBaseCalendar><BaseCalendarUID>2</BaseCalendarUID></Calendar></Calendars><Tasks>"
          "<Task><UID>1</UID><ID>1</ID><Name>Group</Name><Summary>1</Summary><OutlineLevel>1</OutlineLevel></Task>"
          "<Task><UID>2</UID><ID>2</ID><Name>Worked</Name><Type>0</Type><OutlineLevel>2</OutlineLevel>"
          "<Duration>"
        + work + "</Duration><Work>" + work
        + "</Work></Task></Tasks><Resources>"
          "<Resource><UID>1</UID><ID>1</ID><Name>Dana</Name><Type>1</Type><CalendarUID>3</CalendarUID></Resource>"
          "<Resource><UID>2</UID><ID>2</ID><Name>Nico</Name><Type>1</Type><CalendarUID>4</CalendarUID></Resource>"
          "</Resources><Assignments>"
          "<Assignment><UID>1</UID><TaskUID>2</TaskUID><ResourceUID>1</ResourceUID><Units>0.5</Units></Assignment>"
          "<Assignment><UID>2</UID><TaskUID>2</TaskUID><ResourceUID>2</ResourceUID><Units>0.75</Units></Assignment>"
          "</Assignments></Project>";
}

class DurationRoundTripTest : public DocumentTest {
protected:
    // Gives the first item with the title, or null when there is none, so callers assert on the
    // result before using it. The pointer is good only while the project's document lives.
    static TaskProtocolMTG* named(Project& project, const QString& title)
    {
        for (TaskProtocolMTG* item : project.items()) {
            if (item->title() == title)
                return item;
        }
        return nullptr;
    }

    // A function that returns a value can't use ASSERT, so a failed import is recorded here with
    // its error text and the caller stops on the null document.
    std::unique_ptr<CVDocument> import(const QString& path)
    {
        XMLProjectDocument::ImportResult imported = XMLProjectDocument::importFile(path, QStringLiteral("Untitled"));
        EXPECT_TRUE(imported.document) << imported.error.toStdString();
        return std::move(imported.document);
    }

    // The reopened document is a second object beside the one saved, so both can be compared. A
    // package of the same name from an earlier pass of a loop is written over.
    std::unique_ptr<CVDocument> saveAndOpen(CVDocument& document, const QString& name)
    {
        QString error;
        const QString package = folder.filePath(name + QStringLiteral(".cvpx"));
        EXPECT_TRUE(document.saveAs(package, &error)) << error.toStdString();
        std::unique_ptr<CVDocument> reopened = CVDocument::open(package, &error);
        EXPECT_TRUE(reopened) << error.toStdString();
        return reopened;
    }

    // The task's elements as the export writes them: Finish, Duration and Work.
    std::string exported(CVDocument& document, const QString& title)
    {
        const QString path = folder.filePath(QStringLiteral("exported.xml"));
        const MSPExport::Result written = XMLProjectDocument::saveToFileWithUrl(path, document);
        EXPECT_TRUE(written.ok) << written.error.toStdString();
        const QString text = QString::fromUtf8(MSPTestData::contents(path));
        // The lazy gaps take the first Finish, Duration and Work after the name, in that order,
        // across line breaks. The title is escaped so that characters with a meaning in a pattern
        // match as themselves.
        const QRegularExpression task(QStringLiteral("<Name>%1</Name>.*?<Finish>(.*?)</Finish>.*?<Duration>(.*?)"
                                                     "</Duration>.*?<Work>(.*?)</Work>")
                                          .arg(QRegularExpression::escape(title)),
                                      QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch match = task.match(text);
        EXPECT_TRUE(match.hasMatch()) << title.toStdString();
        // Entry 0 of the captured texts is the whole match; dropping it leaves the three figures,
        // joined by spaces. Without a match the text comes out empty and the caller's comparison
        // fails too.
        return match.capturedTexts().mid(1).join(u' ').toStdString();
    }

    // Hours are not carried over into days: 90061 seconds give 90061 / 3600 = 25 hours, 1501 % 60
    // = 1 minute and 1 second, written PT25H1M1S.
    static QString durationText(double seconds)
    {
        const qint64 whole = std::llround(seconds);
        return QStringLiteral("PT%1H%2M%3S").arg(whole / 3600).arg(whole / 60 % 60).arg(whole % 60);
    }

    static void expectWholeMinutes(const TaskProtocolMTG& item)
    {
        SCOPED_TRACE(item.title().toStdString());
        EXPECT_EQ(std::fmod(item.duration(), 60.0), 0.0) << item.duration();
        EXPECT_EQ(std::fmod(item.effort(), 60.0), 0.0) << item.effort();
        // Both dates are dereferenced below, so a missing one has to end the check here. It ends
        // this helper only; the calling test goes on.
        ASSERT_TRUE(item.startDate() && item.endDate());
        EXPECT_EQ(DateHelper::second(*item.startDate()), 0);
        EXPECT_EQ(DateHelper::second(*item.endDate()), 0);
        // An end may also carry no fraction of a second, which a sum of shift pieces in floating
        // point could leave behind.
        EXPECT_EQ(*item.endDate(), std::round(*item.endDate()));
    }
};

} // namespace

TEST_F(DurationRoundTripTest, TheSampleTaskWorkedDayAndNightKeepsItsEightHundredHours)
{
    const QString path = QDir(MSPTestData::folder()).filePath(QStringLiteral("mpxj-legacy-sample.xml"));
    // The sample is optional: without it the test counts as skipped, not failed.
    if (!QFile::exists(path))
        GTEST_SKIP() << "No MSPDI sample file at " << path.toStdString();
    std::unique_ptr<CVDocument> imported = import(path);
    ASSERT_TRUE(imported);
    std::unique_ptr<CVDocument> reopened = saveAndOpen(*imported, QStringLiteral("sample"));
    ASSERT_TRUE(reopened);
    // The imported document is looked at after it was saved, so saving may not change it either.
    for (CVDocument* document : {imported.get(), reopened.get()}) {
        for (const char* title : {"Second Task", "First Task"}) {
            SCOPED_TRACE(std::string(title) + (document == imported.get() ? ", imported" : ", reopened"));
            const TaskProtocolMTG* item = named(*document->project(), QString::fromLatin1(title));
            ASSERT_TRUE(item);
            EXPECT_EQ(item->duration(), 800 * 3600);
            EXPECT_EQ(item->endDate(), DateHelper::dateFrom(2003, 3, 18, 8));
            // Duration and work differ here, 800 against 500 hours, so one written in place of the
            // other would show.
            EXPECT_EQ(exported(*document, QString::fromLatin1(title)), "2003-03-18T08:00:00 PT800H0M0S PT500H0M0S");
        }
    }
}

TEST_F(DurationRoundTripTest, WorkOfWholeHoursStaysWholeMinutesThroughImportRedatingSavingAndExport)
{
    // The shifts never overlap, and each unbroken stretch gives a multiple of a quarter hour of
    // work: 4 hours at half time give 2, 3 hours at three quarters give 2.25. So an end on a whole
    // minute exists for each amount. By the calendars, 8 hours of work take the first day shift
    // for 4 and then 4 / 0.75 = 5 h 20 min of the night, up to 05:20.
    for (int hours : {1, 8, 16, 40, 100, 800, 2500, 10000}) {
        SCOPED_TRACE(hours);
        const QString path = folder.filePath(QStringLiteral("shifts.xml"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(dayAndNightPlan(hours));
        // Closed before the import, so that everything written has reached the disk when the file
        // is read.
        file.close();

        std::unique_ptr<CVDocument> document = import(path);
        ASSERT_TRUE(document);
        Project& project = *document->project();
        TaskProtocolMTG* worked = named(project, QStringLiteral("Worked"));
        TaskProtocolMTG* group = named(project, QStringLiteral("Group"));
        ASSERT_TRUE(worked && group);
        EXPECT_EQ(worked->effort(), hours * 3600.0);
        expectWholeMinutes(*worked);
        expectWholeMinutes(*group);
        const double duration = worked->duration();

        // Moved a day later and back, the task keeps its length.
        const double start = *project.startDate();
        // From 08:00 on any weekday to 08:00 on the next day there are 16 shift hours holding 8 x
        // 0.5 + 8 x 0.75 = 10 hours of work. A start on Wednesday therefore needs the same length
        // as one on Tuesday, even over weekends, and both starts are working moments, so the task
        // begins right at the plan's start.
        for (double moved : {DateHelper::addDays(start, 1), start}) {
            project.startDate(moved);
            EXPECT_EQ(worked->startDate(), moved);
            EXPECT_EQ(worked->duration(), duration);
            EXPECT_EQ(worked->effort(), hours * 3600.0);
            expectWholeMinutes(*worked);
            expectWholeMinutes(*group);
        }
        // Read only now, with the plan back at its first start, as the end that the saved and
        // exported plan must show.
        const double end = *worked->endDate();

        std::unique_ptr<CVDocument> reopened = saveAndOpen(*document, QStringLiteral("shifts"));
        ASSERT_TRUE(reopened);
        const TaskProtocolMTG* read = named(*reopened->project(), QStringLiteral("Worked"));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->duration(), duration);
        EXPECT_EQ(read->endDate(), end);
        EXPECT_EQ(exported(*reopened, QStringLiteral("Worked")),
                  QStringList({MSPDateTime::stringFromDateTime(end), durationText(duration), durationText(hours * 3600.0)})
                      .join(u' ')
                      .toStdString());
    }
}
