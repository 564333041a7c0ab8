/*
 * Joins two plan items by id and works out, from the link's type and lag, where the dependent item
 * may stand. Making a link runs through create(), which refuses invalid pairs and loops before it
 * writes anything. The edits that take an undo step announce it before they change the link; type
 * and lag edits then re-date through checkDates() and have the critical path worked out last. Date
 * questions go from the calculate methods to a rule per type, then to a few shared helpers, and
 * end in add() and minus(), which ask the project's time lines. An empty date at one step leaves
 * the answer empty.
 */
#include "Relation.h"

#include "CVTimeLines.h"
#include "Group.h"
#include "LoopCheck.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "Project.h"
#include "ProjectDocument.h"
#include "ProjectSettings.h"
#include "TaskProtocolMTG.h"

#include <QCoreApplication>

#include <QSet>

#include <cmath>
#include <memory>
#include <set>

Relation::Relation(ProjectDocument* document, qint64 uniqueID, qint64 from, qint64 to, ConnectType typeOfRelation,
                   double connectionTimeBuffer)
    : m_document(document)
    , m_uniqueID(uniqueID)
    , m_from(from)
    , m_to(to)
    , m_typeOfRelation(typeOfRelation)
    , m_connectionTimeBuffer(connectionTimeBuffer)
{
}

std::unique_ptr<Relation> Relation::initWithFactoryObject(const RelationArchiveData& factory, ProjectDocument* document)
{
    // Only the stored type is converted on the way in. The ends are not looked up and the link is
    // not added to the project or to the items' lists, so the caller has that left to do.
    return std::make_unique<Relation>(document, factory.uniqueID, factory.from, factory.to, connectTypeFromStored(factory.type),
                                      factory.connectionTimeBuffer);
}

RelationArchiveData Relation::archiveData() const
{
    return {m_uniqueID, m_from, m_to, storedConnectType(m_typeOfRelation), m_connectionTimeBuffer};
}

Relation* Relation::createDefaultFrom(qint64 from, qint64 to, ProjectDocument* document)
{
    return create(from, to, FS, 0.0, document, false);
}

Relation* Relation::createDefaultFrom(qint64 from, qint64 to, ConnectType withType, ProjectDocument* document)
{
    return create(from, to, withType, 0.0, document, false);
}

Relation* Relation::createDefaultFrom(qint64 from, qint64 to, ConnectType withType, double andTimeBuffer,
                                      ProjectDocument* document)
{
    return create(from, to, withType, andTimeBuffer, document, false);
}

Relation* Relation::createDefaultXMLFrom(qint64 from, qint64 to, ConnectType withType, double andTimeBuffer,
                                         ProjectDocument* document)
{
    return create(from, to, withType, andTimeBuffer, document, true);
}

bool Relation::areTasksValidateForRelationFromTask(const TaskProtocolMTG* from, const TaskProtocolMTG* to)
{
    // An item without a project is refused like a missing one. Equal items are not tested for
    // here, so create() compares the two ids itself.
    if (!from || !to)
        return false;
    const Project* owner = from->project();
    if (!owner)
        return false;
    // Both directions are asked, since either end may be the group that holds the other.
    return !LoopCheck::isAncestor(*owner, from->uniqueID(), to->uniqueID())
        && !LoopCheck::isAncestor(*owner, to->uniqueID(), from->uniqueID());
}

Relation* Relation::isSutchRelationExistFrom(const TaskProtocolMTG* from, const TaskProtocolMTG* to, ConnectType withType,
                                             ProjectDocument* document)
{
    Project* owner = document ? document->project() : nullptr;
    if (!owner || !from || !to)
        return nullptr;
    // An item's list holds incoming links as well as outgoing ones, because create() puts the id
    // on both items. Hence the predecessor is compared too. The lag is not: an FS link with
    // another lag still counts as the same link, while an SS link between the same items does not.
    for (qint64 linkID : from->relations()) {
        Relation* link = owner->relation(linkID);
        if (link && link->m_from == from->uniqueID() && link->m_to == to->uniqueID()
            && link->m_typeOfRelation == withType)
            return link;
    }
    return nullptr;
}

