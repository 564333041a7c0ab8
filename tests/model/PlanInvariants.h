/*
 * Checks a plan by walking its items, links and archive, and gathers what it finds as texts in one
 * list that the checks append to. The outline, date and link checks read the live plan first; the
 * checks that rebuild, load or re-date it follow as the options ask. The loaded copy goes through
 * the same date and link checks as the live plan, so a rule has one definition and its breaches
 * differ only by a prefix. Movement is found by comparing text dumps taken before and after a
 * re-date. The check that re-dates the live plan comes last, because the others must read the
 * dates as the edit left them.
 */
#pragma once

#include "CVTimeLines.h"
#include "CriticalPaths.h"
#include "DateHelper.h"
#include "Group.h"
#include "InMemoryDocument.h"
#include "Project.h"
#include "ProjectArchiveData.h"
#include "ProjectDocument.h"
#include "ProjectSettings.h"
#include "Relation.h"
#include "TaskProtocolMTG.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

// The rules every plan keeps after any user edit, checked from outside the
// model. `violations` answers one text per broken rule, each starting with
// the rule's name and a colon ("link-rule: ..."), so that callers can tell
// the kinds apart; an empty list means the plan is sound.
namespace PlanInvariants {

// The outline, date and link checks have no switch here and run on every call; the flags choose
// the checks that rebuild, load or re-date a plan. The tolerance serves the comparisons of placed
// dates and working time, while rules such as a milestone's equal start and end are compared
// exactly.
struct Options {
    // Dates that the working-time arithmetic places may differ by rounding.
    double toleranceSeconds = 5.0;
    // Store the plan and rebuild it: the rebuilt plan stores the same values.
    bool storeRebuild = true;
    // Load the stored plan into a document of its own and re-date every item
    // there: the re-dated plan keeps the date rules, and a second re-date
    // moves nothing.
    bool redateCopy = true;
    // Re-date every item of the plan itself once more: no date may move.
    // Only for plans whose last edit re-dated everything (a direction, a
    // plan start or end, a calendar): an item's own date edit holds only
    // until the next full re-date brings it back to its bounds. This
    // re-dates the plan it checks.
    bool redateStable = false;
    // With the critical path on: the plan's marks and the dates its passes
    // give equal those worked out afresh on the stored plan read into a
    // document of its own.
    bool criticalFresh = true;
};

inline QString kindOf(const QString& violation)
{
    // Takes the text before the first colon, so later colons, as in a time of day, do no harm. A
    // breach on the re-dated copy keeps its prefix: "redated-copy link-rule: ..." gives
    // "redated-copy link-rule", a different kind from "link-rule".
    return violation.section(QLatin1Char(':'), 0, 0);
}

// The rule without the "redated-copy " that marks a breach found on the
// re-dated copy.
inline QString ruleOf(const QString& violation)
{
    // Section -1 is the last word, so "redated-copy link-rule" gives "link-rule" and a plain
    // "link-rule" comes back whole. This holds only while rule names are written with hyphens; a
    // name with a space in it would be cut.
    return kindOf(violation).section(QLatin1Char(' '), -1);
}

inline QString dateText(std::optional<double> date)
{
    // A missing date gets a word of its own, so a dump also shows a date that appears or vanishes.
    if (!date)
        return QStringLiteral("none");
    // The text stops at whole seconds. Dumps made from it therefore do not show a move that leaves
    // the same second on the clock; criticalText prints the raw number where that matters.
    const DateComponents c = DateHelper::components(*date);
    return QStringLiteral("%1-%2-%3 %4:%5:%6")
        .arg(c.year.value_or(0))
        .arg(c.month.value_or(0), 2, 10, QLatin1Char('0'))
        .arg(c.day.value_or(0), 2, 10, QLatin1Char('0'))
        .arg(c.hour.value_or(0), 2, 10, QLatin1Char('0'))
        .arg(c.minute.value_or(0), 2, 10, QLatin1Char('0'))
        .arg(c.second.value_or(0), 2, 10, QLatin1Char('0'));
}

inline QString kindName(TaskType kind)
{
    switch (kind) {
    case TaskType::MileStone:
        return QStringLiteral("milestone");
    case TaskType::Task:
        return QStringLiteral("task");
    case TaskType::Group:
        return QStringLiteral("group");
    // A kind outside the three named ones prints its number, so a message can still tell which
    // kind the item had.
    default:
        return QStringLiteral("kind %1").arg(static_cast<int>(kind));
    }
}

inline QString itemText(const TaskProtocolMTG* item)
{
    // Null is accepted, so a message can be built about an item that a lookup did not find.
    if (!item)
        return QStringLiteral("(missing item)");
    // A group without children is named apart because the roll-up rules in dates() skip it: its
    // span has no children to follow.
    const auto* group = dynamic_cast<const Group*>(item);
    const QString kind =
        group && group->allChildrens().empty() ? QStringLiteral("empty group") : kindName(item->kind());
    // The two-argument arg fills both places in one pass, so a percent sign and digit typed in a
    // title are not taken for a place to fill in this text.
    return QStringLiteral("#%1 %2 \"%3\"").arg(item->uniqueID()).arg(kind, item->title());
}

inline QString linkText(const Relation& link)
{
    // The lag is in seconds and keeps its sign: a lead of one hour prints as "lag -3600s".
    return QStringLiteral("link #%1 %2 #%3->#%4 lag %5s")
        .arg(link.uniqueID())
        .arg(link.stringValue())
        .arg(link.from())
        .arg(link.to())
        .arg(link.connectionTimeBuffer());
}

// Every item's id, kind, dates, duration and effort, and the plan's own
// dates, one line each: two dumps are equal when no date moved.
inline std::map<qint64, QString> scheduleDump(const Project& project)
{
    // Keyed by id, so the order in which the plan lists its items has no effect on whether two
    // dumps are equal. The line holds the title and kind too, and durations to a tenth of a
    // second: 3600.01 and 3600.04 both print as 3600.0.
    std::map<qint64, QString> dump;
    for (const TaskProtocolMTG* item : project.items())
        dump[item->uniqueID()] = QStringLiteral("%1 %2..%3 duration %4 effort %5")
                                     .arg(itemText(item), dateText(item->startDate()), dateText(item->endDate()))
                                     .arg(item->duration(), 0, 'f', 1)
                                     .arg(item->effort(), 0, 'f', 1);
    // The plan's own line sits under -1, a key that stays free as long as item ids are not
    // negative.
    dump[-1] = QStringLiteral("plan %1..%2 duration %3")
                   .arg(dateText(project.startDate()), dateText(project.endDate()))
                   .arg(project.duration(), 0, 'f', 1);
    return dump;
}

namespace detail {

inline void outline(const Project& project, QStringList& out)
{
    // A sorted copy, so the plan's own list keeps its order. The function returns at the first
    // breach, because each later step relies on the earlier ones: rows are used as indexes only
    // once they are known to be dense.
    std::vector<TaskProtocolMTG*> byRow = project.items();
    std::sort(byRow.begin(), byRow.end(), [](auto* a, auto* b) { return a->curentPosition() < b->curentPosition(); });
    for (std::size_t row = 0; row < byRow.size(); ++row) {
        // Positions must be exactly 0 to n-1. Both a gap and a duplicate break this: with
        // positions 0, 1, 1, 2 the item sorted into row 2 still says 1 and is reported.
        if (byRow[row]->curentPosition() != static_cast<qint64>(row)) {
            out << QStringLiteral("outline: rows not dense: %1 stands in row %2 where row %3 was due")
                       .arg(itemText(byRow[row]))
                       .arg(byRow[row]->curentPosition())
                       .arg(row);
            return;
        }
    }
    // Children counted so far for each parent id. Items of one parent are met in row order, so the
    // count is the number the next of them must carry.
    std::map<qint64, int> siblingsSeen;
    for (TaskProtocolMTG* row : byRow) {
        // The parents already met on the way up from this row. Without it a loop would keep the
        // walk going for ever: if 3 and 5 are each other's parent, the walk from 3 inserts 5, then
        // 3, and the second 5 fails to insert.
        std::set<qint64> passed;
        for (const TaskProtocolMTG* up = row; up && up->father() >= 0; up = project.taskFromID(up->father())) {
            if (!passed.insert(up->father()).second) {
                out << QStringLiteral("outline: parent loop above %1").arg(itemText(row));
                return;
            }
            // The cast gives null for a missing parent as well as for one that is not a group, so
            // both are reported together with a group that does not list the child.
            const auto* group = dynamic_cast<const Group*>(project.taskFromID(up->father()));
            if (!group || !group->allChildrens().count(up->uniqueID())) {
                out << QStringLiteral("outline: %1 has parent #%2, which does not list it")
                           .arg(itemText(up))
                           .arg(up->father());
                return;
            }
        }
        if (const auto* group = dynamic_cast<const Group*>(row)) {
            // The other direction of the same tie: a listed child must exist and name this group
            // as its parent. With the walk above, the two records of parenthood must agree from
            // both sides.
            for (qint64 child : group->allChildrens()) {
                if (!project.taskFromID(child) || project.taskFromID(child)->father() != group->uniqueID()) {
                    out << QStringLiteral("outline: %1 lists #%2, which is not its child")
                               .arg(itemText(group))
                               .arg(child);
                    return;
                }
            }
            // The n attached items must fill the n rows right under the group, in whatever order.
            // For a group in row 4 with three of them, rows 5, 6 and 7 must each hold one; since
            // rows hold different items, three hits account for all three. A run that would pass
            // the last row is a breach too.
            const std::set<qint64> inner = group->attachedChildrens();
            for (std::size_t k = 1; k <= inner.size(); ++k) {
                const std::size_t below = static_cast<std::size_t>(row->curentPosition()) + k;
                if (below >= byRow.size() || !inner.count(byRow[below]->uniqueID())) {
                    out << QStringLiteral("outline: the subtree of %1 is not one run of rows below it")
                               .arg(itemText(group));
                    return;
                }
            }
        }
        const TaskProtocolMTG* parent = row->father() >= 0 ? project.taskFromID(row->father()) : nullptr;
        // Counts this row among its siblings, from 1. The third top-level item must read "3", and
        // the second child of an item numbered "2" must read "2.2". The parent's number is taken
        // as it stands.
        const int index = ++siblingsSeen[row->father()];
        const QString number = (parent ? parent->WBSString() + QLatin1Char('.') : QString()) + QString::number(index);
        if (row->WBSString() != number) {
            out << QStringLiteral("outline: %1 is numbered %2, not %3").arg(itemText(row), row->WBSString(), number);
            return;
        }
    }
}

// The working seconds from `from` to `to` on the item's line, negative when
// `to` comes first.
inline double workingSeconds(Project& project, const TaskProtocolMTG* item, double from, double to)
{
    CVTimeLines* lines = project.timeLines();
    // Without time lines there is no calendar to measure on, and every pair of dates counts as 0
    // seconds apart.
    if (!lines)
        return 0.0;
    // The time lines are asked with the earlier date first in both cases, and the sign is added
    // here. Equal dates take this branch.
    if (from <= to)
        return lines->seconds(item, from, to).duration;
    return -lines->seconds(item, to, from).duration;
}

inline void links(Project& project, const Options& options, QStringList& out)
{
    // Ids come from the items' lists and from the archive, so a link that no item lists is still
    // checked. The set keeps a link listed at both of its ends from being reported twice.
    std::set<qint64> linkIDs;
    for (const TaskProtocolMTG* item : project.items()) {
        for (qint64 id : item->relations()) {
            linkIDs.insert(id);
            const Relation* link = project.relation(id);
            if (!link)
                out << QStringLiteral("structure: %1 lists link #%2, which the plan does not hold")
                           .arg(itemText(item))
                           .arg(id);
            else if (link->from() != item->uniqueID() && link->to() != item->uniqueID())
                out << QStringLiteral("structure: %1 lists %2, which does not end at it")
                           .arg(itemText(item), linkText(*link));
        }
    }
    for (const RelationArchiveData& stored : project.archiveData().relations)
        linkIDs.insert(stored.uniqueID);
    for (qint64 id : linkIDs) {
        Relation* link = project.relation(id);
        // An id that an item lists without a link behind it already has its text from the loop
        // above.
        if (!link)
            continue;
        TaskProtocolMTG* p = project.taskFromID(link->from());
        TaskProtocolMTG* q = project.taskFromID(link->to());
        // The measuring below needs two different items, so a link with a missing end, or with
        // both ends on one item, stops here.
        if (!p || !q || p == q) {
            out << QStringLiteral("structure: %1 does not join two items of the plan").arg(linkText(*link));
            continue;
        }
        // No skip here: the link still names both of its items, so its dates are measured as well.
        if (!p->relations().count(id) || !q->relations().count(id))
            out << QStringLiteral("structure: %1 is not listed on both of its items").arg(linkText(*link));
        // An item without dates is reported by dates(), so the link is passed over here.
        if (!p->startDate() || !p->endDate() || !q->startDate() || !q->endDate())
            continue;
        // The date the link is measured from and the one it bounds.
        const ConnectType type = link->typeOfRelation();
        // The type picks one date on each side. FS measures from the predecessor's end to the
        // successor's start, SF from the predecessor's start to the successor's end, and a type
        // that is in neither test uses both starts.
        const bool fromFinish = type == Relation::FS || type == Relation::FF;
        const bool toFinish = type == Relation::FF || type == Relation::SF;
        const double anchor = fromFinish ? *p->endDate() : *p->startDate();
        const double bounded = toFinish ? *q->endDate() : *q->startDate();
        const double lag = link->connectionTimeBuffer();
        // Forward, a lag counts on the successor's working time and a lead
        // on the predecessor's; backward everything counts on the
        // predecessor's.
        const TaskProtocolMTG* measuredOn = project.direction() == Direction::Forward && lag >= 0 ? q : p;
        // Signed: negative when the bounded date comes before the anchor, which is what a lead
        // allows.
        double gap = workingSeconds(project, measuredOn, anchor, bounded);
        // Forward, the date a lead reaches is then moved onto the
        // successor's working time, back to the close of its last piece
        // when it falls in the successor's time off: an end there is as
        // good as the date itself.
        if (project.direction() == Direction::Forward && lag < 0 && gap < lag - options.toleranceSeconds) {
            // Walks the lead back from the anchor on the predecessor's working time; the lag is
            // negative here, so its sign is turned to give an amount.
            const std::optional<LineResult> reached = project.timeLines()
                ? std::optional<LineResult>(
                      project.timeLines()->minusWorkTimeIntervalDuration(p, -lag, anchor, type != Relation::FS, true))
                : std::nullopt;
            // Say the anchor is 17:00 and the lead 7200 s, reaching 15:00, while the successor is
            // off from 14:00 to 16:00 and starts at 14:00. On a predecessor that works throughout,
            // the gap is -10800 and looks too early, but the successor has no working time between
            // 14:00 and 15:00. The gap is then set to the lag, so the rule below holds.
            if (reached && reached->resultDate && *reached->resultDate > bounded
                && workingSeconds(project, q, bounded, *reached->resultDate) <= options.toleranceSeconds)
                gap = lag;
        }
        // The link's own rule for its dependent end, as the scheduler asks
        // it: forward the successor starts no earlier than it allows,
        // backward the predecessor starts no later.
        if (q->kind() != TaskType::Group && project.direction() == Direction::Forward) {
            // Groups are left out, since dates() ties their span to their children. An empty
            // answer sets no limit, and a start may come before the allowed one by no more than
            // the tolerance.
            const std::optional<double> allowed = link->calculateToTaskStartDate();
            if (allowed && *q->startDate() < *allowed - options.toleranceSeconds)
                out << QStringLiteral("link-demand: %1 allows %2 to start at %3, not before; it starts %4")
                           .arg(linkText(*link), itemText(q), dateText(allowed), dateText(q->startDate()));
        }
        if (p->kind() != TaskType::Group && project.direction() == Direction::Backward) {
            // The mirror case for a backward plan: here the predecessor gives way, so the
            // tolerance is added and only a later start is a breach.
            const std::optional<double> allowed = link->calculateFromTaskStartDate();
            if (allowed && *p->startDate() > *allowed + options.toleranceSeconds)
                out << QStringLiteral("link-demand: %1 allows %2 to start at %3, not after; it starts %4")
                           .arg(linkText(*link), itemText(p), dateText(allowed), dateText(p->startDate()));
        }
        // One comparison serves lags and leads. With a lag of 3600 s and a gap of 1800 s, 1800 is
        // under 3595 and the link is broken. With a lead of 3600 s, a gap of -3600 passes and
        // -7200 does not. A gap larger than the lag is no breach, since a link sets only a limit.
        if (gap < lag - options.toleranceSeconds)
            out << QStringLiteral("link-rule: %1 (%2) is broken: %3 %4 of %5 comes %6 working s after %7 %8 of %9")
                       .arg(linkText(*link),
                            project.direction() == Direction::Forward ? QStringLiteral("forward")
                                                                      : QStringLiteral("backward"))
                       .arg(toFinish ? QStringLiteral("end") : QStringLiteral("start"), dateText(bounded), itemText(q))
                       .arg(gap)
                       .arg(fromFinish ? QStringLiteral("end") : QStringLiteral("start"), dateText(anchor),
                            itemText(p));
    }
}

inline void dates(Project& project, const Options& options, QStringList& out)
{
    const double tolerance = options.toleranceSeconds;
    const bool forward = project.direction() == Direction::Forward;
    // The span of the items that have both dates, held against the plan's own dates at the end.
    std::optional<double> earliest;
    std::optional<double> latest;
    for (TaskProtocolMTG* item : project.items()) {
        const std::optional<double> start = item->startDate();
        const std::optional<double> end = item->endDate();
        // An item lacking either date is reported once and skipped, because the tests below read
        // both.
        if (!start || !end) {
            out << QStringLiteral("dates: %1 has no dates").arg(itemText(item));
            continue;
        }
        earliest = earliest ? std::min(*earliest, *start) : *start;
        latest = latest ? std::max(*latest, *end) : *end;
        // Compared without tolerance; equal dates pass, as a milestone needs.
        if (*start > *end)
            out << QStringLiteral("start-after-end: %1 starts %2 after its end %3 (duration %4 s, effort %5 s)")
                       .arg(itemText(item), dateText(start), dateText(end))
                       .arg(item->duration())
                       .arg(item->effort());
        if (item->duration() < 0)
            out << QStringLiteral("negative-duration: %1 lasts %2 s").arg(itemText(item)).arg(item->duration());
        if (item->kind() == TaskType::MileStone && *start != *end)
            out << QStringLiteral("dates: milestone %1 starts %2 and ends %3")
                       .arg(itemText(item), dateText(start), dateText(end));
        // A forward plan is held by its start and a backward plan by its end, so only that side
        // bounds the items. The other side follows them and is checked as a roll-up below.
        if (forward && project.startDate() && *start < *project.startDate() - tolerance)
            out << QStringLiteral("project-bounds: %1 starts %2, before the plan's start %3")
                       .arg(itemText(item), dateText(start), dateText(project.startDate()));
        if (!forward && project.endDate() && *end > *project.endDate() + tolerance)
            out << QStringLiteral("project-bounds: %1 ends %2, after the plan's end %3")
                       .arg(itemText(item), dateText(end), dateText(project.endDate()));
        const auto* group = dynamic_cast<const Group*>(item);
        // An empty group has no children to give it a span, so the rules on enclosing and roll-up
        // do not apply.
        if (!group || group->allChildrens().empty())
            continue;
        std::optional<double> childStart;
        std::optional<double> childEnd;
        for (qint64 childID : group->allChildrens()) {
            const TaskProtocolMTG* child = project.taskFromID(childID);
            if (!child || !child->startDate() || !child->endDate())
                continue;
            childStart = childStart ? std::min(*childStart, *child->startDate()) : *child->startDate();
            childEnd = childEnd ? std::max(*childEnd, *child->endDate()) : *child->endDate();
            // Catches a child that sticks out of its group and names that child. It does not see a
            // group wider than its children, which is left to the roll-up test after the loop.
            if (*child->startDate() < *start - tolerance || *child->endDate() > *end + tolerance)
                out << QStringLiteral("group-encloses: %1 (%2..%3) does not enclose its child %4 (%5..%6)")
                           .arg(itemText(item), dateText(start), dateText(end), itemText(child),
                                dateText(child->startDate()), dateText(child->endDate()));
        }
        // Both ends must match the children's, whichever way they differ. A group from 8:00 to
        // 17:00 whose children span 8:00 to 12:00 encloses them all, yet is reported here. The
        // children's end is set whenever their start is, so testing one is enough.
        if (childStart && (std::abs(*childStart - *start) > tolerance || std::abs(*childEnd - *end) > tolerance))
            out << QStringLiteral("group-rollup: %1 spans %2..%3, its children %4..%5")
                       .arg(itemText(item), dateText(start), dateText(end), dateText(childStart), dateText(childEnd));
    }
    // The first start and last end the plan keeps are those of its items.
    std::optional<double> firstStart;
    // A second scan, apart from the one above, because the two count differently: here an item
    // with only one of its dates still takes part, and a milestone's end is read from its start.
    std::optional<double> lastEnd;
    for (const TaskProtocolMTG* item : project.items()) {
        const std::optional<double> start = item->startDate();
        const std::optional<double> end = item->isMileStone() ? item->startDate() : item->endDate();
        if (start && (!firstStart || *start < *firstStart))
            firstStart = start;
        if (end && (!lastEnd || *end > *lastEnd))
            lastEnd = end;
    }
    // Compared exactly, with no tolerance, since a kept end must be the very date of some item and
    // not one worked out again. In a plan without dated items both sides are empty and equal.
    if (project.planEnds().firstStart(project) != firstStart || project.planEnds().lastEnd(project) != lastEnd)
        out << QStringLiteral("kept-ends: the plan keeps %1..%2 as its items' span, its items span %3..%4")
                   .arg(dateText(project.planEnds().firstStart(project)), dateText(project.planEnds().lastEnd(project)),
                        dateText(firstStart), dateText(lastEnd));
    // The plan's own other end follows the items.
    if (earliest && !(forward ? project.endDate() : project.startDate()))
        out << QStringLiteral("project-rollup: the %1 plan has items but no %2")
                   .arg(forward ? QStringLiteral("forward") : QStringLiteral("backward"),
                        forward ? QStringLiteral("end") : QStringLiteral("start"));
    // A missing end was reported just above, so this compares only when there is one. The backward
    // case below does the same with the plan's start and the earliest item.
    if (forward && latest && project.endDate() && std::abs(*project.endDate() - *latest) > tolerance)
        out << QStringLiteral("project-rollup: the forward plan ends %1, its items %2")
                   .arg(dateText(project.endDate()), dateText(latest));
    if (!forward && earliest && project.startDate() && std::abs(*project.startDate() - *earliest) > tolerance)
        out << QStringLiteral("project-rollup: the backward plan starts %1, its items %2")
                   .arg(dateText(project.startDate()), dateText(earliest));
}

inline QString taskDifference(const TaskArchiveData& a, const TaskArchiveData& b)
{
    // Called for two records already known to be unequal, to name the fields in the message. It
    // decides nothing itself: the comparison of whole records does.
    QStringList fields;
    auto note = [&](bool differs, const char* name) {
        if (differs)
            fields << QString::fromLatin1(name);
    };
    note(a.type != b.type, "type");
    note(a.startDate != b.startDate, "startDate");
    note(a.endDate != b.endDate, "endDate");
    note(a.title != b.title, "title");
    note(a.WBSString != b.WBSString, "WBSString");
    note(a.relations != b.relations, "relations");
    note(a.childrens != b.childrens, "childrens");
    note(a.resourcesKeys != b.resourcesKeys, "resourcesKeys");
    note(a.resourcesValues != b.resourcesValues, "resourcesValues");
    note(a.curentPosition != b.curentPosition, "curentPosition");
    note(a.father != b.father, "father");
    note(a.duration != b.duration, "duration");
    note(a.effort != b.effort, "effort");
    note(a.effortDone != b.effortDone, "effortDone");
    note(a.comlited != b.comlited, "comlited");
    note(a.resourcesCost != b.resourcesCost, "resourcesCost");
    note(a.taskCost != b.taskCost, "taskCost");
    note(a.conflictes != b.conflictes, "conflictes");
    note(a.fixedTaskType != b.fixedTaskType, "fixedTaskType");
    note(a.direction != b.direction, "direction");
    // The list above need not cover all that the records' comparison looks at, so a difference
    // outside it still gets a text.
    if (fields.isEmpty())
        fields << QStringLiteral("other fields");
    return fields.join(QStringLiteral(", "));
}

inline void storeRebuild(Project& project, QStringList& out)
{
    // Round trip: archive the plan, rebuild it within the same document, archive the rebuilt plan
    // and compare the two archives. Nothing is re-dated here, so a difference comes from storing
    // or rebuilding.
    const ProjectArchiveData stored = project.archiveData();
    const std::unique_ptr<Project> copy = Project::initCopyWithFactoryObject(stored, project.document());
    if (!copy) {
        out << QStringLiteral("store-rebuild: the stored plan could not be rebuilt");
        return;
    }
    const ProjectArchiveData again = copy->archiveData();
    // This comparison alone decides whether the rule holds. The rest of the function only finds
    // words for the difference.
    if (again == stored)
        return;
    // The maps point into the two archives, which must stay unchanged while the maps are in use.
    // Matching by id tells a lost item from one that merely changed.
    std::map<qint64, const TaskArchiveData*> before;
    std::map<qint64, const TaskArchiveData*> after;
    for (const TaskArchiveData& t : stored.tasks)
        before[t.uniqueID] = &t;
    for (const TaskArchiveData& t : again.tasks)
        after[t.uniqueID] = &t;
    QStringList differences;
    for (const auto& [id, t] : before) {
        const auto found = after.find(id);
        if (found == after.end())
            differences << QStringLiteral("item #%1 is lost").arg(id);
        else if (!(*found->second == *t))
            differences << QStringLiteral("item #%1 differs in %2").arg(id).arg(taskDifference(*t, *found->second));
    }
    // The first loop starts from the stored items and cannot see an item that only the rebuilt
    // plan has, so this one looks from the other side.
    for (const auto& [id, t] : after) {
        if (!before.count(id))
            differences << QStringLiteral("item #%1 appears").arg(id);
    }
    if (stored.relations != again.relations)
        differences << QStringLiteral("links differ (%1 stored, %2 rebuilt)")
                           .arg(stored.relations.size())
                           .arg(again.relations.size());
    if (stored.resources != again.resources)
        differences << QStringLiteral("resources differ");
    // Exact comparison: a stored date should come back as the same number, with no working-time
    // arithmetic in between to round it.
    if (stored.startDate != again.startDate || stored.endDate != again.endDate || stored.duration != again.duration)
        differences << QStringLiteral("plan dates differ");
    if (stored.taskCurID != again.taskCurID || stored.relationCurID != again.relationCurID
        || stored.resourceCurID != again.resourceCurID || stored.calendarCurID != again.calendarCurID)
        differences << QStringLiteral("id counters differ");
    if (stored.calendars != again.calendars || stored.calendarUID != again.calendarUID)
        differences << QStringLiteral("calendars differ");
    // Keeps the message from ending in nothing when the archives differ in a field that no test
    // above names.
    if (differences.isEmpty())
        differences << QStringLiteral("other plan fields differ");
    out << QStringLiteral("store-rebuild: the rebuilt plan is not the stored one: %1")
               .arg(differences.join(QStringLiteral("; ")));
}

inline QString movedText(const std::map<qint64, QString>& before, const std::map<qint64, QString>& after)
{
    // Gives "old line => new line" for ids found in both dumps with different lines. An id in only
    // one of them is left out.
    QStringList moved;
    for (const auto& [id, line] : before) {
        const auto found = after.find(id);
        if (found != after.end() && found->second != line)
            moved << QStringLiteral("%1 => %2").arg(line, found->second);
    }
    return moved.join(QStringLiteral("; "));
}

inline void redateStable(Project& project, QStringList& out)
{
    // The first dump must be taken before the re-date, as the re-date works on the live plan and
    // leaves its old dates nowhere else.
    const std::map<qint64, QString> before = scheduleDump(project);
    project.refreshAllTasks();
    const std::map<qint64, QString> after = scheduleDump(project);
    if (before != after)
        out << QStringLiteral("redate-stable: re-dating every item again moved %1").arg(movedText(before, after));
}

inline void redateCopy(Project& project, const Options& options, QStringList& out)
{
    // The document is local and declared before the copy that is loaded into it, so it lasts for
    // as long as the copy is used here and the live plan's document is not touched.
    InMemoryDocument own;
    Project* copy = Project::initWithFactoryObject(project.archiveData(), &own);
    if (!copy)
        return;
    // Re-dated before it is checked, so the rules are put to the dates the scheduler gives, not to
    // those that were stored.
    copy->refreshAllTasks();
    // Collected apart from the caller's list, so that the prefix goes only on breaches of the copy
    // and not on those already found in the live plan.
    QStringList found;
    dates(*copy, options, found);
    links(*copy, options, found);
    for (const QString& violation : found)
        out << QStringLiteral("redated-copy ") + violation;
    // The first re-date may well move dates, as an item's own edit can give way to its bounds. The
    // dump is therefore taken after it, and only a second re-date that still moves something is a
    // breach.
    const std::map<qint64, QString> first = scheduleDump(*copy);
    copy->refreshAllTasks();
    const std::map<qint64, QString> second = scheduleDump(*copy);
    if (first != second)
        out << QStringLiteral("redate-twice: a second re-date of every item of the loaded plan moved %1")
                   .arg(movedText(first, second));
}

} // namespace detail

// What the critical path's passes give an item, as text: its reserve, its
// mark, and its early and late dates. (The chains' branch dates are the
// passes' own working values, left from whichever direction ran last.)
inline QString criticalText(const TaskProtocolMTG& item)
{
    // Seventeen significant digits tell any two different doubles apart, so even a drift far below
    // a second shows when two of these texts are compared.
    const auto exact = [](std::optional<double> date) {
        return date ? QString::number(*date, 'g', 17) : QStringLiteral("-");
    };
    return QStringLiteral("%1 reserve %2%3 early %4..%5 late %6..%7")
        .arg(itemText(&item),
             item.startDateTimeReserve() ? QString::number(*item.startDateTimeReserve()) : QStringLiteral("-"),
             item.isCriticalPath() ? QStringLiteral(" critical") : QString(), exact(item.earlyStartDate()),
             exact(item.earlyFinishDate()), exact(item.lateStartDate()), exact(item.lateFinishDate()));
}

inline void criticalFresh(Project& project, QStringList& out)
{
    // With the path switched off there are no marks to hold against fresh ones, so the check ends
    // without a text.
    const ProjectDocument* document = project.document();
    if (!document || !document->projectSettings() || !document->projectSettings()->criticalPathEnabled())
        return;
    // The path is switched on in the new document before the plan is loaded, so that the plan is
    // read into a document that already asks for it. Left off, the comparison would have no fresh
    // passes to rest on.
    InMemoryDocument own;
    CriticalPathsArchiveData on;
    on.enabled = true;
    own.projectSettings()->setCriticalPath(CriticalPaths::initWithFactoryObject(on, &own));
    const Project* fresh = Project::initWithFactoryObject(project.archiveData(), &own);
    if (!fresh)
        return;
    QStringList differing;
    // Items are matched by id and compared as text, so one difference in reserve, mark or dates
    // brings both full lines into the message. No tolerance applies.
    for (const TaskProtocolMTG* item : project.items()) {
        const TaskProtocolMTG* again = fresh->taskFromID(item->uniqueID());
        const QString kept = criticalText(*item);
        const QString afresh = again ? criticalText(*again) : QStringLiteral("missing");
        if (kept != afresh)
            differing << QStringLiteral("%1 => %2").arg(kept, afresh);
    }
    if (!differing.isEmpty())
        out << QStringLiteral("critical-fresh: the path worked out afresh differs: %1")
                   .arg(differing.join(QStringLiteral("; ")));
}

inline QStringList violations(Project& project, const Options& options = {})
{
    // A breach does not stop the checks that follow, so one fault can give several texts. A child
    // that ends an hour after its group gives group-encloses and group-rollup, and both again with
    // the "redated-copy " prefix if re-dating the copy leaves it so. Callers that count rules can
    // join these with ruleOf.
    QStringList out;
    detail::outline(project, out);
    detail::dates(project, options, out);
    detail::links(project, options, out);
    if (options.storeRebuild)
        detail::storeRebuild(project, out);
    if (options.redateCopy)
        detail::redateCopy(project, options, out);
    if (options.criticalFresh)
        criticalFresh(project, out);
    // It has to stay behind the other checks: once it has run, the live plan holds re-dated
    // values, and a check placed after it would no longer see what the edit left.
    if (options.redateStable)
        detail::redateStable(project, out);
    return out;
}

} // namespace PlanInvariants
