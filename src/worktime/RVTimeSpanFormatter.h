#pragma once

#include "RVTimeSpan.h"
#include "RVTimeSpanUnit.h"

#include <QMap>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <array>
#include <optional>

// Writes amounts of working time as short text ("2d 4h") and reads typed
// text back. Numbers in the text never follow the machine's locale, so a
// text reads the same on every machine that wrote it.
//
// Unit index runs from the largest unit to the smallest: 0 year, 1 month,
// 2 week, 3 day, 4 hour, 5 minute, 6 second. The project settings key their
// maps by unit code, the other way round: code = 6 - index.
class RVTimeSpanFormatter {
public:
    static constexpr int UnitCount = 7;

    // Standard work time, seconds shown only, reading yields numbers of hours.
    RVTimeSpanFormatter() = default;

    // The shared table of the seven units, built on first use.
    static const std::array<RVTimeSpanUnit, UnitCount>& timeSpanUnits();
    static QString localizedPluralStringForUnits(int units);
    static QString localizedSingularStringForUnits(int units);
    static QString localizedAbbreviationStringForUnits(int units);

    // The number text of the time spans: "." as decimal separator, no
    // grouping, at most maximumFractionDigits fraction digits (rounded,
    // trailing zeros dropped). Empty for a value that is not finite.
    static QString numberString(double number, int maximumFractionDigits);
    // Reads the longest number at the front of text: digits with at most one
    // decimal separator, "." or ",", which counts only when a digit follows.
    // Returns the characters taken, 0 when there is no number. A number too
    // large for a double reads as infinity.
    static qsizetype scanNumber(QStringView text, double* number);

    bool shouldUseVerboseFormat() const { return m_shouldUseVerboseFormat; }
    void setUseVerboseFormat(bool value) { m_shouldUseVerboseFormat = value; }

    double hoursPerDay() const { return m_hoursPerDay; }
    void setHoursPerDay(double value) { m_hoursPerDay = value; }
    double hoursPerWeek() const { return m_hoursPerWeek; }
    void setHoursPerWeek(double value) { m_hoursPerWeek = value; }
    double hoursPerMonth() const { return m_hoursPerMonth; }
    void setHoursPerMonth(double value) { m_hoursPerMonth = value; }
    double hoursPerYear() const { return m_hoursPerYear; }
    void setHoursPerYear(double value) { m_hoursPerYear = value; }

    // Step to which the smallest shown unit is rounded when writing with
    // rounding; 0 means none.
    double roundingInterval() const { return m_roundingInterval; }
    void setRoundingInterval(double value) { m_roundingInterval = value; }

    // Reading yields a number instead of an RVTimeSpan.
    bool shouldReturnNumber() const { return m_returnNumber; }
    void setShouldReturnNumber(bool value) { m_returnNumber = value; }
    // A span is written with its own components instead of being re-split.
    bool displayUnmodifiedTimeSpan() const { return m_displayUnmodifiedTimeSpan; }
    void setDisplayUnmodifiedTimeSpan(bool value) { m_displayUnmodifiedTimeSpan = value; }
    // Numbers handed in and returned are seconds; otherwise hours.
    bool floatValuesInSeconds() const { return m_floatValuesInSeconds; }
    void setFloatValuesInSeconds(bool value) { m_floatValuesInSeconds = value; }
    // The English abbreviations are written and read instead of the user's words.
    bool usesArchiveUnitStrings() const { return m_usesArchiveUnitStrings; }
    void setUsesArchiveUnitStrings(bool value) { m_usesArchiveUnitStrings = value; }

    // Bit n shows the unit of unit index n.
    quint32 displayUnits() const { return m_displayUnits; }
    void setDisplayUnits(quint32 value) { m_displayUnits = value & AllUnits; }
    bool displayYears() const { return displaysUnit(0); }
    void setDisplayYears(bool value) { setDisplaysUnit(0, value); }
    bool displayMonths() const { return displaysUnit(1); }
    void setDisplayMonths(bool value) { setDisplaysUnit(1, value); }
    bool displayWeeks() const { return displaysUnit(2); }
    void setDisplayWeeks(bool value) { setDisplaysUnit(2, value); }
    bool displayDays() const { return displaysUnit(3); }
    void setDisplayDays(bool value) { setDisplaysUnit(3, value); }
    bool displayHours() const { return displaysUnit(4); }
    void setDisplayHours(bool value) { setDisplaysUnit(4, value); }
    bool displayMinutes() const { return displaysUnit(5); }
    void setDisplayMinutes(bool value) { setDisplaysUnit(5, value); }
    bool displaySeconds() const { return displaysUnit(6); }
    void setDisplaySeconds(bool value) { setDisplaysUnit(6, value); }

