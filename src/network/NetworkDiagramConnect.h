#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

class NDTaskView;
class NetworkDiagramOrganizer;
class Relation;

// One line of the network diagram: a link between two shown boxes, or the
// dashed line from a group box to a child's. A plain record: its route is a
// polyline in canvas coordinates, worked out from the two boxes' frames.
class NetworkDiagramConnect {
public:
    // The kinds of line (raw values 0 to 3). Nested so that it does not meet
    // the link types of the model.
    enum class ConnectType : quint8 { none = 0, relation = 1, groupToChild = 2, indirectRelation = 3 };
    static std::optional<ConnectType> connectTypeFromRaw(int raw);

    // How a line is stroked: a named colour, a width and a dash pattern.
    struct Stroke {
        QString colorName;
        double width = 1;
        std::vector<double> dash; // empty: solid
        double dashPhase = 0;
    };

    NetworkDiagramConnect();
    NetworkDiagramConnect(const NetworkDiagramConnect& other);
    ~NetworkDiagramConnect();
    NetworkDiagramConnect& operator=(const NetworkDiagramConnect& other) = default;

    // Changes whenever any line is made, routed again or destroyed: what
    // keeps lines by place (the painter's index) checks it.
    static quint64 routeGeneration();

    Relation* relation = nullptr;
    NDTaskView* fromView = nullptr;
    NDTaskView* toView = nullptr;
    NetworkDiagramOrganizer* organizer = nullptr;
    ConnectType type = ConnectType::relation;
    bool selected = false;

    // Routes the line again from its boxes' frames; empty without both ends
    // or for the type `none`.
    void buildPath();
    const std::vector<QPointF>& path() const { return m_path; }
    // The route's bounds, grown by half the widest stroke.
    QRectF bounds() const;
    bool isShown() const { return fromView && toView && type != ConnectType::none; }

    // On screen (`forPrint` false) in the given appearance, or on paper and
    // in PDF and images (`forPrint` true: normal links in "NDLine").
    Stroke stroke(bool forPrint, bool darkAppearance) const;
    // A link on the critical path while the project shows it.
    bool isCritical() const;

private:
    std::vector<QPointF> m_path;
};
