/*
 * Holds one document's chart, unit and format settings, converts them to and from their stored
 * form, and turns amounts of seconds into text. Setters follow a few fixed paths through the
 * private helpers: an undo step may be recorded first, the field is stored, sometimes between
 * key-value announcements, then a chart reload is posted and the document may be marked edited.
 * The unit dictionaries feed the text methods, while a calendar change re-dates the whole plan.
 * The document pointer may be null, so the helpers that reach through it test it first.
 */
#include "ProjectSettings.h"

#include "CVTimeLines.h"
#include "EditedDocument.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "ObservedKeys.h"
#include "Project.h"
#include "ProjectDocument.h"
#include "RVTimeSpan.h"
#include "RVTimeSpanFormatter.h"
#include "TaskOrderings.h"
#include "TaskProtocolMTG.h"

#include <algorithm>
#include <cmath>

namespace {

QString spanText(double seconds, const RVTimeSpanFormatter& formatter)
{
    RVTimeSpan span(formatter);
    span.setSeconds(seconds);
    return formatter.stringForObjectValue(QVariant::fromValue(span));
}

// Pairs the arrays by position and stops at the shorter one: three keys with two values give two
// entries. Keys outside the known unit codes are dropped before the cast to int, so a huge stored
// key cannot wrap into a valid one. When a key occurs twice, the later value wins, because
// QMap::insert replaces.
template <typename T, typename Stored>
QMap<int, Stored> mapFromArrays(const std::vector<quint64>& keys, const std::vector<T>& values)
{
    // A file with arrays of different lengths keeps the pairs it has.
    QMap<int, Stored> map;
    const size_t count = std::min(keys.size(), values.size());
    for (size_t i = 0; i < count; ++i) {
        if (keys[i] <= static_cast<quint64>(RVTimeSpanFormatter::UnitCount - 1))
            map.insert(static_cast<int>(keys[i]), static_cast<Stored>(values[i]));
    }
    return map;
}

// Appends one key and one value per entry in ascending key order, which keeps the arrays paired by
// position for mapFromArrays. Nothing is cleared first, so callers must pass empty vectors.
template <typename Stored, typename T>
void arraysFromMap(const QMap<int, Stored>& map, std::vector<quint64>& keys, std::vector<T>& values)
{
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        keys.push_back(static_cast<quint64>(it.key()));
        values.push_back(static_cast<T>(it.value()));
    }
}

} // namespace

ProjectSettings::ProjectSettings(ProjectDocument* document)
    : m_document(document)
    , m_currency(Currency::init())
    , m_effortUnitConversions(defaultEffortUnitConversions())
    , m_durationFormat(defaultDurationFormat())
    , m_effortFormat(defaultEffortFormat())
    , m_criticalPath(CriticalPaths::initWithDefault(document))
    , m_calendar(CVCalendar::initWithDefaults(document))
{
    if (m_calendar)
        m_calendar->setIsBaseCalendar(true);
}

// Used only when loading. The dictionaries start empty and no calendar is created, so
// initWithFactoryObject has to fill them; critical-path settings do get a default here, because
// other methods dereference them without a test.
ProjectSettings::ProjectSettings(ProjectDocument* document, Loaded)
    : m_document(document)
    , m_criticalPath(CriticalPaths::initWithDefault(document))
{
}

ProjectSettings::~ProjectSettings() = default;