Relation* Relation::create(qint64 from, qint64 to, ConnectType withType, double andTimeBuffer, ProjectDocument* document,
                           bool forImport)
{
    Project* owner = document ? document->project() : nullptr;
    if (!owner)
        return nullptr;
    TaskProtocolMTG* predecessor = owner->taskFromIDInt(from);
    TaskProtocolMTG* successor = owner->taskFromIDInt(to);
    // The lookups above may give null; the validity check refuses that, so both pointers can be
    // used from here on.
    if (from == to || !areTasksValidateForRelationFromTask(predecessor, successor))
        return nullptr;
    // The same link again is the one there is, lag and all.
    if (Relation* existing = isSutchRelationExistFrom(predecessor, successor, withType, document))
        return existing;
    // Read before the link is added, because keepAfterLink() is given the version from before this
    // change.
    const quint64 versionBefore = owner->graphVersion();
    // The loop test comes before the id is taken, the undo step is posted and the lists change, so
    // a refusal leaves no half-made link.
    if (checkLoopFrom(from, to, withType, document))
        return nullptr;
    const qint64 id = owner->relationCurID();
    // An import carries its lag from the start. An ordinary link begins at 0 and gets its lag only
    // after the undo step has been posted.
    auto made = std::make_unique<Relation>(document, id, from, to, withType, forImport ? andTimeBuffer : 0.0);
    // The import path writes straight into the items' link sets instead of using
    // addRelationAnnounced(), and returns before any dates or the critical path are worked out.
    // The importer has to see to those.
    if (forImport) {
        owner->setRelationCurID(id + 1);
        successor->relations().insert(id);
        predecessor->relations().insert(id);
        Relation* imported = owner->addRelationXML(std::move(made));
        owner->graphOrder().keepAfterLink(from, to, versionBefore);
        return imported;
    }
    // Posted while the id counter, both items' lists and the project's links are still as they
    // were; the step must come before the first of those changes.
    made->recordUndo();
    owner->setRelationCurID(id + 1);
    made->m_connectionTimeBuffer = andTimeBuffer;
    successor->addRelationAnnounced(id);
    predecessor->addRelationAnnounced(id);
    Relation* link = owner->addRelation(std::move(made));
    // The graph's order still holds when the new link runs forward in it.
    owner->graphOrder().keepAfterLink(from, to, versionBefore);
    {
        // The block ends the scope before the critical path is worked out, so the re-dating
        // belongs to the scope and the path calculation does not.
        Project::ChangeScope scope(owner);
        link->checkDates();
    }
    owner->calculatingCriticalPath(true);
    return link;
}

void Relation::recordUndo() const
{
    Project* owner = project();
    // The selected item is noted as the last edited one before the notification goes out, so
    // whoever handles it already finds the new value. A project is only found through the
    // document, so the document is not null here.
    if (owner)
        owner->setLastTaskEditedID(m_document->lastSelectTaskID());
    NotificationCenter::defaultCenter().post(Notifications::UndoManagerAddChanges, QVariant(), m_document);
}

void Relation::typeOfRelation(ConnectType type)
{
    // Only the four types exist, and two links of one type between the same
    // items would be one link twice.
    if (!isKnownConnectType(type) || type == m_typeOfRelation)
        return;
    // Tested before recordUndo(), so a refused type leaves no undo step behind.
    if (isSutchRelationExistFrom(predecessor(), successor(), type, m_document))
        return;
    recordUndo();
    m_typeOfRelation = type;
    Project* owner = project();
    {
        Project::ChangeScope scope(owner);
        checkDates();
    }
    NotificationCenter::defaultCenter().post(Notifications::ChangeRelation, m_uniqueID, m_document);
    if (owner)
        owner->calculatingCriticalPath(true);
}

void Relation::connectionTimeBuffer(double seconds)
{
    // NaN or an infinity would carry on through every later sum with the lag, so it is refused
    // before the undo step. A value equal to the present lag is not refused and does take a step.
    if (!std::isfinite(seconds))
        return;
    recordUndo();
    m_connectionTimeBuffer = seconds;
    NotificationCenter::defaultCenter().post(Notifications::ConnectionTimeBuffer, QVariant(), m_document);
    Project* owner = project();
    {
        Project::ChangeScope scope(owner);
        checkDates();
    }
    if (owner)
        owner->calculatingCriticalPath(false);
}

