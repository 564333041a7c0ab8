#pragma once

#include "CVCalendar.h"
#include "Currency.h"
#include "SafeObservable.h"
#include "WorkTimeSettings.h"

#include <QMap>

#include <memory>

class ProjectDocument;

// The settings of one document: units of effort, what the duration texts
// show, the currency, the critical path switch and the calendar of the older
// single-calendar model.
class ProjectSettings : public WorkTimeSettings, public SafeObservable {
public:
    explicit ProjectSettings(ProjectDocument* document);
    ~ProjectSettings() override;

    ProjectDocument* document() const { return m_document; }

    // Unit code (2 hours, 3 days, 4 weeks, 5 months, 6 years) -> seconds.
    const QMap<int, double>& effortUnitConversions() const { return m_effortUnitConversions; }
    void setEffortUnitConversion(int unitCode, double seconds);
    // One working day: the conversion of unit code 3.
    double oneWorkingDay() const { return m_effortUnitConversions.value(3, 28800.0); }
    // Unit code (0 seconds .. 6 years) -> shown.
    const QMap<int, bool>& durationFormat() const { return m_durationFormat; }
    void setDurationFormat(const QMap<int, bool>& value) { m_durationFormat = value; }
    const QMap<int, bool>& effortFormat() const { return m_effortFormat; }
    void setEffortFormat(const QMap<int, bool>& value) { m_effortFormat = value; }

    QString parceDurationNSTimeInterval(double seconds) const;
    QString parceEffortNSTimeInterval(double seconds) const;
    QString parceTimeBufferNSTimeInterval(double seconds) const;

    const Currency& currency() const { return m_currency; }
    Currency& currency() { return m_currency; }

    bool criticalPathEnabled() const { return m_criticalPathEnabled; }
    void setCriticalPathEnabled(bool value) { m_criticalPathEnabled = value; }

    const CVCalendar* calendar() const override { return m_calendar.get(); }
    void setCalendar(std::unique_ptr<CVCalendar> calendar) { m_calendar = std::move(calendar); }

private:
    ProjectDocument* m_document = nullptr;
    QMap<int, double> m_effortUnitConversions;
    QMap<int, bool> m_durationFormat;
    QMap<int, bool> m_effortFormat;
    Currency m_currency;
    bool m_criticalPathEnabled = false;
    std::unique_ptr<CVCalendar> m_calendar;
};