std::unique_ptr<ProjectSettings> ProjectSettings::initWithFactoryObject(const ProjectSettingsArchiveData& factory,
                                                                       ProjectDocument* document)
{
    std::unique_ptr<ProjectSettings> settings(new ProjectSettings(document, Loaded{}));
    settings->m_horisontalScale = static_cast<float>(factory.horizontalScale);
    settings->m_verticalScaleIOS = static_cast<float>(factory.verticalScale);
    // Rows are always 30 points high in an opened document.
    settings->m_verticalScale = 30.0f;
    // The stored 64-bit number is cut to its low 32 bits and sign-extended before it is mapped, so
    // 4294967297 is read as 1.
    settings->m_timeMode = timeModeFromStored(static_cast<quint64>(static_cast<qint32>(factory.timeMode)));
    settings->m_positon = QPointF(factory.positionX, factory.positionY);
    settings->m_granuality = static_cast<DetailingMode>(factory.granuality);
    // Without stored calendar data m_calendar stays null, so users of calendar() must be ready for
    // a null pointer after loading.
    if (factory.calendar)
        settings->m_calendar = CVCalendar::initWithFactoryObject(*factory.calendar, document);
    settings->m_currency = Currency::initWithISOcode(factory.currency);
    settings->m_effortUnitConversions =
        mapFromArrays<double, double>(factory.effortUnitConversionsKeys, factory.effortUnitConversionsValues);
    settings->m_durationFormat = mapFromArrays<bool, bool>(factory.durationFormatKeys, factory.durationFormatValues);
    // The test looks at the values only. An effort format saved with no entries therefore comes
    // back as the default one, with hours and days shown, and not as an empty dictionary.
    settings->m_effortFormat = factory.effortFormatValues.empty()
        ? defaultEffortFormat()
        : mapFromArrays<bool, bool>(factory.effortFormatKeys, factory.effortFormatValues);
    settings->m_leftLabelInfo = factory.leftLabelInfo;
    settings->m_rightLabelInfo = factory.rightLabelInfo;
    settings->m_leftLabelPrefix = factory.leftLabelPrefix;
    settings->m_colorTheme = factory.colorTheme;
    settings->m_timeOfDay = factory.timeOfDay;
    settings->m_showGroupBackground = factory.showGroupBackground;
    // When nothing is stored, the default made by the constructor stays in place.
    if (factory.criticalPaths)
        settings->m_criticalPath = CriticalPaths::initWithFactoryObject(*factory.criticalPaths, document);
    settings->m_printSettings = factory.printSettings.value_or(PrintSettings::initWithDefault());
    return settings;
}

ProjectSettingsArchiveData ProjectSettings::archiveData() const
{
    ProjectSettingsArchiveData data;
    data.horizontalScale = m_horisontalScale;
    // The live row height is never stored.
    data.verticalScale = m_verticalScaleIOS;
    data.timeMode = static_cast<qint64>(storedTimeMode(m_timeMode));
    data.positionX = static_cast<float>(m_positon.x());
    data.positionY = static_cast<float>(m_positon.y());
    data.granuality = m_granuality;
    data.leftLabelInfo = m_leftLabelInfo;
    data.rightLabelInfo = m_rightLabelInfo;
    data.leftLabelPrefix = m_leftLabelPrefix;
    data.colorTheme = m_colorTheme;
    data.timeOfDay = m_timeOfDay;
    data.showGroupBackground = m_showGroupBackground;
    data.currency = m_currency.ISOcode();
    arraysFromMap(m_effortUnitConversions, data.effortUnitConversionsKeys, data.effortUnitConversionsValues);
    arraysFromMap(m_durationFormat, data.durationFormatKeys, data.durationFormatValues);
    arraysFromMap(m_effortFormat, data.effortFormatKeys, data.effortFormatValues);
    data.criticalPaths = m_criticalPath->archiveData();
    data.printSettings = m_printSettings;
    return data;
}

// Hours and days are shown, all other units hidden. Each unit code has an entry, so a lookup never
// has to fall back.
QMap<int, bool> ProjectSettings::defaultDurationFormat()
{
    return {{0, false}, {1, false}, {2, true}, {3, true}, {4, false}, {5, false}, {6, false}};
}

QMap<int, bool> ProjectSettings::defaultEffortFormat()
{
    return defaultDurationFormat();
}

// Seconds of working time per unit, each built on the one before: a day is 8 hours (28800), a week
// 5 days (144000), a month 4 weeks (576000) and a year 12 months (6912000). Seconds and minutes
// have no entry.
QMap<int, double> ProjectSettings::defaultEffortUnitConversions()
{
    return {{2, 3600.0}, {3, 28800.0}, {4, 144000.0}, {5, 576000.0}, {6, 6912000.0}};
}

EditedDocument* ProjectSettings::editedDocument() const
{
    return dynamic_cast<EditedDocument*>(m_document);
}

// Must run before the field changes, so that the undo step can still capture the old value. With
// no project to record it, a notification about the document is posted instead.
void ProjectSettings::recordUndo()
{
    if (Project* project = m_document ? m_document->project() : nullptr)
        project->recordEditUndo();
    else
        NotificationCenter::defaultCenter().post(Notifications::UndoManagerAddChanges, QVariant(), m_document);
}

void ProjectSettings::setCriticalPath(std::unique_ptr<CriticalPaths> criticalPath)
{
    // A null pointer is refused because archiveData, criticalPathEnabled and setDocument
    // dereference m_criticalPath without a test.
    if (!criticalPath)
        return;
    m_criticalPath = std::move(criticalPath);
    markEdited();
}

