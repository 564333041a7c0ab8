/*
 * Checks the conversion between typed lengths and metres in both directions. Reading adds up
 * number and unit pairs and returns either a value in metres or an error message; writing picks a
 * unit to suit the size and the locale. The tests also cover numbers beyond the double range,
 * native digits and separators, and a C library locale with a decimal comma. That locale belongs
 * to the whole process, so a scoped helper sets it and puts the old one back.
 */
#include "CVLengthFormatter.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

// Selects centimetres for bare numbers, where the imperial locale below selects inches.
const QLocale metric(QLocale::English, QLocale::UnitedKingdom);
const QLocale imperial(QLocale::English, QLocale::UnitedStates);

TEST(CVLengthFormatterTest, TypedLengthsReadAsTheirSumInMetres)
{
    // The locale member is a reference, so the rows must name objects that outlive the loop, as
    // the constants above do.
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
    // A unit that is not recognised leaves the number in the locale's default unit: "1M" reads as
    // 1 cm, and "2cm" under the imperial locale as 2 inches, 0.0508. Pairs add up, so "1 ft 6 in"
    // is 0.3048 + 0.1524 = 0.4572.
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
    // In the last text both numbers overflow, and infinity minus infinity is not a number, so it
    // is refused although each part alone would be read.
    for (const QString& text : {QString(), QStringLiteral("abc"), QStringLiteral("   "), QStringLiteral("cm mm"),
                                QStringLiteral("1e400 cm -1e400 cm")}) {
        SCOPED_TRACE(text.toStdString());
        const CVLengthFormatter::Reading reading = formatter.getObjectValue(text);
        EXPECT_FALSE(reading.metres);
        EXPECT_FALSE(reading.error.isEmpty());
    }
    // Ten thousand nines are far beyond the largest double, about 1.8e308, just as 1e400 is.
    for (const QString& text : {QStringLiteral("1e400"), QString(10000, QLatin1Char('9'))}) {
        const CVLengthFormatter::Reading reading = formatter.getObjectValue(text);
        ASSERT_TRUE(reading.metres);
        EXPECT_TRUE(std::isinf(*reading.metres));
    }
    // Past the range the other way, or negative: zero, or minus infinity.
    const struct {
        QString text;
        double metres;
    } beyond[] = {
        {QStringLiteral("1e-400 cm"), 0.0},
        {QStringLiteral("0.") + QString(400, QLatin1Char('0')) + QStringLiteral("1 cm"), 0.0},
        {QString(400, QLatin1Char('0')) + QStringLiteral("1e-400 cm"), 0.0},
        {QStringLiteral("0.001e400 cm"), std::numeric_limits<double>::infinity()},
        {QStringLiteral("-1e400 cm"), -std::numeric_limits<double>::infinity()},
        {QStringLiteral("1e99999999999999999999999 cm"), std::numeric_limits<double>::infinity()},
    };
    // The rows tell long texts from large values: 400 zeros after the point push the 1 down to
    // 1e-401, which underflows to zero, while 400 leading zeros add nothing. "0.001e400" is 1e397
    // and still overflows.
    for (const auto& c : beyond) {
        // Shortened because some of the texts run to over 400 characters.
        SCOPED_TRACE(c.text.left(30).toStdString());
        const CVLengthFormatter::Reading reading = formatter.getObjectValue(c.text);
        ASSERT_TRUE(reading.metres);
        // An exact comparison also checks the sign of an infinite result.
        EXPECT_EQ(*reading.metres, c.metres);
    }
}

// The C library's numeric locale set to one with a decimal comma, as an
// application does from the user's environment; an installed one, or else one
// built into a temporary folder. Restored when done.
class CommaNumericLocale {
public:
    // The old locale name and LOCPATH are saved in the initializers, before use() changes the
    // locale or the variable is replaced.
    CommaNumericLocale()
        : m_previous(std::setlocale(LC_NUMERIC, nullptr))
        , m_locpath(qgetenv("LOCPATH"))
        , m_hadLocpath(qEnvironmentVariableIsSet("LOCPATH"))
    {
        // Each locale is tried under two spellings of its encoding, as systems differ in the name
        // they list. The first that works ends the search with the environment untouched.
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
            if (use(name))
                return;
        }
        const QString localedef = QStandardPaths::findExecutable(QStringLiteral("localedef"));
        // Returning here leaves the object inactive, as the last use() failed.
        if (localedef.isEmpty() || !m_folder.isValid())
            return;
        // localedef may warn and exit non-zero yet write the locale.
        QProcess::execute(localedef,
                          {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"), QStringLiteral("UTF-8"),
                           m_folder.filePath(QStringLiteral("de_DE.UTF-8"))});
        // The C library looks for locales in the folder named by LOCPATH, so this must precede
        // use(). The name requested there has to equal the subfolder localedef wrote.
        qputenv("LOCPATH", QFile::encodeName(m_folder.path()));
        use("de_DE.UTF-8");
    }
    ~CommaNumericLocale()
    {
        std::setlocale(LC_NUMERIC, m_previous.c_str());
        // qgetenv gives an empty array both for an unset variable and for an empty one; the flag
        // keeps the two apart on restoring.
        if (m_hadLocpath)
            qputenv("LOCPATH", m_locpath);
        else
            qunsetenv("LOCPATH");
    }
    bool active() const { return m_active; }

