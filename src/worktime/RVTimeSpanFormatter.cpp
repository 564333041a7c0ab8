/*
 * Converts amounts of time between numbers, spans and text such as "1d 2h". Writing turns the
 * value into seconds and splits them greedily from the largest shown unit to the smallest, which
 * takes whatever is left. Reading goes the other way: number and unit pairs are scanned in turn
 * and added to a span's components, which is returned as it is or as a number. Both directions
 * share one table of units, whose index is also the bit number in the set of shown units, so its
 * order from years down to seconds must be kept. Unit lengths come from the formatter's own hours
 * per day, week, month and year.
 */
#include "RVTimeSpanFormatter.h"

#include <QCoreApplication>
#include <QVariantList>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

namespace {

const char* const TranslationContext = "RVTimeSpanFormatter";

QString translated(const char* english)
{
    return QCoreApplication::translate(TranslationContext, english);
}

QString invalidFormatText()
{
    return translated(QT_TRANSLATE_NOOP("RVTimeSpanFormatter", "Invalid time span format (formatter input error)"));
}

bool isAsciiDigit(QChar character)
{
    return character >= u'0' && character <= u'9';
}

bool isNumber(const QVariant& value)
{
    // Goes by the stored type, not by whether a conversion would work: a string "5" could be
    // converted to a number but is not one here, and neither is a boolean.
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// Higher bits stand for smaller units, so the search runs down from the top bit; -1 means that the
// set is empty.
int smallestUnitIn(quint32 units)
{
    for (int index = RVTimeSpanFormatter::UnitCount - 1; index >= 0; --index) {
        if ((units >> index) & 1u)
            return index;
    }
    return -1;
}

RVTimeSpanUnit makeUnit(double fixedMultiplier, const char* singular, const char* plural, const char* abbreviated,
    RVTimeSpanUnit::SpanGetImplementation getter, RVTimeSpanUnit::SpanSetImplementation setter,
    RVTimeSpanUnit::FormatterMultiplierImplementation multiplier)
{
    RVTimeSpanUnit unit;
    unit.setFixedMultiplier(fixedMultiplier);
    unit.setSingularString(QString::fromLatin1(singular));
    unit.setPluralString(QString::fromLatin1(plural));
    unit.setAbbreviatedString(QString::fromLatin1(abbreviated));
    unit.setLocalizedSingularString(translated(singular));
    unit.setLocalizedPluralString(translated(plural));
    unit.setLocalizedAbbreviatedString(translated(abbreviated));
    unit.setSpanGetImplementation(getter);
    unit.setSpanSetImplementation(setter);
    unit.setFormatterMultiplierImplementation(multiplier);
    return unit;
}

// Guards the lookups that take a unit number from outside; a number out of range gives null, which
// those callers turn into a null string.
const RVTimeSpanUnit* unitAt(int units)
{
    if (units < 0 || units >= RVTimeSpanFormatter::UnitCount)
        return nullptr;
    return &RVTimeSpanFormatter::timeSpanUnits()[units];
}

} // namespace

const std::array<RVTimeSpanUnit, RVTimeSpanFormatter::UnitCount>& RVTimeSpanFormatter::timeSpanUnits()
{
    using F = RVTimeSpanFormatter;
    // Built once, on first use, so the localized words are those of the translators installed at
    // that moment. Years to days pair a factor of 3600 with a getter in hours, since their length
    // depends on the formatter; hours, minutes and seconds have a fixed length and no getter.
    // Months must stay before minutes for the matching of "mo" and "m".
    static const std::array<RVTimeSpanUnit, UnitCount> units = {
        makeUnit(3600.0, QT_TRANSLATE_NOOP("RVTimeSpanFormatter", "year"),
            QT_TRANSLATE_NOOP("RVTimeSpanFormatter", "years"), QT_TRANSLATE_NOOP("RVTimeSpanFormatter", "y"),
            &RVTimeSpan::years, &RVTimeSpan::setYears, &F::hoursPerYear),
        makeUnit(3600.0, QT_TRANSLATE_NOOP("RVTimeSpanFormatter", "month"),
            QT_TRANSLATE_NOOP("RVTimeSpanFormatter", "months"), QT_TRANSLATE_NOOP("RVTimeSpanFormatter", "mo"),
            &RVTimeSpan::months, &RVTimeSpan::setMonths, &F::hoursPerMonth),
        makeUnit(3600.0, QT_TRANSLATE_NOOP("RVTimeSpanFormatter", "week"),
            QT_TRANSLATE_NOOP("RVTimeSpanFormatter", "weeks"), QT_TRANSLATE_NOOP("RVTimeSpanFormatter", "w"),
            &RVTimeSpan::weeks, &RVTimeSpan::setWeeks, &F::hoursPerWeek),
        makeUnit(3600.0, QT_TRANSLATE_NOOP("RVTimeSpanFormatter", "day"),
            QT_TRANSLATE_NOOP("RVTimeSpanFormatter", "days"), QT_TRANSLATE_NOOP("RVTimeSpanFormatter", "d"),
            &RVTimeSpan::days, &RVTimeSpan::setDays, &F::hoursPerDay),
        makeUnit(3600.0, QT_TRANSLATE_NOOP("RVTimeSpanFormatter", "hour"),
            QT_TRANSLATE_NOOP("RVTimeSpanFormatter", "hours"), QT_TRANSLATE_NOOP("RVTimeSpanFormatter", "h"),
            &RVTimeSpan::hours, &RVTimeSpan::setHours, nullptr),
        makeUnit(60.0, QT_TRANSLATE_NOOP("RVTimeSpanFormatter", "minute"),
            QT_TRANSLATE_NOOP("RVTimeSpanFormatter", "minutes"), QT_TRANSLATE_NOOP("RVTimeSpanFormatter", "m"),
            &RVTimeSpan::minutes, &RVTimeSpan::setMinutes, nullptr),
        makeUnit(1.0, QT_TRANSLATE_NOOP("RVTimeSpanFormatter", "second"),
            QT_TRANSLATE_NOOP("RVTimeSpanFormatter", "seconds"), QT_TRANSLATE_NOOP("RVTimeSpanFormatter", "s"),
            &RVTimeSpan::seconds, &RVTimeSpan::setSeconds, nullptr),
    };
    return units;
}

QString RVTimeSpanFormatter::localizedPluralStringForUnits(int units)
{
    const RVTimeSpanUnit* unit = unitAt(units);
    return unit ? unit->localizedPluralString() : QString();
}

QString RVTimeSpanFormatter::localizedSingularStringForUnits(int units)
{
    const RVTimeSpanUnit* unit = unitAt(units);
    return unit ? unit->localizedSingularString() : QString();
}

QString RVTimeSpanFormatter::localizedAbbreviationStringForUnits(int units)
{
    const RVTimeSpanUnit* unit = unitAt(units);
    return unit ? unit->localizedAbbreviatedString() : QString();
}

QString RVTimeSpanFormatter::numberString(double number, int maximumFractionDigits)
{
    if (!std::isfinite(number))
        return QString();
    // QString::number always writes in the C locale.
    QString text = QString::number(number, 'f', qMax(0, maximumFractionDigits));
    // Only zeros behind a point may go; without this test "10" would become "1".
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    // A small negative value can round to "-0", which would show a sign on nothing.
    if (text == u"-0")
        text = QStringLiteral("0");
    return text;
}

// Reads an unsigned decimal number from the start of the text and returns how many characters it
// took, 0 when there is none. Signs and exponents are not read, so the caller handles a sign
// itself.
qsizetype RVTimeSpanFormatter::scanNumber(QStringView text, double* number)
{
    std::string digits;
    bool separatorSeen = false;
    qsizetype taken = 0;
    while (taken < text.size()) {
        const QChar character = text[taken];
        if (isAsciiDigit(character)) {
            // A point or comma counts only once and only before a digit: "1,5" is 1.5, "5." stops
            // after the 5, and "1,234,5" stops before the second comma.
            digits += static_cast<char>(character.unicode());
        } else if (!separatorSeen && (character == u'.' || character == u',') && taken + 1 < text.size()
            && isAsciiDigit(text[taken + 1])) {
            separatorSeen = true;
            // For ".5" a zero is put in front, so the whole part below is never empty. It is not
            // counted in the characters taken.
            if (digits.empty())
                digits += '0';
            digits += '.';
        } else {
            break;
        }
        ++taken;
    }
    if (taken == 0)
        return 0;

    double value = 0.0;
    // The digits were rewritten with a point, and from_chars ignores the locale, so the result
    // does not depend on the user's settings.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    Q_UNUSED(end);
    if (error == std::errc::result_out_of_range) {
        // Out of range either way: too large when the whole part is not zero, else too small to matter.
        const std::string wholePart = digits.substr(0, digits.find('.'));
        // On a range error from_chars leaves the value untouched, so it is chosen here: a nonzero
        // digit before the point means overflow, otherwise the number was too close to zero.
        const bool tooLarge = wholePart.find_first_not_of('0') != std::string::npos;
        value = tooLarge ? std::numeric_limits<double>::infinity() : 0.0;
    }
    if (number)
        *number = value;
    return taken;
}

// The index is that of the unit table, 0 for years, and must be in its range because it is used as
// a shift count.
void RVTimeSpanFormatter::setDisplaysUnit(int unitIndex, bool value)
{
    if (value)
        m_displayUnits |= 1u << unitIndex;
    else
        m_displayUnits &= ~(1u << unitIndex);
}

// Days of 8 hours, weeks of 5 days, months of 20 days and years of 12 months.
void RVTimeSpanFormatter::setStandardWorkTime()
{
    m_hoursPerDay = 8.0;
    m_hoursPerWeek = 40.0;
    m_hoursPerMonth = 160.0;
    m_hoursPerYear = 1920.0;
}

// Days of 24 hours, weeks of 7 days, months of 30 days and years of 365 days; twelve such months
// make 8640 hours, not a full year of 8760.
void RVTimeSpanFormatter::setStandardCalendarTime()
{
    m_hoursPerDay = 24.0;
    m_hoursPerWeek = 168.0;
    m_hoursPerMonth = 720.0;
    m_hoursPerYear = 8760.0;
}

void RVTimeSpanFormatter::setStandardWorkTimeProject(const QMap<int, double>& effortUnitConversions)
{
    // The map holds seconds under the codes 3 for days to 6 for years: 28800 under 3 gives 8 hours
    // a day. A missing code gives length 0, and splitting then passes over that unit.
    m_hoursPerDay = effortUnitConversions.value(3, 0.0) / 3600.0;
    m_hoursPerWeek = effortUnitConversions.value(4, 0.0) / 3600.0;
    m_hoursPerMonth = effortUnitConversions.value(5, 0.0) / 3600.0;
    m_hoursPerYear = effortUnitConversions.value(6, 0.0) / 3600.0;
}

bool RVTimeSpanFormatter::isStandardWorkTime() const
{
    return m_hoursPerDay == 8.0 && m_hoursPerWeek == 40.0 && m_hoursPerMonth == 160.0 && m_hoursPerYear == 1920.0;
}

bool RVTimeSpanFormatter::isStandardCalendarTime() const
{
    return m_hoursPerDay == 24.0 && m_hoursPerWeek == 168.0 && m_hoursPerMonth == 720.0
        && m_hoursPerYear == 8760.0;
}

bool RVTimeSpanFormatter::isStandardCalendarTimeProject(const QMap<int, double>& effortUnitConversions) const
{
    // Exact comparison works because setStandardWorkTimeProject does the same division: after
    // setting from a map, the lengths compare equal to that map's.
    return m_hoursPerDay == effortUnitConversions.value(3, 0.0) / 3600.0
        && m_hoursPerWeek == effortUnitConversions.value(4, 0.0) / 3600.0
        && m_hoursPerMonth == effortUnitConversions.value(5, 0.0) / 3600.0
        && m_hoursPerYear == effortUnitConversions.value(6, 0.0) / 3600.0;
}

void RVTimeSpanFormatter::setDisplayUnitsValues(const QMap<int, bool>& unitCodeToShown)
{
    // Unit codes count up from seconds while table indices count up from years, so they are
    // mirrored: code 3, days, maps to index 3, and code 0 to the last index. Codes absent from the
    // map are hidden.
    for (int unitCode = 0; unitCode < UnitCount; ++unitCode)
        setDisplaysUnit(UnitCount - 1 - unitCode, unitCodeToShown.value(unitCode, false));
}

QString RVTimeSpanFormatter::stringForObjectValue(const QVariant& value) const
{
    return _stringForObjectValue(value, true);
}

QString RVTimeSpanFormatter::editingStringForObjectValue(const QVariant& value) const
{
    if (!value.isValid())
        return QString();
    // A zero span is edited as an empty field, whereas a plain number 0 still gives "0" with a
    // unit word.
    if (value.typeId() == qMetaTypeId<RVTimeSpan>() && value.value<RVTimeSpan>().isZero())
        return QString();
    return _stringForObjectValue(value, false);
}

QString RVTimeSpanFormatter::placeholderString() const
{
    // A zero amount has no parts to write, so this gives "0" and the word of the smallest unit
    // that can be split.
    return _stringForObjectValue(QVariant(0.0), false);
}

double RVTimeSpanFormatter::unitLength(int unitIndex) const
{
    return timeSpanUnits()[unitIndex].lengthForFormatter(*this);
}

double RVTimeSpanFormatter::shareOfUnit(double rest, double length, double tolerance)
{
    // Unit lengths are seconds turned into hours and back, and numbers are
    // hours turned into seconds: a share within a few rounding steps of a
    // whole number of units is that number, or two days of 8h 10min would
    // split into 1d 8.167h.
    const double share = rest / length;
    const double nearest = std::round(share);
    // With a length of 28800, a rest a hair under 57600 counts as 2 units; a plain floor in the
    // caller would make it 1 and push almost a whole day into the smaller units.
    return std::abs(rest - nearest * length) <= tolerance ? nearest : share;
}

double RVTimeSpanFormatter::splittingTolerance(double amount)
{
    // Far above the rounding noise of the amount, far below one second of it.
    return 1e-12 * std::max(1.0, std::abs(amount));
}

quint32 RVTimeSpanFormatter::splittableUnits() const
{
    // A unit of no (or no finite) length cannot take a share of an amount.
    quint32 units = 0;
    for (int index = 0; index < UnitCount; ++index) {
        if (displaysUnit(index)) {
            const double length = unitLength(index);
            // Not-a-number fails this test too, so callers can divide by the length of any unit in
            // the set.
            if (std::isfinite(length) && length > 0.0)
                units |= 1u << index;
        }
    }
    return units;
}

QString RVTimeSpanFormatter::unitText(int unitIndex, const QString& numberText, double amount) const
{
    const RVTimeSpanUnit& unit = timeSpanUnits()[unitIndex];
    // The archive setting wins over the verbose one and uses the untranslated abbreviations, the
    // same words matchUnit is limited to under that setting, so such text reads back in any
    // language.
    if (m_usesArchiveUnitStrings)
        return numberText + unit.abbreviatedString();
    // The plural starts above 1, so half a day is "0.5 day" and two are "2 days". Callers pass the
    // amount without its sign.
    if (m_shouldUseVerboseFormat)
        return numberText + u' ' + (amount > 1.0 ? unit.localizedPluralString() : unit.localizedSingularString());
    return numberText + unit.localizedAbbreviatedString();
}

QString RVTimeSpanFormatter::emptyUnitWord(int unitIndex) const
{
    const RVTimeSpanUnit& unit = timeSpanUnits()[unitIndex];
    if (m_usesArchiveUnitStrings)
        return unit.abbreviatedString();
    if (m_shouldUseVerboseFormat)
        return unit.localizedPluralString();
    return unit.localizedAbbreviatedString();
}

// Common path of display and editing text. Returns a null string for values that are no amount,
// and when no shown unit has a usable length. Rounding to the formatter's interval is applied to
// display text only.
QString RVTimeSpanFormatter::_stringForObjectValue(const QVariant& value, bool withRounding) const
{
    QVariant item = value;
    // Of a list only the first item is written; the rest is ignored.
    if (item.typeId() == QMetaType::QVariantList) {
        const QVariantList list = item.toList();
        if (list.isEmpty())
            return QString();
        item = list.first();
    }

    double amount = 0.0;
    if (isNumber(item)) {
        amount = item.toDouble();
        if (!m_floatValuesInSeconds)
            amount *= 3600.0;
    } else if (item.typeId() == qMetaTypeId<RVTimeSpan>()) {
        const RVTimeSpan span = item.value<RVTimeSpan>();
        // This path keeps the components as they are and bypasses the splitting and rounding
        // below.
        if (m_displayUnmodifiedTimeSpan)
            return _displayStringForUnmodifiedTimeSpan(span);
        amount = span.floatValueInSeconds();
    } else {
        return QString();
    }
    // Not an amount of time at all.
    if (!std::isfinite(amount))
        return QString();

    const quint32 units = splittableUnits();
    const int smallest = smallestUnitIn(units);
    if (smallest < 0)
        return QString();

    // Fractions of a second go before splitting, and the split works on the absolute value, so the
    // floors below act the same for both signs.
    const double wholeSeconds = std::round(amount);
    double rest = std::abs(wholeSeconds);
    const double tolerance = splittingTolerance(wholeSeconds);
    QString result;
    QString mark;
    // With 8-hour days and only days and hours shown, 36000 s is 1.25 days: the floor 1 leaves
    // 7200 s, and the text is "1d 2h".
    for (int index = 0; index <= smallest; ++index) {
        if (!((units >> index) & 1u))
            continue;
        const double length = unitLength(index);
        double share = shareOfUnit(rest, length, tolerance);
        QString numberText;
        if (index < smallest) {
            share = std::floor(share);
            // When the share was snapped up to a whole number, the rest can end slightly below
            // zero; the tolerance turns it into zero at the next unit.
            rest -= length * share;
            numberText = numberString(share, 0);
        } else {
            rest = 0.0;
            if (!withRounding) {
                numberText = numberString(share, 3);
            } else {
                const double rounded = _useRoundingOnValue(share);
                // A value rounded to zero leaves the number text empty, so no part is written for
                // it, but its mark is still set.
                if (rounded != 0.0)
                    numberText = numberString(rounded, 3);
                // The mark tells how the true size compares with the written one: 1.2h with an
                // interval of 0.5 becomes "> 1h", and 0.1h becomes "> 0h".
                if (share > rounded)
                    mark = QStringLiteral("> ");
                else if (share < rounded)
                    mark = QStringLiteral("< ");
            }
        }
        if (numberText.isEmpty() || share == 0.0)
            continue;
        // One minus in front of the first part stands for the whole amount, and getObjectValue
        // carries it over to the later parts when reading.
        if (!result.isEmpty())
            result += u' ';
        else if (wholeSeconds < 0.0)
            result += u'-';
        result += unitText(index, numberText, share);
    }
    if (result.isEmpty())
        result = u'0' + emptyUnitWord(smallest);
    return mark + result;
}

// Writes each nonzero component under its own unit without carrying over, so 30 hours stay "30h"
// whatever the day length. Units that are not shown are written too, and a zero span gives a null
// string.
QString RVTimeSpanFormatter::_displayStringForUnmodifiedTimeSpan(const RVTimeSpan& span) const
{
    QString result;
    for (int index = 0; index < UnitCount; ++index) {
        const double component = timeSpanUnits()[index].componentOfSpan(span);
        if (component == 0.0)
            continue;
        const QString numberText = numberString(std::abs(component), 3);
        if (numberText.isEmpty())
            continue;
        if (!result.isEmpty())
            result += u' ';
        else if (component < 0.0)
            result += u'-';
        result += unitText(index, numberText, std::abs(component));
    }
    return result;
}

// Rounds to the nearest multiple of the interval, and a remainder of exactly half goes down: with
// 0.25, 1.4 becomes 1.5 while 1.125 becomes 1. An interval of 0 turns rounding off.
double RVTimeSpanFormatter::_useRoundingOnValue(double value) const
{
    const double step = m_roundingInterval;
    if (step == 0.0)
        return value;
    const double remainder = std::fmod(value, step);
    return remainder > step / 2.0 ? value + (step - remainder) : value - remainder;
}

// Splits like the text output but without rounding to whole seconds, so the smallest unit keeps
// its fraction. With 8-hour days and only days and hours shown, -36000 s becomes -1 day and -2
// hours. A value that is no finite number gives a zero span.
RVTimeSpan RVTimeSpanFormatter::timeSpanValueForNumberValue(const QVariant& numberValue) const
{
    RVTimeSpan span(*this);
    if (!isNumber(numberValue))
        return span;
    double amount = numberValue.toDouble();
    if (!m_floatValuesInSeconds)
        amount *= 3600.0;
    if (!std::isfinite(amount))
        return span;

    const quint32 units = splittableUnits();
    const int smallest = smallestUnitIn(units);
    double rest = std::abs(amount);
    const double tolerance = splittingTolerance(amount);
    // With no usable unit the smallest index is -1, so the loop does not run and the span stays
    // zero.
    for (int index = 0; index <= smallest; ++index) {
        if (!((units >> index) & 1u))
            continue;
        const double length = unitLength(index);
        double share = shareOfUnit(rest, length, tolerance);
        if (index < smallest) {
            share = std::floor(share);
            rest -= length * share;
        } else {
            rest = 0.0;
        }
        // No negative zeros: spans compare bit for bit.
        if (share != 0.0)
            timeSpanUnits()[index].setComponentOfSpan(span, amount < 0.0 ? -share : share);
    }
    return span;
}

// Moves the position only when a number was read, so on failure the caller still sees the text it
// stopped at.
std::optional<double> RVTimeSpanFormatter::_scanNumberFromScanner(QStringView text, qsizetype& position)
{
    double number = 0.0;
    const qsizetype taken = scanNumber(text.mid(position), &number);
    if (taken == 0)
        return std::nullopt;
    position += taken;
    return number;
}

// Returns the unit's index and the length of the word found. The passes try localized full words,
// localized abbreviations, untranslated full words and untranslated abbreviations; archive text
// gets the last pass alone.
std::optional<std::pair<int, qsizetype>> RVTimeSpanFormatter::matchUnit(QStringView text) const
{
    const auto& units = timeSpanUnits();
    // Plural words before singular ones and "mo" before "m": the first match wins.
    const auto wordsOfPass = [](const RVTimeSpanUnit& unit, int pass) -> std::array<const QString*, 2> {
        switch (pass) {
        case 0:
            return { &unit.localizedPluralString(), &unit.localizedSingularString() };
        case 1:
            return { &unit.localizedAbbreviatedString(), nullptr };
        case 2:
            return { &unit.pluralString(), &unit.singularString() };
        default:
            return { &unit.abbreviatedString(), nullptr };
        }
    };
    for (int pass = m_usesArchiveUnitStrings ? 3 : 0; pass < 4; ++pass) {
        for (int index = 0; index < UnitCount; ++index) {
            for (const QString* word : wordsOfPass(units[index], pass)) {
                // Only the start has to match: with the untranslated words, "min" fails every full
                // word and then matches "m", and the caller skips the "in".
                if (word && !word->isEmpty() && text.startsWith(*word, Qt::CaseInsensitive))
                    return std::make_pair(index, word->size());
            }
        }
    }
    return std::nullopt;
}

QVariant RVTimeSpanFormatter::valueOfSpan(const RVTimeSpan& span) const
{
    // The number is in hours or seconds as the formatter's setting says, matching how numbers are
    // read when writing.
    if (m_returnNumber)
        return QVariant(span.floatValue());
    return QVariant::fromValue(span);
}

// Reads any count of signed numbers, each with an optional fraction and unit word. Returns false
// on invalid input and then leaves the object value untouched. Success with an invalid variant
// means that there was no value, as for an empty text. Either output pointer may be null.
bool RVTimeSpanFormatter::getObjectValue(
    QVariant* objectValue, const QString& forString, QString* errorDescription) const
{
    const auto fail = [errorDescription]() {
        if (errorDescription)
            *errorDescription = invalidFormatText();
        return false;
    };
    const auto succeed = [objectValue](const QVariant& value) {
        if (objectValue)
            *objectValue = value;
        return true;
    };

    if (forString.isEmpty())
        return succeed(QVariant());

    // The span takes a copy of this formatter, so its later conversion to seconds uses the unit
    // lengths in force now.
    RVTimeSpan span(*this);
    // A unit word alone means one of that unit.
    const QString text = forString.front().isLetter() ? u'1' + forString : forString;
    const QStringView view(text);
    const qsizetype length = view.size();
    qsizetype position = 0;
    const auto skipWhitespace = [&]() {
        while (position < length && view[position].isSpace())
            ++position;
    };
    // Components may still add up past the largest double.
    const auto finish = [&](int componentsRead) {
        // Ending before the first complete component is no error but no value.
        if (componentsRead == 0)
            return succeed(QVariant());
        if (!std::isfinite(span.floatValueInSeconds()))
            return fail();
        return succeed(valueOfSpan(span));
    };

    // The marks written in front of a rounded amount.
    while (position < length && (view[position] == u'<' || view[position] == u'>'))
        ++position;

    const int smallest = smallestUnitIn(m_displayUnits);
    // Declared outside the loop because a sign holds until the next one: "-1d 4h" is minus one day
    // and minus four hours, while "-1d +4h" adds the hours.
    bool negative = false;
    int componentsRead = 0;
    for (;;) {
        skipWhitespace();
        if (position < length && view[position] == u'-') {
            negative = true;
            ++position;
        } else if (position < length && view[position] == u'+') {
            negative = false;
            ++position;
        }
        skipWhitespace();

        std::optional<double> number = _scanNumberFromScanner(view, position);
        if (!number) {
            // Once a component has been read, text that does not go on with a number ends the
            // reading, and the span built so far is the result.
            if (componentsRead > 0)
                return finish(componentsRead);
            // A lone point counts as no value, like an empty text.
            if (view.mid(position) == u".")
                return succeed(QVariant());
            // Whether the caller asked for a message decides here: with one the text is refused,
            // without one it counts as zero. That zero still counts as a component, so the next
            // round without a number ends the loop.
            if (errorDescription)
                return fail();
            number = 0.0;
        }
        // Infinity or NaN must never reach the span's components.
        if (!std::isfinite(*number))
            return fail();
        // A slash makes a fraction, so "1/2d" is half a day.
        if (position < length && view[position] == u'/') {
            ++position;
            // A fraction cut off at the slash is dropped: "2h 1/" gives two hours, and "1/" alone
            // no value.
            if (position == length)
                return finish(componentsRead);
            const std::optional<double> divisor = _scanNumberFromScanner(view, position);
            if (!divisor)
                return componentsRead > 0 ? finish(componentsRead) : fail();
            // Both operands are finite by now, but a very small divisor can still push the
            // quotient past the largest double, hence the second check after dividing.
            if (!std::isfinite(*divisor) || *divisor == 0.0)
                return fail();
            *number /= *divisor;
            if (!std::isfinite(*number))
                return fail();
        }
        if (negative)
            *number = -*number;

        skipWhitespace();
        // A number without a unit word counts in the smallest shown unit; with no unit shown the
        // index is -1 and the number is passed over.
        int unitIndex = smallest;
        if (const auto match = matchUnit(view.mid(position))) {
            unitIndex = match->first;
            position += match->second;
        }
        if (unitIndex >= 0) {
            const RVTimeSpanUnit& unit = timeSpanUnits()[unitIndex];
            // Adding rather than setting lets a unit occur twice: "1h 2h" is three hours.
            unit.setComponentOfSpan(span, unit.componentOfSpan(span) + *number);
        }
        // The rest of a word such as "hrs" once "h" has matched.
        while (position < length && view[position].isLetter())
            ++position;
        ++componentsRead;
    }
}

QVariant RVTimeSpanFormatter::timeSpanValueForString(const QString& string, QString* errorDescription) const
{
    QVariant value;
    // An invalid variant is returned for refused text and for an empty one alike; only the error
    // description tells them apart.
    if (!getObjectValue(&value, string, errorDescription))
        return QVariant();
    return value;
}

QString RVTimeSpanFormatter::parceDurationNSTimeInterval(
    double seconds, const QMap<int, double>& effortUnitConversions, const QMap<int, bool>& durationFormat)
{
    RVTimeSpanFormatter formatter;
    formatter.setStandardWorkTimeProject(effortUnitConversions);
    formatter.setDisplayUnitsValues(durationFormat);
    // A span, not a number: the amount is rounded to whole seconds as it stands.
    RVTimeSpan span(formatter);
    // Put into the seconds component, the amount does not depend on whether the formatter takes
    // plain numbers as hours or seconds.
    span.setSeconds(seconds);
    return formatter.stringForObjectValue(QVariant::fromValue(span));
}

QString RVTimeSpanFormatter::parceEffortNSTimeInterval(
    double seconds, const QMap<int, double>& effortUnitConversions, const QMap<int, bool>& durationFormat)
{
    return parceDurationNSTimeInterval(seconds, effortUnitConversions, durationFormat);
}

QString RVTimeSpanFormatter::parceTimeBufferNSTimeInterval(
    double seconds, const QMap<int, double>& effortUnitConversions, const QMap<int, bool>& durationFormat)
{
    const QString text = parceDurationNSTimeInterval(seconds, effortUnitConversions, durationFormat);
    // A minus is already in the text and an empty text stays empty; anything else, zero included,
    // gets a plus, so two days of lag read "+2d".
    if (text.isEmpty() || text.startsWith(u'-') || text.startsWith(u'+'))
        return text;
    return u'+' + text;
}