void ProjectSettings::markEdited()
{
    // Always the settings' own document: the frontmost window may show
    // another one.
    if (EditedDocument* edited = editedDocument())
        edited->updateChangeCount(EditedDocument::ChangeDone);
}

void ProjectSettings::printSettings(const PrintSettings& value)
{
    if (value == m_printSettings)
        return;
    m_printSettings = value;
    markEdited();
}

void ProjectSettings::reload()
{
    NotificationCenter::defaultCenter().post(Notifications::ReloadAllRowsInGantView, QVariant(), m_document);
}

// The field must change strictly between the two calls, so that observers can read the old value
// at the first and the new one at the second. The announcement is made even when the value is the
// same.
template <typename T>
void ProjectSettings::storeAnnounced(T& field, const T& value, const QString& key)
{
    willChangeValueForKey(key);
    field = value;
    didChangeValueForKey(key);
}

// Edits a copy and stores it whole, so the live dictionary is still unchanged when
// willChangeValueForKey runs. A missing unit code is added, an existing one overwritten.
template <typename T>
void ProjectSettings::replaceEntry(QMap<int, T>& map, int unitCode, T value, const QString& key)
{
    QMap<int, T> copy = map;
    copy.insert(unitCode, value);
    storeAnnounced(map, copy, key);
}

// The reload is posted after the store, so a chart that redraws in response reads the new value.
void ProjectSettings::granuality(DetailingMode value)
{
    recordUndo();
    m_granuality = value;
    reload();
    markEdited();
}

void ProjectSettings::colorTheme(quint64 value)
{
    recordUndo();
    m_colorTheme = value;
    reload();
}

void ProjectSettings::setCurrency(const Currency& value)
{
    recordUndo();
    m_currency = value;
    reload();
}

void ProjectSettings::leftLabelPrefix(quint64 value)
{
    m_leftLabelPrefix = value;
    reload();
    markEdited();
}

void ProjectSettings::setLeftLabelInfo(quint64 value)
{
    m_leftLabelInfo = value;
    reload();
    markEdited();
}

void ProjectSettings::setRightLabelInfo(quint64 value)
{
    m_rightLabelInfo = value;
    reload();
    markEdited();
}

void ProjectSettings::setTimeOfDay(bool value)
{
    storeAnnounced(m_timeOfDay, value, ObservedKeys::timeOfDay);
    reload();
    markEdited();
}

void ProjectSettings::setShowGroupBackground(bool value)
{
    storeAnnounced(m_showGroupBackground, value, ObservedKeys::showGroupBackground);
    reload();
    markEdited();
}

void ProjectSettings::setEffortUnitConversions(const QMap<int, double>& value)
{
    storeAnnounced(m_effortUnitConversions, value, ObservedKeys::effortUnitConversions);
}

void ProjectSettings::setEffortUnitConversion(int unitCode, double seconds)
{
    replaceEntry(m_effortUnitConversions, unitCode, seconds, ObservedKeys::effortUnitConversions);
    reload();
}

void ProjectSettings::setDurationFormat(int unitCode, bool shown)
{
    replaceEntry(m_durationFormat, unitCode, shown, ObservedKeys::durationFormat);
    reload();
}

void ProjectSettings::setEffortFormat(int unitCode, bool shown)
{
    replaceEntry(m_effortFormat, unitCode, shown, ObservedKeys::effortFormat);
    reload();
}

// The two keys are announced one after the other, so an observer of the duration key can still see
// the old effort format. The reload waits until both are stored.
void ProjectSettings::setDurationAndEffortFormat(int unitCode, bool shown)
{
    replaceEntry(m_durationFormat, unitCode, shown, ObservedKeys::durationFormat);
    replaceEntry(m_effortFormat, unitCode, shown, ObservedKeys::effortFormat);
    reload();
}

QString ProjectSettings::parceDurationNSTimeInterval(double seconds) const
{
    return RVTimeSpanFormatter::parceDurationNSTimeInterval(seconds, m_effortUnitConversions, m_durationFormat);
}

QString ProjectSettings::parceEffortNSTimeInterval(double seconds) const
{
    return RVTimeSpanFormatter::parceEffortNSTimeInterval(seconds, m_effortUnitConversions, m_durationFormat);
}

