/*
 * Applies what the user typed, stepped or dragged in the outline to the plan's model. The typed
 * edits pass the same gate: refuse input that cannot be taken, return when the text or the value
 * read from it equals what is there, and then call the model. Title, date, link, move, note and
 * assignment edits run inside an UndoBracket, which has to be told of the change before it closes,
 * or its snapshot is dropped; duration, effort, completion and cost edits open none. A returned
 * string is the refusal's message, while nullopt means accepted or unchanged.
 */
#include "OutlineEdits.h"

#include "CriticalPathBlock.h"
#include "Group.h"
#include "MileStone.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "Project.h"
#include "ProjectDocument.h"
#include "ProjectSettings.h"
#include "RVRelationFormatter.h"
#include "RVTimeSpan.h"
#include "RVTimeSpanFormatter.h"
#include "RVTimeSpanUnit.h"
#include "Relation.h"
#include "Task.h"
#include "TaskHelper.h"
#include "TypedSpans.h"
#include "PastedTitles.h"

#include <QCoreApplication>
#include <QVariantList>

#include <cmath>
#include <set>
#include <vector>

namespace {

// These are free functions without a QObject's tr(), so the translation context is named here and
// has to stay the same for existing translations to be found.
QString tr(const char* text)
{
    return QCoreApplication::translate("OutlineEdits", text);
}

// The item's document goes along as the sender, which ties the notification to one open plan.
void post(const QString& name, const TaskProtocolMTG& item, const QVariant& object = QVariant())
{
    NotificationCenter::defaultCenter().post(name, object, item.document());
}

// The undo bracket of an edit that calls several setters: one snapshot
// before, made an undo step when something changed and dropped otherwise.
// The setters' own undo requests are ignored while the snapshot is held.
class UndoBracket {
public:
    explicit UndoBracket(TaskProtocolMTG& item)
        : m_document(item.document())
    {
        // Named before the buffer is taken: the step records it as the item
        // that undo selects.
        if (Project* project = item.project())
            project->setLastTaskEditedID(item.uniqueID());
        open();
    }
    explicit UndoBracket(ProjectDocument* document)
        : m_document(document)
    {
        open();
    }
    // Closes the bracket on each way out of the scope, early returns included. Without a call to
    // changed() the snapshot is discarded, so a forgotten call loses the undo step although the
    // model was edited.
    ~UndoBracket()
    {
        NotificationCenter::defaultCenter().post(m_changed ? Notifications::UndoManagerMoveBufferProjectToList
                                                           : Notifications::UndoManagerCleanBuffer,
                                                 QVariant(), m_document);
    }
    // A copy would post a second closing notification for the one snapshot that was opened.
    UndoBracket(const UndoBracket&) = delete;
    UndoBracket& operator=(const UndoBracket&) = delete;
    void changed() { m_changed = true; }

private:
    void open()
    {
        NotificationCenter::defaultCenter().post(Notifications::UndoManagerAddProjectToBuffer, QVariant(), m_document);
    }

    ProjectDocument* m_document;
    bool m_changed = false;
};

// Empty for a group or milestone, which asTask() answers with null.
QString durationText(const TaskProtocolMTG& item, bool duration)
{
    if (const Task* task = item.asTask())
        return duration ? task->durationStringValue() : task->effortStringValue();
    return QString();
}

// Shared by the duration and effort fields; `duration` picks the units, the getter, the setter and
// the notification together, so the four have to stay in step.
std::optional<QString> editSpan(TaskProtocolMTG& item, const QString& text, bool duration)
{
    Task* task = item.asTask();
    if (!task)
        return tr("Only a task's duration and effort can be typed.");
    // Leaving the field as it was shown changes nothing, not even the
    // precision the text rounded away.
    if (text.trimmed() == durationText(item, duration).trimmed())
        return std::nullopt;
    QString error;
    const std::optional<double> seconds = OutlineEdits::readDuration(text, item.projectSettings(), duration, &error);
    if (!seconds)
        return error;
    // Catches different spellings of the same length: if a day is set to 8 hours, "8h" typed over
    // "1d" reads as the same seconds and makes no edit.
    if (*seconds == (duration ? task->duration() : task->effort()))
        return std::nullopt;
    {
        // The inner scope ends the block before the notification below is posted, so observers run
        // after it is released.
        CriticalPathBlock block(item.project(), false);
        if (duration)
            task->setDurationWithNumber(*seconds);
        else
            task->setEffortWithNumber(*seconds);
    }
    post(duration ? Notifications::TTDuration : Notifications::TTEffort, item);
    return std::nullopt;
}

} // namespace

