#pragma once

#include "CVCalendar.h"
#include "CriticalPaths.h"
#include "Currency.h"
#include "DateComponents.h"
#include "PrintSettings.h"
#include "ProjectSettingsArchiveData.h"
#include "SafeObservable.h"
#include "TimeMode.h"
#include "WorkTimeSettings.h"

#include <QMap>
#include <QPointF>

#include <memory>

class EditedDocument;
class ProjectDocument;

// How the chart header is detailed: chosen in the Detailing menu.
enum DetailingMode : quint64 {
    DetailingModeDaily = 0,
    DetailingModeHourly = 1,
    DetailingModeExact = 2,
};

// The settings of one document: how the chart is scaled and labelled, the
// colour theme, whether dates carry a time of day, the currency, units of
// effort, what the duration texts show, the critical path switch and the
// calendar of the older single-calendar model. Undo replaces the whole
// object, so nobody keeps a pointer to it across an edit: ask the document.
//
// Unit codes of the three dictionaries: 0 seconds, 1 minutes, 2 hours,
// 3 days, 4 weeks, 5 months, 6 years.
class ProjectSettings : public WorkTimeSettings, public SafeObservable {
public:
    explicit ProjectSettings(ProjectDocument* document);
    ~ProjectSettings() override;
    ProjectSettings(const ProjectSettings&) = delete;
    ProjectSettings& operator=(const ProjectSettings&) = delete;

    // Settings rebuilt from a stored document or an undo snapshot.
    static std::unique_ptr<ProjectSettings> initWithFactoryObject(const ProjectSettingsArchiveData& factory,
                                                                  ProjectDocument* document);
    // The stored values of these settings; the calendar is left to the
    // archive layer, which writes it with its own calendar archive.
    ProjectSettingsArchiveData archiveData() const;

    static QMap<int, bool> defaultDurationFormat();
    static QMap<int, bool> defaultEffortFormat();
    static QMap<int, double> defaultEffortUnitConversions();

    ProjectDocument* document() const { return m_document; }
    void setDocument(ProjectDocument* document)
    {
        m_document = document;
        m_criticalPath->setDocument(document);
    }

    // --- Chart geometry, stored without side effects.
    float verticalScale() const { return m_verticalScale; }
    void setVerticalScale(float value) { m_verticalScale = value; }
    float horisontalScale() const { return m_horisontalScale; }
    void setHorisontalScale(float value) { m_horisontalScale = value; }
    float verticalScaleIOS() const { return m_verticalScaleIOS; }
    void setVerticalScaleIOS(float value) { m_verticalScaleIOS = value; }
    // 0 day, 1 week, 2 month, 3 year.
    TimeMode timeMode() const { return m_timeMode; }
    void setTimeMode(TimeMode value) { m_timeMode = value; }
    const QPointF& positon() const { return m_positon; }
    void setPositon(const QPointF& value) { m_positon = value; }

    // --- Edits that take an undo step first.
    DetailingMode granuality() const { return m_granuality; }
    void granuality(DetailingMode value);
    quint64 colorTheme() const { return m_colorTheme; }
    void colorTheme(quint64 value);
    const Currency& currency() const { return m_currency; }
    void setCurrency(const Currency& value);

    // --- Edits that take no undo step but mark the document edited.
    quint64 leftLabelPrefix() const { return m_leftLabelPrefix; }
    void leftLabelPrefix(quint64 value);
    quint64 leftLabelInfo() const { return m_leftLabelInfo; }
    void setLeftLabelInfo(quint64 value);
    quint64 rightLabelInfo() const { return m_rightLabelInfo; }
    void setRightLabelInfo(quint64 value);
    bool timeOfDay() const { return m_timeOfDay; }
    void setTimeOfDay(bool value);
    bool showGroupBackground() const { return m_showGroupBackground; }
    void setShowGroupBackground(bool value);