void Relation::addTimeIntervaleToTimeBuffer(double seconds)
{
    // The sign of the argument is never used to reverse the nudge: with a working day of 28800 s,
    // both 0 and -3600 raise the lag by 28800. The critical path is not worked out here, unlike in
    // connectionTimeBuffer().
    m_connectionTimeBuffer += seconds > 0 ? seconds : oneWorkingDay();
    Project::ChangeScope scope(project());
    checkDates();
}

void Relation::minusTimeIntervaleToTimeBuffer(double seconds)
{
    // The lag may pass below 0 and so turn into a lead: 3600 less a working day of 28800 gives
    // -25200.
    m_connectionTimeBuffer -= seconds > 0 ? seconds : oneWorkingDay();
    Project::ChangeScope scope(project());
    checkDates();
}

double Relation::oneWorkingDay() const
{
    const ProjectSettings* settings = m_document ? m_document->projectSettings() : nullptr;
    // Without a document or settings a working day counts as 28800 s, which is 8 hours.
    return settings ? settings->oneWorkingDay() : 28800.0;
}

void Relation::from(qint64 id)
{
    repoint(id, true);
}

void Relation::to(qint64 id)
{
    repoint(id, false);
}

void Relation::repoint(qint64 id, bool predecessorEnd)
{
    // In this mode the id is stored without a check for missing items, duplicates or loops and
    // without an undo step; the caller answers for all of that.
    if (m_isCash) {
        storeEnd(predecessorEnd ? m_from : m_to, id);
        return;
    }
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // The project goes to the undo buffer before anything is touched. Each way out below must
    // close the buffer: UndoManagerCleanBuffer on a refusal, UndoManagerMoveBufferProjectToList
    // once the new end stands.
    center.post(Notifications::UndoManagerAddProjectToBuffer, QVariant(), m_document);
    Project* owner = project();
    TaskProtocolMTG* moved = owner ? owner->taskFromIDInt(id) : nullptr;
    TaskProtocolMTG* other = predecessorEnd ? successor() : predecessor();
    TaskProtocolMTG* newFrom = predecessorEnd ? moved : other;
    TaskProtocolMTG* newTo = predecessorEnd ? other : moved;
    // Re-pointing to the id the end already has finds this very link, as long as the predecessor
    // lists it, and is then refused as a duplicate, so no step is made.
    const Relation* same = isSutchRelationExistFrom(newFrom, newTo, m_typeOfRelation, m_document);
    if (!moved || !other || !areTasksValidateForRelationFromTask(newFrom, newTo) || same) {
        center.post(Notifications::UndoManagerCleanBuffer, QVariant(), m_document);
        return;
    }
    qint64& end = predecessorEnd ? m_from : m_to;
    const qint64 old = end;
    // Stored before the loop test because checkForLoopToTask() reads m_to from the link. With the
    // new end in place, one call with m_from serves for either end; on a loop the old id is put
    // back.
    storeEnd(end, id);
    if (checkForLoopToTask(m_from, false)) {
        storeEnd(end, old);
        center.post(Notifications::UndoManagerCleanBuffer, QVariant(), m_document);
        return;
    }
    center.post(Notifications::UndoManagerMoveBufferProjectToList, QVariant(), m_document);
}

void Relation::storeEnd(qint64& end, qint64 id)
{
    if (end == id)
        return;
    end = id;
    // The graph only changes when the project stores this very object under the id. A link not yet
    // added, or another object with the same id, must not mark it as changed.
    if (Project* owner = project(); owner && owner->relation(m_uniqueID) == this)
        owner->graphChanged();
}

bool Relation::isRelationBetweenTask(qint64 first, qint64 second) const
{
    return (m_from == first && m_to == second) || (m_from == second && m_to == first);
}

bool Relation::isCriticalPath() const
{
    const TaskProtocolMTG* before = predecessor();
    const TaskProtocolMTG* after = successor();
    return before && after && before != after && before->isCriticalPath() && after->isCriticalPath();
}

QString Relation::stringValue() const
{
    // The text is translated, so it can differ with the language. stringKey() uses the stored type
    // number instead.
    switch (m_typeOfRelation) {
    case FS:
        return QCoreApplication::translate("Relation", "FS");
    case FF:
        return QCoreApplication::translate("Relation", "FF");
    case SF:
        return QCoreApplication::translate("Relation", "SF");
    case SS:
        return QCoreApplication::translate("Relation", "SS");
    default:
        return QString();
    }
}

