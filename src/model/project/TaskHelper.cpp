/*
 * Turns a schedule item into short display texts and a bar colour. The list texts share one
 * pattern: gather the entries, drop those that resolve to nothing, sort, and join with one
 * separator. Private helpers hide that the resource order and the assignment texts are reached
 * through the concrete kinds of item, and both link texts run through one routine that differs
 * only in which end of a link it reads. Where ids have to be looked up in a project, an item
 * without one gives an empty text or keeps its own colour.
 */
#include "TaskHelper.h"

#include "AppColors.h"
#include "Group.h"
#include "Materials.h"
#include "MileStone.h"
#include "Project.h"
#include "ProjectSettings.h"
#include "Relation.h"
#include "ResourcesProtocolGSME.h"
#include "Staff.h"
#include "Task.h"
#include "TaskOrderings.h"
#include "TaskProtocolMTG.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <vector>

namespace TaskHelper {

namespace {

const QString ListSeparator = QStringLiteral("; ");

// The item's resources in the order it keeps them.
std::vector<qint64> orderedResourceIDs(const TaskProtocolMTG& item)
{
    if (const auto* task = item.asTask())
        return task->orderResources();
    if (const auto* milestone = item.asMileStone())
        return milestone->orderResources();
    if (const auto* group = item.asGroup())
        return group->orderResources();
    // An item of none of these kinds counts as having no ordered resources, so its title list is
    // empty and its bar keeps its own colour.
    return {};
}

std::optional<QString> infoStringForResource(const TaskProtocolMTG& item, qint64 resourceID)
{
    if (const auto* task = item.asTask())
        return task->infoStringForResource(resourceID);
    if (const auto* milestone = item.asMileStone())
        return milestone->infoStringForResource(resourceID);
    if (const auto* group = item.asGroup())
        return group->infoStringForResource(resourceID);
    return std::nullopt;
}

std::optional<Color> resourceColor(const ResourcesProtocolGSME& resource)
{
    if (const auto* person = resource.asStaff())
        return person->color();
    if (const auto* material = resource.asMaterials())
        return material->color();
    // The colour search passes over any other resource as if it had no say.
    return std::nullopt;
}

QString relationEntry(const Relation& relation, qint64 otherEnd, const ProjectSettings* settings)
{
    QString entry = QString::number(otherEnd);
    if (relation.typeOfRelation() != Relation::FS)
        entry += relation.stringValue();
    const double lag = relation.connectionTimeBuffer();
    if (lag != 0.0) {
        entry += QLatin1Char(' ');
        if (lag > 0.0)
            entry += QLatin1Char('+');
        if (settings)
            entry += settings->parceDurationNSTimeInterval(lag);
    }
    return entry;
}

// The entries of the links whose near end is the item: leaving it for the
// successors, arriving at it for the predecessors.
QString relationsString(const TaskProtocolMTG& item, bool successors)
{
    const Project* owner = item.project();
    if (!owner)
        return QString();
    const IDSet& ids = item.relations();
    std::vector<const Relation*> kept;
    for (qint64 id : ids) {
        const Relation* relation = owner->relation(id);
        if (!relation)
            continue;
        // For a link from 5 to 12, item 5 stands at the from end and lists 12 as a successor,
        // while item 12 stands at the to end and lists 5 as a predecessor.
        const qint64 nearEnd = successors ? relation->from() : relation->to();
        if (nearEnd == item.uniqueID())
            kept.push_back(relation);
    }
    const auto otherEnd = [successors](const Relation* relation) {
        return successors ? relation->to() : relation->from();
    };
    // Ids are compared as numbers, so 9 comes before 12, which sorting the finished texts would
    // turn round. Links that share the other end keep the order of the id set.
    std::stable_sort(kept.begin(), kept.end(), [&otherEnd](const Relation* a, const Relation* b) {
        return otherEnd(a) < otherEnd(b);
    });
    QStringList entries;
    for (const Relation* relation : kept)
        entries.append(relationEntry(*relation, otherEnd(relation), item.projectSettings()));
    return entries.join(ListSeparator);
}

} // namespace

QString resourcesStringWithTask(const TaskProtocolMTG& item)
{
    const Project* owner = item.project();
    if (!owner)
        return QString();
    QStringList titles;
    for (qint64 id : orderedResourceIDs(item)) {
        const ResourcesProtocolGSME* resource = owner->resourceFromID(id);
        if (!resource)
            continue;
        const QString title = resource->resourceTitle();
        if (!title.isEmpty())
            titles.append(title);
    }
    std::stable_sort(titles.begin(), titles.end(),
                     [](const QString& a, const QString& b) { return TaskOrderings::naturalCompare(a, b, Qt::CaseSensitive) < 0; });
    return titles.join(ListSeparator);
}

QString assignedResourcesWithTask(const TaskProtocolMTG& item)
{
    QStringList texts;
    for (const auto& [id, amount] : item.resources()) {
        // The text comes from the item itself, so no project is needed here; a resource for which
        // the item has no text is left out.
        if (const std::optional<QString> text = infoStringForResource(item, id))
            texts.append(*text);
    }
    std::stable_sort(texts.begin(), texts.end(),
                     [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseSensitive) < 0; });
    return texts.join(ListSeparator);
}

QString dependenciesStringWithTask(const TaskProtocolMTG& item)
{
    return relationsString(item, true);
}

QString prerequisitesStringWithTask(const TaskProtocolMTG& item)
{
    return relationsString(item, false);
}

QString compliteString(double percent)
{
    // The comparisons are exact: 99.9 is still in progress, and NaN fails all three tests.
    if (percent == 0.0)
        return QCoreApplication::translate("TaskHelper", "Not started");
    if (percent > 0.0 && percent < 100.0)
        return QCoreApplication::translate("TaskHelper", "In progress");
    if (percent == 100.0)
        return QCoreApplication::translate("TaskHelper", "Completed");
    return QString();
}

std::optional<Color> getTaskColorWithTask(const TaskProtocolMTG& item)
{
    const std::optional<Color> own = item.color();
    const Color& standard = AppColors::shared().defaultTaskColor();
    if (item.resources().empty() || !isColorEqualToColor(own, standard))
        return own;
    const Project* owner = item.project();
    if (!owner)
        return own;
    std::optional<Color> fromResources;
    // The loop does not stop at a match, so a later colour replaces an earlier one: red, default,
    // green gives green, and red, default gives red.
    for (qint64 id : orderedResourceIDs(item)) {
        const ResourcesProtocolGSME* resource = owner->resourceFromID(id);
        if (!resource)
            continue;
        const std::optional<Color> colour = resourceColor(*resource);
        if (colour && !isColorEqualToColor(colour, standard))
            fromResources = colour;
    }
    return fromResources ? fromResources : own;
}

QString decimalText(double value)
{
    // Three fixed decimals guarantee a point, so stripping zeros cannot eat into the whole part:
    // 100 becomes "100.000", then "100." and then "100".
    QString text = QString::number(std::abs(value), 'f', 3);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    // Working leftwards from the point, an insertion does not shift the places still to come:
    // "1234567.5" gets spaces at 4 and then at 1, giving "1 234 567.5". Stopping above 0 keeps a
    // leading space off "123".
    for (qsizetype i = (point < 0 ? text.size() : point) - 3; i > 0; i -= 3)
        text.insert(i, QLatin1Char(' '));
    // The sign goes back on only after rounding: -0.0004 has become "0" by now and gets no minus.
    return value < 0 && text != QLatin1String("0") ? QLatin1Char('-') + text : text;
}

} // namespace TaskHelper
