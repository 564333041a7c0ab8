/*
 * Reads and edits the links and assignments of one inspected item, addressed by ids. The read
 * functions take a Project and return rows of ids for the tables and candidate lists, with titles
 * looked up again when a typed text has to be matched. An edit finds its objects in the document's
 * current plan, returns a refusal or an unchanged outcome before opening an EditStep where it can,
 * and then changes the model inside that step. Where the model may decline or adjust a change, the
 * edit reads the value back and reports the difference to the step. Typed and stepped lags both
 * end in setLagSeconds, and both amount edits run through changeAmount.
 */
#include "TaskInspectorLinkSectionsEdits.h"

#include "EditStep.h"
#include "FieldReading.h"
#include "MileStone.h"
#include "NotificationCenter.h"
#include "Project.h"
#include "ProjectDocument.h"
#include "ProjectSettings.h"
#include "Relation.h"
#include "ResourceMenus.h"
#include "ResourcesProtocolGSME.h"
#include "Task.h"
#include "TaskOrderings.h"
#include "TaskProtocolMTG.h"
#include "TitleRules.h"

#include <QCoreApplication>

#include <algorithm>
#include <functional>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace TaskInspectorLinkEdits {

namespace {

// These are free functions without a QObject's own tr, so the context is named here. Translations
// are found under exactly this string.
QString tr(const char* text)
{
    return QCoreApplication::translate("TaskInspectorLinkEdits", text);
}

// Null both when the document has no plan and when the id names no link, so callers need one test.
// The pointer is meant for the edit at hand and is not kept between edits.
Relation* linkOf(const ProjectDocument& document, qint64 linkID)
{
    Project* project = document.project();
    return project ? project->relation(linkID) : nullptr;
}

QString goneLink()
{
    return tr("The link is no longer in the plan.");
}

QString goneItem()
{
    return tr("The item is no longer in the plan.");
}

// An empty error is what tells a finished edit from a refused one; an edit that had nothing to do
// is also done, with `changed` false.
Outcome done(bool changed)
{
    return Outcome{changed, QString()};
}

// The task or milestone whose assignments an edit changes; none, with the
// reason in `refusal`, for a missing item or a group.
TaskProtocolMTG* assignedItem(ProjectDocument& document, qint64 itemID, Outcome& refusal)
{
    Project* project = document.project();
    TaskProtocolMTG* item = project ? project->taskFromIDInt(itemID) : nullptr;
    // A document without a plan ends up here as a missing item. `refusal` is written only when
    // null is returned, so callers return it at once in that case.
    if (!item)
        refusal = Outcome::refused(goneItem());
    else if (item->isGroup())
        refusal = Outcome::refused(tr("A group's assignments follow its items."));
    return item && !item->isGroup() ? item : nullptr;
}

// The amount edits a task and a milestone share; groups' assignments follow
// their children.
Outcome changeAmount(ProjectDocument& document, qint64 itemID, qint64 resourceID,
                     const std::function<void(Task*, MileStone*)>& edit)
{
    Outcome refusal;
    TaskProtocolMTG* item = assignedItem(document, itemID, refusal);
    if (!item)
        return refusal;
    // The amount is optional, so an assignment of 0 still counts as one. A resource that has left
    // the plan is refused even if the item still carries an amount for it.
    const std::optional<double> before = item->assignmentAmount(resourceID);
    if (!before || !document.project()->resourceFromID(resourceID))
        return Outcome::refused(tr("The resource is not assigned to the item."));
    EditStep step(&document, itemID, {.undo = EditStep::Undo::Buffer});
    edit(item->asTask(), item->asMileStone());
    // The model may limit the new value, so the amounts before and after decide. If 100 is raised
    // but the model keeps 100, the step is told that nothing changed.
    const bool changed = item->assignmentAmount(resourceID) != before;
    step.setChanged(changed);
    return done(changed);
}

} // namespace

// For a predecessor row the other end is where the link starts, for a successor row where it ends.
qint64 otherItem(const Relation& link, bool predecessors)
{
    return predecessors ? link.from() : link.to();
}

