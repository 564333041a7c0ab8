#include "ProjectSettings.h"

#include "ProjectDocument.h"
#include "RVTimeSpanFormatter.h"

ProjectSettings::ProjectSettings(ProjectDocument* document)
    : m_document(document)
    , m_effortUnitConversions{{2, 3600.0}, {3, 28800.0}, {4, 144000.0}, {5, 576000.0}, {6, 6912000.0}}
    , m_durationFormat{{2, true}, {3, true}}
    , m_effortFormat{{2, true}, {3, true}}
    , m_calendar(CVCalendar::initWithDefaults(document))
{
}

ProjectSettings::~ProjectSettings() = default;

void ProjectSettings::setEffortUnitConversion(int unitCode, double seconds)
{
    willChangeValueForKey(QStringLiteral("effortUnitConversions"));
    m_effortUnitConversions.insert(unitCode, seconds);
    didChangeValueForKey(QStringLiteral("effortUnitConversions"));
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
