/*
 * Checks the two stages that text in an inspector field goes through. While typing, filters judge
 * a proposed edit and validators grade the whole text as invalid, intermediate or acceptable. When
 * the field is read, the text becomes a value or an error message, so an empty or unreadable field
 * does not turn into 0. Spans, lags and their steps also depend on the project settings, which a
 * fixture creates anew for each test, while hours per day feed a table of unit conversions.
 */
#include "FieldReading.h"

#include "ProjectSettings.h"

#include <gtest/gtest.h>

#include <memory>

using namespace InspectorFields;

namespace {

// Typing `inserted` over `length` characters at `start` of `current`.
TextChange typing(const char* current, qsizetype start, qsizetype length, const char* inserted)
{
    return TextChange{QString::fromUtf8(current), start, length, QString::fromUtf8(inserted)};
}
TextChange appending(const char* current, const char* inserted)
{
    // The size is taken after decoding, because positions count QString characters and not UTF-8
    // bytes.
    const QString text = QString::fromUtf8(current);
    return TextChange{text, text.size(), 0, QString::fromUtf8(inserted)};
}

class SettingsTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so a duration format set in one test
    // does not reach another.
    std::unique_ptr<ProjectSettings> settings = std::make_unique<ProjectSettings>(nullptr);
};

} // namespace

TEST(FieldFilterTest, TitlesTakeAtMostTwoHundredCharacters)
{
    const QString full(200, QLatin1Char('a'));
    const QString almost(199, QLatin1Char('a'));
    // The limit applies to the length after the edit: 200 + 1 is refused, 199 + 1 passes, and 200
    // - 2 + 2 stays at 200.
    EXPECT_FALSE(titleChangeAllowed(TextChange{full, 200, 0, QStringLiteral("b")}));
    EXPECT_TRUE(titleChangeAllowed(TextChange{almost, 199, 0, QStringLiteral("b")}));
    // A paste that would make 201 is refused whole; replacing keeps the length.
    EXPECT_FALSE(titleChangeAllowed(TextChange{almost, 0, 0, QStringLiteral("bc")}));
    EXPECT_TRUE(titleChangeAllowed(TextChange{full, 0, 2, QStringLiteral("bc")}));
    // A range past the end of the text is refused.
    EXPECT_FALSE(titleChangeAllowed(typing("abc", 2, 2, "")));
}

TEST(FieldFilterTest, NumberFieldsTakeDigitsOnePointAndTheirLimits)
{
    // An edit is judged by the text it would leave. "999999999.9" plus "9" only adds a decimal and
    // passes, while "999999999" plus "9" grows to ten digits and is refused. The same text can
    // pass in one field and fail in another: 10000 is too much for PersonUnits but not for
    // MaterialUnits. Deleting can raise a number too: without its point "1.99999" becomes 199999.
    // In the last row the edit starts at 5 in a text of two characters, so it is refused whatever
    // it inserts.
    const struct {
        NumberField field;
        TextChange change;
        bool allowed;
    } cases[] = {
        {NumberField::Completion, appending("12", ".5"), true},
        {NumberField::Completion, appending("12.5", "."), false},
        {NumberField::Completion, appending("10", "1"), false},  // 101
        {NumberField::Completion, appending("10", "0"), true},   // 100
        {NumberField::Completion, appending("", ","), false},    // a comma typed alone
        {NumberField::Completion, appending("", "1,5"), true},   // passes inside a paste
        {NumberField::Completion, appending("5", "a"), false},
        {NumberField::TaskCost, appending("999999999.9", "9"), true},
        {NumberField::TaskCost, appending("999999999", "9"), false},
        {NumberField::PersonUnits, appending("1000", "0"), false},
        {NumberField::MaterialUnits, appending("1000", "0"), true},
        {NumberField::MaterialUnits, appending("999999999", "0"), false},
        // A person's units shown as "1 000%": the leading number is 1.
        {NumberField::PersonUnits, typing("1 000%", 5, 0, "5"), true},
        {NumberField::CostPerHour, appending("999999.9", "9"), true},
        {NumberField::CostPerHour, appending("999999", "9"), false},
        {NumberField::Productivity, appending("99", "9"), true},
        {NumberField::Productivity, appending("999", "0"), false},
        // Deleting is taken only while the number stays within the limit.
        {NumberField::PersonUnits, typing("1.99999", 1, 1, ""), false},
        {NumberField::PersonUnits, typing("12", 0, 1, ""), true},
        {NumberField::CostPerUse, typing("12", 5, 0, "1"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.field) << " " << c.change.current.toStdString() << " + "
                                        << c.change.inserted.toStdString());
        EXPECT_EQ(numberChangeAllowed(c.field, c.change), c.allowed);
    }
}

