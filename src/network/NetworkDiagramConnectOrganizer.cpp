/*
 * Turns the project's relations and group membership into lines between the boxes, and carries the
 * drag that makes a new link. The two vectors here own the lines while the boxes' lists hold bare
 * pointers to them, so lists and vectors have to be emptied together. Link lines are remade first,
 * because that step empties the lists completely; the group lines are then added to what it left.
 * The drag keeps the items' ids next to its box pointers, since a rebuild replaces the boxes and
 * the ids are what carries over.
 */
#include "NetworkDiagramConnectOrganizer.h"

#include "CVDocument.h"
#include "Group.h"
#include "NDTaskView.h"
#include "NetworkDiagramListener.h"
#include "NetworkDiagramOrganizer.h"
#include "Project.h"
#include "ProjectOrginizer.h"
#include "Relation.h"
#include "TaskProtocolMTG.h"

#include <algorithm>

namespace {

// Both ends get a bare pointer to the line; it stays good when the owner moves into a vector,
// since the line itself lies on the heap. `to` may be null: the line is then known to its source
// alone and its path stays empty. Routing comes last, as it reads the ends and the type.
std::unique_ptr<NetworkDiagramConnect> makeLine(NetworkDiagramOrganizer* organizer, NDTaskView* from, NDTaskView* to,
                                                Relation* relation, NetworkDiagramConnect::ConnectType type)
{
    auto line = std::make_unique<NetworkDiagramConnect>();
    line->organizer = organizer;
    line->fromView = from;
    line->toView = to;
    line->relation = relation;
    line->type = type;
    from->fromConnections.push_back(line.get());
    if (to)
        to->toConnections.push_back(line.get());
    line->buildPath();
    return line;
}

// A link into the child from an item of the same parent: the child then
// begins no chain of its group.
bool hasSiblingPredecessor(const TaskProtocolMTG& child, const Project& project)
{
    for (qint64 id : child.relations()) {
        // An item's relations run both ways, so links that leave the child are passed over here.
        const Relation* relation = project.relation(id);
        if (!relation || relation->to() != child.uniqueID())
            continue;
        const TaskProtocolMTG* from = project.taskFromID(relation->from());
        if (from && from->father() == child.father())
            return true;
    }
    return false;
}

} // namespace

NetworkDiagramConnectOrganizer::NetworkDiagramConnectOrganizer(NetworkDiagramOrganizer* organizer)
    : m_organizer(organizer)
{
}

NetworkDiagramConnectOrganizer::~NetworkDiagramConnectOrganizer() = default;

void NetworkDiagramConnectOrganizer::drawTaskConnections()
{
    const auto& boxes = m_organizer->taskViews();
    // The pointers leave the lists before their lines are destroyed below. Pointers to group lines
    // go too, though those lines live on until drawGroupConnections, which therefore has to run
    // afterwards.
    for (const auto& box : boxes) {
        box->fromConnections.clear();
        box->toConnections.clear();
    }
    m_taskConnections.clear();
    for (const auto& box : boxes) {
        TaskProtocolMTG* item = box->task();
        const Project* project = item ? item->project() : nullptr;
        if (!box->drawing || !project)
            continue;
        for (qint64 id : item->relations()) {
            // Each link once, from its predecessor's box.
            Relation* relation = project->relation(id);
            if (!relation || relation->from() != item->uniqueID())
                continue;
            // An item without any box gives a null target and still gets its line, unlike one
            // whose box exists but is hidden.
            NDTaskView* target = m_organizer->taskViewForID(relation->to());
            // Hidden in a collapsed group: nothing stands in for it.
            if (target && !target->drawing)
                continue;
            m_taskConnections.push_back(
                makeLine(m_organizer, box.get(), target, relation, NetworkDiagramConnect::ConnectType::relation));
        }
    }
    refindDragBoxes();
}

