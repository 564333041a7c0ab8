/*
 * Orders resources by title for the inspectors' lists and translates between stored filter codes
 * and menu positions. The title comparison drives the sorting. For filters, one function builds a
 * group's entries with their codes, and the lookup goes the other way: it derives the group from a
 * code, then searches those same entries for it. Codes written as plain numbers must therefore
 * agree between the entry lists, the first-code switch and the lookup. No state is kept between
 * calls, and the project is only read.
 */
#include "ResourceMenus.h"

#include "FieldReading.h"
#include "Project.h"
#include "ProjectFilter.h"
#include "ResourcesProtocolGSME.h"

#include <QCoreApplication>

#include <algorithm>

namespace ResourceMenus {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("ResourceMenus", text);
}

using Kind = TaskFilterCode::Kind;

} // namespace

// Walks both texts with separate positions, because equal numbers may differ in length. "Room 9"
// sorts before "Room 10", and "Room 01" equals "Room 1", so a result of 0 does not mean identical
// texts.
int compareTitles(const QString& a, const QString& b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (InspectorFields::isAsciiDigit(a.at(i)) && InspectorFields::isAsciiDigit(b.at(j))) {
            // Leading zeros do not count; then the longer run is the larger number.
            qsizetype endA = i;
            while (endA < a.size() && InspectorFields::isAsciiDigit(a.at(endA)))
                ++endA;
            qsizetype endB = j;
            while (endB < b.size() && InspectorFields::isAsciiDigit(b.at(endB)))
                ++endB;
            qsizetype startA = i;
            // Stops one short of the run's end, so "000" keeps one "0" and compares as zero rather
            // than as an empty run.
            while (startA + 1 < endA && a.at(startA) == QLatin1Char('0'))
                ++startA;
            qsizetype startB = j;
            while (startB + 1 < endB && b.at(startB) == QLatin1Char('0'))
                ++startB;
            // Comparing lengths and then digits avoids converting to an integer, so a run of any
            // length cannot overflow.
            if (endA - startA != endB - startB)
                return endA - startA < endB - startB ? -1 : 1;
            const int digits = QStringView(a).mid(startA, endA - startA).compare(QStringView(b).mid(startB, endB - startB));
            if (digits != 0)
                return digits < 0 ? -1 : 1;
            i = endA;
            j = endB;
            continue;
        }
        if (a.at(i) != b.at(j))
            return a.at(i) < b.at(j) ? -1 : 1;
        ++i;
        ++j;
    }
    // At least one text is used up here; the one with nothing left comes first, as "Team" before
    // "Team 2".
    const qsizetype restA = a.size() - i;
    const qsizetype restB = b.size() - j;
    return restA == restB ? 0 : (restA < restB ? -1 : 1);
}

// Titles are fetched once into pairs so that sorting needs no project lookups. An empty `keep`
// accepts every id, and ids without a resource are dropped.
std::vector<qint64> resourcesByTitle(const Project& project, const std::function<bool(qint64)>& keep)
{
    std::vector<std::pair<QString, qint64>> titled;
    for (qint64 id : project.resourcesOrder()) {
        if (keep && !keep(id))
            continue;
        if (const ResourcesProtocolGSME* resource = project.resourceFromID(id))
            titled.emplace_back(resource->resourceTitle(), id);
    }
    // Must stay stable: titles that compare equal, such as "A1" and "A01", keep the project's
    // order.
    std::stable_sort(titled.begin(), titled.end(),
                     [](const auto& a, const auto& b) { return compareTitles(a.first, b.first) < 0; });
    std::vector<qint64> ids;
    ids.reserve(titled.size());
    for (const auto& [title, id] : titled)
        ids.push_back(id);
    return ids;
}

std::vector<FilterEntry> filterEntries(FilterGroup group, const Project& project)
{
    switch (group) {
    case FilterGroup::None:
        return {{tr("None"), 0}};
    case FilterGroup::Resource: {
        std::vector<FilterEntry> entries{{tr("Assigned"), static_cast<qint64>(Kind::Assigned)}};
        // Ids that find no resource add no entry, so an entry's index can differ from its place in
        // the project's order.
        for (qint64 id : project.resourcesOrder()) {
            if (const ResourcesProtocolGSME* resource = project.resourceFromID(id))
                entries.push_back({resource->resourceTitle(), TaskFilterCode::itemsOfResource(id).stored()});
        }
        entries.push_back({tr("Unassigned"), TaskFilterCode::itemsWithoutResources().stored()});
        return entries;
    }
    case FilterGroup::Status:
        return {{tr("Not started"), 6}, {tr("In progress"), 7}, {tr("Incomplete"), 8}, {tr("Completed"), 9}};
    case FilterGroup::Type:
        return {{tr("Task"), 10}, {tr("Milestone"), 11}, {tr("Group"), 12}};
    }
    return {};
}

// Must match the code of the first entry that `filterEntries` gives for the same group; change
// both together.
qint64 firstCode(FilterGroup group)
{
    switch (group) {
    case FilterGroup::None:
        return 0;
    case FilterGroup::Resource:
        return static_cast<qint64>(Kind::Assigned);
    case FilterGroup::Status:
        return 6;
    case FilterGroup::Type:
        return 10;
    }
    return 0;
}

FilterSelection selectionFor(qint64 code, const Project& project)
{
    const TaskFilterCode filter = TaskFilterCode::fromStored(code);
    FilterGroup group = FilterGroup::None;
    switch (filter.kind()) {
    case Kind::ResourceItems:
        // The bare code 1 names no resource and filters nothing.
        if (filter.argument() == TaskFilterCode::NoArgument)
            return {FilterGroup::None, 0};
        group = FilterGroup::Resource;
        break;
    case Kind::Assigned:
        group = FilterGroup::Resource;
        break;
    case Kind::NotStarted:
    case Kind::InProgress:
    case Kind::NotCompleted:
    case Kind::Completed:
        group = FilterGroup::Status;
        break;
    case Kind::PlainTasks:
    case Kind::MileStones:
    case Kind::Groups:
        group = FilterGroup::Type;
        break;
    default:
        return {FilterGroup::None, 0};
    }
    // Only the codes the menus set are shown as entries: 1,300,000,000 is
    // read as code 13 but no entry sets it.
    const std::vector<FilterEntry> entries = filterEntries(group, project);
    // The whole code is compared, not just its kind. In the status group, code 8 gives entry 2,
    // counted from 0.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].code == code)
            return {group, static_cast<int>(i)};
    }
    // The group is known but none of its entries carries the code, for instance when a resource's
    // id is no longer in the project's order.
    return {group, std::nullopt};
}

// Codes other than 1 and 3 show the first entry, so 2 gives 0 just as 0 does.
int prefixEntry(quint64 prefixCode)
{
    return prefixCode == 1 ? 1 : prefixCode == 3 ? 2 : 0;
}

quint64 prefixCode(int entry)
{
    return entry == 2 ? 3 : entry == 1 ? 1 : 0;
}

} // namespace ResourceMenus
