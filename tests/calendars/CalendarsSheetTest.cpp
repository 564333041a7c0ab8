/*
 * Tests the state behind the calendars dialog, without its window, against a new document. A sheet
 * opened on the project edits working copies; applyCalendarChanges() brings them into the plan as
 * one undo step, and cancelCalendarChanges() drops them. The tests therefore edit through the
 * sheet, end it one way or the other, and then compare the plan's archived bytes, its undo steps,
 * its calendars or the notifications posted. Calendars are named by id throughout, which stays the
 * same between a copy and its live calendar.
 */
#include "CVDocument.h"
#include "CVCalendar.h"
#include "DateHelper.h"
#include "DocumentArchive.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "Project.h"
#include "ProjectSettings.h"
#include "RVProjectCalendars.h"
#include "ResourcesProtocolGSME.h"
#include "Staff.h"
#include "UndoRedoManager.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>

namespace {

// A new document (the calendars "Standard", "Night Shift" and "24 Hours",
// one task and one person with an own calendar) and the dialog's state
// opened on it.
class CalendarsSheetTest : public ::testing::Test {
public:
    // The order of these two members matters: project is read from document while the fixture is
    // built.
    std::unique_ptr<CVDocument> document = CVDocument::newDocument();
    Project* project = document->project();

    // Asked for its effect, not its result: from then on the undo history listens to the document.
    void SetUp() override { document->undoRedoManager(); }
    // A fresh document whose undo history listens, as a window's does.
    void renew()
    {
        document = CVDocument::newDocument();
        // The old document is destroyed by the assignment above, so the pointer must be fetched
        // again. Sheets and calendars from before the call must not be used any more.
        project = document->project();
        document->undoRedoManager();
    }