    // --- Units. The entry setters announce their dictionary's key and
    // reload the chart; they leave no undo step and do not mark the
    // document edited.
    const QMap<int, double>& effortUnitConversions() const { return m_effortUnitConversions; }
    // Replaces the whole dictionary, announced; the caller reloads.
    void setEffortUnitConversions(const QMap<int, double>& value);
    void setEffortUnitConversion(int unitCode, double seconds);
    // One working day: the conversion of unit code 3.
    double oneWorkingDay() const { return m_effortUnitConversions.value(3, 28800.0); }
    const QMap<int, bool>& durationFormat() const { return m_durationFormat; }
    void setDurationFormat(const QMap<int, bool>& value) { m_durationFormat = value; }
    void setDurationFormat(int unitCode, bool shown);
    const QMap<int, bool>& effortFormat() const { return m_effortFormat; }
    void setEffortFormat(const QMap<int, bool>& value) { m_effortFormat = value; }
    void setEffortFormat(int unitCode, bool shown);
    // Both dictionaries, with one reload: what the project inspector uses.
    void setDurationAndEffortFormat(int unitCode, bool shown);

    // --- Texts of amounts of seconds. Duration, effort and lag count in the
    // project's working time; the last two in calendar time.
    QString parceDurationNSTimeInterval(double seconds) const;
    QString parceEffortNSTimeInterval(double seconds) const;
    // A lag: "+2h", "+0h", "-2h".
    QString parceTimeBufferNSTimeInterval(double seconds) const;
    QString parceTimeInterval(double seconds) const;
    // Every unit but weeks.
    QString parceTimeIntervalAll(double seconds) const;
    // The magnitude split into 365-day years, 30-day months, days, hours,
    // minutes and whole seconds; weeks are not used.
    static DateComponents dateComponetsFrom(double seconds);

    // --- Critical path and the older calendar.
    CriticalPaths& criticalPath() const { return *m_criticalPath; }
    bool criticalPathEnabled() const { return m_criticalPath->enabled(); }
    // Takes new critical-path settings over and marks the document edited.
    void setCriticalPath(std::unique_ptr<CriticalPaths> criticalPath);
    const PrintSettings& printSettings() const { return m_printSettings; }
    void setPrintSettings(const PrintSettings& value) { m_printSettings = value; }
    // A choice of the print dialog: stored, and the document marked edited
    // when it changes. No undo step: closing the dialog undoes nothing.
    void printSettings(const PrintSettings& value);
    const CVCalendar* calendar() const override { return m_calendar.get(); }
    void setCalendar(std::unique_ptr<CVCalendar> calendar) { m_calendar = std::move(calendar); }

    // A calendar changed: re-dates the whole plan in outline order, without
    // an undo step or a critical-path run.
    void calendarWasChanged(const CVCalendar* calendar);

    QVariant valueForKey(const QString& key) const override;

private:
    struct Loaded {};
    ProjectSettings(ProjectDocument* document, Loaded);

    EditedDocument* editedDocument() const;
    void recordUndo();
    void markEdited();
    void reload();
    // Stores a plain field between the announcements of its key.
    template <typename T>
    void storeAnnounced(T& field, const T& value, const QString& key);
    template <typename T>
    void replaceEntry(QMap<int, T>& map, int unitCode, T value, const QString& key);

    ProjectDocument* m_document = nullptr;
    bool m_timeOfDay = true;
    bool m_showGroupBackground = false;
    float m_verticalScale = 30.0f;
    float m_horisontalScale = 29.03783f;
    float m_verticalScaleIOS = 30.0f;
    TimeMode m_timeMode = TimeMode::Day;
    DetailingMode m_granuality = DetailingModeExact;
    Currency m_currency;
    QMap<int, double> m_effortUnitConversions;
    QMap<int, bool> m_durationFormat;
    QMap<int, bool> m_effortFormat;
    quint64 m_leftLabelInfo = 0;
    quint64 m_rightLabelInfo = 0;
    quint64 m_leftLabelPrefix = 0;
    quint64 m_colorTheme = 1;
    std::unique_ptr<CriticalPaths> m_criticalPath;
    PrintSettings m_printSettings = PrintSettings::initWithDefault();
    QPointF m_positon;
    std::unique_ptr<CVCalendar> m_calendar;
};
