/*
 * Pins how numbers become text and text becomes numbers when digits are grouped in threes by a
 * plain space and the fraction follows a full stop. A helper hands a fresh formatter to the
 * settings class, which overwrites its symbols, so the expected texts hold under any default
 * locale. Tables then drive both directions: formatting rounds to three fraction digits unless
 * told otherwise, and parsing gives an empty optional for text that is not wholly a number.
 */
#include "NumberFormatter.h"
#include "NumberFormatterSettings.h"
#include "QtPrinters.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

NumberFormatter plainSpaceFormatter()
{
    NumberFormatter formatter;
    NumberFormatterSettings::formatterGroupSymbol(formatter);
    return formatter;
}

} // namespace

TEST(NumberFormatterSettings, SetsPlainSpaceGroupingAndFullStopDecimals)
{
    NumberFormatter formatter;
    // Symbols other than the expected ones go in first, so the checks show that the settings call
    // replaces them and not that a new formatter happens to have them.
    formatter.setGroupingSeparator(QStringLiteral("."));
    formatter.setDecimalSeparator(QStringLiteral(","));
    NumberFormatterSettings::formatterGroupSymbol(formatter);
    EXPECT_EQ(formatter.groupingSeparator(), QStringLiteral(" "));
    EXPECT_EQ(formatter.currencyGroupingSeparator(), QStringLiteral(" "));
    EXPECT_EQ(formatter.decimalSeparator(), QStringLiteral("."));
    EXPECT_EQ(formatter.currencyDecimalSeparator(), QStringLiteral("."));
    EXPECT_EQ(formatter.stringFromNumber(1234567.5), QStringLiteral("1 234 567.5"));
    EXPECT_EQ(formatter.stringFromNumber(12500.75), QStringLiteral("12 500.75"));
}

TEST(NumberFormatterSettings, FormatsWhateverTheLocale)
{
    const QLocale saved;
    // The default locale is process-wide: the text is taken while German is in force, and the old
    // default is back before the check can fail.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString text = plainSpaceFormatter().stringFromNumber(1234567.5);
    QLocale::setDefault(saved);
    EXPECT_EQ(text, QStringLiteral("1 234 567.5"));
}

TEST(NumberFormatter, WritesNumbers)
{
    const NumberFormatter formatter = plainSpaceFormatter();
    // Rounding comes before sign and grouping: -0.0001 rounds to zero and loses its minus, and
    // 999999.9999 carries to 1000000 and then gets two spaces.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {-0.0001, "0"},
        {7.0, "7"},
        {999.0, "999"},
        {1000.0, "1 000"},
        {-1234567.5, "-1 234 567.5"},
        {100000.0, "100 000"},
        {0.12351, "0.124"},
        {1.25, "1.25"},
        {999999.9999, "1 000 000"},
        {std::numeric_limits<double>::infinity(), "+∞"},
        {std::nan(""), "NaN"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.text);
        EXPECT_EQ(formatter.stringFromNumber(item.value), QString::fromUtf8(item.text));
    }
}

TEST(NumberFormatter, ReadsOnlyNumbers)
{
    const NumberFormatter formatter = plainSpaceFormatter();
    // Spaces between digits must mark exact groups of three, so "1 23" and "1234 567" fail while
    // the ungrouped form passes. A point needs a digit after it but none before it.
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"1 234 567.5", 1234567.5},
        {"1234567.5", 1234567.5},
        {"  12 500.75 ", 12500.75},
        {"-3", -3.0},
        {"+.5", 0.5},
        {"0", 0.0},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"abc", std::nullopt},
        {"12abc", std::nullopt},
        {"1,5", std::nullopt},
        {"1 23", std::nullopt},
        {"1234 567", std::nullopt},
        {"1.", std::nullopt},
        {".", std::nullopt},
        {"-", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1e400", std::nullopt},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.text);
        EXPECT_EQ(formatter.numberFromString(QString::fromUtf8(item.text)), item.value);
    }
}

TEST(NumberFormatter, FractionDigitLimitsStayConsistent)
{
    NumberFormatter formatter = plainSpaceFormatter();
    formatter.setMinimumFractionDigits(2);
    EXPECT_EQ(formatter.stringFromNumber(5), QStringLiteral("5.00"));
    // A maximum below the minimum pulls the minimum down from 2 to 1, which is why 123456 later
    // gets a single padding zero.
    formatter.setMaximumFractionDigits(1);
    EXPECT_EQ(formatter.minimumFractionDigits(), 1);
    EXPECT_EQ(formatter.stringFromNumber(5.26), QStringLiteral("5.3"));
    formatter.setUsesGroupingSeparator(false);
    EXPECT_EQ(formatter.stringFromNumber(123456), QStringLiteral("123456.0"));
}
