#pragma once

#include <QMap>
#include <QString>

#include <optional>

class ProjectSettings;

// The inspectors' field rules apart from any widget: which keystrokes a
// field takes, how the text is read when editing ends and how far an arrow
// key steps. A validator calls the change filters and `validate`; the end of
// editing calls a reader, which answers a value or an error and never a
// made-up value: an empty or unreadable text keeps what the model holds.
namespace InspectorFields {

// The digits 0 to 9 (not those of other scripts, which do not read as numbers).
inline bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// As a validator grades a text: taken, may become good with more typing, or refused.
enum class InputState { Invalid, Intermediate, Acceptable };

// A proposed edit of a field's text: `length` characters from `start` of
// `current` replaced by `inserted`.
struct TextChange {
    QString current;
    qsizetype start = 0;
    qsizetype length = 0;
    QString inserted;

    // False when the replaced range runs past the end of the text.
    bool inRange() const;
    QString result() const;
};

// The number fields and their upper limits.
enum class NumberField {
    Completion,    // 0 to 100 percent
    TaskCost,      // 999999999.99
    PersonUnits,   // 9999
    MaterialUnits, // 999999999
    CostPerUse,    // 999999999.99
    CostPerHour,   // 999999.99
    Productivity,  // 999
};
double upperLimit(NumberField field);

// Titles of items, link rows and resources: this many UTF-16 units at most.
inline constexpr int MaxTitleLength = 200;

// A title field takes a change that leaves at most 200 characters.
bool titleChangeAllowed(const TextChange& change);
// A number field takes a change that inserts nothing or starts with a digit
// or ".", leaves at most one "." and keeps the leading number within the
// field's limits.
bool numberChangeAllowed(NumberField field, const TextChange& change);
// The assignment amount field: a digit, "." or "," first; a person's text
// (with its "%") at most 4 characters long, a material's at most 9.
bool amountChangeAllowed(bool person, const TextChange& change);
// A count of the duration popover: a digit or "-" first, at most 5 characters.
bool countChangeAllowed(const TextChange& change);
// The hours-per-day field keeps only digits and "." as it is typed.
QString hoursPerDayTyped(const QString& text);

// The number a text begins with (leading blanks skipped, stopped at the
// first character that cannot continue it), 0 when there is none.
double leadingNumber(const QString& text);

// What a validator answers for a whole text: its grade and, when the text
// reads, the value it gives.
struct Validation {
    InputState state = InputState::Invalid;
    std::optional<double> value;
};
// A number field: empty or a bare "." is intermediate; text the change
// filter would refuse is invalid; the value is the leading number.
Validation validateNumber(NumberField field, const QString& text);
// A title: intermediate while empty, invalid over 200 characters or with a
// control character.
InputState validateTitle(const QString& text);
// A duration, effort or lag: acceptable with its seconds when it reads; any
// other text is intermediate, as typing "2 d" passes through "2 ".
Validation validateSpan(const QString& text, const ProjectSettings* settings, bool duration);
Validation validateLag(const QString& text, const ProjectSettings* settings);
// Hours per day: digits and one "." only; the value limited to 0.1 to 24.
Validation validateHoursPerDay(const QString& text);

// What reading a field's text gave: a value, or why there is none.
template <typename T>
struct Reading {
    std::optional<T> value;
    QString error;

    bool ok() const { return value.has_value(); }
    static Reading accepted(T v) { return Reading{v, QString()}; }
    static Reading refused(QString why) { return Reading{std::nullopt, std::move(why)}; }
};

// Completion at the end of editing: the number in the text (other
// characters dropped, "," as "."); a milestone's is 100 above 0, else 0.
Reading<float> readCompletion(const QString& text, bool mileStone);
// A cost: cut (not rounded) to whole cents, from the typed digits so that
// 0.29 stays 0.29.
Reading<double> readCost(const QString& text);
// Units, productivity and assignment amounts: rounded, halves away from zero.
Reading<double> readWhole(const QString& text);
// A duration or effort in working seconds under the settings' units.
Reading<double> readSpan(const QString& text, const ProjectSettings* settings, bool duration);
// A lag: a leading "-" makes a lead, a leading "+" is dropped; blanks
// around the text are ignored.
Reading<double> readLag(const QString& text, const ProjectSettings* settings);

inline constexpr double MinHoursPerDay = 0.1;
inline constexpr double MaxHoursPerDay = 24.0;
// Hours per day, limited to 0.1 to 24.
Reading<double> readHoursPerDay(const QString& text);
// One arrow-key step (one hour up or down, not below 0) of the typed hours
// per day, then limited as when editing ends.
Reading<double> steppedHoursPerDay(const QString& text, bool up);
// The unit conversions for that many hours per day: a week of 5 days, a
// month of 20 and a year of 240; hours and minutes keep theirs.
QMap<int, double> conversionsForHoursPerDay(QMap<int, double> conversions, double hours);
// The hours of a day as the field shows them, with at most one decimal.
QString hoursPerDayText(const QMap<int, double>& conversions);
// The lag's arrow-key step: that of a duration.
double lagStep(const ProjectSettings* settings);

} // namespace InspectorFields