bool Relation::checkForLoopToTask(qint64 predecessorID, bool additionCheck) const
{
    // The flag has no effect on the answer.
    Q_UNUSED(additionCheck);
    if (predecessorID == m_to)
        return true;
    const Project* owner = project();
    if (!owner)
        return false;
    // The link from `predecessorID` to the successor lies on a loop when the
    // successor leads back to it.
    return LoopCheck::pathExists(*owner, m_to, predecessorID);
}

bool Relation::checkForLoopAddNewRelationFrom(qint64 movedID, qint64 fatherID) const
{
    const Project* owner = project();
    if (!owner)
        return false;
    // The move is only supposed, not made: LoopCheck gets it along with the unchanged project, so
    // the question can be asked before the item is placed.
    const LoopCheck::Move move{movedID, fatherID};
    // Under its new parent an end may come to hold the other.
    if (LoopCheck::isAncestor(*owner, m_from, m_to, &move) || LoopCheck::isAncestor(*owner, m_to, m_from, &move))
        return true;
    // The link itself runs from m_from to m_to, so a way back from m_to closes the loop.
    return LoopCheck::pathExists(*owner, m_to, m_from, &move);
}

std::pair<double, double> Relation::durations() const
{
    const TaskProtocolMTG* before = predecessor();
    const TaskProtocolMTG* after = successor();
    return {before ? before->duration() : 0.0, after ? after->duration() : 0.0};
}

double Relation::timeDifference() const
{
    const auto [p, q] = durations();
    const double lag = m_connectionTimeBuffer;
    // With a predecessor of 28800 s, a successor of 14400 s and a lag of 3600 s, the successor
    // starts after the predecessor's start by 32400 (FS), 18000 (FF), -10800 (SF) or 3600 (SS). A
    // negative result means it starts earlier.
    switch (m_typeOfRelation) {
    case FS:
        return p + lag;
    case FF:
        return p + lag - q;
    case SF:
        return lag - q;
    case SS:
        return lag;
    default:
        return 0.0;
    }
}

double Relation::timeDifferenceEndDate() const
{
    const auto [p, q] = durations();
    const double lag = m_connectionTimeBuffer;
    // Equals timeDifference() plus the successor's duration less the predecessor's. For the same
    // 28800, 14400 and 3600 this gives 18000 (FS), 3600 (FF), -25200 (SF) and -10800 (SS).
    switch (m_typeOfRelation) {
    case FS:
        return q + lag;
    case FF:
        return lag;
    case SF:
        return lag - p;
    case SS:
        return lag - p + q;
    default:
        return 0.0;
    }
}

QString Relation::stringKey() const
{
    // A link from 4 to 7 with stored type 0 gives "4-7|0". The id and the lag are left out, so
    // links that differ only in these share a key.
    return QStringLiteral("%1-%2|%3").arg(m_from).arg(m_to).arg(storedConnectType(m_typeOfRelation));
}

Project* Relation::project() const
{
    return m_document ? m_document->project() : nullptr;
}

TaskProtocolMTG* Relation::predecessor() const
{
    // The link keeps ids, not pointers, and looks its items up on each call. An item that is gone,
    // or a link without a document, shows as null, which callers must test.
    Project* owner = project();
    return owner ? owner->taskFromIDInt(m_from) : nullptr;
}

TaskProtocolMTG* Relation::successor() const
{
    Project* owner = project();
    return owner ? owner->taskFromIDInt(m_to) : nullptr;
}

std::optional<double> Relation::add(TaskProtocolMTG* item, double amount, std::optional<double> date, bool searchStart,
                                    bool validIsStart) const
{
    Project* owner = project();
    // An empty date passes through as empty, so the rules below can nest these calls without
    // testing each step.
    if (!date || !owner || !owner->timeLines())
        return std::nullopt;
    return owner->timeLines()->addWorkTimeIntervalDuration(item, amount, *date, searchStart, validIsStart).resultDate;
}

std::optional<double> Relation::minus(TaskProtocolMTG* item, double amount, std::optional<double> date,
                                      bool searchStart, bool validIsStart) const
{
    Project* owner = project();
    if (!date || !owner || !owner->timeLines())
        return std::nullopt;
    return owner->timeLines()->minusWorkTimeIntervalDuration(item, amount, *date, searchStart, validIsStart).resultDate;
}

