#pragma once

#include <QRectF>

#include <unordered_map>
#include <vector>

class ConnectionOrginizer;

// Where a painted chart last knew each link's arrow, so that a change of
// the arrow repaints where it was as well as where it goes. Only arrows in
// view are repainted; most arrows of a wide re-date lie off screen and
// wait in the organiser to be routed until painted.
class PaintedArrowBounds {
public:
    // The places of the changed links' arrows in the view (chart
    // coordinates) to repaint: the old route and the new one. The new
    // places are noted.
    const std::vector<QRectF>& changed(const std::vector<qint64>& linkIDs, const ConnectionOrginizer& connections,
                                       const QRectF& view);
    // Every arrow was laid out again: the places are those of the routes.
    void reload(const ConnectionOrginizer& connections);

private:
    // The place noted for the link; with `create` a place for it (null
    // until set), else nullptr for none.
    QRectF* find(qint64 linkID, bool create);

    std::unordered_map<qint64, QRectF> m_bounds;
    // The same for small ids in a flat list; a null rectangle for none.
    std::vector<QRectF> m_boundsByID;
    std::vector<QRectF> m_repaint;
};