    static QByteArray archived(CVDocument& document)
    {
        // Plan and settings are joined so that one comparison notices a change in either.
        return DocumentArchive::archivedData(ProjectSerializingFactory::initWithProject(*document.project(), &document))
            + DocumentArchive::archivedData(
                ProjectSettingsSerializingFactory::initWithSettings(*document.projectSettings(), &document));
    }
    std::size_t undoSteps() { return document->undoRedoManager()->undoArr().size(); }
    qint64 projectCalendarID() const { return *project->calendarUID(); }
    qint64 personCalendarID() const
    {
        // Takes the first person who has a calendar of their own; -1 when there is none.
        for (const ResourcesProtocolGSME* resource : project->projectResources())
            if (const Staff* person = ResourcesProtocolGSME::asStaff(resource); person && person->calendarID())
                return *person->calendarID();
        return -1;
    }
    qint64 baseCalendarTitled(const QString& title) const
    {
        // A person's calendar with the same title is passed over, and -1 means that no base
        // calendar matches.
        for (const CVCalendar* calendar : project->calendars())
            if (calendar->isBaseCalendar() && calendar->title() == title)
                return calendar->uniqueID();
        return -1;
    }
    // The list as text: headers in brackets, the separator as "--".
    static QStringList rows(const RVProjectCalendars& sheet)
    {
        QStringList list;
        for (int row = 0; row < static_cast<int>(sheet.calendarsArray().size()); ++row) {
            const RVCalendarDictionaryItem& item = sheet.calendarsArray()[static_cast<std::size_t>(row)];
            if (item.kind == RVCalendarDictionaryItem::Kind::Separator)
                list << QStringLiteral("--");
            else if (item.kind == RVCalendarDictionaryItem::Kind::Header)
                list << QLatin1Char('[') + sheet.rowTitle(row) + QLatin1Char(']');
            else
                list << sheet.rowTitle(row);
        }
        return list;
    }
    // Counts a notification while alive.
    struct Counter {
        int count = 0;
        ObserverToken token;
        // The observer keeps the address of this object, so a Counter must not be copied or moved.
        // Without a filter each post of that name is counted.
        Counter(const QString& name, const std::function<bool(const Notification&)>& accept = {})
            : token(NotificationCenter::defaultCenter().addObserver(name, this, [this, accept](const Notification& n) {
                if (!accept || accept(n))
                    ++count;
            }))
        {
        }
    };
    // Re-dating locks drawing once per pass.
    static Counter reDates()
    {
        // Returned without a move, so the address the observer holds stays right. Posts whose
        // object is false are not counted, which leaves one per pass.
        return Counter(Notifications::RefrashLockAllDrawNotifications,
                       [](const Notification& n) { return n.object().toBool(); });
    }
    // "09:00-11:00 ..." for the calendar's own intervals of the week day.
    static QString weekText(const CVCalendar& calendar, qint64 day)
    {
        QStringList parts;
        // Whole hours and the minutes left over: 33300 seconds give 9 and 555 % 60 = 15, so
        // "09:15".
        const auto clock = [](double seconds) {
            const int s = static_cast<int>(seconds);
            return QStringLiteral("%1:%2").arg(s / 3600, 2, 10, QLatin1Char('0')).arg(s / 60 % 60, 2, 10, QLatin1Char('0'));
        };
        for (const TimeIntervale& interval : calendar.weekDayIntervals(day))
            parts << clock(interval.beginningInterval()) + QLatin1Char('-') + clock(interval.endInterval());
        return parts.join(QLatin1Char(' '));
    }
    static void editMonday(CVCalendar& calendar)
    {
        // Day 2 is Monday. A failure here leaves this helper but not the test that called it.
        ASSERT_TRUE(calendar.setWeekDayWorkingTimes(2, {TimeIntervale::fromTimes(9, 0, 11, 0)}));
    }
};

TEST_F(CalendarsSheetTest, TheListShowsBaseCalendarsByIDThenPeopleByTitle)
{
    RVProjectCalendars sheet(*project);
    EXPECT_EQ(rows(sheet), (QStringList{"[Base calendars]", "Standard", "Night Shift", "24 Hours", "--",
                                        "[Resources calendars]", "Resource 1"}));
    // The first base calendar is shown; headers and the separator cannot be.
    EXPECT_EQ(sheet.currentCalendarID(), sheet.calendarsArray()[1].calendarID);
    // Row 0 is a header, 4 the separator and 5 the second header; 99 and -1 lie outside the list
    // and must be refused as well.
    for (int row : {0, 4, 5, 99, -1})
        EXPECT_FALSE(sheet.isSelectableRow(row)) << row;
    // Headers are 25 high, calendars 30 and the separator 15.
    EXPECT_EQ(sheet.heightOfRow(0), 25);
    EXPECT_EQ(sheet.heightOfRow(1), 30);
    EXPECT_EQ(sheet.heightOfRow(4), 15);
    // Renaming keeps base calendars in id order.
    const qint64 standard = projectCalendarID();
    // By title "Zulu" would come last; by id it stays in row 1.
    ASSERT_TRUE(sheet.renameCalendar(standard, QStringLiteral("Zulu")));
    sheet.rebuildCalendarRows();
    EXPECT_EQ(rows(sheet)[1], QStringLiteral("Zulu"));
}

TEST_F(CalendarsSheetTest, WithoutPeopleTheSeparatorAndHeaderStay)
{
    // The new document has a single person, so the part of the list for people is now empty.
    project->removeResource(project->projectResources().front()->resourceID());
    RVProjectCalendars sheet(*project);
    EXPECT_EQ(rows(sheet).mid(4), (QStringList{"--", "[Resources calendars]"}));
}

TEST_F(CalendarsSheetTest, PeopleTitlesCompareDigitRunsAsNumbers)
{
    struct Case {
        const char* a;
        const char* b;
        bool less;
    };
    // Digit runs compare by value: 2 comes before 10, and 007 before 8. "x9" is not less than
    // "x09", as both runs are 9. Letters compare with their case, capitals first, a text comes
    // before a longer one that starts with it, and a title is not less than itself.
    const Case cases[] = {
        {"Resource 2", "Resource 10", true}, {"Resource 10", "Resource 2", false}, {"Resource 2", "Resource 2", false},
        {"a", "B", false},                   {"B", "a", true},                      {"x9", "x09", false},
        {"x", "x1", true},                   {"", "a", true},                       {"Resource 007", "Resource 8", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " < " + c.b);
        EXPECT_EQ(RVProjectCalendars::titleLess(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.less);
    }
}

TEST_F(CalendarsSheetTest, SelectingAPersonFillsThePopupWithOneEntryPerBaseCalendar)
{
    RVProjectCalendars sheet(*project);
    const qint64 person = personCalendarID();
    // Going back and forth shows that the popup is filled anew on each selection: if entries were
    // added to the old ones, there would be more than three in the end.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(sheet.selectCalendar(person));
        ASSERT_TRUE(sheet.selectRow(1));
    }
    ASSERT_TRUE(sheet.selectCalendar(person));
    ASSERT_EQ(sheet.popUpItems().size(), 3u);
    // selectBaseLineItem() is an index into popUpItems(); here it points at the base that the
    // person's calendar follows.
    EXPECT_EQ(sheet.popUpItems()[static_cast<std::size_t>(sheet.selectBaseLineItem())].calendarID, projectCalendarID());
    EXPECT_FALSE(sheet.canDeleteCalendar(person));
    EXPECT_FALSE(sheet.canDeleteCalendar(projectCalendarID()));
}

TEST_F(CalendarsSheetTest, TheCommandsTestWhetherACalendarMayBeDeletedOneWay)
{
    RVProjectCalendars sheet(*project);
    const qint64 night = baseCalendarTitled(QStringLiteral("Night Shift"));
    const qint64 allDay = baseCalendarTitled(QStringLiteral("24 Hours"));
    // Without a calendar to follow this makes a free-standing base calendar. The next call passes
    // its id, and the result follows it, which is what keeps the first from being deleted.
    const std::optional<qint64> followed = sheet.addCalendar(RVCalendarsAddMenuComplited::Base, std::nullopt);
    ASSERT_TRUE(followed);
    const std::optional<qint64> follower = sheet.addCalendar(RVCalendarsAddMenuComplited::Base, *followed);
    ASSERT_TRUE(follower);
    // A resource whose own calendar is a base calendar (as a file may have it).
    auto* person = static_cast<Staff*>(project->projectResources().front());
    // Set in the plan after the sheet was opened, so the test for deleting has to look at the
    // resources as they are now.
    person->setCalendarID(allDay);
    struct Case {
        const char* what;
        qint64 id;
        bool deletable;
    };
    const Case cases[] = {
        {"the default calendar", projectCalendarID(), false},
        {"a calendar a copy follows", *followed, false},
        {"a calendar a resource uses", allDay, false},
        {"a person's calendar", personCalendarID(), false},
        {"a free base calendar", night, true},
        {"a free new calendar", *follower, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(sheet.canDeleteCalendar(c.id), c.deletable);
    }
    // Deleting shows the default calendar and OK takes the calendar out of
    // the plan.
    ASSERT_TRUE(sheet.deleteCalendar(night));
    // Until OK the calendar is gone from the sheet alone: it has no row, and the selection has
    // moved on.
    EXPECT_EQ(sheet.currentCalendarID(), projectCalendarID());
    EXPECT_EQ(sheet.rowOfCalendar(night), -1);
    // Refused because the second new calendar still follows it. Both new calendars stay, and OK
    // brings this one into the plan.
    EXPECT_FALSE(sheet.deleteCalendar(*followed));
    EXPECT_TRUE(sheet.applyCalendarChanges());
    EXPECT_EQ(project->calendaFromID(night, false), nullptr);
    EXPECT_NE(project->calendaFromID(*followed, false), nullptr);
}

TEST_F(CalendarsSheetTest, RenamingTakesTheEditedRowsCalendarAndCleanText)
{
    struct Case {
        const char* what;
        std::optional<QString> before;
        QString typed;
        bool changes;
        std::optional<QString> after;
    };
    const QString longText(300, QLatin1Char('x'));
    // An absent title is shown as "Calendar", and leaving that text as it is must not store it as
    // a title. Tab, line feed and other control characters are dropped before the comparison, so
    // "Off\x7fice" equals the old "Office" and counts as no change. A text of 300 characters is
    // cut to 255.
    const Case cases[] = {
        {"a new title", QStringLiteral("Standard"), QStringLiteral("Office"), true, QStringLiteral("Office")},
        {"the same text", QStringLiteral("Standard"), QStringLiteral("Standard"), false, QStringLiteral("Standard")},
        {"an empty text", QStringLiteral("Standard"), QString(), true, QString()},
        {"an absent title left as shown", std::nullopt, QStringLiteral("Calendar"), false, std::nullopt},
        {"control characters", QStringLiteral("Standard"), QStringLiteral("Of\tfi\nce\x01"), true, QStringLiteral("Office")},
        {"only control characters of the title", QStringLiteral("Office"), QStringLiteral("Off\x7fice"), false,
         QStringLiteral("Office")},
        {"a long text", QStringLiteral("Standard"), longText, true, longText.left(255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has a document of its own, so a title set by one does not reach the next.
        auto fresh = CVDocument::newDocument();
        Project* plan = fresh->project();
        // baseCalendarTitled() would search the fixture's project, not this plan, hence the search
        // on the spot.
        const qint64 night = [&] {
            for (const CVCalendar* calendar : plan->calendars())
                if (calendar->title() == QStringLiteral("Night Shift"))
                    return calendar->uniqueID();
            // Typed so that both returns of the lambda have the same type; a plain -1 would not
            // compile.
            return qint64(-1);
        }();
        // Has to come before the sheet is opened, since the sheet works on copies of the calendars
        // as they are then.
        plan->calendaFromID(night, false)->setTitle(c.before);
        RVProjectCalendars sheet(*plan);
        // The rename reaches the edited row's calendar, not the one shown.
        ASSERT_NE(sheet.currentCalendarID(), night);
        EXPECT_EQ(sheet.renameCalendar(night, c.typed), c.changes);
        EXPECT_EQ(sheet.calendar(night)->title(), c.after);
        EXPECT_EQ(sheet.currentCalendar()->title(), QStringLiteral("Standard"));
        // OK reports a change just when the rename made one, so retyping the old title does not
        // alter the plan.
        EXPECT_EQ(sheet.applyCalendarChanges(), c.changes);
    }
}

TEST_F(CalendarsSheetTest, RechoosingTheCurrentBaseChangesNothing)
{
    RVProjectCalendars sheet(*project);
    const qint64 person = personCalendarID();
    ASSERT_TRUE(sheet.selectCalendar(person));
    // Gives the person's calendar a week day and an exception of its own, which a real change of
    // base throws away and a choice of the same base must keep.
    editMonday(*sheet.currentCalendar());
    sheet.currentCalendar()->addException(DateHelper::dateFrom(2024, 3, 4), DateHelper::dateFrom(2024, 3, 4));
    const int current = sheet.selectBaseLineItem();
    ASSERT_GE(current, 0);
    // False stands for nothing done: the index is that of the base already followed.
    EXPECT_FALSE(sheet.changeBaseCalendar(current));
    EXPECT_NE(sheet.currentCalendar()->weekDay(2), nullptr);
    EXPECT_EQ(sheet.currentCalendar()->exceptions().size(), 1u);
    // Another base takes the week and the exceptions wholly from it.
    EXPECT_TRUE(sheet.changeBaseCalendar(current == 0 ? 1 : 0));
    // No own week days and no own exceptions means that all come from the new base.
    EXPECT_TRUE(sheet.currentCalendar()->weekDays().empty());
    EXPECT_TRUE(sheet.currentCalendar()->exceptions().empty());
    // The popup has three entries, so 7 is outside it and is refused.
    EXPECT_FALSE(sheet.changeBaseCalendar(7));
}

TEST_F(CalendarsSheetTest, OkAppliesWhatChangedAsOneUndoStep)
{
    // Each case edits the dialog's copies one way; `steps` is how many
    // undo steps OK takes.
    struct Case {
        const char* what;
        // Gets the test as an argument because the table is built once, while the document changes
        // with each case.
        std::function<void(RVProjectCalendars&, CalendarsSheetTest&)> edit;
        std::size_t steps;
        // Runs after the sheet is closed and looks at the plan; a case may leave it empty.
        std::function<void(CalendarsSheetTest&)> check;
        // The same calendars stay stored in the same order (the first base
        // calendar stands in for a missing default when a file is read).
        bool sameOrder = true;
    };
    const Case cases[] = {
        {"no change", [](RVProjectCalendars&, CalendarsSheetTest&) {}, 0, {}},
        {"a calendar added and deleted again",
         [](RVProjectCalendars& sheet, CalendarsSheetTest&) {
             // The two edits cancel out, so OK must find nothing to apply although the sheet was
             // used.
             sheet.deleteCalendar(*sheet.addCalendar(RVCalendarsAddMenuComplited::Base));
         },
         0, {}},
        {"the default only",
         [](RVProjectCalendars& sheet, CalendarsSheetTest& t) {
             // A failed assertion in a lambda leaves the lambda alone; the loop below still runs
             // its checks.
             ASSERT_TRUE(sheet.setDefaultCalendar(t.baseCalendarTitled(QStringLiteral("Night Shift"))));
         },
         1,
         [](CalendarsSheetTest& t) {
             EXPECT_EQ(t.projectCalendarID(), t.baseCalendarTitled(QStringLiteral("Night Shift")));
             EXPECT_TRUE(t.document->isDocumentEdited());
         }},
        {"a week day of a base calendar",
         [](RVProjectCalendars& sheet, CalendarsSheetTest& t) {
             editMonday(*sheet.calendar(t.baseCalendarTitled(QStringLiteral("Night Shift"))));
         },
         1,
         [](CalendarsSheetTest& t) {
             // The flag false asks for the live calendar, so this sees what OK stored and not a
             // working copy.
             const CVCalendar* edited = t.project->calendaFromID(t.baseCalendarTitled(QStringLiteral("Night Shift")), false);
             ASSERT_NE(edited, nullptr);
             EXPECT_EQ(weekText(*edited, 2), QStringLiteral("09:00-11:00"));
         }},
        {"only the dates of an exception",
         [](RVProjectCalendars& sheet, CalendarsSheetTest& t) {
             CVCalendar* standard = sheet.calendar(t.projectCalendarID());
             // The loop below adds an exception to this calendar before the sheet is opened, so
             // there is a first one to edit.
             ASSERT_FALSE(standard->exceptions().empty());
             CVException& first = standard->exceptionsForEditing().front();
             first.setFromDate(DateHelper::addDays(*first.fromDate(), -1));
             // The date was changed in place, which can leave the list out of order.
             standard->sortExceptions();
         },
         1, {}},
        {"a new base calendar",
         [](RVProjectCalendars& sheet, CalendarsSheetTest&) {
             ASSERT_TRUE(sheet.addCalendar(RVCalendarsAddMenuComplited::Base));
         },
         1,
         [](CalendarsSheetTest& t) { EXPECT_EQ(t.project->calendars().size(), 5u); },
         false},
    };
    // Reads project through the fixture at each call, so it follows the new document that renew()
    // puts in place.
    const auto storedOrder = [this] {
        std::vector<qint64> ids;
        for (const CVCalendar* calendar : project->calendars())
            ids.push_back(calendar->uniqueID());
        return ids;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case with an empty undo history, so the steps counted afterwards are those
        // of this OK.
        renew();
        // Dates in the plan calendar to move an exception.
        project->calendaFromID(projectCalendarID(), false)
            ->addException(DateHelper::dateFrom(2030, 1, 8), DateHelper::dateFrom(2030, 1, 8));
        // Taken after the exception is added, so that this preparation does not count as a change
        // by the dialog.
        const QByteArray before = archived(*document);
        const bool edited = document->isDocumentEdited();
        const std::vector<qint64> order = storedOrder();
        {
            // The inner block ends the sheet before the plan is checked.
            RVProjectCalendars sheet(*project);
            c.edit(sheet, *this);
            EXPECT_EQ(sheet.applyCalendarChanges(), c.steps > 0);
        }
        if (c.sameOrder)
            EXPECT_EQ(storedOrder(), order);
        EXPECT_EQ(undoSteps(), c.steps);
        // OK has to drop the working copies, also when nothing had changed.
        EXPECT_FALSE(project->calendarStore().hasWorkingCopies());
        if (c.check)
            c.check(*this);
        // An OK without changes must not mark the document as edited either, or closing it would
        // ask to save for nothing.
        if (c.steps == 0) {
            EXPECT_EQ(archived(*document), before);
            EXPECT_EQ(document->isDocumentEdited(), edited);
        }
    }
}

TEST_F(CalendarsSheetTest, APersonAddedInTheDialogEntersThePlanOnlyOnOk)
{
    const std::size_t people = project->projectResources().size();
    const qint64 counter = project->resourceCurID();
    RVProjectCalendars sheet(*project);
    // addCalendar() returns the id of the new calendar, not that of the person, and the sheet then
    // shows that calendar.
    const std::optional<qint64> first = sheet.addCalendar(RVCalendarsAddMenuComplited::Resource);
    const std::optional<qint64> second = sheet.addCalendar(RVCalendarsAddMenuComplited::Resource);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(project->projectResources().size(), people);
    EXPECT_EQ(sheet.currentCalendarID(), second);
    // A new person's calendar follows the plan's default calendar.
    EXPECT_EQ(sheet.calendar(*first)->baseCalendarID(), projectCalendarID());
    EXPECT_EQ(rows(sheet).mid(6), (QStringList{"Resource 1", "Resource 2", "Resource 3"}));
    EXPECT_EQ(undoSteps(), 0u);

    ASSERT_TRUE(sheet.applyCalendarChanges());
    EXPECT_EQ(undoSteps(), 1u);
    ASSERT_EQ(project->projectResources().size(), people + 2);
    // For each id the plan must now hold the calendar and a person who uses it, both under the
    // same title.
    for (qint64 id : {*first, *second}) {
        const CVCalendar* live = project->calendaFromID(id, false);
        ASSERT_NE(live, nullptr);
        const std::vector<ResourcesProtocolGSME*> resources = project->projectResources();
        EXPECT_TRUE(std::any_of(resources.begin(), resources.end(), [&](const ResourcesProtocolGSME* r) {
            const Staff* person = ResourcesProtocolGSME::asStaff(r);
            return person && person->calendarID() == id && r->resourceTitle() == live->title();
        }));
    }
    // One step takes both people and their calendars back out.
    document->undoRedoManager()->undo();
    // The plan is asked of the document again, as an undo puts a whole plan in place and the old
    // pointer may no longer be the right one.
    EXPECT_EQ(document->project()->projectResources().size(), people);
    EXPECT_EQ(document->project()->calendaFromID(*first, false), nullptr);
    // The counter for resource ids does not go back with the undo, so the ids taken by the two
    // people are not given out a second time.
    EXPECT_GT(document->project()->resourceCurID(), counter);
}

TEST_F(CalendarsSheetTest, CancelChangesNothing)
{
    const QByteArray before = archived(*document);
    RVProjectCalendars sheet(*project);
    // One edit of each kind follows: people, a new base calendar, the default, a deletion and a
    // week day. Cancel has to drop them all.
    sheet.addCalendar(RVCalendarsAddMenuComplited::Resource);
    sheet.addCalendar(RVCalendarsAddMenuComplited::Resource);
    sheet.addCalendar(RVCalendarsAddMenuComplited::Base, projectCalendarID());
    ASSERT_TRUE(sheet.setDefaultCalendar(baseCalendarTitled(QStringLiteral("24 Hours"))));
    ASSERT_TRUE(sheet.deleteCalendar(baseCalendarTitled(QStringLiteral("Night Shift"))));
    editMonday(*sheet.calendar(projectCalendarID()));
    sheet.cancelCalendarChanges();
    EXPECT_EQ(archived(*document), before);
    EXPECT_EQ(undoSteps(), 0u);
    EXPECT_FALSE(project->calendarStore().hasWorkingCopies());
    // Nothing after the end reaches the plan.
    EXPECT_FALSE(sheet.applyCalendarChanges());
    EXPECT_EQ(archived(*document), before);
}

TEST_F(CalendarsSheetTest, UndoAfterOkGivesTheBytesFromBeforeOk)
{
    RVProjectCalendars sheet(*project);
    sheet.addCalendar(RVCalendarsAddMenuComplited::Resource);
    sheet.addCalendar(RVCalendarsAddMenuComplited::Base, projectCalendarID());
    ASSERT_TRUE(sheet.setDefaultCalendar(baseCalendarTitled(QStringLiteral("Night Shift"))));
    ASSERT_TRUE(sheet.deleteCalendar(baseCalendarTitled(QStringLiteral("24 Hours"))));
    editMonday(*sheet.calendar(projectCalendarID()));
    // Taken after the edits and right before OK. The undo goes back to this state, not to the one
    // in which the dialog was opened.
    const QByteArray before = archived(*document);
    ASSERT_TRUE(sheet.applyCalendarChanges());
    // Makes sure that OK did change the bytes; otherwise the comparison after the undo would prove
    // nothing.
    EXPECT_NE(archived(*document), before);
    document->undoRedoManager()->undo();
    EXPECT_EQ(archived(*document), before);
}

TEST_F(CalendarsSheetTest, AnOkReDatesAtMostOnce)
{
    struct Case {
        const char* what;
        std::function<void(RVProjectCalendars&, CalendarsSheetTest&)> edit;
        int reDates;
    };
    // A new week for the plan calendar and a new default would each move dates on their own, yet
    // together they may cost one pass. "24 Hours" is neither the default nor followed by the
    // person, so editing its week moves nothing.
    const Case cases[] = {
        {"no change", [](RVProjectCalendars&, CalendarsSheetTest&) {}, 0},
        {"the plan calendar's week and a new default",
         [](RVProjectCalendars& sheet, CalendarsSheetTest& t) {
             editMonday(*sheet.calendar(t.projectCalendarID()));
             sheet.setDefaultCalendar(t.baseCalendarTitled(QStringLiteral("Night Shift")));
             sheet.addCalendar(RVCalendarsAddMenuComplited::Resource);
         },
         1},
        {"the default only",
         [](RVProjectCalendars& sheet, CalendarsSheetTest& t) {
             sheet.setDefaultCalendar(t.baseCalendarTitled(QStringLiteral("24 Hours")));
         },
         1},
        {"the plan calendar's week",
         [](RVProjectCalendars& sheet, CalendarsSheetTest& t) { editMonday(*sheet.calendar(t.projectCalendarID())); },
         1},
        {"a calendar nothing uses", [](RVProjectCalendars& sheet, CalendarsSheetTest& t) {
             editMonday(*sheet.calendar(t.baseCalendarTitled(QStringLiteral("24 Hours"))));
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        renew();
        RVProjectCalendars sheet(*project);
        c.edit(sheet, *this);
        // Starts to count after the edits, so the passes are those of OK alone.
        Counter passes = reDates();
        sheet.applyCalendarChanges();
        EXPECT_EQ(passes.count, c.reDates);
    }
}

TEST_F(CalendarsSheetTest, ANewDefaultMovesThePlansItems)
{
    const qint64 allDay = baseCalendarTitled(QStringLiteral("24 Hours"));
    const TaskProtocolMTG* task = project->items().front();
    // Kept as a number, because the item itself is changed by OK; afterwards the first item is
    // fetched from the plan again.
    const double end = *task->endDate();
    RVProjectCalendars sheet(*project);
    ASSERT_TRUE(sheet.setDefaultCalendar(allDay));
    ASSERT_TRUE(sheet.applyCalendarChanges());
    // Eight working hours take eight hours of a day that works all day.
    EXPECT_NE(*project->items().front()->endDate(), end);
    EXPECT_EQ(project->calendarUID(), allDay);
}

TEST_F(CalendarsSheetTest, DamagedCalendarsOpenAndEditWithoutACrash)
{
    const qint64 night = baseCalendarTitled(QStringLiteral("Night Shift"));
    const qint64 allDay = baseCalendarTitled(QStringLiteral("24 Hours"));
    // The damage is done to the live calendars before the sheet is opened, so the sheet has to
    // copy and show it.
    CalendarStore& store = project->calendarStore();
    // A base loop, a missing base, duplicate week days, reversed and
    // overlapping exceptions, a calendar following itself.
    store.calendar(night)->setBaseCalendarID(allDay);
    // Closes the loop: "Night Shift" follows "24 Hours", which follows "Night Shift". A walk up
    // the bases that does not remember where it has been would not end.
    store.calendar(allDay)->setBaseCalendarID(night);
    store.calendar(personCalendarID())->setBaseCalendarID(4711);
    CVCalendar* standard = store.calendar(projectCalendarID());
    // The days are doubled in a copy, because a vector cannot insert a range of its own elements
    // into itself.
    std::vector<CVWeekDay> days = standard->weekDays();
    days.insert(days.end(), standard->weekDays().begin(), standard->weekDays().end());
    standard->setWeekDays(days);
    standard->setBaseCalendarID(projectCalendarID());
    // Runs from 9 May back to 2 May; the next exception, 1 to 20 May, covers those days too.
    standard->addException(DateHelper::dateFrom(2024, 5, 9), DateHelper::dateFrom(2024, 5, 2));
    standard->addException(DateHelper::dateFrom(2024, 5, 1), DateHelper::dateFrom(2024, 5, 20));

    RVProjectCalendars sheet(*project);
    // The ids are collected first, since the loop below adds calendars and so changes the list it
    // would be walking.
    std::vector<qint64> opened;
    for (const RVCalendarDictionaryItem& row : sheet.calendarsArray())
        if (row.isCalendar())
            opened.push_back(row.calendarID);
    // Three base calendars and the person's: damage must not take any of them off the list.
    ASSERT_EQ(opened.size(), 4u);
    for (qint64 id : opened) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(sheet.selectCalendar(id));
        // The answer does not matter here; the call just has to return.
        sheet.canDeleteCalendar(id);
        sheet.addCalendar(RVCalendarsAddMenuComplited::Base, id);
        // Adding a calendar shows the new one, so the damaged one has to be selected again before
        // the resets, which act on the calendar shown.
        sheet.selectCalendar(id);
        sheet.resetWeekToBaseCalendar();
        sheet.resetExceptionsToBaseCalendar();
        sheet.currentCalendar()->allExceptionDeepeningWithUsedCopyCalendar(true);
    }
    sheet.selectCalendar(personCalendarID());
    // The base 4711 does not exist, so no entry of the popup stands for it.
    EXPECT_EQ(sheet.selectBaseLineItem(), -1);
    EXPECT_FALSE(sheet.resetWeekToBaseCalendar());
    // Choosing an existing base gives the person's calendar a valid one again, and OK can then
    // apply the rest.
    EXPECT_TRUE(sheet.changeBaseCalendar(0));
    EXPECT_TRUE(sheet.applyCalendarChanges());
}

} // namespace