std::vector<qint64> linkRows(const Project& project, qint64 itemID, bool predecessors)
{
    const TaskProtocolMTG* item = project.taskFromIDInt(itemID);
    if (!item)
        return {};
    std::vector<std::pair<qint64, qint64>> links; // other item, link
    std::vector<qint64> others;
    for (qint64 id : item->relations()) {
        const Relation* link = project.relation(id);
        // An item's relations can run either way, so only links whose near end is this item pass:
        // `to` for predecessors, `from` for successors. Ids without a link are skipped.
        if (!link || (predecessors ? link->to() : link->from()) != itemID)
            continue;
        links.emplace_back(otherItem(*link, predecessors), id);
        others.push_back(links.back().first);
    }
    std::sort(others.begin(), others.end());
    // Two links to one item would list it twice, and unique only drops neighbours, hence the sort
    // before it.
    others.erase(std::unique(others.begin(), others.end()), others.end());
    std::unordered_map<qint64, std::size_t> rank;
    const std::vector<qint64> ordered = TaskOrderings(project).taskIDsSortedByWBS(others);
    for (std::size_t i = 0; i < ordered.size(); ++i)
        rank.emplace(ordered[i], i);
    const auto rankOf = [&](qint64 id) {
        const auto found = rank.find(id);
        // An item missing from the outline order gets a rank past the last one, so its links come
        // at the end instead of being dropped.
        return found == rank.end() ? ordered.size() : found->second;
    };
    // With outline order 9, 5 and links 21 (to 5), 22 and 20 (both to 9), the ranks are 0 for 9
    // and 1 for 5, and the rows come out as 20, 22, 21. The link id as second key keeps the order
    // the same from one reading to the next.
    std::sort(links.begin(), links.end(), [&](const auto& a, const auto& b) {
        const std::size_t ra = rankOf(a.first), rb = rankOf(b.first);
        return ra != rb ? ra < rb : a.second < b.second;
    });
    std::vector<qint64> rows;
    rows.reserve(links.size());
    for (const auto& entry : links)
        rows.push_back(entry.second);
    return rows;
}

QString lagText(const ProjectSettings* settings, const Relation& link)
{
    return settings ? settings->parceTimeBufferNSTimeInterval(link.connectionTimeBuffer()) : QString();
}

// Groups are not turned away here, unlike in resourceCandidates: their assignments can be shown
// but not edited.
std::vector<qint64> assignmentRows(const Project& project, qint64 itemID)
{
    const TaskProtocolMTG* item = project.taskFromIDInt(itemID);
    if (!item)
        return {};
    const std::map<qint64, double> assigned = item->resources();
    return ResourceMenus::resourcesByTitle(project, [&](qint64 id) { return assigned.count(id) > 0; });
}

// The complement of assignmentRows, built with the same call and the opposite test, so a resource
// moves from one list to the other when it is assigned.
std::vector<qint64> resourceCandidates(const Project& project, qint64 itemID)
{
    const TaskProtocolMTG* item = project.taskFromIDInt(itemID);
    if (!item || item->isGroup())
        return {};
    const std::map<qint64, double> assigned = item->resources();
    return ResourceMenus::resourcesByTitle(project, [&](qint64 id) { return assigned.count(id) == 0; });
}

namespace {

// Candidate ids may have outlived their objects, since the list was built earlier; such an id
// yields an empty title. `resources` decides which kind of id it is.
QString candidateTitle(const Project& project, qint64 id, bool resources)
{
    if (resources) {
        const ResourcesProtocolGSME* resource = project.resourceFromID(id);
        return resource ? resource->resourceTitle() : QString();
    }
    const TaskProtocolMTG* item = project.taskFromIDInt(id);
    return item ? item->title() : QString();
}

} // namespace

QString candidateCompletion(const Project& project, const std::vector<qint64>& candidates, const QString& typed,
                            bool resources)
{
    for (qint64 id : candidates) {
        const QString title = candidateTitle(project, id, resources);
        // With "doc" typed and the titles "Design" and "Documentation", the second is returned in
        // its own spelling. An empty `typed` begins every title, so the first candidate's title is
        // returned.
        if (title.startsWith(typed, Qt::CaseInsensitive))
            return title;
    }
    return QString();
}