TEST(FieldFilterTest, AmountsAndCountsHaveTheirLengths)
{
    EXPECT_FALSE(amountChangeAllowed(true, appending("10", "%"))); // "%" does not begin with a digit
    // With true as the first argument the result may have four characters but not five: "10%0"
    // passes and "100%0" does not.
    EXPECT_TRUE(amountChangeAllowed(true, appending("10%", "0")));
    EXPECT_FALSE(amountChangeAllowed(true, appending("100%", "0")));
    // A grouped thousand: deleting one character still leaves five.
    EXPECT_FALSE(amountChangeAllowed(true, typing("1 000%", 5, 1, "")));
    // Replacing all six characters leaves just "50", so an overlong text can still be typed over
    // in one go.
    EXPECT_TRUE(amountChangeAllowed(true, typing("1 000%", 0, 6, "50")));
    // With false the limit is nine characters, so the ninth digit passes and the tenth is refused.
    EXPECT_TRUE(amountChangeAllowed(false, appending("12345678", "9")));
    EXPECT_FALSE(amountChangeAllowed(false, appending("123456789", "0")));
    EXPECT_TRUE(amountChangeAllowed(false, appending("1", ",")));

    // A count takes a leading minus and at most five characters, but neither letters nor a point.
    EXPECT_TRUE(countChangeAllowed(appending("", "-3")));
    EXPECT_TRUE(countChangeAllowed(appending("1234", "5")));
    EXPECT_FALSE(countChangeAllowed(appending("12345", "6")));
    EXPECT_FALSE(countChangeAllowed(appending("1", "x")));
    EXPECT_FALSE(countChangeAllowed(appending("1", ".")));

    // Letters are dropped from the typed text but extra points stay, so "8.5.1" comes back
    // unchanged and it is left to the reading step to refuse it.
    EXPECT_EQ(hoursPerDayTyped(QStringLiteral("8a.5")), QStringLiteral("8.5"));
    EXPECT_EQ(hoursPerDayTyped(QStringLiteral("8.5.1")), QStringLiteral("8.5.1"));
}

TEST(FieldFilterTest, AValidatorGradesWholeTextsAndGivesTheirValues)
{
    // Intermediate is for texts that more typing can still complete, such as an empty field or a
    // lone point, and Invalid for those over the limit or malformed. A value comes only with
    // Acceptable, and for "1 000%" it is the leading number, 1.
    const struct {
        NumberField field;
        const char* text;
        InputState state;
        std::optional<double> value;
    } numbers[] = {
        {NumberField::Completion, "", InputState::Intermediate, std::nullopt},
        {NumberField::Completion, ".", InputState::Intermediate, std::nullopt},
        {NumberField::Completion, "12.5", InputState::Acceptable, 12.5},
        {NumberField::Completion, "101", InputState::Invalid, std::nullopt},
        {NumberField::Completion, "1.2.3", InputState::Invalid, std::nullopt},
        {NumberField::Completion, "x1", InputState::Invalid, std::nullopt},
        {NumberField::Productivity, "999", InputState::Acceptable, 999.0},
        {NumberField::PersonUnits, "1 000%", InputState::Acceptable, 1.0},
    };
    for (const auto& c : numbers) {
        SCOPED_TRACE(c.text);
        const Validation validation = validateNumber(c.field, QString::fromUtf8(c.text));
        EXPECT_EQ(validation.state, c.state);
        EXPECT_EQ(validation.value, c.value);
    }
    // An empty title is Intermediate and not Invalid, so the field can be cleared while a new
    // title is typed.
    EXPECT_EQ(validateTitle(QString()), InputState::Intermediate);
    EXPECT_EQ(validateTitle(QStringLiteral("Design")), InputState::Acceptable);
    EXPECT_EQ(validateTitle(QString(201, QLatin1Char('a'))), InputState::Invalid);
    EXPECT_EQ(validateTitle(QStringLiteral("a\tb")), InputState::Invalid);
    EXPECT_EQ(validateHoursPerDay(QStringLiteral("7.5")).value, 7.5);
    // A number above the day's length is not refused here but lowered to 24.
    EXPECT_EQ(validateHoursPerDay(QStringLiteral("30")).value, 24.0);
    // A trailing point after a digit already reads as a number, whereas a point alone does not
    // yet.
    EXPECT_EQ(validateHoursPerDay(QStringLiteral("7.")).state, InputState::Acceptable);
    EXPECT_EQ(validateHoursPerDay(QStringLiteral(".")).state, InputState::Intermediate);
    EXPECT_EQ(validateHoursPerDay(QStringLiteral("7h")).state, InputState::Invalid);
    EXPECT_EQ(validateHoursPerDay(QStringLiteral("7.5.")).state, InputState::Invalid);
}

