/*
 * Writes lengths in metres as text in a fitting unit and reads typed lengths back. The locale
 * picks one table of four units at construction, and both directions share it. Reading turns the
 * locale's signs and digits into ASCII, scans for numbers, adds each to the sum of the unit that
 * follows it and converts the four sums to metres. Text without a number, or with an undefined
 * total, gives a message instead of a value.
 */
#include "CVLengthFormatter.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("CVLengthFormatter", text);
}

// The order, smallest to largest, matters: stringFromMeters keeps the last unit that fits, and
// getObjectValue uses the positions as indexes into its sums.
std::array<CVLengthUnit, 4> metricUnits()
{
    return {{
        {tr("mm"), tr("mm"), tr("millimeter"), tr("millimeters"), 0.001},
        {tr("cm"), tr("cm"), tr("centimeter"), tr("centimeters"), 0.01},
        {tr("m"), tr("m"), tr("meter"), tr("meters"), 1.0},
        {tr("km"), tr("km"), tr("kilometer"), tr("kilometers"), 1000.0},
    }};
}

std::array<CVLengthUnit, 4> imperialUnits()
{
    return {{
        {tr("in"), tr("in"), tr("inch"), tr("inches"), 0.0254},
        {tr("ft"), tr("ft"), tr("foot"), tr("feet"), 0.3048},
        {tr("yd"), tr("yd"), tr("yard"), tr("yards"), 0.9144},
        {tr("mi"), tr("mi"), tr("mile"), tr("miles"), 1609.34},
    }};
}

// ASCII digits only; QChar::isDigit would accept those of other scripts too.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// A decimal number at `position` (sign, digits, fraction, exponent), as a
// scanner reads a double; its length, 0 when there is none.
qsizetype numberLength(const QString& text, qsizetype position)
{
    qsizetype end = position;
    const qsizetype size = text.size();
    if (end < size && (text[end] == QLatin1Char('+') || text[end] == QLatin1Char('-')))
        ++end;
    qsizetype digits = 0;
    while (end < size && isDigit(text[end])) {
        ++end;
        ++digits;
    }
    if (end < size && text[end] == QLatin1Char('.')) {
        ++end;
        while (end < size && isDigit(text[end])) {
            ++end;
            ++digits;
        }
    }
    // A lone sign or point is no number, while "5." and ".5" both are.
    if (digits == 0)
        return 0;
    // The exponent counts only with at least one digit in it, so "2e" has the length 1 and the
    // letter is left for the unit check.
    if (end < size && (text[end] == QLatin1Char('e') || text[end] == QLatin1Char('E'))) {
        qsizetype exponent = end + 1;
        if (exponent < size && (text[exponent] == QLatin1Char('+') || text[exponent] == QLatin1Char('-')))
            ++exponent;
        if (exponent < size && isDigit(text[exponent])) {
            while (exponent < size && isDigit(text[exponent]))
                ++exponent;
            end = exponent;
        }
    }
    return end - position;
}

double numberValue(const QString& text, qsizetype position, qsizetype length)
{
    // The C locale reads a point, whatever the user's locale; past the
    // double range it gives an infinity (or 0 for a tiny number), which the
    // margins clamp.
    bool ok = false;
    return QLocale::c().toDouble(QStringView(text).mid(position, length), &ok);
}

bool startsWithUnit(const QString& text, qsizetype position, const CVLengthUnit& unit)
{
    const QStringView rest = QStringView(text).mid(position);
    // Compares by prefix, and case matters. An empty translation is skipped because it would match
    // any text.
    for (const QString* name : {&unit.shortString, &unit.mediumString, &unit.longString, &unit.mLongString}) {
        if (!name->isEmpty() && rest.startsWith(*name))
            return true;
    }
    return false;
}

} // namespace

// The choice of m_units reads m_metric, so m_metric must be declared before it in the class.
CVLengthFormatter::CVLengthFormatter(const QLocale& locale)
    : m_locale(locale)
    // British locales measure paper and margins in centimetres.
    , m_metric(locale.measurementSystem() != QLocale::ImperialUSSystem)
    , m_units(m_metric ? metricUnits() : imperialUnits())
{
}