int candidateNamed(const Project& project, const std::vector<qint64>& candidates, const QString& text, bool resources)
{
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        // The whole title must match here, not just its beginning. The result is a position in
        // `candidates`, so it is valid only for that same list.
        if (candidateTitle(project, candidates[i], resources).compare(text, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

Outcome setType(ProjectDocument& document, qint64 itemID, qint64 linkID, ConnectType type)
{
    Relation* link = linkOf(document, linkID);
    if (!link)
        return Outcome::refused(goneLink());
    if (!isKnownConnectType(type))
        return Outcome::refused(tr("There is no such link type."));
    if (link->typeOfRelation() == type)
        return done(false);
    EditStep step(&document, itemID, {.undo = EditStep::Undo::Buffer});
    link->typeOfRelation(type);
    // The setter may leave the type as it was, so the link is looked up afresh and its type
    // compared. A type that did not take becomes a refusal, and the step is told that nothing
    // changed.
    const Relation* after = linkOf(document, linkID);
    const bool changed = after && after->typeOfRelation() == type;
    step.setChanged(changed);
    if (!changed)
        return Outcome::refused(tr("The two items are linked with that type already."));
    return done(true);
}

Outcome setLagSeconds(ProjectDocument& document, qint64 itemID, qint64 linkID, double seconds)
{
    // This has to come before the comparison below: NaN is unequal to everything, so it would pass
    // as a new lag and be stored.
    if (!std::isfinite(seconds))
        return Outcome::refused(tr("The lag is not a number of seconds."));
    Relation* link = linkOf(document, linkID);
    if (!link)
        return Outcome::refused(goneLink());
    if (link->connectionTimeBuffer() == seconds)
        return done(false);
    {
        EditStep step(&document, itemID);
        link->connectionTimeBuffer(seconds);
    }
    return done(true);
}

Outcome setLag(ProjectDocument& document, qint64 itemID, qint64 linkID, const QString& text)
{
    // The link is checked before the text, so a vanished link is reported as such even when the
    // text is unreadable too.
    if (!linkOf(document, linkID))
        return Outcome::refused(goneLink());
    if (text.trimmed().isEmpty())
        return Outcome::refused(tr("No lag given; the lag is kept."));
    const InspectorFields::Reading<double> read = InspectorFields::readLag(text, document.projectSettings());
    if (!read.ok())
        return Outcome::refused(read.error);
    return setLagSeconds(document, itemID, linkID, *read.value);
}

Outcome stepLag(ProjectDocument& document, qint64 itemID, qint64 linkID, int steps)
{
    const Relation* link = linkOf(document, linkID);
    if (!link)
        return Outcome::refused(goneLink());
    // If the step is 3600 and the lag 7200, -3 steps give 7200 - 10800 = -3600, which turns the
    // lag into a lead. Zero is no barrier.
    const double seconds = link->connectionTimeBuffer() + steps * InspectorFields::lagStep(document.projectSettings());
    return setLagSeconds(document, itemID, linkID, seconds);
}

Outcome deleteLink(ProjectDocument& document, qint64 itemID, qint64 linkID)
{
    Relation* link = linkOf(document, linkID);
    if (!link)
        return Outcome::refused(goneLink());
    {
        EditStep step(&document, itemID);
        // The link is not touched after this call, and the block closes the step before the
        // outcome is returned.
        link->killSelf();
    }
    return done(true);
}

Outcome renameItem(ProjectDocument& document, qint64 otherID, const QString& text)
{
    Project* project = document.project();
    TaskProtocolMTG* item = project ? project->taskFromIDInt(otherID) : nullptr;
    if (!item)
        return Outcome::refused(goneItem());
    // Compared before the title rules are applied, so leaving a title as it is succeeds even if
    // the rules would not accept it.
    if (text == item->title())
        return done(false);
    if (const std::optional<QString> error = TitleRules::titleError(text))
        return Outcome::refused(*error);
    {
        EditStep step(&document, otherID, {.undo = EditStep::Undo::Buffer});
        item->title(text);
        step.setChanged(true);
    }
    return done(true);
}

Outcome addLink(ProjectDocument& document, qint64 itemID, qint64 candidateID, bool predecessor, qint64* linkID)
{
    Project* project = document.project();
    if (!project || !project->taskFromIDInt(itemID) || !project->taskFromIDInt(candidateID))
        return Outcome::refused(goneItem());
    // For item 4 and candidate 9, a predecessor link runs from 9 to 4 and a successor link from 4
    // to 9.
    const qint64 from = predecessor ? candidateID : itemID;
    const qint64 to = predecessor ? itemID : candidateID;
    EditStep step(&document, itemID, {.undo = EditStep::Undo::Buffer});
    // Must be read before the link is made: it is the mark that tells a new link from one that was
    // there already.
    const qint64 before = project->relationCurID();
    Relation* link = Relation::createDefaultFrom(from, to, &document);
    if (!link) {
        step.setChanged(false);
        return Outcome::refused(tr("These items cannot be linked: the link would close a loop."));
    }
    if (linkID)
        *linkID = link->uniqueID();
    // With the counter at 12, a returned link 12 is new, while link 7 existed before and leaves
    // the plan unchanged. `linkID` is filled in both cases.
    const bool changed = link->uniqueID() >= before;
    step.setChanged(changed);
    return done(changed);
}

Outcome assign(ProjectDocument& document, qint64 itemID, qint64 resourceID)
{
    Outcome refusal;
    TaskProtocolMTG* item = assignedItem(document, itemID, refusal);
    if (!item)
        return refusal;
    if (!document.project()->resourceFromID(resourceID))
        return Outcome::refused(tr("The resource is no longer in the plan."));
    // Tests whether there is an amount, not its size, so a resource assigned at 0 is not added
    // again.
    if (item->assignmentAmount(resourceID))
        return done(false);
    EditStep step(&document, itemID, {.undo = EditStep::Undo::Buffer});
    if (Task* task = item->asTask())
        task->addResourceWithID(resourceID);
    else if (MileStone* milestone = item->asMileStone())
        milestone->addResourceWithID(resourceID);
    const bool changed = item->assignmentAmount(resourceID).has_value();
    step.setChanged(changed);
    return done(changed);
}

Outcome unassign(ProjectDocument& document, qint64 itemID, qint64 resourceID)
{
    Outcome refusal;
    TaskProtocolMTG* item = assignedItem(document, itemID, refusal);
    if (!item)
        return refusal;
    // A resource that is not assigned is already in the wanted state, so this is no refusal,
    // unlike in the amount edits.
    if (!item->assignmentAmount(resourceID))
        return done(false);
    {
        EditStep step(&document, itemID);
        item->removeResourceWithID(resourceID);
    }
    return done(true);
}

Outcome setAmount(ProjectDocument& document, qint64 itemID, qint64 resourceID, double value)
{
    if (!std::isfinite(value))
        return Outcome::refused(tr("The amount is not a number."));
    // Halves round away from zero: 33.4 becomes 33 and 2.5 becomes 3. Infinite and NaN values have
    // been refused above, as rounding would pass them on.
    const double rounded = std::round(value);
    return changeAmount(document, itemID, resourceID, [&](Task* task, MileStone* milestone) {
        if (task)
            task->setAssigment(rounded, resourceID);
        else if (milestone)
            milestone->setAssigment(rounded, resourceID);
    });
}

Outcome stepAmount(ProjectDocument& document, qint64 itemID, qint64 resourceID, bool up, double step)
{
    return changeAmount(document, itemID, resourceID, [&](Task* task, MileStone* milestone) {
        if (task)
            up ? task->addAssigment(step, resourceID) : task->minusAssigment(step, resourceID);
        else if (milestone)
            up ? milestone->addAssigment(step, resourceID) : milestone->minusAssigment(step, resourceID);
    });
}

std::optional<double> amount(const Project& project, qint64 itemID, qint64 resourceID)
{
    // Empty for a missing item as well as for a resource without an assignment; the two cannot be
    // told apart here.
    const TaskProtocolMTG* item = project.taskFromIDInt(itemID);
    return item ? item->assignmentAmount(resourceID) : std::nullopt;
}

} // namespace TaskInspectorLinkEdits
