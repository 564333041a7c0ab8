#include "CVLengthFormatter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const QLocale metric(QLocale::English, QLocale::UnitedKingdom);
const QLocale imperial(QLocale::English, QLocale::UnitedStates);

TEST(CVLengthFormatterTest, TypedLengthsReadAsTheirSumInMetres)
{
    const struct {
        const char* name;
        const QLocale& locale;
        const char* text;
        double metres;
    } cases[] = {
        {"decimal comma", metric, "2,5 cm", 0.025},
        {"decimal point, no blank", metric, "2.5cm", 0.025},
        {"millimetres", metric, "25 mm", 0.025},
        {"a bare number in centimetres", metric, "5", 0.05},
        {"metres and centimetres", metric, "1 m 20 cm", 1.2},
        {"units compared exactly", metric, "1M", 0.01},
        {"long unit names", metric, "3 millimeters", 0.003},
        {"kilometres", metric, "0.001 km", 1.0},
        {"negative, for the caller to clamp", metric, "-5 cm", -0.05},
        {"a bare number in inches", imperial, "2", 0.0508},
        {"feet and inches", imperial, "1 ft 6 in", 0.4572},
        {"metric units unknown outside metric locales", imperial, "2cm", 0.0508},
        {"plural feet", imperial, "2 feet", 0.6096},
        {"exponent", metric, "1e1 mm", 0.01},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CVLengthFormatter::Reading reading = CVLengthFormatter(c.locale).getObjectValue(QString::fromUtf8(c.text));
        ASSERT_TRUE(reading.metres) << reading.error.toStdString();
        EXPECT_NEAR(*reading.metres, c.metres, 1e-12);
        EXPECT_TRUE(reading.error.isEmpty());
    }
    // 2,5 cm is 70.87 points.
    EXPECT_NEAR(*CVLengthFormatter(metric).getObjectValue(QStringLiteral("2,5 cm")).metres
                    * CVLengthFormatter::PointsPerMetre,
                70.866, 1e-3);
}

// Text without a number, or lengths that add up to no number, are refused
// with a message; a number past the double range reads as infinite for the
// margin to clamp. None of them takes more than one pass over the text.
TEST(CVLengthFormatterTest, TextsThatAreNoLengthAreRefused)
{
    const CVLengthFormatter formatter(metric);
    for (const QString& text : {QString(), QStringLiteral("abc"), QStringLiteral("   "), QStringLiteral("cm mm"),
                                QStringLiteral("1e400 cm -1e400 cm")}) {
        SCOPED_TRACE(text.toStdString());
        const CVLengthFormatter::Reading reading = formatter.getObjectValue(text);
        EXPECT_FALSE(reading.metres);
        EXPECT_FALSE(reading.error.isEmpty());
    }
    for (const QString& text : {QStringLiteral("1e400"), QString(10000, QLatin1Char('9'))}) {
        const CVLengthFormatter::Reading reading = formatter.getObjectValue(text);
        ASSERT_TRUE(reading.metres);
        EXPECT_TRUE(std::isinf(*reading.metres));
    }
}

TEST(CVLengthFormatterTest, LengthsAreWrittenInAUnitThatSuitsThem)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    const struct {
        const QLocale& locale;
        double metres;
        const char* text;
    } cases[] = {
        {metric, 0.0, "0 cm"},      {imperial, 0.0, "0 in"},
        {metric, 0.0127, "1.27 cm"}, {metric, 0.005, "5 mm"},   {metric, 1.2, "1.2 m"},
        {metric, 2500, "2.5 km"},   {german, 0.025, "2,5 cm"},  {imperial, 0.0127, "0.5 in"},
        {imperial, 0.4572, "1.5 ft"}, {imperial, 2000, "1.24 mi"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const CVLengthFormatter formatter(c.locale);
        const QString text = formatter.stringFromMeters(c.metres);
        EXPECT_EQ(text, QString::fromUtf8(c.text));
        // What is written reads back within the two digits shown.
        EXPECT_NEAR(*formatter.getObjectValue(text).metres, c.metres, c.metres * 0.005 + 1e-12);
    }
}

} // namespace