void NetworkDiagramConnectOrganizer::drawGroupConnections()
{
    // Only link lines may stay in the boxes' lists: the group lines go.
    const auto isGroupLine = [](const NetworkDiagramConnect* line) {
        return line->type == NetworkDiagramConnect::ConnectType::groupToChild;
    };
    // The test reads each line's type, so the lists are swept while the group lines still exist;
    // clearing the vector first would leave it reading freed memory.
    for (const auto& box : m_organizer->taskViews()) {
        std::erase_if(box->fromConnections, isGroupLine);
        std::erase_if(box->toConnections, isGroupLine);
    }
    m_taskGroupToChild.clear();
    if (!drawingGroupToChild)
        return;
    for (const auto& box : m_organizer->taskViews()) {
        const Group* group = box->drawing ? TaskProtocolMTG::asGroup(box->task()) : nullptr;
        const Project* project = group ? group->project() : nullptr;
        if (!project)
            continue;
        // With children linked A to B to C, only A gets a dashed line: B and C each have a
        // predecessor with the same father. A collapsed group gets none, since its children's
        // boxes are hidden.
        for (qint64 childID : group->allChildrens()) {
            const TaskProtocolMTG* child = project->taskFromID(childID);
            NDTaskView* childBox = child ? m_organizer->taskViewForID(childID) : nullptr;
            if (!childBox || !childBox->drawing || hasSiblingPredecessor(*child, *project))
                continue;
            m_taskGroupToChild.push_back(makeLine(m_organizer, box.get(), childBox, nullptr,
                                                  NetworkDiagramConnect::ConnectType::groupToChild));
        }
    }
}

void NetworkDiagramConnectOrganizer::routeAll()
{
    // The lines stay the same objects and only their paths change, so the pointers in the boxes'
    // lists stay good.
    for (const auto* lines : {&m_taskGroupToChild, &m_taskConnections}) {
        for (const auto& line : *lines)
            line->buildPath();
    }
}

std::vector<NDTaskView*> NetworkDiagramConnectOrganizer::beginNewConnection(NDTaskView* source)
{
    // Ending an earlier drag may already have reported the new source as changed, hence the search
    // below before it is added.
    std::vector<NDTaskView*> changed = endDrag();
    m_fromViewConnected = source;
    m_fromID = source ? source->viewID : std::nullopt;
    if (source) {
        source->focus = true;
        if (std::find(changed.begin(), changed.end(), source) == changed.end())
            changed.push_back(source);
    }
    return changed;
}

std::vector<NDTaskView*> NetworkDiagramConnectOrganizer::dragNewConnection(QPointF pointer)
{
    m_pointer = pointer;
    if (!m_fromViewConnected) {
        m_drawingNew = false;
        return {};
    }
    std::vector<NDTaskView*> changed;
    NDTaskView* hit = m_organizer->taskViewAt(pointer);
    // Empty canvas counts as leaving the source too, as `hit` is then null. The flag is not taken
    // back when the pointer returns: going from A to B and back to A still draws the band to B.
    if (hit != m_fromViewConnected)
        m_drawingNew = true;
    // Back over the source the last target stays; over empty canvas there is none.
    if (hit != m_toViewConnected && hit != m_fromViewConnected) {
        if (m_toViewConnected) {
            m_toViewConnected->focus = false;
            changed.push_back(m_toViewConnected);
        }
        m_toViewConnected = hit;
        m_toID = hit ? hit->viewID : std::nullopt;
        if (hit) {
            hit->focus = true;
            changed.push_back(hit);
        }
    }
    // Sent on every move, even when no box changed, because the free end of the band follows the
    // pointer.
    if (NetworkDiagramListener* listener = m_organizer->listener())
        listener->newConnectionChanged();
    return changed;
}

