/*
 * Checks the popover that splits a span in seconds into years, months, weeks, days and hours and
 * puts edited counts back together. A test opens it with a value, types into one field and
 * compares the total handed to the setter with the counts then shown. The split follows the unit
 * lengths of the document's plan. Refused or empty text must hand nothing on.
 */
#include "CVDocument.h"
#include "CVTextField.h"
#include "DurationEffortSettingsViewController.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The popover over a new document's unit lengths (8-hour days, 5-day
// weeks, 20-day months, 240-day years), its setter recording each total.
class SpanPopoverTest : public ::testing::Test {
protected:
    // Declared before the popover, which is given a plain pointer to it, so the document is
    // destroyed last.
    std::unique_ptr<CVDocument> document = CVDocument::newDocument();
    DurationEffortSettingsViewController popover;
    std::vector<double> received;
    int reloads = 0;

    void open(double seconds, bool canBeMinus = false)
    {
        popover.setDocument(document.get());
        popover.setPropertyForChange(seconds);
        popover.setCanBeMinus(canBeMinus);
        popover.setSetValue([this](double total) { received.push_back(total); });
        popover.setReload([this] { ++reloads; });
        popover.showRelativeTo(nullptr);
        QApplication::processEvents();
    }
    // One text for each position, from years down to hours.
    QStringList shown() const
    {
        QStringList texts;
        for (int p = 0; p < SpanBreakdown::CountOfPositions; ++p)
            texts << popover.textField(static_cast<SpanBreakdown::Position>(p))->text();
        return texts;
    }
    // The old text is deleted in a step of its own, so that empty text leaves an empty field;
    // typing nothing would not replace the selection. Return then commits the field.
    void type(SpanBreakdown::Position position, const QString& text)
    {
        CVTextField* field = popover.textField(position);
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }
};

} // namespace

TEST_F(SpanPopoverTest, TypedCountsArePutBackTogetherAndShownSplitAgain)
{
    const double hour = 3600, day = 28800, week = 144000;
    struct Case {
        const char* name;
        double opened;
        bool canBeMinus;
        SpanBreakdown::Position position;
        QString typed;
        double total;
        QStringList after;
    };
    // 100800 seconds are 28 hours, or 3 days of 28800 and 4 hours. The limit of 72000000 is 10
    // years of 6912000 and 5 months of 576000, with nothing left over. Half an hour has no field
    // of its own but must stay in the total.
    const Case cases[] = {
        {"weeks into 28 hours", 100800, false, SpanBreakdown::Weeks, QStringLiteral("2"), 2 * week + 3 * day + 4 * hour,
         {"0", "0", "2", "3", "4"}},
        {"the part below an hour is kept", 100800 + 1800, false, SpanBreakdown::Weeks, QStringLiteral("1"),
         week + 3 * day + 4 * hour + 1800, {"0", "0", "1", "3", "4"}},
        {"a negative count made positive", 0, false, SpanBreakdown::Days, QStringLiteral("-3"), 3 * day,
         {"0", "0", "0", "3", "0"}},
        {"a lead stays negative", 0, true, SpanBreakdown::Days, QStringLiteral("-3"), -3 * day,
         {"0", "0", "0", "-3", "0"}},
        {"above the limit", 0, false, SpanBreakdown::Hours, QStringLiteral("99999"), 72000000,
         {"10", "5", "0", "0", "0"}},
        {"below the limit", 0, true, SpanBreakdown::Years, QStringLiteral("-11"), -72000000,
         {"-10", "-5", "0", "0", "0"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        received.clear();
        open(test.opened, test.canBeMinus);
        type(test.position, test.typed);
        ASSERT_EQ(received.size(), 1u);
        // Exact comparison works because these totals are whole seconds, which a double holds
        // without rounding.
        EXPECT_EQ(received.front(), test.total);
        EXPECT_EQ(shown(), test.after);
        popover.close();
    }
    // The counter runs across all cases, unlike received, so this asks for one reload per case.
    EXPECT_EQ(reloads, int(std::size(cases)));
}

TEST_F(SpanPopoverTest, OpeningSplitsTheValueByThePlansUnits)
{
    open(100800);
    EXPECT_EQ(shown(), QStringList({"0", "0", "0", "3", "4"}));
    popover.close();
    // Longer days in the plan split the same seconds differently.
    QMap<int, double> conversions = document->projectSettings()->effortUnitConversions();
    // Entry 3 sets the length of a day, here 10 hours: 100800 is then 2 days of 36000 and 28800
    // seconds, or 8 hours, left over.
    conversions[3] = 36000;
    document->projectSettings()->setEffortUnitConversions(conversions);
    open(100800);
    EXPECT_EQ(shown(), QStringList({"0", "0", "0", "2", "8"}));
}

TEST_F(SpanPopoverTest, RefusedTextKeepsTheCountsAndHandsNothingOn)
{
    open(100800);
    // A sixth character and a letter are refused as they are typed.
    CVTextField* days = popover.textField(SpanBreakdown::Days);
    days->setFocus();
    days->selectAll();
    QTest::keyClicks(days, QStringLiteral("123456"));
    EXPECT_EQ(days->text(), QStringLiteral("12345"));
    days->selectAll();
    // The refused letter must not delete the selected text either.
    QTest::keyClicks(days, QStringLiteral("x"));
    EXPECT_EQ(days->text(), QStringLiteral("12345"));
    // Escape puts the shown count back before anything is taken.
    QTest::keyClick(days, Qt::Key_Escape);
    EXPECT_EQ(days->text(), QStringLiteral("3"));
    EXPECT_TRUE(popover.isVisible());
    // An emptied field keeps its count and says why.
    type(SpanBreakdown::Hours, QString());
    EXPECT_TRUE(popover.textField(SpanBreakdown::Hours)->hasError());
    EXPECT_EQ(popover.textField(SpanBreakdown::Hours)->text(), QStringLiteral("4"));
    EXPECT_TRUE(received.empty());
}

TEST_F(SpanPopoverTest, EscapeClosesAndClosingAnnouncesTheBuffer)
{
    int announced = 0;
    ObserverToken token = NotificationCenter::defaultCenter().addObserver(
        Notifications::TTConnectBuffer, this, [&](const Notification& n) {
            if (n.concerns(document.get()))
                ++announced;
        });
    open(3600);
    // The popover itself takes the focus, because Escape in a field restores its count and leaves
    // the popover open.
    popover.setFocus();
    QTest::keyClick(&popover, Qt::Key_Escape);
    EXPECT_FALSE(popover.isVisible());
    EXPECT_FALSE(popover.isShowPopOver());
    EXPECT_EQ(announced, 1);
}