std::optional<double> OutlineEdits::readDuration(const QString& text, const ProjectSettings* settings,
                                                 bool durationUnits, QString* error)
{
    return TypedSpans::readDuration(text, settings, durationUnits, error);
}

std::optional<double> OutlineEdits::readNumber(const QString& text)
{
    return TypedSpans::readNumber(text);
}

std::optional<QString> OutlineEdits::editTitle(TaskProtocolMTG& item, const QString& text)
{
    QString title;
    // Control characters such as tabs and line breaks are dropped, not replaced by a space:
    // "Plan", a tab and "A" become "PlanA". The length check comes afterwards, so dropped
    // characters do not count towards the limit.
    for (QChar c : text) {
        if (c.category() != QChar::Other_Control)
            title.append(c);
    }
    if (title.size() > MaxTitleLength)
        return tr("A title has at most %1 characters.").arg(MaxTitleLength);
    // An emptied field keeps the old title.
    if (title.isEmpty() || title == item.title())
        return std::nullopt;
    // Opened after the checks, so a refused or unchanged title takes no snapshot and leaves the
    // plan's last edited item as it was.
    UndoBracket bracket(item);
    item.title(title);
    bracket.changed();
    return std::nullopt;
}

std::optional<QString> OutlineEdits::editDuration(TaskProtocolMTG& item, const QString& text)
{
    return editSpan(item, text, true);
}

std::optional<QString> OutlineEdits::editEffort(TaskProtocolMTG& item, const QString& text)
{
    return editSpan(item, text, false);
}

double OutlineEdits::spanStep(const ProjectSettings* settings, bool duration)
{
    return TypedSpans::spanStep(settings, duration);
}

// Unlike the typed edits this compares nothing beforehand: for a task the notification is posted
// and true returned even if the model held the value at its minimum.
bool OutlineEdits::stepSpan(TaskProtocolMTG& item, bool duration, bool up)
{
    Task* task = item.asTask();
    if (!task)
        return false;
    const double step = spanStep(item.projectSettings(), duration);
    {
        CriticalPathBlock block(item.project(), false);
        if (duration)
            up ? task->addDuration(step) : task->minusDuration(step);
        else
            up ? task->addEffort(step) : task->minusEffort(step);
    }
    post(duration ? Notifications::TTDuration : Notifications::TTEffort, item);
    return true;
}

// editCompletion compares the typed text with this string, so a change of format here also changes
// what counts as an untouched field.
QString OutlineEdits::completionEditText(const TaskProtocolMTG& item)
{
    if (item.isGroup())
        return QString();
    return RVTimeSpanFormatter::numberString(static_cast<double>(item.complited()), 2);
}

QString OutlineEdits::costEditText(const TaskProtocolMTG& item)
{
    if (item.isGroup())
        return QString();
    return RVTimeSpanFormatter::numberString(item.taskCost(), 2);
}

std::optional<QString> OutlineEdits::editCompletion(TaskProtocolMTG& item, const QString& text)
{
    if (item.isGroup())
        return tr("A group's completion follows its items.");
    // Compares with the shown text before reading it, so leaving the field does not replace a
    // finer stored value by its rounded display.
    if (text.trimmed() == completionEditText(item))
        return std::nullopt;
    // A cleared field is no completion: 0.
    std::optional<double> value = readNumber(text).value_or(0.0);
    if (*value > 100.0)
        return tr("The completion is a number from 0 to 100.");
    // A milestone is either done or not: 30 becomes 100, and 0 stays 0. This comes before the
    // comparison below, so typing 30 on a finished milestone changes nothing.
    if (item.isMileStone())
        value = *value > 0.0 ? 100.0 : 0.0;
    // Compared as float, the precision handed to the setter. A typed 33.3 held as double differs
    // from the float 33.3 and would look like an edit each time.
    if (static_cast<float>(*value) == item.complited())
        return std::nullopt;
    if (Task* task = item.asTask())
        task->complited(static_cast<float>(*value));
    else if (MileStone* milestone = item.asMileStone())
        milestone->complited(static_cast<float>(*value));
    return std::nullopt;
}

std::optional<QString> OutlineEdits::editCost(TaskProtocolMTG& item, const QString& text)
{
    if (item.isGroup())
        return tr("A group's cost follows its items.");
    // As with the completion, an untouched field returns here and keeps the decimals that its text
    // does not show.
    if (text.trimmed() == costEditText(item))
        return std::nullopt;
    // A cleared field is no cost: 0.
    const std::optional<double> value = readNumber(text).value_or(0.0);
    // The limit is checked before the model is touched, so a refused cost leaves the old one in
    // place.
    if (*value > 999999999.99)
        return tr("The cost is at most 999 999 999.99.");
    if (*value == item.taskCost())
        return std::nullopt;
    if (Task* task = item.asTask())
        task->taskCost(*value);
    else if (MileStone* milestone = item.asMileStone())
        milestone->taskCost(*value);
    return std::nullopt;
}