TEST(FieldReadingTest, NumbersAreReadRoundedOrCutAndEmptyTextIsAnError)
{
    // Whole numbers round halves up, so 2.5 gives 3 and 0.5 gives 1. Costs are cut after two
    // decimals and not rounded: 1234.567 gives 1234.56. Plain multiplying and cutting would turn
    // 0.29 into 0.28, because the product falls just short of 29. A comma counts as the decimal
    // point.
    const struct {
        const char* text;
        std::optional<double> whole; // units, productivity, amounts
        std::optional<double> cost;
    } cases[] = {
        {"12.5", 13.0, 12.5},
        {"12.49", 12.0, 12.49},
        {"2.5", 3.0, 2.5},
        {"0.5", 1.0, 0.5},
        {"12,6", 13.0, 12.6},
        {"1 000%", 1000.0, 1000.0},
        {"1234.567", 1235.0, 1234.56},
        {"12.349", 12.0, 12.34},
        {"0.29", 0.0, 0.29},   // 0.29 * 100 is below 29 in binary
        {"1,5", 2.0, 1.5},
        {"", std::nullopt, std::nullopt},
        {"  ", std::nullopt, std::nullopt},
        {"abc", std::nullopt, std::nullopt},
        {"%", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        const Reading<double> whole = readWhole(text);
        const Reading<double> cost = readCost(text);
        EXPECT_EQ(whole.value, c.whole);
        EXPECT_EQ(cost.value, c.cost);
        // A reading carries either a value or an error text, never both and never neither, so
        // callers may test either one.
        EXPECT_EQ(whole.error.isEmpty(), c.whole.has_value());
        EXPECT_EQ(cost.error.isEmpty(), c.cost.has_value());
    }
}

TEST(FieldReadingTest, CompletionOfTasksAndMilestones)
{
    EXPECT_EQ(readCompletion(QStringLiteral("12.5"), false).value, 12.5f);
    // A milestone is either done or not: 40 becomes 100, and only 0 stays 0.
    EXPECT_EQ(readCompletion(QStringLiteral("40"), true).value, 100.0f);
    EXPECT_EQ(readCompletion(QStringLiteral("0"), true).value, 0.0f);
    EXPECT_EQ(readCompletion(QStringLiteral("12,5"), false).value, 12.5f);
    // A completion above 100 is an error and is not lowered to 100, unlike hours per day, which
    // are brought into their range.
    EXPECT_FALSE(readCompletion(QStringLiteral("101"), false).ok());
    // An emptied field keeps the completion it had.
    const Reading<float> empty = readCompletion(QString(), false);
    EXPECT_FALSE(empty.ok());
    EXPECT_FALSE(empty.error.isEmpty());
}

TEST_F(SettingsTest, SpansAndLagsAreReadInTheProjectsUnits)
{
    // A day has eight hours by default, so 2d is 2 * 8 * 3600 = 57600 seconds, and 3h is 3 * 3600
    // = 10800.
    EXPECT_EQ(readSpan(QStringLiteral("2d"), settings.get(), true).value, 57600.0);
    EXPECT_EQ(readSpan(QStringLiteral("3h"), settings.get(), false).value, 10800.0);
    // Empty and unreadable texts keep the old value instead of becoming 0.
    EXPECT_FALSE(readSpan(QString(), settings.get(), true).ok());
    EXPECT_FALSE(readSpan(QStringLiteral("soon"), settings.get(), true).ok());
    EXPECT_FALSE(readSpan(QStringLiteral("soon"), settings.get(), true).error.isEmpty());
    EXPECT_EQ(validateSpan(QStringLiteral("2d"), settings.get(), true).value, 57600.0);
    EXPECT_EQ(validateSpan(QStringLiteral("2 "), settings.get(), true).state, InputState::Acceptable);
    // The beginning of a unit name is already enough to be accepted. An unknown unit is only
    // Intermediate, so the user can go on and correct it.
    EXPECT_EQ(validateSpan(QStringLiteral("2 da"), settings.get(), true).state, InputState::Acceptable);
    EXPECT_EQ(validateSpan(QStringLiteral("2 x"), settings.get(), true).state, InputState::Intermediate);
    EXPECT_EQ(validateLag(QStringLiteral("-"), settings.get()).state, InputState::Intermediate);
    EXPECT_EQ(validateLag(QStringLiteral("-1d"), settings.get()).value, -28800.0);

    // Outer blanks are ignored, and a leading minus holds even with a plus after it: "-+1h" is
    // -3600. A sign without a readable span behind it is an error and not a lag of 0.
    const struct {
        const char* text;
        std::optional<double> seconds;
    } lags[] = {
        {"-1d", -28800.0}, {"+1d", 28800.0}, {"1d", 28800.0}, {"  -2h  ", -7200.0},
        {"-+1h", -3600.0}, {"-0h", 0.0},     {"", std::nullopt}, {"-", std::nullopt}, {"+x", std::nullopt},
    };
    for (const auto& c : lags) {
        SCOPED_TRACE(c.text);
        const Reading<double> read = readLag(QString::fromUtf8(c.text), settings.get());
        EXPECT_EQ(read.value, c.seconds);
        if (read.value) {
            // The comparison above cannot tell -0.0 from 0.0, because they are equal, so the sign
            // bit is checked separately. "-0h" has to come out as plain zero.
            EXPECT_FALSE(std::signbit(*read.value) && *read.value == 0.0);
        }
    }
}

TEST_F(SettingsTest, StepsFollowTheFirstShownOfHoursDaysAndWeeks)
{
    // With the default format the step is one hour.
    EXPECT_EQ(lagStep(settings.get()), 3600.0);
    settings->setDurationFormat({{3, true}});
    EXPECT_EQ(lagStep(settings.get()), 28800.0);
    // Key 3 gave a step of one eight-hour day, 28800. Key 4 gives five such days, 5 * 28800 =
    // 144000, and key 6 beside it changes nothing.
    settings->setDurationFormat({{4, true}, {6, true}});
    EXPECT_EQ(lagStep(settings.get()), 144000.0);
    settings->setDurationFormat({{6, true}});
    // Key 6 alone offers no step of its own, so the step falls back to one hour.
    EXPECT_EQ(lagStep(settings.get()), 3600.0);
}

TEST(HoursPerDayTest, ReadingLimitsAndAnEmptyFieldKeepsTheOldValue)
{
    // Numbers outside 0.1 to 24 are moved to the nearer limit, so "0" gives 0.1 and "30" gives 24.
    // Text that is no number gives an error instead of a limit.
    const struct {
        const char* text;
        std::optional<double> hours;
    } cases[] = {
        {"7.25", 7.25}, {"8", 8.0}, {"0", 0.1}, {"30", 24.0}, {"0.05", 0.1},
        {"", std::nullopt}, {"8.5.1", std::nullopt}, {".", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Reading<double> read = readHoursPerDay(QString::fromUtf8(c.text));
        EXPECT_EQ(read.value, c.hours);
        EXPECT_EQ(read.error.isEmpty(), c.hours.has_value());
    }
    // A step is one hour and its result is held to the same limits: 24 stays at 24, and 0.5 - 1
    // would be negative, so it ends at 0.1. An empty field has no number to step from and gives an
    // error.
    EXPECT_EQ(steppedHoursPerDay(QStringLiteral("24"), true).value, 24.0);
    EXPECT_EQ(steppedHoursPerDay(QStringLiteral("8"), true).value, 9.0);
    EXPECT_EQ(steppedHoursPerDay(QStringLiteral("0.5"), false).value, 0.1);
    EXPECT_EQ(steppedHoursPerDay(QStringLiteral("8"), false).value, 7.0);
    EXPECT_FALSE(steppedHoursPerDay(QString(), true).ok());
}

TEST(HoursPerDayTest, TheConversionsFollowTheDayAndKeepHoursAndMinutes)
{
    const QMap<int, double> before = ProjectSettings::defaultEffortUnitConversions();
    EXPECT_EQ(hoursPerDayText(before), QStringLiteral("8"));
    const QMap<int, double> after = conversionsForHoursPerDay(before, 7.25);
    // A day of 7.25 hours has 7.25 * 3600 = 26100 seconds. The longer units are multiples of the
    // day, 5, 20 and 240 times, so they all have to change with it.
    EXPECT_EQ(after.value(3), 26100.0);
    EXPECT_EQ(after.value(4), 5 * 26100.0);
    EXPECT_EQ(after.value(5), 20 * 26100.0);
    EXPECT_EQ(after.value(6), 240 * 26100.0);
    EXPECT_EQ(after.value(2), before.value(2));
    EXPECT_EQ(after.value(1), before.value(1));
    // value() returns 0 for a missing key, so the comparison above would not notice a key added
    // with 0. This one does.
    EXPECT_EQ(after.contains(1), before.contains(1));
    // The text is rounded to one decimal while the conversions keep the exact 7.25, so reading the
    // shown text back would give a slightly different day.
    EXPECT_EQ(hoursPerDayText(after), QStringLiteral("7.3"));
    EXPECT_EQ(hoursPerDayText(conversionsForHoursPerDay(before, 0.1)), QStringLiteral("0.1"));
}
