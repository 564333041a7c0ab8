#pragma once

#include <QString>

class RVTimeSpan;
class RVTimeSpanFormatter;

// One entry of the formatter's fixed table of seven units (year .. second):
// its words and how its length and its span component are reached.
class RVTimeSpanUnit {
public:
    using SpanGetImplementation = double (RVTimeSpan::*)() const;
    using SpanSetImplementation = void (RVTimeSpan::*)(double);
    using FormatterMultiplierImplementation = double (RVTimeSpanFormatter::*)() const;

    RVTimeSpanUnit() = default;

    // Seconds per unit, or per hour of the unit where the formatter
    // supplies the unit's hours.
    double fixedMultiplier() const { return m_fixedMultiplier; }
    void setFixedMultiplier(double value) { m_fixedMultiplier = value; }

    const QString& localizedSingularString() const { return m_localizedSingularString; }
    void setLocalizedSingularString(const QString& value) { m_localizedSingularString = value; }
    const QString& localizedPluralString() const { return m_localizedPluralString; }
    void setLocalizedPluralString(const QString& value) { m_localizedPluralString = value; }
    const QString& localizedAbbreviatedString() const { return m_localizedAbbreviatedString; }
    void setLocalizedAbbreviatedString(const QString& value) { m_localizedAbbreviatedString = value; }

    // The English words; the abbreviation is also the archive unit string.
    const QString& singularString() const { return m_singularString; }
    void setSingularString(const QString& value) { m_singularString = value; }
    const QString& pluralString() const { return m_pluralString; }
    void setPluralString(const QString& value) { m_pluralString = value; }
    const QString& abbreviatedString() const { return m_abbreviatedString; }
    void setAbbreviatedString(const QString& value) { m_abbreviatedString = value; }

    SpanGetImplementation spanGetImplementation() const { return m_spanGetImplementation; }
    void setSpanGetImplementation(SpanGetImplementation value) { m_spanGetImplementation = value; }
    SpanSetImplementation spanSetImplementation() const { return m_spanSetImplementation; }
    void setSpanSetImplementation(SpanSetImplementation value) { m_spanSetImplementation = value; }
    // Null for hours, minutes and seconds, whose length is fixed.
    FormatterMultiplierImplementation formatterMultiplierImplementation() const
    {
        return m_formatterMultiplierImplementation;
    }
    void setFormatterMultiplierImplementation(FormatterMultiplierImplementation value)
    {
        m_formatterMultiplierImplementation = value;
    }

    // Seconds in one unit with the given formatter's unit lengths.
    double lengthForFormatter(const RVTimeSpanFormatter& formatter) const;
    double componentOfSpan(const RVTimeSpan& span) const;
    void setComponentOfSpan(RVTimeSpan& span, double value) const;

private:
    double m_fixedMultiplier = 1.0;
    QString m_localizedSingularString;
    QString m_localizedPluralString;
    QString m_localizedAbbreviatedString;
    QString m_singularString;
    QString m_pluralString;
    QString m_abbreviatedString;
    SpanGetImplementation m_spanGetImplementation = nullptr;
    SpanSetImplementation m_spanSetImplementation = nullptr;
    FormatterMultiplierImplementation m_formatterMultiplierImplementation = nullptr;
};
