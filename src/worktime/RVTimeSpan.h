#pragma once

#include <QMetaType>
#include <QString>
#include <QtGlobal>

#include <memory>

class RVTimeSpanFormatter;

// An amount split into seven unit components (which may be fractional and
// negative), bound to its own copy of a formatter whose unit lengths turn it
// into seconds.
class RVTimeSpan {
public:
    // Whole-number parts of the components, each rounded down.
    struct DateComponentsValue {
        qint64 year = 0;
        qint64 month = 0;
        qint64 weekOfYear = 0;
        qint64 day = 0;
        qint64 hour = 0;
        qint64 minute = 0;
        qint64 second = 0;
    };

    // Bound to a formatter with the default settings; needed by QVariant.
    RVTimeSpan();
    // Later changes to the caller's formatter do not reach the span.
    explicit RVTimeSpan(const RVTimeSpanFormatter& timeSpanFormatter);

    const RVTimeSpanFormatter& cByFormatter() const { return *m_cByFormatter; }

    double years() const { return m_years; }
    void setYears(double value) { m_years = value; }
    double months() const { return m_months; }
    void setMonths(double value) { m_months = value; }
    double weeks() const { return m_weeks; }
    void setWeeks(double value) { m_weeks = value; }
    double days() const { return m_days; }
    void setDays(double value) { m_days = value; }
    double hours() const { return m_hours; }
    void setHours(double value) { m_hours = value; }
    double minutes() const { return m_minutes; }
    void setMinutes(double value) { m_minutes = value; }
    double seconds() const { return m_seconds; }
    void setSeconds(double value) { m_seconds = value; }

    double floatValueInSeconds() const;
    // Hours, or seconds when the formatter's floatValuesInSeconds is on.
    double floatValue() const;
    double doubleValue() const { return floatValue(); }
    DateComponentsValue dateComponentsValue() const;

    // A component that is not a number counts as nonzero.
    bool isZero() const;
    // Same components bit for bit; the formatters are not compared.
    bool isEqual(const RVTimeSpan& other) const;
    friend bool operator==(const RVTimeSpan& a, const RVTimeSpan& b) { return a.isEqual(b); }

    // " 2d -4h" style: every nonzero component with its unit letters.
    QString shortDescription() const;

private:
    // Shared because it never changes once the span holds it.
    std::shared_ptr<const RVTimeSpanFormatter> m_cByFormatter;
    double m_years = 0.0;
    double m_months = 0.0;
    double m_weeks = 0.0;
    double m_days = 0.0;
    double m_hours = 0.0;
    double m_minutes = 0.0;
    double m_seconds = 0.0;
};

Q_DECLARE_METATYPE(RVTimeSpan)
