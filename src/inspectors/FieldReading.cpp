/*
 * Judges the text typed into number, title and span fields. One group of functions decides whether
 * a single edit may happen, a second grades a whole text as invalid, intermediate or acceptable,
 * and a third reads a text into a value or a refusal with its message. The grading functions
 * mostly build on the other two groups, so a rule changed there changes the grading as well.
 * Nothing is remembered between calls.
 */
#include "FieldReading.h"

#include "ProjectSettings.h"
#include "TitleRules.h"
#include "TypedSpans.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace InspectorFields {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("InspectorFields", text);
}

// An inserted text must be empty or begin with one of `first`.
bool beginsWithOneOf(const QString& inserted, QStringView first)
{
    // Only the first inserted character is checked; an empty insertion is a deletion and passes.
    return inserted.isEmpty() || first.contains(inserted.front());
}

// The digits and points of a typed number, each "," read as "."; empty when
// no digit is left.
QString numberCharacters(const QString& text)
{
    QString kept;
    bool digit = false;
    for (QChar c : text) {
        if (isAsciiDigit(c)) {
            kept.append(c);
            digit = true;
        } else if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
            kept.append(QLatin1Char('.'));
        }
    }
    return digit ? kept : QString();
}

// Shared first step of the completion, cost and whole-number readers. The digit check only sorts
// out texts without any digit and picks the message, one for blank text and one for text such as
// "abc"; the value itself is read from the untouched text.
Reading<double> readPlain(const QString& text)
{
    if (numberCharacters(text).isEmpty())
        return Reading<double>::refused(text.trimmed().isEmpty() ? tr("No number given.")
                                                                : tr("\"%1\" is not a number.").arg(text));
    const std::optional<double> value = TypedSpans::readNumber(text);
    if (!value || !std::isfinite(*value))
        return Reading<double>::refused(tr("\"%1\" is not a number.").arg(text));
    return Reading<double>::accepted(*value);
}

} // namespace

bool TextChange::inRange() const
{
    // The end may equal the length of the text: appending to "12" has start 2 and length 0.
    return start >= 0 && length >= 0 && start + length <= current.size();
}

QString TextChange::result() const
{
    // QString::replace works in place, hence the copy. Check inRange() before calling this, as
    // numberChangeAllowed does.
    QString text = current;
    return text.replace(start, length, inserted);
}

double upperLimit(NumberField field)
{
    switch (field) {
    case NumberField::Completion:
        return 100.0;
    case NumberField::TaskCost:
    case NumberField::CostPerUse:
        return 999999999.99;
    case NumberField::PersonUnits:
        return 9999.0;
    case NumberField::MaterialUnits:
        return 999999999.0;
    case NumberField::CostPerHour:
        return 999999.99;
    case NumberField::Productivity:
        return 999.0;
    }
    // A value not listed above gets the limit 0, which admits no positive number.
    return 0.0;
}

bool titleChangeAllowed(const TextChange& change)
{
    // The new length is computed without building the text: 10 characters with 3 replaced by 5
    // make 12.
    return change.inRange() && change.current.size() - change.length + change.inserted.size() <= MaxTitleLength;
}

// Reads the number at the start of a text and ignores what follows: " 12.5 h" gives 12.5 and "abc"
// gives 0. A second point ends the number, so "1.2.3" gives 1.2.
double leadingNumber(const QString& text)
{
    qsizetype at = 0;
    while (at < text.size() && text.at(at).isSpace())
        ++at;
    const qsizetype begin = at;
    if (at < text.size() && (text.at(at) == QLatin1Char('+') || text.at(at) == QLatin1Char('-')))
        ++at;
    bool point = false;
    bool digits = false;
    while (at < text.size()) {
        const QChar c = text.at(at);
        if (isAsciiDigit(c)) {
            digits = true;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
        } else {
            break;
        }
        ++at;
    }
    if (!digits)
        return 0.0;
    return text.mid(begin, at - begin).toDouble();
}