QString ProjectSettings::parceTimeBufferNSTimeInterval(double seconds) const
{
    return RVTimeSpanFormatter::parceTimeBufferNSTimeInterval(seconds, m_effortUnitConversions, m_durationFormat);
}

// Counts in calendar time, so the project's own conversions are not consulted; only the choice of
// displayed units comes from m_durationFormat.
QString ProjectSettings::parceTimeInterval(double seconds) const
{
    RVTimeSpanFormatter formatter;
    formatter.setStandardCalendarTime();
    formatter.setDisplayUnitsValues(m_durationFormat);
    return spanText(seconds, formatter);
}

QString ProjectSettings::parceTimeIntervalAll(double seconds) const
{
    RVTimeSpanFormatter formatter;
    formatter.setStandardCalendarTime();
    formatter.setDisplayUnitsValues({{0, true}, {1, true}, {2, true}, {3, true}, {4, false}, {5, true}, {6, true}});
    return spanText(seconds, formatter);
}

// Takes the largest unit first and passes the remainder down: 100000 seconds give 1 day, 3 hours,
// 46 minutes and 40 seconds. The sign and any fraction of a second are dropped, and infinity or
// NaN counts as zero. Since a year is 365 days but a month 30, the month can reach 12: 364 days
// give 12 months and 4 days.
DateComponents ProjectSettings::dateComponetsFrom(double seconds)
{
    DateComponents components;
    double rest = std::isfinite(seconds) ? std::fabs(seconds) : 0.0;
    const auto take = [&rest](double unit) {
        const double whole = std::floor(rest / unit);
        rest -= whole * unit;
        // Limits the count to the largest int, because converting a larger double to int is
        // undefined.
        return static_cast<int>(std::min(whole, 2147483647.0));
    };
    components.year = take(31536000.0);
    components.month = take(2592000.0);
    components.day = take(86400.0);
    components.hour = take(3600.0);
    components.minute = take(60.0);
    components.second = take(1.0);
    return components;
}

// The whole re-dating runs between a true and a false post of the same notification, and the full
// reloads follow only after the false one. Without a project just the notifications are sent.
void ProjectSettings::calendarWasChanged(const CVCalendar* calendar)
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.post(Notifications::RefrashLockAllDrawNotifications, true, m_document);
    if (Project* project = m_document ? m_document->project() : nullptr) {
        // The time lines are refreshed before any task is re-dated, so that dates are not worked
        // out from the old calendar. A null calendar skips this step, but the tasks are still
        // re-dated.
        if (CVTimeLines* timeLines = project->timeLines(); timeLines && calendar)
            timeLines->refreshAllWithCalendars(std::vector<const CVCalendar*>{calendar});
        // Parents are re-dated before their children and predecessors in the
        // outline before their successors.
        const std::vector<TaskProtocolMTG*> items = TaskOrderings(*project).tasksSortedByWBS(project->items());
        // The scope covers all the items as one change and closes at the end of this block, before
        // the false notification is posted.
        Project::ChangeScope scope(project);
        for (TaskProtocolMTG* item : items)
            item->enumerateStartDate();
    }
    center.post(Notifications::RefrashLockAllDrawNotifications, false, m_document);
    center.post(Notifications::ReloadAllInGantView, QVariant(), m_document);
    center.post(Notifications::ReloadAllResourceView, QVariant(), m_document);
}

// Serves the announced keys from the live fields and leaves any other key to SafeObservable.
QVariant ProjectSettings::valueForKey(const QString& key) const
{
    if (key == ObservedKeys::timeOfDay)
        return m_timeOfDay;
    if (key == ObservedKeys::showGroupBackground)
        return m_showGroupBackground;
    if (key == ObservedKeys::effortUnitConversions || key == ObservedKeys::durationFormat
        || key == ObservedKeys::effortFormat) {
        // QVariantMap needs string keys, so unit codes become decimal text: the entry 3 to 28800
        // is returned as "3" to 28800.
        QVariantMap map;
        // Generic because the conversions hold doubles and the two formats hold bools.
        const auto fill = [&map](const auto& source) {
            for (auto it = source.cbegin(); it != source.cend(); ++it)
                map.insert(QString::number(it.key()), it.value());
        };
        if (key == ObservedKeys::effortUnitConversions)
            fill(m_effortUnitConversions);
        else if (key == ObservedKeys::durationFormat)
            fill(m_durationFormat);
        else
            fill(m_effortFormat);
        return map;
    }
    return SafeObservable::valueForKey(key);
}