void Relation::checkDates()
{
    Project* owner = project();
    if (!owner)
        return;
    TaskProtocolMTG* dependent = nullptr;
    if (owner->direction() == Direction::Forward)
        dependent = successor();
    else if (owner->direction() == Direction::Backward)
        dependent = predecessor();
    // The item is re-dated at once only if neither a re-dating of the whole plan nor the running
    // change pass takes it over. The edits in this class call this inside a Project::ChangeScope.
    if (dependent && !owner->leftToWholePlanRedate(*dependent) && !owner->changePass().deferRedate(*dependent))
        dependent->enumerateStartDate();
}

std::optional<double> Relation::calculateToTaskStartDate()
{
    Project* owner = project();
    if (!owner || owner->direction() != Direction::Forward) {
        TaskProtocolMTG* to = successor();
        return to ? to->startDate() : std::nullopt;
    }
    // FF and any unknown type share the default branch, whereas timeDifference() answers 0 for an
    // unknown type.
    switch (m_typeOfRelation) {
    case FS:
        return toTaskStarDateFS();
    case SS:
        return toTaskStarDateSS();
    case SF:
        return toTaskStarDateSF();
    default:
        return toTaskStarDateFF();
    }
}

std::optional<double> Relation::calculateToTaskEndDate()
{
    TaskProtocolMTG* to = successor();
    if (!to)
        return std::nullopt;
    // The end is laid out from the start with the successor's duration() as it stands. In a
    // project that is not forward, the start used is the successor's own.
    return add(to, to->duration(), calculateToTaskStartDate(), false, true);
}

std::optional<double> Relation::calculateFromTaskStartDate()
{
    Project* owner = project();
    if (!owner || owner->direction() != Direction::Backward) {
        TaskProtocolMTG* from = predecessor();
        return from ? from->startDate() : std::nullopt;
    }
    switch (m_typeOfRelation) {
    case FS:
        return fromTaskStarDateFS();
    case SS:
        return fromTaskStarDateSS();
    case SF:
        return fromTaskStarDateSF();
    default:
        return fromTaskStarDateFF();
    }
}

std::optional<double> Relation::calculateFromTaskEndDate()
{
    Project* owner = project();
    if (!owner || owner->direction() != Direction::Backward) {
        TaskProtocolMTG* from = predecessor();
        return from ? from->endDate() : std::nullopt;
    }
    // The end has rules of its own here and is not the calculated start plus a duration, as it is
    // for the successor in calculateToTaskEndDate().
    switch (m_typeOfRelation) {
    case FS:
        return fromTaskEndDateFS();
    case SS:
        return fromTaskEndDateSS();
    case SF:
        return fromTaskEndDateSF();
    default:
        return fromTaskEndDateFF();
    }
}

std::optional<double> Relation::toTaskStarDateFS()
{
    TaskProtocolMTG* p = predecessor();
    return p ? startFromFinish(p, successor(), p->endDate()) : std::nullopt;
}

std::optional<double> Relation::toTaskStarDateSS()
{
    TaskProtocolMTG* p = predecessor();
    return p ? startFromStart(p, successor(), p->startDate()) : std::nullopt;
}

std::optional<double> Relation::toTaskEndDateFF()
{
    TaskProtocolMTG* p = predecessor();
    TaskProtocolMTG* q = successor();
    return p && q ? endFromFinish(p, q, p->endDate()) : std::nullopt;
}

std::optional<double> Relation::toTaskEndDateSF()
{
    TaskProtocolMTG* p = predecessor();
    TaskProtocolMTG* q = successor();
    return p && q ? endFromStart(p, q, p->startDate()) : std::nullopt;
}

std::optional<double> Relation::toTaskStarDateFF()
{
    TaskProtocolMTG* p = predecessor();
    TaskProtocolMTG* q = successor();
    // FF fixes the successor's end first, and the start follows by working back from it. Both
    // items must be tested before the call, since startEndingAt() uses the successor without a
    // null test.
    return p && q ? startEndingAt(q, endFromFinish(p, q, p->endDate()), false) : std::nullopt;
}

std::optional<double> Relation::toTaskStarDateSF()
{
    TaskProtocolMTG* p = predecessor();
    TaskProtocolMTG* q = successor();
    return p && q ? startEndingAt(q, endFromStart(p, q, p->startDate()), true) : std::nullopt;
}