bool numberChangeAllowed(NumberField field, const TextChange& change)
{
    if (!change.inRange() || !beginsWithOneOf(change.inserted, u"0123456789."))
        return false;
    const QString after = change.result();
    if (after.count(QLatin1Char('.')) > 1)
        return false;
    // The limit applies to the text as it would be after the edit. For Completion, adding "0" to
    // "10" gives 100 and passes; one more "0" gives 1000 and is refused. A text left without
    // digits reads as 0, so the field can be emptied.
    const double number = leadingNumber(after);
    return number >= 0.0 && number <= upperLimit(field);
}

bool amountChangeAllowed(bool person, const TextChange& change)
{
    if (!change.inRange() || !beginsWithOneOf(change.inserted, u"0123456789.,"))
        return false;
    // The limit counts characters, points and commas included: "12.5" already fills the four
    // allowed for a person.
    return change.current.size() - change.length + change.inserted.size() <= (person ? 4 : 9);
}

bool countChangeAllowed(const TextChange& change)
{
    if (!change.inRange() || !beginsWithOneOf(change.inserted, u"0123456789-"))
        return false;
    // The minus sign takes one of the five places: "-1234" fits, "-12345" does not.
    return change.current.size() - change.length + change.inserted.size() <= 5;
}

// Drops characters without judging the rest: "8h.5" becomes "8.5", and several points would all be
// kept, which is why validateHoursPerDay counts them.
QString hoursPerDayTyped(const QString& text)
{
    QString kept;
    for (QChar c : text) {
        if (isAsciiDigit(c) || c == QLatin1Char('.'))
            kept.append(c);
    }
    return kept;
}

Validation validateNumber(NumberField field, const QString& text)
{
    // An empty text or a lone point may be the start of a number, so it is unfinished rather than
    // wrong. This must come before the edit check, which would let both through as 0.
    if (text.isEmpty() || text == QLatin1String("."))
        return {InputState::Intermediate, std::nullopt};
    // The whole text is treated as one insertion into an empty field, so the edit rules and limits
    // apply here too.
    if (!numberChangeAllowed(field, TextChange{QString(), 0, 0, text}))
        return {InputState::Invalid, std::nullopt};
    return {InputState::Acceptable, leadingNumber(text)};
}

InputState validateTitle(const QString& text)
{
    if (text.isEmpty())
        return InputState::Intermediate;
    return TitleRules::titleError(text) ? InputState::Invalid : InputState::Acceptable;
}

Validation validateSpan(const QString& text, const ProjectSettings* settings, bool duration)
{
    const Reading<double> read = readSpan(text, settings, duration);
    // A span that cannot be read counts as unfinished, never as invalid, so the user can go on
    // typing until it can be.
    return read.ok() ? Validation{InputState::Acceptable, read.value} : Validation{InputState::Intermediate, std::nullopt};
}

Validation validateLag(const QString& text, const ProjectSettings* settings)
{
    const Reading<double> read = readLag(text, settings);
    return read.ok() ? Validation{InputState::Acceptable, read.value} : Validation{InputState::Intermediate, std::nullopt};
}

Validation validateHoursPerDay(const QString& text)
{
    // If the filter would change the text, it holds something other than digits and points. Text
    // that passes but does not read yet, such as a lone point, is graded as unfinished below.
    if (hoursPerDayTyped(text) != text || text.count(QLatin1Char('.')) > 1)
        return {InputState::Invalid, std::nullopt};
    const Reading<double> read = readHoursPerDay(text);
    return read.ok() ? Validation{InputState::Acceptable, read.value} : Validation{InputState::Intermediate, std::nullopt};
}

Reading<float> readCompletion(const QString& text, bool mileStone)
{
    const Reading<double> read = readPlain(text);
    if (!read.ok())
        return Reading<float>::refused(read.error);
    double value = *read.value;
    if (value > 100.0)
        return Reading<float>::refused(tr("The completion lies between 0 and 100 percent."));
    // A milestone is either done or not: 30 becomes 100 and 0 stays 0. The limit is checked first,
    // so 120 is refused for a milestone too.
    if (mileStone)
        value = value > 0.0 ? 100.0 : 0.0;
    return Reading<float>::accepted(static_cast<float>(value));
}

