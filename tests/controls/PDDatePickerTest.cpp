/*
 * Drives a date field and its popup calendar and clock with simulated mouse and key events, and
 * checks what reaches the field and its owner. The fixture shows a field whose delegate records
 * each proposed date. A pick in the popup or a typed date is offered to the delegate by reference,
 * and what the delegate leaves there becomes the field's value, while dates set from code bypass
 * it. The last tests use the popup without a field, measure the fitted width and sample the
 * colours the cell paints.
 */
#include "DatePickerCell.h"
#include "PDDatePicker.h"
#include "PDDatePickerPopoverController.h"

#include "NamedColors.h"
#include "ThemedPainting.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The common baseline: expected dates, such as 5 March after one Right key, are counted from here.
const QDateTime start(QDate(2024, 3, 4), QTime(8, 0));

// One call of the delegate. The date is a copy, so it keeps the value as proposed even when the
// delegate then changes its argument.
struct Proposal {
    PDDatePicker* field;
    QDateTime date;
};

// A date-only field on Mon 2024-03-04 whose owner records every proposal.
struct PickerFixture : ::testing::Test {
    QWidget window;
    // Created in SetUp as a child of the window, which deletes it.
    PDDatePicker* field = nullptr;
    QList<Proposal> proposals;

    void SetUp() override
    {
        window.resize(300, 80);
        field = new PDDatePicker(&window);
        field->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        field->setDateTime(start);
        field->setGeometry(10, 10, 160, 24);
        // The date arrives by reference. This delegate leaves it alone, so the field takes over
        // exactly what was proposed; other tests install one that changes it or none.
        field->setDelegate([this](PDDatePicker* f, QDateTime& date) { proposals.append({f, date}); });
        window.show();
    }

    // Opens the popup as a user would, with a click on the button. The controller exists even
    // while the popup is hidden, so a non-null result doesn't prove that it opened; callers check
    // its visibility.
    PDDatePickerPopoverController* open()
    {
        QTest::mouseClick(field->showPopoverButton(), Qt::LeftButton);
        return field->datePickerViewController();
    }

    // QCalendarWidget has no accessor for its day grid, so the inner view is looked up by type.
    // Arrow keys have to go to that view to move the selected day.
    QAbstractItemView* days(PDDatePickerPopoverController* popover)
    {
        return popover->calendar()->findChild<QAbstractItemView*>();
    }
};

} // namespace

TEST_F(PickerFixture, APickInThePopupIsTakenOverAsIfTypedAndReachesTheOwner)
{
    PDDatePickerPopoverController* popover = open();
    ASSERT_NE(popover, nullptr);
    ASSERT_TRUE(popover->isVisible());
    EXPECT_TRUE(proposals.isEmpty()) << "opening is not a change";

    // One arrow key is already a pick: the date is proposed at once, without waiting for Return or
    // for the popup to close.
    QTest::keyClick(days(popover), Qt::Key_Right);
    ASSERT_EQ(proposals.size(), 1);
    EXPECT_EQ(proposals[0].field, field);
    EXPECT_EQ(proposals[0].date.date(), QDate(2024, 3, 5));
    EXPECT_EQ(field->date(), QDate(2024, 3, 5));
    EXPECT_TRUE(popover->isVisible()) << "the popup stays open while the user picks";

    // Down moves a week, from the 5th to the 12th. Return then closes the popup on the day already
    // picked, so the count stays at two.
    QTest::keyClick(days(popover), Qt::Key_Down);
    EXPECT_EQ(field->date(), QDate(2024, 3, 12));
    QTest::keyClick(days(popover), Qt::Key_Return);
    EXPECT_FALSE(popover->isVisible());
    EXPECT_EQ(proposals.size(), 2);
}

TEST_F(PickerFixture, AFieldWithoutAnOwnerShowsThePopupButTakesNoDateFromIt)
{
    field->setDelegate(nullptr);
    PDDatePickerPopoverController* popover = open();
    ASSERT_TRUE(popover->isVisible());
    QTest::keyClick(days(popover), Qt::Key_Right);
    // The popup's own date moves on while the field stays put: without a delegate a pick has no
    // way into the field.
    EXPECT_EQ(popover->dateTime().date(), QDate(2024, 3, 5));
    EXPECT_EQ(field->dateTime(), start);
}