    // 8, 40, 160 and 1920 hours per day, week, month and year.
    void setStandardWorkTime();
    // 24, 168, 720 and 8760.
    void setStandardCalendarTime();
    // Unit code -> seconds; codes 3, 4, 5, 6 give day, week, month, year,
    // a missing entry reads as 0.
    void setStandardWorkTimeProject(const QMap<int, double>& effortUnitConversions);
    bool isStandardWorkTime() const;
    bool isStandardCalendarTime() const;
    bool isStandardCalendarTimeProject(const QMap<int, double>& effortUnitConversions) const;
    // Unit code -> shown; a missing entry switches its unit off.
    void setDisplayUnitsValues(const QMap<int, bool>& unitCodeToShown);

    // A value is a number (hours, or seconds with floatValuesInSeconds), an
    // RVTimeSpan, or a list standing for its first element; anything else
    // gives the empty text.
    QString stringForObjectValue(const QVariant& value) const;
    // Without rounding; empty for no value or a zero span.
    QString editingStringForObjectValue(const QVariant& value) const;
    QString placeholderString() const;

    // On success stores the value read (a double or an RVTimeSpan, or no
    // value for an empty text) in objectValue; on failure leaves it alone and
    // stores the error text in errorDescription when one is given.
    bool getObjectValue(QVariant* objectValue, const QString& forString, QString* errorDescription) const;
    // The value read, or no value when reading fails.
    QVariant timeSpanValueForString(const QString& string, QString* errorDescription) const;
    // A span whose shown units carry the number (hours, or seconds with
    // floatValuesInSeconds); a zero span for anything but a finite number.
    RVTimeSpan timeSpanValueForNumberValue(const QVariant& numberValue) const;

    // What the project settings write for an amount of seconds, with their
    // effort unit conversions (unit code -> seconds) and shown units.
    static QString parceDurationNSTimeInterval(double seconds, const QMap<int, double>& effortUnitConversions,
        const QMap<int, bool>& durationFormat);
    static QString parceEffortNSTimeInterval(double seconds, const QMap<int, double>& effortUnitConversions,
        const QMap<int, bool>& durationFormat);
    // A lag: "+" in front of a non-empty text that has no sign of its own.
    static QString parceTimeBufferNSTimeInterval(double seconds, const QMap<int, double>& effortUnitConversions,
        const QMap<int, bool>& durationFormat);

private:
    static constexpr quint32 AllUnits = (1u << UnitCount) - 1;

    bool displaysUnit(int unitIndex) const { return (m_displayUnits >> unitIndex) & 1u; }
    void setDisplaysUnit(int unitIndex, bool value);

    QString _stringForObjectValue(const QVariant& value, bool withRounding) const;
    QString _displayStringForUnmodifiedTimeSpan(const RVTimeSpan& span) const;
    double _useRoundingOnValue(double value) const;
    static std::optional<double> _scanNumberFromScanner(QStringView text, qsizetype& position);

    // Shown units that have a usable length, for splitting an amount.
    quint32 splittableUnits() const;
    double unitLength(int unitIndex) const;
    static double shareOfUnit(double rest, double length, double tolerance);
    static double splittingTolerance(double amount);
    QString unitText(int unitIndex, const QString& numberText, double amount) const;
    QString emptyUnitWord(int unitIndex) const;
    // Unit index and length of the unit word at the front of text, if any.
    std::optional<std::pair<int, qsizetype>> matchUnit(QStringView text) const;
    QVariant valueOfSpan(const RVTimeSpan& span) const;

    bool m_shouldUseVerboseFormat = false;
    double m_hoursPerDay = 8.0;
    double m_hoursPerWeek = 40.0;
    double m_hoursPerMonth = 160.0;
    double m_hoursPerYear = 1920.0;
    double m_roundingInterval = 0.0;
    bool m_returnNumber = true;
    bool m_displayUnmodifiedTimeSpan = false;
    bool m_floatValuesInSeconds = false;
    quint32 m_displayUnits = 1u << 6;
    bool m_usesArchiveUnitStrings = false;
};