namespace {

// `start` selects the getter and the setter of the same end. An item without a current date skips
// the comparison and is always set.
std::optional<QString> editDate(TaskProtocolMTG& item, double date, bool start)
{
    if (item.isGroup())
        return QCoreApplication::translate("OutlineEdits", "A group's dates follow its items.");
    const std::optional<double> current = start ? item.startDate() : item.endDate();
    if (current && *current == date)
        return std::nullopt;
    CriticalPathBlock block(item.project(), false);
    // Declared after the block and so destroyed before it: the undo step is completed while the
    // block is still held.
    UndoBracket bracket(item);
    if (Task* task = item.asTask())
        start ? task->startDate(date) : task->endDate(date);
    else if (MileStone* milestone = item.asMileStone())
        start ? milestone->startDate(date) : milestone->endDate(date);
    bracket.changed();
    return std::nullopt;
}

} // namespace

std::optional<QString> OutlineEdits::editStartDate(TaskProtocolMTG& item, double date)
{
    return editDate(item, date, true);
}

std::optional<QString> OutlineEdits::editEndDate(TaskProtocolMTG& item, double date)
{
    return editDate(item, date, false);
}

// Works as a comparison of two lists: the item's links on the chosen side and the entries in the
// text. A match by other item and link type keeps the link and may change its lag, an unmatched
// entry becomes a new link, and a link left over is removed. With links to 3 and 5 and a text
// naming 3 and 7, of the same type, 3 is kept, 7 added and 5 removed.
std::optional<QString> OutlineEdits::editLinks(TaskProtocolMTG& item, const QString& text, bool predecessors)
{
    Project* project = item.project();
    ProjectDocument* document = item.document();
    if (!project || !document)
        return tr("The item belongs to no plan.");
    const QString shown =
        predecessors ? TaskHelper::prerequisitesStringWithTask(item) : TaskHelper::dependenciesStringWithTask(item);
    if (text.trimmed() == shown.trimmed())
        return std::nullopt;
    QString lagError;
    const std::vector<RVRelationSpan> spans =
        RVRelationFormatter::relationsFromString(text, item.projectSettings(), &lagError);
    // Has to come before the comparison: working on with partly read entries would treat the
    // unread ones as deleted links.
    if (!lagError.isEmpty())
        return lagError;
    const qint64 self = item.uniqueID();
    std::vector<Relation*> current;
    // The item's relations cover both directions. A predecessor link ends at the item and a
    // successor link starts at it, so the test on that end keeps the other cell's links out of the
    // removals.
    for (qint64 id : item.relations()) {
        Relation* link = project->relation(id);
        if (link && (predecessors ? link->to() : link->from()) == self)
            current.push_back(link);
    }
    std::vector<std::pair<qint64, RVRelationSpan>> changes;
    std::vector<RVRelationSpan> additions;
    for (const RVRelationSpan& span : spans) {
        // Entries without a number, naming the item itself or naming an item that is not in the
        // plan are passed over without an error.
        if (!span.number || *span.number == self || !project->taskFromIDInt(*span.number))
            continue;
        // The type is part of the match, so changing the type of a link removes the old link and
        // creates another one with its own id.
        const auto found = std::find_if(current.begin(), current.end(), [&](const Relation* link) {
            return (predecessors ? link->from() : link->to()) == *span.number
                && link->typeOfRelation() == connectTypeFromStored(qint64(span.type));
        });
        if (found != current.end()) {
            changes.emplace_back((*found)->uniqueID(), span);
            // A matched link leaves the list, so it can serve one entry at most and what remains
            // after the loop is exactly what the text no longer names. A repeated entry finds no
            // second match and goes to the additions.
            current.erase(found);
        } else {
            additions.push_back(span);
        }
    }
    // Ids are collected before anything is removed, and links are looked up again by id below, so
    // no Relation pointer from `current` is used once killSelf() has run.
    std::vector<qint64> removals;
    for (const Relation* link : current)
        removals.push_back(link->uniqueID());
    CriticalPathBlock block(project, true);
    UndoBracket bracket(item);
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // Removals run first, so a link whose type was changed is gone before its replacement is
    // created.
    for (qint64 id : removals) {
        if (Relation* link = project->relation(id)) {
            link->killSelf();
            bracket.changed();
        }
    }
    for (const auto& [id, span] : changes) {
        Relation* link = project->relation(id);
        // An entry that matches with the same lag posts nothing and does not count as a change.
        if (!link || link->connectionTimeBuffer() == span.timeBuffer)
            continue;
        link->connectionTimeBuffer(span.timeBuffer);
        bracket.changed();
        center.post(Notifications::ChangeRelation, id, document);
        center.post(Notifications::TTConnectBuffer, id, document);
    }
    for (const RVRelationSpan& span : additions) {
        const qint64 from = predecessors ? *span.number : self;
        const qint64 to = predecessors ? self : *span.number;
        // Taken before the call to tell a new link from an older one that is returned: with 12
        // here, a link numbered 12 counts as a change and one numbered 7 does not.
        const qint64 before = project->relationCurID();
        Relation* link = Relation::createDefaultFrom(from, to, connectTypeFromStored(qint64(span.type)), span.timeBuffer, document);
        if (link && link->uniqueID() >= before)
            bracket.changed();
        center.post(Notifications::ChangeRelation, link ? link->uniqueID() : 0, document);
        center.post(Notifications::TTConnectBuffer, QVariant(), document);
    }
    return std::nullopt;
}

