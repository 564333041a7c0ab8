/*
 * Builds the texts, table size and actions of a load bar's assignment popover. The constructor
 * fixes the period and the order of its task ids; the row methods index that list and look up the
 * task in the project on each call, so an id that no longer resolves gives an empty text. Without
 * a period the list stays empty, the table has no height, and the row detail falls back to a fixed
 * text. Clicking a row and hiding the resource both end in a notification posted for the document.
 */
#include "ResourceAssignmentInfo.h"

#include "DateHelper.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "NumberFormatter.h"
#include "NumberFormatterSettings.h"
#include "Project.h"
#include "ProjectDocument.h"
#include "RSRowsOrginizer.h"
#include "ResourcesProtocolGSME.h"
#include "TaskOrderings.h"
#include "TaskProtocolMTG.h"

#include <QCoreApplication>

#include <cmath>

namespace {

// The context string is the key the translations are filed under; changing it makes lookups fall
// back to the source text.
QString tr(const char* text)
{
    return QCoreApplication::translate("ResourceAssignmentInfo", text);
}

// Rounded as the load was always shown: in single precision, halves away
// from zero.
long roundedWhole(double value)
{
    // The narrowing can tip a value over the half: 2.49999999 becomes 2.5f and rounds to 3, where
    // the double would give 2.
    return std::lround(static_cast<float>(value));
}

} // namespace

ResourceAssignmentInfo::ResourceAssignmentInfo(ProjectDocument* document, qint64 resourceID,
                                               std::optional<LPTimePeriod> period)
    : m_document(document)
    , m_resourceID(resourceID)
    , m_period(std::move(period))
{
    // Reads m_period, not the parameter, which has been moved from by now.
    const Project* project = m_document ? m_document->project() : nullptr;
    if (project && m_period)
        m_sortedTaskIDs = TaskOrderings(*project).taskIDsSortedByPosition(m_period->tasksIDs());
}

double ResourceAssignmentInfo::tableHeightFor(int items, bool hasPeriod)
{
    if (!hasPeriod)
        return 0.0;
    // Five items give 3 * 46 = 138, two give 92, and a negative count is taken as 0.
    return tableRowHeight * std::min(std::max(items, 0), tableVisibleRows);
}

double ResourceAssignmentInfo::tableHeight() const
{
    return tableHeightFor(numberOfRows(), hasPeriod());
}

QString ResourceAssignmentInfo::title()
{
    return tr("Assignments").toUpper();
}

QString ResourceAssignmentInfo::hidenResourceValue()
{
    return tr("Hide Resource Load");
}

QString ResourceAssignmentInfo::emptyValue()
{
    return QStringLiteral("%1 %2").arg(0).arg(tr("assigned"));
}

QString ResourceAssignmentInfo::loadText(double units)
{
    // Zero and negative loads also land here; 1.4 goes on to give "1".
    if (units < 1.0)
        return QStringLiteral("< 1");
    return QString::number(roundedWhole(units));
}

QString ResourceAssignmentInfo::dateText(const std::optional<double>& date)
{
    // An infinite or NaN date counts as missing, which lets detailValue leave it out.
    if (!date || !std::isfinite(*date))
        return QString();
    const DateComponents parts = DateHelper::components(*date);
    const auto two = [](const std::optional<int>& value) {
        // Pads to two digits and keeps the last two, so 2024 gives "24" and 8 gives "08"; a
        // missing part gives "00".
        return QStringLiteral("%1").arg(value.value_or(0) % 100, 2, 10, QLatin1Char('0'));
    };
    return QStringLiteral("%1.%2.%3 %4:%5")
        .arg(two(parts.day), two(parts.month), two(parts.year), two(parts.hour), two(parts.minute));
}

QString ResourceAssignmentInfo::detailValue() const
{
    if (!m_period)
        return QString();
    const QString start = dateText(m_period->startDate());
    const QString end = dateText(m_period->endDate());
    if (!start.isEmpty() && !end.isEmpty())
        return QStringLiteral("%1 - %2").arg(start, end);
    // With both dates missing this returns the empty end.
    return start.isEmpty() ? end : start;
}

QString ResourceAssignmentInfo::descriptionValue() const
{
    if (!m_period)
        return QString();
    const Project* project = m_document ? m_document->project() : nullptr;
    const ResourcesProtocolGSME* resource = project ? project->resourceFromID(m_resourceID) : nullptr;
    const QString load = loadText(m_period->units());
    // A resource that is no longer found gets the "units assigned" wording below, without a
    // capacity.
    if (resource && resource->isStaff()) {
        const QString capacity = QString::number(roundedWhole(RSRowsOrginizer::capacity(*resource)));
        return QStringLiteral("%1% %2 %3% %4").arg(load, tr("assigned of"), capacity, tr("available"));
    }
    return QStringLiteral("%1 %2").arg(load, tr("units assigned"));
}

QString ResourceAssignmentInfo::rowTitle(int row) const
{
    // The range check must come before the unchecked index into m_sortedTaskIDs.
    if (!m_period || row < 0 || row >= numberOfRows())
        return QString();
    const Project* project = m_document ? m_document->project() : nullptr;
    const TaskProtocolMTG* item = project ? project->taskFromIDInt(m_sortedTaskIDs[static_cast<std::size_t>(row)]) : nullptr;
    return item ? item->title() : QString();
}

QString ResourceAssignmentInfo::rowDetail(int row) const
{
    // Tested before the row, so that any row number gives "0 assigned" when there is no period.
    if (!m_period)
        return emptyValue();
    const Project* project = m_document ? m_document->project() : nullptr;
    if (!project || row < 0 || row >= numberOfRows())
        return QString();
    const TaskProtocolMTG* item = project->taskFromIDInt(m_sortedTaskIDs[static_cast<std::size_t>(row)]);
    return item ? infoStringForResource(m_resourceID, *item) : QString();
}

QString ResourceAssignmentInfo::infoStringForResource(qint64 resourceID, const TaskProtocolMTG& item) const
{
    const Project* project = m_document ? m_document->project() : nullptr;
    const ResourcesProtocolGSME* resource = project ? project->resourceFromID(resourceID) : nullptr;
    if (!resource)
        return QString();
    NumberFormatter formatter;
    NumberFormatterSettings::formatterGroupSymbol(formatter);
    // No assignment counts as 0. Unlike loadText, an amount below one is simply rounded, so 0.4
    // shows as "0".
    const QString amount =
        formatter.stringFromNumber(static_cast<double>(roundedWhole(item.assignmentAmount(resourceID).value_or(0.0))));
    if (resource->isStaff())
        return QStringLiteral("%1% %2").arg(amount, tr("assigned"));
    if (resource->isMaterials())
        return QStringLiteral("%1 %2").arg(amount, tr("units assigned"));
    return QString();
}

void ResourceAssignmentInfo::didClickedRow(int row) const
{
    if (row < 0 || row >= numberOfRows())
        return;
    // RowOrganaizer handles this by finding the row of the task id, even while its drawing is
    // locked.
    NotificationCenter::defaultCenter().post(Notifications::MoveRowToVisibleRect,
                                             m_sortedTaskIDs[static_cast<std::size_t>(row)], m_document);
}

void ResourceAssignmentInfo::hideResourceLoad(RSRowsOrginizer& rows) const
{
    // Removal comes first so that receivers of ChangeResource find the resource already gone. The
    // result is not looked at: the announcement goes out even when nothing was removed.
    rows.removeResourceWithID(m_resourceID);
    NotificationCenter::defaultCenter().post(Notifications::ChangeResource, QVariant(), m_document);
}