private:
    bool use(const char* name)
    {
        // setlocale returns null for a locale it cannot load. The decimal point is checked as
        // well, since the tests depend on the comma and not on the name. A failed later call
        // overwrites an earlier result.
        m_active = std::setlocale(LC_NUMERIC, name) && std::localeconv()->decimal_point[0] == ',';
        return m_active;
    }

    // A copy of the text, because a later setlocale call may overwrite the string that the first
    // one returned.
    std::string m_previous;
    QByteArray m_locpath;
    bool m_hadLocpath;
    // Removed with this object, after the destructor body has restored the locale and LOCPATH.
    QTemporaryDir m_folder;
    bool m_active = false;
};

TEST(CVLengthFormatterTest, TypedFractionsReadUnderACommaNumericLocale)
{
    // Must live until the end of the test, as its destructor brings back the previous numeric
    // locale.
    const CommaNumericLocale comma;
    if (!comma.active())
        GTEST_SKIP() << "No locale with a decimal comma can be set or built here.";
    // The C library now stops at the point: the fault this guards against.
    ASSERT_EQ(std::strtod("2.5", nullptr), 2.0);

    const QLocale german(QLocale::German, QLocale::Germany);
    const struct {
        const QLocale& locale;
        const char* text;
        double metres;
    } cases[] = {
        {german, "2,5 cm", 0.025},   {german, "2.5 cm", 0.025},      {german, "1 m 0,5 mm", 1.0005},
        {german, "1,5e1 mm", 0.015}, {imperial, "1,25 in", 0.03175},
    };
    // Comma and point both read as the decimal separator here, whichever the formatter's locale
    // uses: "1,25 in" under the imperial locale is 1.25 * 0.0254 = 0.03175, and "1,5e1 mm" is 15
    // mm.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const CVLengthFormatter::Reading reading =
            CVLengthFormatter(c.locale).getObjectValue(QString::fromUtf8(c.text));
        ASSERT_TRUE(reading.metres) << reading.error.toStdString();
        EXPECT_NEAR(*reading.metres, c.metres, 1e-12);
    }
    const CVLengthFormatter formatter(german);
    // Writes and reads under the comma locale, so a fault in either direction would show.
    EXPECT_NEAR(*formatter.getObjectValue(formatter.stringFromMeters(0.0127)).metres, 0.0127, 1e-12);
}

// What the formatter writes reads back in every locale, native digits, its
// decimal separator and minus sign included; so do lengths typed that way.
TEST(CVLengthFormatterTest, ItsOwnTextReadsBackInAnyLocale)
{
    const QLocale locales[] = {
        QLocale(QLocale::Arabic, QLocale::Egypt),       QLocale(QLocale::Persian, QLocale::Iran),
        QLocale(QLocale::Bengali, QLocale::Bangladesh), QLocale(QLocale::French, QLocale::Switzerland),
        QLocale(QLocale::German, QLocale::Germany),     metric,
    };
    for (const QLocale& locale : locales) {
        const CVLengthFormatter formatter(locale);
        // These values lose nothing when written with two decimals, such as 1.27 cm, which allows
        // the tight tolerance below. The negative one brings in the locale's minus sign.
        for (const double metres : {0.0127, 0.025, 2.5, -0.03, 1500.0}) {
            const QString text = formatter.stringFromMeters(metres);
            SCOPED_TRACE(text.toStdString());
            const CVLengthFormatter::Reading reading = formatter.getObjectValue(text);
            ASSERT_TRUE(reading.metres) << reading.error.toStdString();
            EXPECT_NEAR(*reading.metres, metres, 1e-9);
        }
    }
    // The text is 1.5 in Arabic digits with the Arabic decimal separator, followed by a Latin
    // unit.
    EXPECT_NEAR(
        *CVLengthFormatter(QLocale(QLocale::Arabic, QLocale::Egypt)).getObjectValue(QString::fromUtf8("١٫٥ cm")).metres,
        0.015, 1e-12);
    EXPECT_NEAR(
        *CVLengthFormatter(QLocale(QLocale::Persian, QLocale::Iran)).getObjectValue(QString::fromUtf8("۲٫۵ mm")).metres,
        0.0025, 1e-12);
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
    // The unit follows the size: 0.4572 m is 1.5 ft, and 2000 m is 1.2427 miles, written as 1.24.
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