std::optional<double> Relation::startFromFinish(TaskProtocolMTG* p, TaskProtocolMTG* q,
                                                std::optional<double> predecessorEnd) const
{
    const double lag = m_connectionTimeBuffer;
    // A lead is counted back on the predecessor's working time, then a step of 0 is taken on the
    // successor's. A lag of 0 or more is counted on the successor's alone. With -3600, one working
    // hour goes back from the predecessor's end before the successor's time comes into play.
    if (lag < 0) {
        const std::optional<double> back = minus(p, -lag, predecessorEnd, false, true);
        if (back && q)
            return add(q, 0, back, true, true);
    }
    return predecessorEnd ? add(q, lag, predecessorEnd, true, false) : std::nullopt;
}

std::optional<double> Relation::startFromStart(TaskProtocolMTG* p, TaskProtocolMTG* q,
                                               std::optional<double> predecessorStart) const
{
    const double lag = m_connectionTimeBuffer;
    // The same split as in startFromFinish(). An empty predecessor start needs no test, as minus()
    // and add() both hand it on.
    if (lag < 0)
        return add(q, 0, minus(p, -lag, predecessorStart, true, true), true, true);
    return add(q, lag, predecessorStart, true, true);
}

std::optional<double> Relation::endFromFinish(TaskProtocolMTG* p, TaskProtocolMTG* q,
                                              std::optional<double> predecessorEnd) const
{
    const double lag = m_connectionTimeBuffer;
    // The date made here is the successor's end, not its start; startEndingAt() turns it into a
    // start.
    if (lag < 0)
        return add(q, 0, minus(p, -lag, predecessorEnd, true, true), false, false);
    return predecessorEnd ? add(q, lag, predecessorEnd, false, false) : std::nullopt;
}

std::optional<double> Relation::endFromStart(TaskProtocolMTG* p, TaskProtocolMTG* q,
                                             std::optional<double> predecessorStart) const
{
    const double lag = m_connectionTimeBuffer;
    return lag < 0 ? add(q, 0, minus(p, -lag, predecessorStart, true, true), false, true)
                   : add(q, lag, predecessorStart, true, true);
}

// A group ends where its children do, and a child's length depends on where
// it stands: the group starts where its children, laid back from the end,
// start (see Group::startWhenEndingAt), not its rolled-up span before that end.
std::optional<double> Relation::startEndingAt(TaskProtocolMTG* q, std::optional<double> end, bool likeFromStart) const
{
    if (!end)
        return std::nullopt;
    if (Group* group = q->asGroup()) {
        if (const std::optional<double> start = group->startWhenEndingAt(*end))
            return start;
        // When the group has no start to offer, a step of 0 from the end is used, so its span is
        // not taken off.
        return minus(q, 0, end, true, likeFromStart);
    }
    // The length is asked for this particular end date instead of being read from duration().
    return minus(q, q->durationFromDate(*end, likeFromStart), end, true, likeFromStart);
}

std::optional<double> Relation::successorStartAfter(std::optional<double> predecessorStart,
                                                    std::optional<double> predecessorEnd)
{
    TaskProtocolMTG* p = predecessor();
    TaskProtocolMTG* q = successor();
    if (!p || !q)
        return std::nullopt;
    // FS and FF read only the predecessor's end, SS and SF only its start, so the date that is not
    // read may be empty. The project's direction is not looked at, which lets a caller try out
    // dates freely.
    switch (m_typeOfRelation) {
    case FS:
        return startFromFinish(p, q, predecessorEnd);
    case SS:
        return startFromStart(p, q, predecessorStart);
    case SF:
        return startEndingAt(q, endFromStart(p, q, predecessorStart), true);
    default:
        return startEndingAt(q, endFromFinish(p, q, predecessorEnd), false);
    }
}

std::optional<double> Relation::predecessorEndBefore(std::optional<double> successorStart,
                                                     std::optional<double> successorEnd)
{
    // The helper is chosen by the predecessor's side of the link and the argument by the
    // successor's: FS ties the predecessor's finish to the successor's start, SF its start to the
    // successor's end. An unknown type is handled as FF.
    switch (m_typeOfRelation) {
    case FS:
        return fromTaskEndDateFinish(successorStart);
    case SS:
        return fromTaskEndDateStart(successorStart);
    case SF:
        return fromTaskEndDateStart(successorEnd);
    default:
        return fromTaskEndDateFinish(successorEnd);
    }
}

