/*
 * Checks how amounts of time become unit texts such as "1d 2h" and how typed texts become amounts
 * again. Most tests build a formatter, run a table of cases through it and name the current row in
 * a trace, so a failure points at its input. Amounts go in as plain numbers, counted in hours or
 * seconds by a formatter setting, or as spans that carry their own copy of the formatter. The
 * tests share only constants and small helpers; the one that changes the process-wide default
 * locale puts it back. The last three tests look at the span itself: its length, equality and
 * descriptions.
 */
#include "RVTimeSpan.h"
#include "RVTimeSpanFormatter.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

// Readable texts in failure messages.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Unit codes of the project settings: 2 hours, 3 days.
QMap<int, bool> daysAndHours()
{
    // The value tells whether the unit is shown; a unit left out of the map is not shown, just
    // like one set to false.
    return { { 2, true }, { 3, true } };
}

// Seconds per unit, keyed by the same unit codes: an 8-hour day is 28800, a 40-hour week 144000, a
// 160-hour month 576000 and a 1920-hour year 6912000. These equal the built-in working time, so a
// formatter given this map reports standard work time.
QMap<int, double> standardConversions()
{
    return { { 2, 3600.0 }, { 3, 28800.0 }, { 4, 144000.0 }, { 5, 576000.0 }, { 6, 6912000.0 } };
}

// What the outline table and inspectors use: standard work time, days and hours.
RVTimeSpanFormatter usualFormatter()
{
    // Hours are the smaller of the two shown units, so in the tests below they take the fractions,
    // the rounding and typed numbers without a unit.
    RVTimeSpanFormatter formatter;
    formatter.setStandardWorkTime();
    formatter.setDisplayUnitsValues(daysAndHours());
    return formatter;
}

// Puts the whole amount into the seconds component, so 36000 seconds go in undivided and the
// formatter has to spread them over days and hours itself. The span copies the formatter at this
// point, so settings must be made before the call if the span is to have them.
QVariant spanOfSeconds(const RVTimeSpanFormatter& formatter, double seconds)
{
    RVTimeSpan span(formatter);
    span.setSeconds(seconds);
    return QVariant::fromValue(span);
}

// Zero defaults let a table row name only the components it expects. Designated initializers must
// follow the order of declaration, largest unit first, which is why the text "2 DAYS 1 week" is
// paired with weeks before days.
struct Components {
    double years = 0, months = 0, weeks = 0, days = 0, hours = 0, minutes = 0, seconds = 0;
};

// Compares exactly, without tolerance, so use it only where the arithmetic comes out exact. EXPECT
// instead of ASSERT shows the wrong components together in one run.
void expectComponents(const RVTimeSpan& span, const Components& expected)
{
    EXPECT_EQ(span.years(), expected.years);
    EXPECT_EQ(span.months(), expected.months);
    EXPECT_EQ(span.weeks(), expected.weeks);
    EXPECT_EQ(span.days(), expected.days);
    EXPECT_EQ(span.hours(), expected.hours);
    EXPECT_EQ(span.minutes(), expected.minutes);
    EXPECT_EQ(span.seconds(), expected.seconds);
}

// The full text is compared, so a changed wording in the formatter must be changed here too.
const QString ErrorText = QStringLiteral("Invalid time span format (formatter input error)");

} // namespace