QString CVLengthFormatter::stringFromMeters(double metres) const
{
    if (metres == 0.0)
        return QStringLiteral("0 %1").arg(defaultUnit().mediumString);
    // The largest unit the length fills once; below the smallest, the smallest.
    const CVLengthUnit* unit = &m_units[0];
    // The table ascends, so the last match is the largest. A metric 0.025 passes mm and cm but not
    // m, and comes out as 2.5 cm.
    for (const CVLengthUnit& candidate : m_units) {
        if (std::abs(metres) >= candidate.metres)
            unit = &candidate;
    }
    // Imperial lengths under a yard read better in feet and inches.
    if (!m_metric && unit == &m_units[2] && std::abs(metres) < 3 * m_units[1].metres)
        unit = &m_units[1];
    QLocale locale = m_locale;
    // Group separators are left out because getObjectValue turns commas into points: "1,234" would
    // read back as 1.234.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QString number = locale.toString(metres / unit->metres, 'f', 2);
    // At most two fraction digits: drop trailing zeros and a bare separator.
    if (number.contains(locale.decimalPoint())) {
        while (number.endsWith(locale.zeroDigit()))
            number.chop(1);
        if (number.endsWith(locale.decimalPoint()))
            number.chop(locale.decimalPoint().size());
    }
    return number + QLatin1Char(' ') + unit->mediumString;
}

CVLengthFormatter::Reading CVLengthFormatter::getObjectValue(const QString& text) const
{
    // Native digits and the locale's signs as ASCII, so that the text this
    // formatter writes in any locale reads back.
    QString normalised = text;
    const std::pair<QString, QString> signs[] = {
        {m_locale.decimalPoint(), QStringLiteral(".")},
        {m_locale.negativeSign(), QStringLiteral("-")},
        {m_locale.positiveSign(), QStringLiteral("+")},
    };
    for (const auto& [native, ascii] : signs) {
        if (!native.isEmpty())
            normalised.replace(native, ascii);
    }
    for (QChar& c : normalised) {
        if (c.category() == QChar::Number_DecimalDigit)
            c = QLatin1Char(static_cast<char>('0' + c.digitValue()));
    }
    // With spaces gone, a unit directly follows its number: "1 m 5 cm" is scanned as "1m5cm".
    normalised.remove(QLatin1Char(' '));
    normalised.replace(QLatin1Char(','), QLatin1Char('.'));

    double sums[4] = {0.0, 0.0, 0.0, 0.0};
    bool anyNumber = false;
    // A number without a known unit counts as centimetres in the metric table and as inches in the
    // imperial one.
    const int fallback = m_metric ? 1 : 0;
    for (qsizetype position = 0; position < normalised.size(); ++position) {
        const qsizetype length = numberLength(normalised, position);
        if (length == 0)
            continue;
        anyNumber = true;
        const double value = numberValue(normalised, position, length);
        // The position now stands on the first letter of the unit, if there is one. The loop's own
        // step passes that letter, and the rest of the name is skipped because no number starts
        // there.
        position += length;
        int unit = fallback;
        // The first match wins, so "mm" has to be tried before "m", which is its prefix.
        for (int index = 0; index < 4; ++index) {
            if (startsWithUnit(normalised, position, m_units[index])) {
                unit = index;
                break;
            }
        }
        sums[unit] += value;
    }
    if (!anyNumber)
        return {std::nullopt, tr("Type a length with a number, such as \"%1\".").arg(stringFromMeters(0.025))};
    // The factors repeat those of the unit tables and must change with them. "1 m 5 cm" gives 1 +
    // 5 * 0.01 = 1.05, and "5 ft 6 in" gives 5 * 0.3048 + 6 * 0.0254 = 1.6764.
    const double metres = m_metric ? sums[3] * 1000.0 + (sums[2] + (sums[0] * 0.001 + sums[1] * 0.01))
                                   : sums[3] * 1609.34 + (sums[2] * 0.9144 + (sums[0] * 0.0254 + sums[1] * 0.3048));
    // Happens when infinities of opposite sign meet, as in "1e999 m -1e999 cm".
    if (std::isnan(metres))
        return {std::nullopt, tr("\"%1\" adds up to no length.").arg(text.left(40))};
    return {metres, {}};
}