std::optional<double> Relation::demandedToTaskEndDate()
{
    Project* owner = project();
    if (!owner || owner->direction() != Direction::Forward)
        return std::nullopt;
    if (m_typeOfRelation == SF)
        return toTaskEndDateSF();
    // FS and SS place the successor's start, so they demand no end. An unknown type goes on to the
    // FF rule, in line with calculateToTaskStartDate().
    if (m_typeOfRelation == FS || m_typeOfRelation == SS)
        return std::nullopt;
    return toTaskEndDateFF();
}

std::optional<double> Relation::demandedFromTaskStartDate()
{
    Project* owner = project();
    TaskProtocolMTG* q = successor();
    if (!owner || owner->direction() != Direction::Backward || !q)
        return std::nullopt;
    // Only types that tie the predecessor's start get an answer; FS, FF and an unknown type end in
    // none.
    if (m_typeOfRelation == SS)
        return fromTaskStartDateStart(q->startDate());
    if (m_typeOfRelation == SF)
        return fromTaskStartDateStart(q->endDate());
    return std::nullopt;
}

// Backward rules: every step counts on the predecessor's working time; a
// lag above 0 goes back by it, a lag of 0 or below goes forward.

std::optional<double> Relation::fromTaskEndDateFinish(std::optional<double> successorDate)
{
    TaskProtocolMTG* p = predecessor();
    if (!p)
        return std::nullopt;
    const double lag = m_connectionTimeBuffer;
    // A step of 0 is taken on the predecessor's working time before the lag is counted. The lag
    // then works against its sign: 3600 takes the end one working hour back, -3600 moves it one
    // forward.
    const std::optional<double> placed = minus(p, 0, successorDate, false, false);
    return lag > 0 ? minus(p, lag, placed, false, true) : add(p, -lag, placed, false, true);
}

std::optional<double> Relation::fromTaskStartDateFinish(std::optional<double> successorDate, bool endFlag)
{
    TaskProtocolMTG* p = predecessor();
    if (!p)
        return std::nullopt;
    const double lag = m_connectionTimeBuffer;
    const std::optional<double> placed = minus(p, 0, successorDate, false, false);
    // endFlag counts only for a lag above 0. The FS rule passes true and the FF rule false, so the
    // two can differ even for equal successor dates.
    const std::optional<double> end = lag > 0 ? minus(p, lag, placed, false, endFlag) : add(p, -lag, placed, false, false);
    if (!end)
        return std::nullopt;
    // The start lies before the found end by the length the predecessor has when measured from
    // that end.
    return minus(p, p->durationFromDate(*end, false), end, true, false);
}

std::optional<double> Relation::fromTaskStartDateStart(std::optional<double> successorDate)
{
    TaskProtocolMTG* p = predecessor();
    if (!p)
        return std::nullopt;
    const double lag = m_connectionTimeBuffer;
    // The type ties the predecessor's start itself, so no duration enters here.
    const std::optional<double> placed = minus(p, 0, successorDate, true, true);
    return lag > 0 ? minus(p, lag, placed, true, true) : add(p, -lag, placed, true, true);
}

std::optional<double> Relation::fromTaskEndDateStart(std::optional<double> successorDate)
{
    TaskProtocolMTG* p = predecessor();
    if (!p)
        return std::nullopt;
    // The start is settled first and the end laid out from it: a group is asked where it would
    // end, or gets a step of 0 if it has no answer, and a plain item uses its length measured from
    // that start.
    const std::optional<double> start = fromTaskStartDateStart(successorDate);
    if (!start)
        return std::nullopt;
    if (Group* group = p->asGroup()) {
        if (const std::optional<double> end = group->endWhenStartingAt(*start))
            return end;
        return add(p, 0, start, false, true);
    }
    return add(p, p->durationFromDate(*start, true), start, false, true);
}

std::optional<double> Relation::fromTaskStarDateFS()
{
    TaskProtocolMTG* q = successor();
    return q ? fromTaskStartDateFinish(q->startDate(), true) : std::nullopt;
}

