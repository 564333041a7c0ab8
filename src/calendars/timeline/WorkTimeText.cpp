/*
 * Finds the project settings through the calendar's document and lets them format the seconds,
 * with a negative total shown as zero.
 */
#include "WorkTimeText.h"

#include "CVCalendar.h"
#include "ProjectSettings.h"
#include "WorkTimeDocument.h"

#include <algorithm>

QString WorkTimeText::of(const CVCalendar* calendar, double seconds)
{
    const WorkTimeDocument* document = calendar ? calendar->document() : nullptr;
    const auto* settings = document ? dynamic_cast<const ProjectSettings*>(document->projectSettings()) : nullptr;
    return settings ? settings->parceTimeInterval(std::max(seconds, 0.0)) : QString();
}