std::optional<QString> OutlineEdits::moveItems(ProjectDocument& document, const std::set<qint64>& ids, qint64 target,
                                               bool after)
{
    Project* project = document.project();
    // A missing project also gives a null anchor, so the check below covers both and `project` can
    // be used without a test after it.
    const TaskProtocolMTG* anchor = project ? project->taskFromIDInt(target) : nullptr;
    if (!anchor || ids.empty())
        return tr("There is nothing to move there.");
    // All ids are checked before the move starts, so one stale id refuses the whole drag and not
    // just its own item.
    for (qint64 id : ids) {
        if (!project->taskFromIDInt(id))
            return tr("An item that was dragged is no longer in the plan.");
    }
    // Into one's own subtree: the target or one of its groups is moved.
    if (ids.count(target))
        return tr("Items cannot be moved next to themselves.");
    // Walks the groups around the target. If group 4 holds group 6, which holds target 9, moving 4
    // or 6 next to 9 is refused.
    for (qint64 father : anchor->fathers()) {
        if (ids.count(father))
            return tr("A group cannot be moved into itself.");
    }
    // A move behind a group lands inside it: its groups are checked above,
    // the group itself is the target.
    {
        // The scope closes the undo step before the selection is announced. The block is declared
        // second here, so it ends before the bracket does.
        UndoBracket bracket(&document);
        CriticalPathBlock block(project, true);
        project->moveTasks(ids, target, after);
        bracket.changed();
    }
    // The set hands out its ids in ascending order, so the selection is listed by id and not by
    // position in the outline.
    QVariantList selected;
    for (qint64 id : ids)
        selected.append(id);
    NotificationCenter::defaultCenter().post(Notifications::SelectTask, selected, &document);
    return std::nullopt;
}

bool OutlineEdits::editNotes(TaskProtocolMTG& item, const QString& notes)
{
    if (notes == item.notes())
        return false;
    {
        // The bracket closes before the observers are told, so whatever they do in response falls
        // outside this undo step.
        UndoBracket bracket(item);
        item.setNotes(notes);
        bracket.changed();
    }
    // The field's observers (the chart's note marks, the inspector) follow.
    item.announceChangeOfKey(QStringLiteral("notes"));
    post(Notifications::RefrashSideInfoViews, item, item.uniqueID());
    post(Notifications::GTVNotesTask, item, item.uniqueID());
    return true;
}

bool OutlineEdits::toggleAssignment(TaskProtocolMTG& item, qint64 resourceID)
{
    Project* project = item.project();
    if (item.isGroup() || !project || !project->resourceFromID(resourceID))
        return false;
    // Read before any change, since it decides the direction. Having an amount is what counts, not
    // how large it is.
    const bool assigned = item.assignmentAmount(resourceID).has_value();
    {
        UndoBracket bracket(item);
        CriticalPathBlock block(project, false);
        // Removal goes through the common item interface, while adding needs the concrete type, so
        // the item is asked whether it is a task or a milestone.
        if (assigned)
            item.removeResourceWithID(resourceID);
        else if (Task* task = item.asTask())
            task->addResourceWithID(resourceID);
        else if (MileStone* milestone = item.asMileStone())
            milestone->addResourceWithID(resourceID);
        bracket.changed();
    }
    post(Notifications::GTVAssignedTask, item, item.uniqueID());
    return true;
}