TEST(RVTimeSpanFormatterTest, WritesAmountsWithTheUsualSettings)
{
    const RVTimeSpanFormatter formatter = usualFormatter();
    struct Case {
        const char* what;
        QVariant value;
        const char* text;
    };
    // With 8-hour days 36000 s is 28800 + 2 * 3600, hence "1d 2h", and the number 100 is 12 * 8 +
    // 4 hours, hence "12d 4h". Hours keep three decimals: 4 s is 0.00111 h and shows as 0.001,
    // while 1 s is 0.00028 h and shows as 0. A negative amount has one sign, in front of the first
    // unit.
    const Case cases[] = {
        { "36000 s", spanOfSeconds(formatter, 36000), "1d 2h" },
        { "28800 s", spanOfSeconds(formatter, 28800), "1d" },
        { "-36000 s", spanOfSeconds(formatter, -36000), "-1d 2h" },
        { "0 s", spanOfSeconds(formatter, 0), "0h" },
        { "0.4 s rounds to nothing", spanOfSeconds(formatter, 0.4), "0h" },
        { "1800 s", spanOfSeconds(formatter, 1800), "0.5h" },
        { "4 s", spanOfSeconds(formatter, 4), "0.001h" },
        { "1 s is a written zero", spanOfSeconds(formatter, 1), "0h" },
        { "number of hours", QVariant(100.0), "12d 4h" },
        { "negative number of hours", QVariant(-1.5), "-1.5h" },
        { "integer number", QVariant(8), "1d" },
        { "list stands for its first element", QVariantList { QVariant(10.0), QVariant(1.0) }, "1d 2h" },
        { "empty list", QVariantList {}, "" },
        { "no value", QVariant(), "" },
        { "text is not an amount", QVariant(QStringLiteral("10")), "" },
        { "infinity", QVariant(std::numeric_limits<double>::infinity()), "" },
        { "NaN", QVariant(std::numeric_limits<double>::quiet_NaN()), "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Qt treats a null and an empty QString as equal, so rows expecting "" accept either.
        EXPECT_EQ(formatter.stringForObjectValue(c.value), QString::fromUtf8(c.text));
    }
}

// An empty unit map leaves nothing to write an amount in, so even a zero gives an empty text and
// not a bare "0".
TEST(RVTimeSpanFormatterTest, WritesNothingWithoutShownUnits)
{
    RVTimeSpanFormatter formatter = usualFormatter();
    formatter.setDisplayUnitsValues({});
    EXPECT_EQ(formatter.stringForObjectValue(QVariant(100.0)), QString());
    EXPECT_EQ(formatter.stringForObjectValue(spanOfSeconds(formatter, 0)), QString());
    EXPECT_EQ(formatter.placeholderString(), QString());
}

TEST(RVTimeSpanFormatterTest, RoundsToWholeSecondsHalvesAwayFromZero)
{
    RVTimeSpanFormatter formatter;
    // Code 0 stands for seconds. With no larger unit shown, the text is the rounded amount itself.
    formatter.setDisplayUnitsValues({ { 0, true } });
    struct Case {
        double seconds;
        const char* text;
    };
    // Halves move away from zero on both sides, so -2.5 becomes -3. An amount that rounds to zero
    // loses its sign: -0.4 gives "0s", not "-0s".
    const Case cases[] = { { 0.5, "1s" }, { 2.5, "3s" }, { -2.5, "-3s" }, { 2.4999, "2s" }, { -0.4, "0s" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(formatter.stringForObjectValue(spanOfSeconds(formatter, c.seconds)), QString::fromUtf8(c.text));
    }
}

TEST(RVTimeSpanFormatterTest, WritesVerboseWords)
{
    RVTimeSpanFormatter formatter;
    formatter.setStandardWorkTime();
    formatter.setUseVerboseFormat(true);
    formatter.setDisplayUnitsValues({ { 3, true } });
    struct Case {
        double seconds;
        const char* text;
    };
    // The word follows the size of the written number, sign aside: 43200 / 28800 = 1.5 takes the
    // plural, 0.5 and 1 the singular. An amount of exactly zero takes the plural with no blank
    // before it.
    const Case cases[] = {
        { 28800, "1 day" },
        { 43200, "1.5 days" },
        { 14400, "0.5 day" },
        { 57600, "2 days" },
        { 0, "0days" },
        { -43200, "-1.5 days" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(formatter.stringForObjectValue(spanOfSeconds(formatter, c.seconds)), QString::fromUtf8(c.text));
    }

    formatter.setDisplayUnitsValues(daysAndHours());
    EXPECT_EQ(formatter.stringForObjectValue(spanOfSeconds(formatter, 36000)), QStringLiteral("1 day 2 hours"));
    // A written zero goes through the unit text, with its blank.
    EXPECT_EQ(formatter.stringForObjectValue(spanOfSeconds(formatter, 1)), QStringLiteral("0 hour"));
}

// Both switches are on at once here, and the short forms win in writing and in reading.
TEST(RVTimeSpanFormatterTest, ArchiveUnitStringsWinOverVerboseWords)
{
    RVTimeSpanFormatter formatter = usualFormatter();
    formatter.setUseVerboseFormat(true);
    formatter.setUsesArchiveUnitStrings(true);
    EXPECT_EQ(formatter.stringForObjectValue(spanOfSeconds(formatter, 36000)), QStringLiteral("1d 2h"));
    EXPECT_EQ(formatter.stringForObjectValue(spanOfSeconds(formatter, 0)), QStringLiteral("0h"));

    // From here on reading yields a span with separate components instead of one number, so the
    // units the text named can be checked.
    formatter.setShouldReturnNumber(false);
    QVariant value;
    // "months" is recognised by its "mo" and "2min" by its "m"; the letters left over add nothing.
    // The two month entries add up, 2 + 3 = 5.
    ASSERT_TRUE(formatter.getObjectValue(&value, QStringLiteral("2 months 3mo 1d 2min"), nullptr));
    // Only the abbreviations are matched, "mo" before "m".
    expectComponents(value.value<RVTimeSpan>(), { .months = 5, .days = 1, .minutes = 2 });
}

// Sets a rounding interval on purpose: 1.1 hours stays "1.1h" for editing, while the display text
// becomes "> 1h". A zero span edits as an empty text but the number 0.0 as "0h", so the two kinds
// of zero must be kept apart.
TEST(RVTimeSpanFormatterTest, EditingTextIsUnroundedAndEmptyForZeroSpans)
{
    RVTimeSpanFormatter formatter = usualFormatter();
    formatter.setRoundingInterval(0.25);
    EXPECT_EQ(formatter.editingStringForObjectValue(spanOfSeconds(formatter, 0)), QString());
    EXPECT_EQ(formatter.editingStringForObjectValue(QVariant()), QString());
    EXPECT_EQ(formatter.editingStringForObjectValue(QVariant(0.0)), QStringLiteral("0h"));
    EXPECT_EQ(formatter.editingStringForObjectValue(QVariant(1.1)), QStringLiteral("1.1h"));
    EXPECT_EQ(formatter.stringForObjectValue(QVariant(1.1)), QStringLiteral("> 1h"));
    EXPECT_EQ(formatter.placeholderString(), QStringLiteral("0h"));
}

TEST(RVTimeSpanFormatterTest, RoundsTheSmallestUnitToTheIntervalAndMarksIt)
{
    RVTimeSpanFormatter formatter = usualFormatter();
    // The interval counts in the smallest shown unit, so here it is a quarter of an hour.
    formatter.setRoundingInterval(0.25);
    struct Case {
        double hours;
        const char* text;
    };
    // 1.1 / 0.25 is 4.4 steps, which rounds to 4, or 1 hour; the true amount is larger, hence ">".
    // 1.2 / 0.25 is 4.8 steps, which rounds to 5, or 1.25 hours, hence "<". The mark compares
    // sizes without the sign, so -1.1 is "> -1h". 8.1 hours is a day and 0.1 hour; the hours round
    // to zero and are left out, but the mark stays.
    const Case cases[] = {
        { 1.1, "> 1h" },
        { 1.2, "< 1.25h" },
        { 1.125, "> 1h" }, // exactly half a step rounds down
        { 1.25, "1.25h" },
        { 0.1, "> 0h" },
        { -1.1, "> -1h" },
        { 8.1, "> 1d" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hours);
        EXPECT_EQ(formatter.stringForObjectValue(QVariant(c.hours)), QString::fromUtf8(c.text));
    }
}

// In this form the components are not added up and split again: 30 hours stay 30 although a day
// has 8. A span with nothing set gives an empty text, where the usual form writes "0h".
TEST(RVTimeSpanFormatterTest, ComponentFormWritesTheSpanAsItStands)
{
    RVTimeSpanFormatter formatter = usualFormatter();
    formatter.setDisplayUnmodifiedTimeSpan(true);
    RVTimeSpan span(formatter);
    span.setDays(-3);
    span.setHours(30);
    span.setMinutes(1.5);
    // Minutes are not shown but written; only the first unit carries the sign.
    EXPECT_EQ(formatter.stringForObjectValue(QVariant::fromValue(span)), QStringLiteral("-3d 30h 1.5m"));
    EXPECT_EQ(formatter.stringForObjectValue(QVariant::fromValue(RVTimeSpan(formatter))), QString());
}

TEST(RVTimeSpanFormatterTest, ReadsTypedText)
{
    RVTimeSpanFormatter formatter = usualFormatter();
    formatter.setShouldReturnNumber(false);
    struct Case {
        const char* text;
        Components expected;
    };
    // A number without a unit counts in the smallest shown unit, so "5" is 5 hours; a unit without
    // a number counts once, so "day" is 1 day. A sign holds until the next one: "-1d 2h" makes
    // both negative, "-1d +2h" only the days. Point and comma both mark decimals, and repeated
    // units add up. A leading "<" or ">" is skipped, so a rounded display text can be read back.
    // An unfinished fraction after a good amount is dropped.
    const Case cases[] = {
        { "2d 4h", { .days = 2, .hours = 4 } },
        { "1.5w", { .weeks = 1.5 } },
        { "1,5w", { .weeks = 1.5 } },
        { "3/4d", { .days = 0.75 } },
        { "day", { .days = 1 } },
        { "x", { .hours = 1 } },
        { "5", { .hours = 5 } },
        { "5.", { .hours = 5 } },
        { "2 hrs", { .hours = 2 } },
        { "2 Hours", { .hours = 2 } },
        { "2 DAYS 1 week", { .weeks = 1, .days = 2 } },
        { "2mo", { .months = 2 } },
        { "2m", { .minutes = 2 } },
        { "2 mins 3 sec 1y", { .years = 1, .minutes = 2, .seconds = 3 } },
        { "-1d 2h", { .days = -1, .hours = -2 } },
        { "1d -2h", { .days = 1, .hours = -2 } },
        { "-1d +2h", { .days = -1, .hours = 2 } },
        { "2d junk", { .days = 2 } },
        { "2d 4", { .days = 2, .hours = 4 } },
        { "1d 1d", { .days = 2 } },
        { "< 2d", { .days = 2 } },
        { "> -1h", { .hours = -1 } },
        { "1d 3/", { .days = 1 } },
        { "1d 3/x", { .days = 1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QVariant value;
        QString error;
        // ASSERT leaves the whole test, not just this row, so the rows after a failing one are not
        // run.
        ASSERT_TRUE(formatter.getObjectValue(&value, QString::fromUtf8(c.text), &error));
        EXPECT_TRUE(error.isEmpty());
        // QVariant::value gives a default-made object when the type does not match, so the type is
        // checked first; otherwise a wrong type could pass as an empty span.
        ASSERT_EQ(value.typeId(), qMetaTypeId<RVTimeSpan>());
        expectComponents(value.value<RVTimeSpan>(), c.expected);
    }
}

TEST(RVTimeSpanFormatterTest, ReadingFailsOrYieldsNoValue)
{
    RVTimeSpanFormatter formatter = usualFormatter();
    formatter.setShouldReturnNumber(false);
    // NoValue is success with an invalid variant, ZeroSpan is success with a span of nothing, and
    // Failure returns false.
    enum class Outcome { NoValue, ZeroSpan, Failure };
    struct Case {
        const char* text;
        // Whether the caller passes a place for the error text. It belongs to the case because it
        // can change the outcome and not only the message.
        bool withErrorPlace;
        Outcome outcome;
    };
    // Blanks alone or a lone "-" fail when an error place is given but read as a zero span without
    // one. "3/x" fails either way, although the same fraction after "1d" is merely dropped in the
    // test above.
    const Case cases[] = {
        { "", true, Outcome::NoValue },
        { "", false, Outcome::NoValue },
        { "3/", true, Outcome::NoValue },
        { ".", true, Outcome::NoValue },
        { "3/x", true, Outcome::Failure },
        { "3/x", false, Outcome::Failure },
        { "   ", true, Outcome::Failure },
        { "   ", false, Outcome::ZeroSpan },
        { "-", true, Outcome::Failure },
        { "-", false, Outcome::ZeroSpan },
        { "/", true, Outcome::Failure },
        // A zero divisor or a number beyond a double never becomes an amount.
        { "3/0d", true, Outcome::Failure },
        { "3/0d", false, Outcome::Failure },
        { "1d 3/0,0h", false, Outcome::Failure },
        { "0/0", false, Outcome::Failure },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.withErrorPlace ? " with error place" : " without error place"));
        // A marker that reading would not produce, so a failing read that still wrote to the value
        // is noticed.
        const QVariant untouched(QStringLiteral("untouched"));
        QVariant value = untouched;
        QString error;
        const bool ok = formatter.getObjectValue(&value, QString::fromUtf8(c.text), c.withErrorPlace ? &error : nullptr);
        switch (c.outcome) {
        case Outcome::NoValue:
            EXPECT_TRUE(ok);
            EXPECT_FALSE(value.isValid());
            break;
        case Outcome::ZeroSpan:
            EXPECT_TRUE(ok);
            ASSERT_EQ(value.typeId(), qMetaTypeId<RVTimeSpan>());
            EXPECT_TRUE(value.value<RVTimeSpan>().isZero());
            break;
        case Outcome::Failure:
            EXPECT_FALSE(ok);
            EXPECT_EQ(value, untouched);
            // Without an error place the local string was never handed over, so it must still be
            // empty.
            EXPECT_EQ(error, c.withErrorPlace ? ErrorText : QString());
            break;
        }
    }
}

TEST(RVTimeSpanFormatterTest, NumbersTooLargeForADoubleFailToRead)
{
    const RVTimeSpanFormatter formatter = usualFormatter();
    // A double ends near 1.8e308, so 400 nines overflow.
    const QString huge = QString(400, u'9') + QStringLiteral("h");
    QString error;
    QVariant value;
    EXPECT_FALSE(formatter.getObjectValue(&value, huge, &error));
    EXPECT_EQ(error, ErrorText);
    EXPECT_FALSE(formatter.getObjectValue(&value, huge, nullptr));
    // Dividing by infinity gives an ordinary 0, so checking only the quotient would let this text
    // through; the divisor itself has to be refused.
    EXPECT_FALSE(formatter.getObjectValue(&value, QStringLiteral("1/") + huge, nullptr));
    // Each number fits, their sum in seconds does not.
    const QString big = QString(305, u'9') + QStringLiteral("y");
    // About 1e305 years times 6912000 seconds is near 6.9e311, beyond the range of a double. The
    // value has not been written by the failed reads before it either, so it is still invalid
    // below.
    EXPECT_FALSE(formatter.getObjectValue(&value, big, nullptr));
    EXPECT_FALSE(value.isValid());
    EXPECT_FALSE(formatter.timeSpanValueForString(huge, &error).isValid());
}

TEST(RVTimeSpanFormatterTest, ReadsNumbersOfHoursOrSeconds)
{
    RVTimeSpanFormatter formatter = usualFormatter();
    QVariant value;
    // With the default settings the result is a double in hours: 2 * 8 + 4 = 20.
    ASSERT_TRUE(formatter.getObjectValue(&value, QStringLiteral("2d 4h"), nullptr));
    EXPECT_EQ(value.typeId(), QMetaType::Double);
    EXPECT_EQ(value.toDouble(), 20.0);

    // The switch works in both directions: the same text now reads as 20 * 3600 = 72000, and the
    // number 36000 is written as seconds, not hours.
    formatter.setFloatValuesInSeconds(true);
    ASSERT_TRUE(formatter.getObjectValue(&value, QStringLiteral("2d 4h"), nullptr));
    EXPECT_EQ(value.toDouble(), 72000.0);
    EXPECT_EQ(formatter.timeSpanValueForString(QStringLiteral("1d"), nullptr).toDouble(), 28800.0);
    EXPECT_EQ(formatter.stringForObjectValue(QVariant(36000.0)), QStringLiteral("1d 2h"));
}

TEST(RVTimeSpanFormatterTest, ReadsWithNoUnitShownByDroppingBareNumbers)
{
    RVTimeSpanFormatter formatter;
    formatter.setDisplayUnitsValues({});
    formatter.setFloatValuesInSeconds(true);
    QVariant value;
    // The bare 5 has no shown unit to fall back on and adds nothing, while "2m" names its unit and
    // counts although minutes are not shown: 2 * 60 = 120.
    ASSERT_TRUE(formatter.getObjectValue(&value, QStringLiteral("5 2m"), nullptr));
    EXPECT_EQ(value.toDouble(), 120.0);
}

TEST(RVTimeSpanFormatterTest, LargeAmountsKeepEverySecond)
{
    RVTimeSpanFormatter formatter = usualFormatter();
    formatter.setDisplaySeconds(true);
    // 10000001 hours are 1250000 days of 8 hours and 1 hour over. Writing with too few digits, or
    // in exponent form, would lose that hour on the way back.
    const double hours = 10000001.0;
    const QString text = formatter.stringForObjectValue(QVariant(hours));
    EXPECT_EQ(text, QStringLiteral("1250000d 1h"));
    QVariant value;
    ASSERT_TRUE(formatter.getObjectValue(&value, text, nullptr));
    EXPECT_EQ(value.toDouble(), hours);

    // Seven seconds past a whole number of days. The hours come out as zero and are left out, so
    // the text goes from days straight to seconds.
    const double seconds = 10000000.0 * 3600.0 + 7.0;
    const QString secondsText = formatter.stringForObjectValue(spanOfSeconds(formatter, seconds));
    EXPECT_EQ(secondsText, QStringLiteral("1250000d 7s"));
    formatter.setFloatValuesInSeconds(true);
    ASSERT_TRUE(formatter.getObjectValue(&value, secondsText, nullptr));
    EXPECT_EQ(value.toDouble(), seconds);

    // This replaces the shown units altogether, including the seconds switched on above; the 36
    // seconds in 0.01 hour therefore appear as a fraction of an hour.
    formatter.setDisplayUnitsValues({ { 2, true } });
    formatter.setFloatValuesInSeconds(false);
    EXPECT_EQ(formatter.stringForObjectValue(QVariant(10000001.01)), QStringLiteral("10000001.01h"));
}

TEST(RVTimeSpanFormatterTest, TextDoesNotDependOnTheLocale)
{
    // Puts the default locale back even when an assertion leaves early.
    struct DefaultLocaleGuard {
        // A default-made QLocale is the default locale of that moment, so the guard must exist
        // before the first setDefault below.
        QLocale previous;
        ~DefaultLocaleGuard() { QLocale::setDefault(previous); }
    } guard;
    // Languages whose decimal sign, digit grouping or digits can differ from those of the C
    // locale.
    const QLocale::Language languages[] = { QLocale::C, QLocale::German, QLocale::French, QLocale::Arabic,
        QLocale::Persian, QLocale::Hindi };
    for (QLocale::Language language : languages) {
        QLocale::setDefault(QLocale(language));
        SCOPED_TRACE(QLocale().name().toStdString());
        // Made after the locale is switched, so a formatter that picked up the locale when
        // constructed would be caught as well.
        RVTimeSpanFormatter formatter = usualFormatter();
        EXPECT_EQ(formatter.stringForObjectValue(spanOfSeconds(formatter, 1800)), QStringLiteral("0.5h"));
        EXPECT_EQ(formatter.stringForObjectValue(QVariant(10000001.0)), QStringLiteral("1250000d 1h"));
        EXPECT_EQ(formatter.stringForObjectValue(QVariant(1.25)), QStringLiteral("1.25h"));

        QVariant value;
        ASSERT_TRUE(formatter.getObjectValue(&value, QStringLiteral("1.5d"), nullptr));
        EXPECT_EQ(value.toDouble(), 12.0);
        ASSERT_TRUE(formatter.getObjectValue(&value, QStringLiteral("1,5d"), nullptr));
        EXPECT_EQ(value.toDouble(), 12.0);
        ASSERT_TRUE(formatter.getObjectValue(&value, QStringLiteral("1234567h"), nullptr));
        EXPECT_EQ(value.toDouble(), 1234567.0);

        RVTimeSpan span(formatter);
        span.setDays(1.5);
        EXPECT_EQ(span.shortDescription(), QStringLiteral(" 1.5d"));
    }
}

TEST(RVTimeSpanFormatterTest, WritesNumbersWithoutLocale)
{
    struct Case {
        double number;
        int fractionDigits;
        const char* text;
    };
    // The count is an upper limit on decimals: trailing zeros go, and 2.9996 rounds up to a plain
    // 3. A small negative that rounds to zero loses its sign, and infinity gives an empty text.
    const Case cases[] = {
        { 0.5, 3, "0.5" },
        { 0.001, 3, "0.001" },
        { 12, 3, "12" },
        { 1.25, 3, "1.25" },
        { 0.0004, 3, "0" },
        { 2.9996, 3, "3" },
        { 1234567.125, 3, "1234567.125" },
        { -0.0001, 3, "0" },
        { 12.4, 0, "12" },
        { std::numeric_limits<double>::infinity(), 3, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(RVTimeSpanFormatter::numberString(c.number, c.fractionDigits), QString::fromUtf8(c.text));
    }
}

TEST(RVTimeSpanFormatterTest, ScansTheLongestNumberAtTheFront)
{
    struct Case {
        const char* text;
        // How many characters the number used up; zero means the text does not start with a
        // number.
        qsizetype taken;
        double number;
    };
    // A separator is taken only when a digit follows, so "1." uses one character and "1.2.3" stops
    // after "1.2". The comma is a decimal sign and never groups thousands: "1,000" is 1, with five
    // characters used. Signs are not part of the number.
    const Case cases[] = {
        { "12abc", 2, 12 },
        { "1.5d", 3, 1.5 },
        { "1,5", 3, 1.5 },
        { "1.", 1, 1 },
        { "1,x", 1, 1 },
        { ".5", 2, 0.5 },
        { "1.2.3", 3, 1.2 },
        { "1,000", 5, 1 },
        { "007", 3, 7 },
        { ",", 0, 0 },
        { "-1", 0, 0 },
        { "abc", 0, 0 },
        { "", 0, 0 },
        { "\u0661\u0662", 0, 0 }, // Arabic-Indic digits are not ours
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        double number = -1;
        EXPECT_EQ(RVTimeSpanFormatter::scanNumber(QString::fromUtf8(c.text), &number), c.taken);
        if (c.taken > 0) {
            EXPECT_EQ(number, c.number);
        }
    }
    double number = 0;
    // Overflow is not a scan failure: the 400 digits are used up and the number is infinite, so a
    // caller has to test for that itself.
    EXPECT_EQ(RVTimeSpanFormatter::scanNumber(QString(400, u'9'), &number), 400);
    EXPECT_TRUE(std::isinf(number));
    // Two characters, 400 zeros and the final 1 make 403. The value, 1e-401, is below the smallest
    // double and becomes 0.
    EXPECT_EQ(RVTimeSpanFormatter::scanNumber(QStringLiteral("0.") + QString(400, u'0') + u'1', &number), 403);
    EXPECT_EQ(number, 0.0);
}

TEST(RVTimeSpanFormatterTest, SplitsNumbersOverTheShownUnits)
{
    RVTimeSpanFormatter formatter = usualFormatter();
    struct Case {
        double number;
        Components expected;
    };
    // The sign goes to each component that takes a share: -100 hours are -12 days and -4 hours.
    // Exactly zero leaves the components at zero.
    const Case cases[] = {
        { 100, { .days = 12, .hours = 4 } },
        { -100, { .days = -12, .hours = -4 } },
        { 0.25, { .hours = 0.25 } },
        { 0, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        expectComponents(formatter.timeSpanValueForNumberValue(QVariant(c.number)), c.expected);
    }
    formatter.setFloatValuesInSeconds(true);
    expectComponents(formatter.timeSpanValueForNumberValue(QVariant(36000.0)), { .days = 1, .hours = 2 });
    // NaN and text are not numbers to split and give a span of zeros, not an error.
    expectComponents(formatter.timeSpanValueForNumberValue(QVariant(std::nan(""))), {});
    expectComponents(formatter.timeSpanValueForNumberValue(QVariant(QStringLiteral("5"))), {});
}

TEST(RVTimeSpanFormatterTest, ProjectConversionsAndShownUnits)
{
    RVTimeSpanFormatter formatter;
    // Bits run from years at 0 to seconds at 6, the reverse of the settings codes, so the bit is 6
    // minus the code. A new formatter shows seconds only.
    EXPECT_EQ(formatter.displayUnits(), 1u << 6);
    EXPECT_TRUE(formatter.displaySeconds());

    formatter.setStandardWorkTimeProject(standardConversions());
    EXPECT_TRUE(formatter.isStandardWorkTime());
    // True while the unit lengths are those of the given conversions, and false below once
    // calendar time has replaced them.
    EXPECT_TRUE(formatter.isStandardCalendarTimeProject(standardConversions()));
    formatter.setStandardCalendarTime();
    EXPECT_TRUE(formatter.isStandardCalendarTime());
    EXPECT_FALSE(formatter.isStandardCalendarTimeProject(standardConversions()));

    // 27000 / 3600 = 7.5 hours. The lengths of the missing units become 0 and do not keep their
    // earlier values.
    formatter.setStandardWorkTimeProject({ { 3, 27000.0 } });
    EXPECT_EQ(formatter.hoursPerDay(), 7.5);
    EXPECT_EQ(formatter.hoursPerWeek(), 0.0);
    EXPECT_EQ(formatter.hoursPerYear(), 0.0);

    // Codes 0, 2 and 6 end up as bits 6, 4 and 0; the entry for days is present but false and sets
    // no bit.
    formatter.setDisplayUnitsValues({ { 0, true }, { 2, true }, { 3, false }, { 6, true } });
    EXPECT_TRUE(formatter.displaySeconds());
    EXPECT_TRUE(formatter.displayHours());
    EXPECT_TRUE(formatter.displayYears());
    EXPECT_FALSE(formatter.displayDays());
    EXPECT_FALSE(formatter.displayMinutes());
    EXPECT_EQ(formatter.displayUnits(), (1u << 0) | (1u << 4) | (1u << 6));
}

TEST(RVTimeSpanFormatterTest, UnitsWithoutLengthTakeNoShareWhenWriting)
{
    RVTimeSpanFormatter formatter;
    // A project whose conversions lack the day entry.
    formatter.setStandardWorkTimeProject({ { 2, 3600.0 } });
    formatter.setDisplayUnitsValues(daysAndHours());
    // The day is shown but has length 0, so it has to be passed over before anything is divided by
    // it; the whole 36000 seconds fall to the hours.
    EXPECT_EQ(formatter.stringForObjectValue(spanOfSeconds(formatter, 36000)), QStringLiteral("10h"));
    expectComponents(formatter.timeSpanValueForNumberValue(QVariant(10.0)), { .hours = 10 });
}

TEST(RVTimeSpanFormatterTest, DaysOfFractionalHoursSplitCleanly)
{
    // Days of 8h 10min and 4h 10min: their hours are no exact binary
    // fractions, yet whole days must come out whole.
    struct Case {
        double daySeconds;
        double seconds;
        const char* text;
    };
    // 29400 s is 8.1666... hours and 15000 s is 4.1666... hours. Splitting by such rounded
    // fractions could turn two days into one day and almost a day of hours. The last row stays a
    // minute short of a day: 14940 / 3600 = 4.15 hours.
    const Case cases[] = {
        { 29400, 2 * 29400.0, "2d" },
        { 29400, 3 * 29400.0 + 3600.0, "3d 1h" },
        { 29400, 1000 * 29400.0, "1000d" },
        { 15000, 2 * 15000.0, "2d" },
        { 15000, 2 * 15000.0 + 1800.0, "2d 0.5h" },
        { 15000, 15000.0 - 60.0, "4.15h" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.daySeconds) + " " + std::to_string(c.seconds));
        QMap<int, double> conversions = standardConversions();
        // Only the day changes; the other conversions stay as they were.
        conversions[3] = c.daySeconds;
        RVTimeSpanFormatter formatter;
        formatter.setStandardWorkTimeProject(conversions);
        formatter.setDisplayUnitsValues(daysAndHours());
        EXPECT_EQ(formatter.stringForObjectValue(spanOfSeconds(formatter, c.seconds)), QString::fromUtf8(c.text));
        // Numbers of hours are split the same way.
        const RVTimeSpan span = formatter.timeSpanValueForNumberValue(QVariant(c.seconds / 3600.0));
        // The expected days come from whole seconds, where the division is exact for whole days.
        // The hours passed through a division by 3600, so they are compared with a tolerance.
        EXPECT_EQ(span.days(), std::floor(c.seconds / c.daySeconds));
        EXPECT_NEAR(span.hours(), std::fmod(c.seconds, c.daySeconds) / 3600.0, 1e-9);
    }
}

TEST(RVTimeSpanFormatterTest, ProjectSettingsTexts)
{
    const QMap<int, double> conversions = standardConversions();
    struct Case {
        double seconds;
        const char* duration;
        const char* timeBuffer;
    };
    // Duration and effort share one expected text. The buffer text differs only by a "+" in front
    // of amounts that are not negative, zero included.
    const Case cases[] = {
        { 36000, "1d 2h", "+1d 2h" },
        { -36000, "-1d 2h", "-1d 2h" },
        { 0, "0h", "+0h" },
        { 0.4, "0h", "+0h" },
        { 1800, "0.5h", "+0.5h" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(RVTimeSpanFormatter::parceDurationNSTimeInterval(c.seconds, conversions, daysAndHours()),
            QString::fromUtf8(c.duration));
        EXPECT_EQ(RVTimeSpanFormatter::parceEffortNSTimeInterval(c.seconds, conversions, daysAndHours()),
            QString::fromUtf8(c.duration));
        EXPECT_EQ(RVTimeSpanFormatter::parceTimeBufferNSTimeInterval(c.seconds, conversions, daysAndHours()),
            QString::fromUtf8(c.timeBuffer));
    }
    // With no units shown, not even the "+" may be left standing.
    EXPECT_EQ(RVTimeSpanFormatter::parceTimeBufferNSTimeInterval(36000, conversions, {}), QString());
    // A 7.5-hour day.
    QMap<int, double> shortDays = conversions;
    shortDays[3] = 27000.0;
    // 36000 - 27000 leaves 9000 seconds, which is 2.5 hours.
    EXPECT_EQ(RVTimeSpanFormatter::parceEffortNSTimeInterval(36000, shortDays, daysAndHours()),
        QStringLiteral("1d 2.5h"));
    // The amount is rounded to whole seconds before it is split.
    EXPECT_EQ(RVTimeSpanFormatter::parceDurationNSTimeInterval(1.6, conversions, { { 0, true } }),
        QStringLiteral("2s"));
}

TEST(RVTimeSpanFormatterTest, UnitTableOrderAndWords)
{
    const auto& units = RVTimeSpanFormatter::timeSpanUnits();
    const char* abbreviations[] = { "y", "mo", "w", "d", "h", "m", "s" };
    const double lengths[] = { 1920 * 3600.0, 160 * 3600.0, 40 * 3600.0, 8 * 3600.0, 3600, 60, 1 };
    // Left without any settings, so the lengths checked below also pin the defaults: working time
    // with 8-hour days, not calendar time.
    const RVTimeSpanFormatter formatter;
    for (int index = 0; index < RVTimeSpanFormatter::UnitCount; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(units[index].abbreviatedString(), QString::fromUtf8(abbreviations[index]));
        // With no translation installed the English words stand.
        EXPECT_EQ(RVTimeSpanFormatter::localizedAbbreviationStringForUnits(index), units[index].abbreviatedString());
        EXPECT_EQ(RVTimeSpanFormatter::localizedPluralStringForUnits(index), units[index].pluralString());
        EXPECT_EQ(RVTimeSpanFormatter::localizedSingularStringForUnits(index), units[index].singularString());
        EXPECT_EQ(units[index].lengthForFormatter(formatter), lengths[index]);
    }
    // One past seconds, the last unit; such an index gives an empty text.
    EXPECT_EQ(RVTimeSpanFormatter::localizedPluralStringForUnits(7), QString());
}

TEST(RVTimeSpanTest, SecondsFollowTheFormattersUnitLengths)
{
    RVTimeSpanFormatter formatter;
    formatter.setStandardWorkTime();
    RVTimeSpan span(formatter);
    span.setYears(1);
    span.setMonths(1);
    span.setWeeks(1);
    span.setDays(1);
    span.setHours(1);
    span.setMinutes(1);
    span.setSeconds(1);
    // 2129 hours are 7664400 seconds, and the minute and the second add 61. These are whole
    // numbers, so the exact comparison holds.
    EXPECT_EQ(span.floatValueInSeconds(), (1920 + 160 + 40 + 8 + 1) * 3600.0 + 61);
    EXPECT_EQ(span.floatValue(), span.floatValueInSeconds() / 3600.0);

    // The span keeps the formatter as it was when the span was made.
    formatter.setStandardCalendarTime();
    formatter.setFloatValuesInSeconds(true);
    EXPECT_EQ(span.floatValueInSeconds(), (1920 + 160 + 40 + 8 + 1) * 3600.0 + 61);
    EXPECT_TRUE(span.cByFormatter().isStandardWorkTime());

    // Made after the switch, so its day has 24 hours and its float value counts in seconds.
    RVTimeSpan calendarSpan(formatter);
    calendarSpan.setDays(1);
    EXPECT_EQ(calendarSpan.floatValue(), 86400.0);
}

TEST(RVTimeSpanTest, ZeroAndEquality)
{
    RVTimeSpanFormatter workTime;
    RVTimeSpanFormatter calendarTime;
    calendarTime.setStandardCalendarTime();
    RVTimeSpan a(workTime);
    EXPECT_TRUE(a.isZero());
    // A NaN component counts as something set, so the span is not zero.
    a.setMinutes(std::nan(""));
    EXPECT_FALSE(a.isZero());
    EXPECT_TRUE(a == a); // bit for bit, so even with a NaN component
    // The NaN has to go before the comparison with b, whose minutes are a plain 0.
    a.setMinutes(0);
    a.setDays(2);

    RVTimeSpan b(calendarTime);
    b.setDays(2);
    EXPECT_TRUE(a == b); // formatters are not compared
    // QVariant compares through the type's own equality, so the differing formatters do not matter
    // here either.
    EXPECT_TRUE(QVariant::fromValue(a) == QVariant::fromValue(b));
    b.setHours(-0.0);
    EXPECT_FALSE(a == b); // bit for bit: -0 is not 0
}

TEST(RVTimeSpanTest, ShortDescriptionAndDateComponents)
{
    // The braces matter: with round brackets this line would declare a function, not a span.
    RVTimeSpan span{ RVTimeSpanFormatter() };
    EXPECT_EQ(span.shortDescription(), QString());
    span.setYears(2);
    span.setDays(1.5);
    span.setHours(-0.25);
    span.setSeconds(1234567);
    // Each unit that is set comes with a blank before it, so the text starts with one. Numbers
    // have six significant digits, so 1234567 loses its last digit here.
    EXPECT_EQ(span.shortDescription(), QStringLiteral(" 2y 1.5d -0.25h 1.23457e+06s"));

    // Fractions are rounded down, not cut off: 1.5 days become 1, but -0.25 hours become -1.
    const RVTimeSpan::DateComponentsValue components = span.dateComponentsValue();
    EXPECT_EQ(components.year, 2);
    EXPECT_EQ(components.month, 0);
    EXPECT_EQ(components.day, 1);
    EXPECT_EQ(components.hour, -1);
    EXPECT_EQ(components.second, 1234567);
}
