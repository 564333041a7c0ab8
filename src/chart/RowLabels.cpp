/*
 * Turns the label numbers stored in the project settings into the texts beside a chart bar. A
 * caller takes the three numbers from choices, then passes the left prefix to prefixText and the
 * two info numbers to labelText. The two numberings are separate: 1 is the title in one and the
 * outline number in the other.
 */
#include "RowLabels.h"

#include "DateHelper.h"
#include "Group.h"
#include "KindTexts.h"
#include "MileStone.h"
#include "ProjectSettings.h"
#include "Task.h"
#include "TaskHelper.h"
#include "TimePoint.h"

RowLabels::Choices RowLabels::choices(const ProjectSettings* settings, bool showCompletion)
{
    // Comes before the settings check, so completion (7) shows on the right even without settings.
    if (showCompletion)
        return {0, 0, 7};
    if (!settings)
        return {};
    return {settings->leftLabelPrefix(), settings->leftLabelInfo(), settings->rightLabelInfo()};
}

// Gives, in an American locale, a text such as "Fri 3/1/24", followed by the time when timeOfDay
// is set.
QString RowLabels::dateText(double date, bool timeOfDay)
{
    const QLocale& locale = DateHelper::locale();
    const QDateTime moment = TimePoint::toDateTime(date);
    const QString day = locale.dayName(moment.date().dayOfWeek(), QLocale::ShortFormat);
    const QString text = timeOfDay ? locale.toString(moment.date(), QLocale::ShortFormat) + QLatin1Char(' ')
            + locale.toString(moment.time(), QLocale::ShortFormat)
                                   : locale.toString(moment.date(), QLocale::ShortFormat);
    return day + QLatin1Char(' ') + text;
}

QString RowLabels::labelText(quint64 choice, const TaskProtocolMTG& item, const ProjectSettings* settings)
{
    // Only the date choices 3 and 4 use this; without settings the time is shown.
    const bool timeOfDay = settings ? settings->timeOfDay() : true;
    switch (choice) {
    case 1:
        return item.title();
    case 2:
        return item.isGroup() ? QString() : TaskHelper::assignedResourcesWithTask(item);
    case 3:
        return item.startDate() ? dateText(*item.startDate(), timeOfDay) : QString();
    case 4:
        return item.endDate() ? dateText(*item.endDate(), timeOfDay) : QString();
    case 5:
        // The lambda is generic so that one body fits each item type byKind hands it.
        return byKind(item, [](const auto& kind) { return kind.effortStringValue(); });
    case 6:
        return byKind(item, [](const auto& kind) { return kind.durationStringValue(); });
    case 7:
        return byKind(item, [](const auto& kind) { return kind.complitedStringValue(); });
    case 8:
        return byKind(item, [](const auto& kind) { return kind.taskCostStringValue(); });
    default:
        // Choice 0 ends here too, as does any unknown number read from the settings.
        return QString();
    }
}

QString RowLabels::prefixText(quint64 choice, const TaskProtocolMTG& item)
{
    switch (choice) {
    case 1:
        return item.WBSString();
    case 2:
        return QString::number(item.curentPosition());
    case 3:
        return QString::number(item.uniqueID());
    default:
        return QString();
    }
}