std::optional<double> Relation::fromTaskStarDateFF()
{
    TaskProtocolMTG* q = successor();
    return q ? fromTaskStartDateFinish(q->endDate(), false) : std::nullopt;
}

std::optional<double> Relation::fromTaskStarDateSS()
{
    TaskProtocolMTG* q = successor();
    return q ? fromTaskStartDateStart(q->startDate()) : std::nullopt;
}

std::optional<double> Relation::fromTaskStarDateSF()
{
    TaskProtocolMTG* q = successor();
    return q ? fromTaskStartDateStart(q->endDate()) : std::nullopt;
}

std::optional<double> Relation::fromTaskEndDateFS()
{
    TaskProtocolMTG* q = successor();
    // The four end rules use the same helpers as predecessorEndBefore(), so both agree when that
    // one is given the successor's present dates.
    return q ? fromTaskEndDateFinish(q->startDate()) : std::nullopt;
}

std::optional<double> Relation::fromTaskEndDateFF()
{
    TaskProtocolMTG* q = successor();
    return q ? fromTaskEndDateFinish(q->endDate()) : std::nullopt;
}

std::optional<double> Relation::fromTaskEndDateSS()
{
    TaskProtocolMTG* q = successor();
    return q ? fromTaskEndDateStart(q->startDate()) : std::nullopt;
}

std::optional<double> Relation::fromTaskEndDateSF()
{
    TaskProtocolMTG* q = successor();
    return q ? fromTaskEndDateStart(q->endDate()) : std::nullopt;
}

void Relation::killSelf()
{
    Project* owner = project();
    if (!owner)
        return;
    // This method runs twice for a stored link. The first pass takes the id off both items and
    // calls removeRelation(), which leads back here; the second finds the lists done and the link
    // no longer stored, and goes on to the re-dating below.
    const qint64 id = m_uniqueID;
    // The successor first, then the predecessor.
    for (qint64 end : {m_to, m_from}) {
        TaskProtocolMTG* item = owner->taskFromIDInt(end);
        // The test keeps the second pass from announcing a removal that has already happened.
        if (item && item->relations().count(id))
            item->removeRelationAnnounced(id);
    }
    if (owner->relation(id) == this) {
        // Still stored: the project takes the link out, which brings it
        // back here, and deletes it. Nothing of it may be touched after.
        owner->removeRelation(id);
        return;
    }
    // The items are still found by the link's ids although their lists no longer name it. The
    // re-dating comes after the removal, so the dependent item is placed without this link. A
    // direction other than Forward counts as backward here.
    if (TaskProtocolMTG* dependent = owner->direction() == Direction::Forward ? successor() : predecessor())
        dependent->enumerateStartDate();
    owner->calculatingCriticalPath(true);
}

bool Relation::checkLoopFrom(qint64 checkLoopFrom, qint64 to, ConnectType withType, ProjectDocument* document)
{
    // The type plays no part: a link of any type orders its two ends the same way for this test.
    Q_UNUSED(withType);
    if (checkLoopFrom == to)
        return true;
    Project* owner = document ? document->project() : nullptr;
    // A missing item is reported as no loop, so a false answer does not prove that both items
    // exist; create() has checked that beforehand.
    if (!owner || !owner->taskFromIDInt(checkLoopFrom) || !owner->taskFromIDInt(to))
        return false;
    // A group and something inside it: the inside would follow itself.
    if (LoopCheck::isAncestor(*owner, checkLoopFrom, to) || LoopCheck::isAncestor(*owner, to, checkLoopFrom))
        return true;
    // Most links are ruled out by the order of the graph without a walk.
    const LoopCheck::LinkGraphOrder* order = owner->graphOrder().current();
    // Only a "no" from the order settles the matter. When it says the successor may reach the
    // predecessor, or when there is no current order, the walk below decides.
    if (order && !order->mayReach(to, checkLoopFrom, nullptr))
        return false;
    // The new link closes a loop when its successor leads back to its
    // predecessor (or into it, whose insides would take the new link on).
    std::size_t walked = 0;
    const bool loop = LoopCheck::pathExists(*owner, to, checkLoopFrom, nullptr, &walked);
    // The cost of a walk is reported only when no order was at hand to spare it.
    if (!order)
        owner->graphOrder().noteWalkWithoutOrder(walked);
    return loop;
}