Reading<double> readCost(const QString& text)
{
    const Reading<double> read = readPlain(text);
    if (!read.ok())
        return read;
    // Cut in the digits: 0.29 * 100 is 28.999... in binary.
    QString digits = numberCharacters(text);
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    if (point >= 0) {
        const qsizetype second = digits.indexOf(QLatin1Char('.'), point + 1);
        // Keeps the point and at most two decimals, cutting instead of rounding: in "12.349" the
        // point is at 2, so five characters stay and give 12.34. A second point closer than that
        // ends the number earlier.
        digits.truncate(std::min(second < 0 ? digits.size() : second, point + 3));
    }
    return Reading<double>::accepted(digits.toDouble());
}

Reading<double> readWhole(const QString& text)
{
    const Reading<double> read = readPlain(text);
    if (!read.ok())
        return read;
    // std::round takes halves away from zero: 2.5 becomes 3.
    return Reading<double>::accepted(std::round(*read.value));
}

Reading<double> readSpan(const QString& text, const ProjectSettings* settings, bool duration)
{
    QString error;
    const std::optional<double> seconds = TypedSpans::readDuration(text, settings, duration, &error);
    return seconds ? Reading<double>::accepted(*seconds) : Reading<double>::refused(error);
}

Reading<double> readLag(const QString& text, const ProjectSettings* settings)
{
    QString rest = text.trimmed();
    double sign = 1.0;
    // One leading minus is taken off here and applied to the result, so "-2h" is read as the span
    // "2h" and then negated. A leading plus is simply dropped.
    if (rest.startsWith(QLatin1Char('-'))) {
        sign = -1.0;
        rest.remove(0, 1);
    }
    if (rest.startsWith(QLatin1Char('+')))
        rest.remove(0, 1);
    const Reading<double> read = readSpan(rest, settings, true);
    if (!read.ok())
        return read;
    // The sign of zero is dropped, so that "-0h" is no lead.
    return Reading<double>::accepted(*read.value == 0.0 ? 0.0 : sign * *read.value);
}

Reading<double> readHoursPerDay(const QString& text)
{
    bool ok = false;
    const double hours = text.trimmed().toDouble(&ok);
    // An empty text would fail the conversion as well; testing it first gives it its own message.
    if (text.trimmed().isEmpty())
        return Reading<double>::refused(tr("No hours per day given."));
    if (!ok || !std::isfinite(hours))
        return Reading<double>::refused(tr("\"%1\" is not a number of hours.").arg(text));
    // A number outside the limits is not refused but moved to the nearer limit.
    return Reading<double>::accepted(std::clamp(hours, MinHoursPerDay, MaxHoursPerDay));
}

Reading<double> steppedHoursPerDay(const QString& text, bool up)
{
    const Reading<double> read = readHoursPerDay(text);
    // Past this check the conversion below is known to succeed, since readHoursPerDay has already
    // converted the same trimmed text.
    if (!read.ok())
        return read;
    // The step starts from what was typed, not from the limited value: 30 - 1 is still 24.
    const double typed = text.trimmed().toDouble();
    const double stepped = up ? typed + 1.0 : std::max(0.0, typed - 1.0);
    return Reading<double>::accepted(std::clamp(stepped, MinHoursPerDay, MaxHoursPerDay));
}

// Entries 3 to 6 are replaced and the others kept; the map is a copy, so the caller's stays as it
// was. For 8 hours, entry 3 becomes 28800 seconds and entry 4 becomes 144000.
QMap<int, double> conversionsForHoursPerDay(QMap<int, double> conversions, double hours)
{
    const double day = hours * 3600.0;
    conversions[3] = day;
    conversions[4] = 5.0 * day;
    conversions[5] = 20.0 * day;
    conversions[6] = 240.0 * day;
    return conversions;
}

QString hoursPerDayText(const QMap<int, double>& conversions)
{
    // Reverses entry 3 of conversionsForHoursPerDay: 27000 gives "7.5", 28800 gives "8.0"
    // shortened to "8". A map without that entry gives "0".
    const double hours = conversions.value(3, 0.0) / 3600.0;
    QString text = QString::number(hours, 'f', 1);
    if (text.endsWith(QLatin1String(".0")))
        text.chop(2);
    return text;
}

double lagStep(const ProjectSettings* settings)
{
    return TypedSpans::spanStep(settings, true);
}

} // namespace InspectorFields