void NetworkDiagramConnectOrganizer::finishNewConnection()
{
    // Copied first, because endDrag empties both members.
    NDTaskView* source = m_fromViewConnected;
    NDTaskView* target = m_toViewConnected;
    // The drag ends before the link is made: making it rebuilds every box.
    endDrag();
    if (source)
        m_organizer->setTaskViewSelected(*source, true);
    if (target)
        m_organizer->setTaskViewSelected(*target, true);
    CVDocument* document = m_organizer->document();
    if (source && target && source->viewID && target->viewID && document && document->project()) {
        ProjectOrginizer orginizer(document);
        // Declared outside the batch: it is filled before the rebuild and used after it. Once the
        // batch closes, `source` and `target` may point at boxes that are gone, so the code below
        // goes by ids.
        std::vector<qint64> selection;
        {
            // One rebuild for the whole command, whatever the link announces.
            NetworkDiagramOrganizer::RebuildBatch batch(*m_organizer);
            // The items' own link changes must not rebuild the diagram each.
            document->project()->setBlockOperation(true);
            orginizer.connectFrom(*source->viewID, *target->viewID, ConnectType::FS);
            document->project()->setBlockOperation(false);
            selection = orginizer.selectedTaskID();
            m_organizer->requestRebuild(true);
        }
        // The link's announcement asks for a rebuild without the selection;
        // the linked boxes stay selected.
        if (m_organizer->selectedCount() == 0) {
            for (qint64 id : selection) {
                if (NDTaskView* box = m_organizer->taskViewForID(id))
                    m_organizer->setTaskViewSelected(*box, true);
            }
        }
    }
    if (NetworkDiagramListener* listener = m_organizer->listener())
        listener->newConnectionChanged();
}

std::vector<NDTaskView*> NetworkDiagramConnectOrganizer::cancelNewConnection()
{
    std::vector<NDTaskView*> changed = endDrag();
    if (NetworkDiagramListener* listener = m_organizer->listener())
        listener->newConnectionChanged();
    return changed;
}

std::optional<std::pair<QPointF, QPointF>> NetworkDiagramConnectOrganizer::newConnectedPath() const
{
    if (!m_drawingNew || !m_fromViewConnected)
        return std::nullopt;
    const QPointF end = m_toViewConnected ? m_toViewConnected->frame.center() : m_pointer;
    return std::make_pair(m_fromViewConnected->frame.center(), end);
}

std::vector<NDTaskView*> NetworkDiagramConnectOrganizer::endDrag()
{
    std::vector<NDTaskView*> changed;
    for (NDTaskView* box : {m_fromViewConnected, m_toViewConnected}) {
        // Focus doubles as the test for a changed look: a box that has already lost it is not
        // reported.
        if (box && box->focus) {
            box->focus = false;
            changed.push_back(box);
        }
    }
    m_fromViewConnected = nullptr;
    m_toViewConnected = nullptr;
    // The ids go with the pointers; an id left behind would let refindDragBoxes bring the finished
    // drag back at the next rebuild.
    m_fromID.reset();
    m_toID.reset();
    m_drawingNew = false;
    return changed;
}

// The boxes were made anew: a drag in progress follows its items' new boxes.
void NetworkDiagramConnectOrganizer::refindDragBoxes()
{
    const auto refind = [this](std::optional<qint64> id) {
        NDTaskView* box = id ? m_organizer->taskViewForID(*id) : nullptr;
        // A box now hidden in a collapsed group counts as lost, like one whose item is gone. Focus
        // is set again because it belongs to the box, not to the item.
        if (box && box->drawing) {
            box->focus = true;
            return box;
        }
        return static_cast<NDTaskView*>(nullptr);
    };
    m_fromViewConnected = refind(m_fromID);
    m_toViewConnected = refind(m_toID);
    // Without its source the drag is over: dragNewConnection then returns early and
    // newConnectedPath gives nothing. Losing just the target keeps it going, with the band ending
    // at the pointer.
    if (!m_fromViewConnected) {
        m_fromID.reset();
        m_drawingNew = false;
    }
    if (!m_toViewConnected)
        m_toID.reset();
}