TEST_F(PickerFixture, ADisabledFieldOpensNothingAndItsButtonShowsTheInactiveImage)
{
    EXPECT_EQ(field->buttonImageName(), QStringLiteral("icon_set_date_active"));
    field->setEnabled(false);
    EXPECT_EQ(field->buttonImageName(), QStringLiteral("icon_set_date_inactive"));
    EXPECT_FALSE(field->showPopoverButton()->isEnabled());
    // A direct call and F4 are two ways to open that don't need a click on the button, so
    // disabling the button alone would not be enough to stop them.
    field->performClick(field->showPopoverButton());
    QTest::keyClick(field, Qt::Key_F4);
    ASSERT_NE(field->datePickerViewController(), nullptr);
    EXPECT_FALSE(field->datePickerViewController()->isVisible());
    field->setEnabled(true);
    EXPECT_TRUE(field->showPopoverButton()->isEnabled());
    EXPECT_EQ(field->buttonImageName(), QStringLiteral("icon_set_date_active"));
}

TEST_F(PickerFixture, TheCalendarAndClockFollowTheFieldsElements)
{
    struct Case {
        const char* format;
        QSize size;
        bool calendar;
        bool clock;
    };
    // A day section brings the calendar and an hour section the clock. With both, the width is 2 ×
    // 139 = 278 and the height stays 148. Month and year alone bring neither, and the size is 0 ×
    // 0.
    const Case cases[] = {
        {"dd.MM.yyyy", {139, 148}, true, false},
        {"dd.MM.yyyy HH:mm", {278, 148}, true, true},
        {"HH:mm", {122, 123}, false, true},
        {"MM.yyyy", {0, 0}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        field->setDisplayFormat(QString::fromLatin1(c.format));
        PDDatePickerPopoverController* popover = open();
        EXPECT_EQ(popover->calendarSize(), c.size);
        EXPECT_EQ(popover->calendar()->isVisible(), c.calendar);
        EXPECT_EQ(popover->clock()->isVisible(), c.clock);
        // Never smaller than what it asked for, nor than the calendar needs.
        EXPECT_GE(popover->width(), c.size.width());
        if (c.calendar)
            EXPECT_GE(popover->calendar()->width(), popover->calendar()->minimumSizeHint().width());
        // Closed before the next round, so each format is tested on a newly opened popup.
        popover->close();
    }
    // Changing the format, opening, and closing without a pick must all leave the delegate
    // uncalled.
    EXPECT_TRUE(proposals.isEmpty());
}

TEST_F(PickerFixture, TheClockPicksTheTimeOfDay)
{
    field->setDisplayFormat(QStringLiteral("dd.MM.yyyy HH:mm"));
    // Set again now that the format has time sections, so the clock starts at 08:00 whatever the
    // change of format did to the time.
    field->setDateTime(start);
    PDDatePickerPopoverController* popover = open();
    EXPECT_EQ(popover->clock()->time(), QTime(8, 0));
    popover->clock()->setFocus();
    // Up steps the hour, from 08:00 to 09:00. The day must survive, since the proposal joins the
    // picked time with the field's date.
    QTest::keyClick(popover->clock(), Qt::Key_Up);
    ASSERT_EQ(proposals.size(), 1);
    EXPECT_EQ(field->dateTime(), QDateTime(QDate(2024, 3, 4), QTime(9, 0)));
}

TEST_F(PickerFixture, ThePopupCalendarIsNotLimitedByTheFieldsRange)
{
    field->setDateRange(QDate(2024, 3, 1), QDate(2024, 3, 31));
    PDDatePickerPopoverController* popover = open();
    // Both comparisons are strict: the calendar must reach past March on either side, so the
    // field's range is not handed on to it.
    EXPECT_LT(popover->calendar()->minimumDate(), QDate(2024, 3, 1));
    EXPECT_GT(popover->calendar()->maximumDate(), QDate(2024, 3, 31));
}

TEST_F(PickerFixture, DatesSetFromCodeDoNotGoThroughTheOwner)
{
    field->setDateTime(QDateTime(QDate(2025, 1, 1), QTime(8, 0)));
    field->setDate(QDate(2025, 2, 1));
    EXPECT_TRUE(proposals.isEmpty());
}

TEST_F(PickerFixture, TheOwnerMayAdjustAProposedDate)
{
    // An owner that moves a weekend day to the Monday after.
    field->setDelegate([this](PDDatePicker* f, QDateTime& date) {
        proposals.append({f, date});
        // Qt counts Monday as 1 and Sunday as 7. Right moves from Friday the 8th to Saturday the
        // 9th, day 6, so 8 - 6 = 2 days are added and the field gets Monday the 11th.
        if (date.date().dayOfWeek() > 5)
            date = date.addDays(8 - date.date().dayOfWeek());
    });
    field->setDateTime(QDateTime(QDate(2024, 3, 8), QTime(8, 0)));
    PDDatePickerPopoverController* popover = open();
    QTest::keyClick(days(popover), Qt::Key_Right);
    EXPECT_EQ(field->date(), QDate(2024, 3, 11));
    // Writing the adjusted date into the field must not propose it again, or an owner that changes
    // dates would be called in a loop.
    EXPECT_EQ(proposals.size(), 1);
}

TEST_F(PickerFixture, TypedTextThatIsNotADateKeepsTheOldValue)
{
    struct Case {
        const char* typed;
        QDate expected;
        bool reported;
    };
    // Unfinished text such as "4.3." and years such as 320 fall back to the start date without a
    // proposal, even though no range was set here. Separators and leading zeros are optional:
    // "05032024" and "1.4.2024" are both taken.
    const Case cases[] = {
        {"05.03.2024", {2024, 3, 5}, true},
        {"", {2024, 3, 4}, false},
        {"abc", {2024, 3, 4}, false},
        // The day is cut to the month's last while the month is typed, in sight of the user.
        {"31.02.2024", {2024, 2, 29}, true},
        {"00.00.0000", {2024, 3, 4}, false},
        {"4.3.", {2024, 3, 4}, false},
        {"05032024", {2024, 3, 5}, true},
        {"05.03.320", {2024, 3, 4}, false},
        {"05.03.0320", {2024, 3, 4}, false},
        {"05.03.9999", {9999, 3, 5}, true},
        {"1.4.2024", {2024, 4, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        field->setDateTime(start);
        proposals.clear();
        field->setFocus();
        // Typing goes into the selected section, so the day has to be selected first for the text
        // to be read from its beginning.
        field->setSelectedSection(QDateTimeEdit::DaySection);
        QTest::keyClicks(field, QString::fromLatin1(c.typed));
        QTest::keyClick(field, Qt::Key_Return);
        field->clearFocus();
        EXPECT_EQ(field->date(), c.expected);
        EXPECT_TRUE(field->dateTime().isValid());
        // The text must match the value again after Return and loss of focus, so no half-typed
        // input stays on screen.
        EXPECT_EQ(field->text(), c.expected.toString(QStringLiteral("dd.MM.yyyy")));
        EXPECT_EQ(!proposals.isEmpty(), c.reported);
        // Typing may propose several dates on the way, so the last one is compared and the number
        // is left open.
        if (!proposals.isEmpty())
            EXPECT_EQ(proposals.last().date.date(), c.expected);
    }
}

TEST_F(PickerFixture, ATypedDateOutsideTheFieldsRangeKeepsTheOldValueInsteadOfTheNearestBound)
{
    field->setDateRange(QDate(2024, 1, 1), QDate(2024, 12, 31));
    // Cutting to the range would turn 05.03.2025 into 31 December 2024. The field must return to 4
    // March instead and tell the owner nothing.
    for (const char* typed : {"05.03.2025", "31.12.2023", "05.03.0320"}) {
        SCOPED_TRACE(typed);
        field->setDateTime(start);
        proposals.clear();
        field->setFocus();
        field->setSelectedSection(QDateTimeEdit::DaySection);
        QTest::keyClicks(field, QString::fromLatin1(typed));
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(field->date(), QDate(2024, 3, 4));
        EXPECT_TRUE(proposals.isEmpty());
    }
}

TEST_F(PickerFixture, TheKeyboardOpensAndClosesThePopup)
{
    field->setFocus();
    QTest::keyClick(field, Qt::Key_F4);
    PDDatePickerPopoverController* popover = field->datePickerViewController();
    ASSERT_TRUE(popover && popover->isVisible());
    QTest::keyClick(days(popover), Qt::Key_Escape);
    EXPECT_FALSE(popover->isVisible());
    // Alt+Down is the second way to open. The pointer fetched after F4 is still used here, so the
    // field must keep one controller across openings.
    QTest::keyClick(field, Qt::Key_Down, Qt::AltModifier);
    EXPECT_TRUE(popover->isVisible());
    EXPECT_TRUE(proposals.isEmpty());
}

TEST(PDDatePickerPopoverController, EveryPickAndTheClosingCallTheCompletionHandler)
{
    QWidget anchor;
    anchor.resize(100, 20);
    anchor.show();
    PDDatePickerPopoverController popover;
    popover.setDatePickerElements(QDateTimeEdit::YearSection | QDateTimeEdit::MonthSection
                                  | QDateTimeEdit::DaySection);
    popover.setDateTime(start);
    QList<QDateTime> completions;
    // The handler belongs to this showing of the popup. It is not called for the opening itself,
    // which the empty list confirms.
    popover.showDatePickerRelativeToRect(anchor.rect(), &anchor,
                                         [&completions](const QDateTime& date) { completions.append(date); });
    EXPECT_TRUE(completions.isEmpty());
    QTest::keyClick(popover.calendar()->findChild<QAbstractItemView*>(), Qt::Key_Left);
    ASSERT_EQ(completions.size(), 1);
    EXPECT_EQ(completions[0].date(), QDate(2024, 3, 3));
    popover.close();
    ASSERT_EQ(completions.size(), 2);
    // Closing hands over the current date once more, here 3 March again, so a handler must cope
    // with receiving the same date twice.
    EXPECT_EQ(completions[1].date(), QDate(2024, 3, 3));
}

TEST_F(PickerFixture, TheButtonAddsTwentyTwoToTheFittedWidthOnlyWhileShown)
{
    field->showPopoverButton()->hide();
    field->sizeToFit();
    const int without = field->width();
    // The qualified call skips any override in the field and asks Qt's own class, which knows
    // nothing of the button.
    EXPECT_EQ(without, field->QDateTimeEdit::sizeHint().width());
    field->showPopoverButton()->show();
    field->sizeToFit();
    EXPECT_EQ(field->width(), without + 22);
    // 14 x 12, 10 from the right edge, centred.
    EXPECT_EQ(field->showPopoverButton()->geometry(), QRect(field->width() - 24, (field->height() - 12) / 2, 14, 12));
}

TEST(DatePickerCell, ADisabledCellUsesTheButtonFamilysDisabledTextButTheFieldFillAndBorder)
{
    // Named colours depend on the current appearance, so it is fixed before any colour is looked
    // up.
    NamedColors::setCurrentAppearance(NamedColors::Appearance::Light);
    struct Case {
        bool enabled;
        const char* text;
        const char* border;
    };
    const Case cases[] = {
        {true, "ControlViewType1FontColor", "ControlViewType1BorderColor"},
        {false, "ControlViewType2FontDisableColor", "ControlViewType1BorderDisableColor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.enabled);
        EXPECT_EQ(DatePickerCell::textColor(c.enabled), ThemedPainting::color(QString::fromLatin1(c.text)));
        EXPECT_EQ(DatePickerCell::borderColor(c.enabled), ThemedPainting::color(QString::fromLatin1(c.border)));
        QImage image(120, 24, QImage::Format_ARGB32);
        // Starting from transparent pixels, an opaque pixel on the top edge proves that something
        // was painted there.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        DatePickerCell::drawWithFrame(painter, QRectF(0, 0, 120, 24), c.enabled, QString());
        painter.end();
        // The centre has the same fill whether enabled or not; the state shows in text and border.
        EXPECT_EQ(image.pixelColor(60, 12), ThemedPainting::color(QStringLiteral("ControlViewType1FillColor")));
        EXPECT_EQ(image.pixelColor(60, 0).alpha(), 255);
        EXPECT_NE(image.pixelColor(60, 0), image.pixelColor(60, 12)) << "the border shows inside the box";
    }
    // The text rectangle keeps its size and moves up by two, from y 40 to 38.
    EXPECT_EQ(DatePickerCell::textRect(QRectF(0, 40, 100, 20)), QRectF(0, 38, 100, 20));
}
