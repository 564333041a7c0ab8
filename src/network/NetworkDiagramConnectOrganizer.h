#pragma once

#include "NetworkDiagramConnect.h"

#include <QPointF>

#include <memory>
#include <optional>
#include <vector>

class NDTaskView;
class NetworkDiagramOrganizer;

// The lines of one diagram: made anew after every rebuild of the boxes (link
// lines, then group-to-child lines), re-routed when a box changes size,
// re-coloured when a box's selection changes; and the rubber band of a link
// being dragged from box to box.
class NetworkDiagramConnectOrganizer {
public:
    explicit NetworkDiagramConnectOrganizer(NetworkDiagramOrganizer* organizer);
    ~NetworkDiagramConnectOrganizer();

    NetworkDiagramOrganizer* organizer() const { return m_organizer; }

    // Remakes every link line and empties every box's line lists.
    void drawTaskConnections();
    // Remakes the group-to-child lines and adds them to the boxes' lists.
    void drawGroupConnections();
    // Every line routed again (after the frame pass moved boxes).
    void routeAll();

    const std::vector<std::unique_ptr<NetworkDiagramConnect>>& taskConnections() const { return m_taskConnections; }
    const std::vector<std::unique_ptr<NetworkDiagramConnect>>& taskGroupToChild() const { return m_taskGroupToChild; }
    // Group-to-child lines, then link lines: the painting order.
    template <typename F> void forEachLine(F&& f) const
    {
        for (const auto& line : m_taskGroupToChild)
            f(*line);
        for (const auto& line : m_taskConnections)
            f(*line);
    }

    const bool drawingGroupToChild = true;

    // The link drag. A press on a box makes it the source (it gets `focus`);
    // every drag position updates the target (the box under the pointer, not
    // the source; over empty canvas none, back over the source the last one
    // stays) and the rubber band; once the pointer left the source
    // `drawingNew` is set. Returns the boxes whose look changed. The release
    // runs the click's selection first, then `finishNewConnection` when
    // `drawingNew` is set, else `cancelNewConnection`. A rebuild during the
    // drag keeps it going on the items' new boxes.
    std::vector<NDTaskView*> beginNewConnection(NDTaskView* source);
    std::vector<NDTaskView*> dragNewConnection(QPointF pointer);
    // Ends the drag, selects the source and the target and, when there is a
    // target, makes the finish-to-start link from source to target as one
    // undo step and rebuilds keeping the selection; without a target (a
    // release over empty canvas) only the source ends selected. A link the
    // project refuses (a loop) leaves both selected and no link.
    void finishNewConnection();
    // Ends the drag without a link.
    std::vector<NDTaskView*> cancelNewConnection();

    bool drawingNew() const { return m_drawingNew; }
    NDTaskView* fromViewConnected() const { return m_fromViewConnected; }
    NDTaskView* toViewConnected() const { return m_toViewConnected; }
    // The rubber band: from the source's centre to the target's centre or to
    // the pointer; none while no link is being drawn.
    std::optional<std::pair<QPointF, QPointF>> newConnectedPath() const;
    // How the rubber band is stroked: "NDLine", 2 points, solid.
    static NetworkDiagramConnect::Stroke newConnectionStroke() { return {QStringLiteral("NDLine"), 2, {}, 0}; }

private:
    // Clears the drag; returns the boxes that lost their focus.
    std::vector<NDTaskView*> endDrag();
    void refindDragBoxes();

    NetworkDiagramOrganizer* m_organizer;
    std::vector<std::unique_ptr<NetworkDiagramConnect>> m_taskConnections;
    std::vector<std::unique_ptr<NetworkDiagramConnect>> m_taskGroupToChild;
    bool m_drawingNew = false;
    NDTaskView* m_toViewConnected = nullptr;
    NDTaskView* m_fromViewConnected = nullptr;
    // The items of the drag's boxes, to find their boxes after a rebuild.
    std::optional<qint64> m_toID;
    std::optional<qint64> m_fromID;
    QPointF m_pointer;
};
