#include "PaintedArrowBounds.h"

#include "BarGeometry.h"
#include "ConnectionOrginizer.h"

#include <algorithm>

QRectF* PaintedArrowBounds::find(qint64 linkID, bool create)
{
    if (linkID >= 0 && static_cast<std::size_t>(linkID) < m_boundsByID.size()) {
        QRectF& slot = m_boundsByID[static_cast<std::size_t>(linkID)];
        return create || !slot.isNull() ? &slot : nullptr;
    }
    if (!create) {
        const auto found = m_bounds.find(linkID);
        return found == m_bounds.end() ? nullptr : &found->second;
    }
    // Small ids (the project numbers its links from 1 up) go to the flat
    // list, others to the map.
    const auto index = static_cast<std::size_t>(linkID);
    if (linkID >= 0 && linkID < std::max<qint64>(65536, 8 * static_cast<qint64>(m_bounds.size() + 1024))) {
        const std::size_t before = m_boundsByID.size();
        m_boundsByID.resize(std::max(index + 1, 2 * before));
        for (auto it = m_bounds.begin(); it != m_bounds.end();) {
            if (it->first >= 0 && static_cast<std::size_t>(it->first) < m_boundsByID.size()) {
                m_boundsByID[static_cast<std::size_t>(it->first)] = it->second;
                it = m_bounds.erase(it);
            } else {
                ++it;
            }
        }
        return &m_boundsByID[index];
    }
    return &m_bounds[linkID];
}

const std::vector<QRectF>& PaintedArrowBounds::changed(const std::vector<qint64>& linkIDs,
                                                       const ConnectionOrginizer& connections, const QRectF& view)
{
    m_repaint.clear();
    const auto repaintShown = [&](const QRectF& bounds) {
        if (!bounds.isNull() && BarGeometry::overlaps(bounds, view))
            m_repaint.push_back(bounds);
    };
    for (qint64 id : linkIDs) {
        // Waiting since the last change, it was not painted in between: it
        // is routed when its place is painted.
        if (connections.waitedUnseen(id))
            continue;
        const ConnectionOrginizer::Arrow* arrow = connections.routedArrow(id);
        QRectF* known = find(id, arrow != nullptr);
        if (known)
            repaintShown(*known);
        if (!arrow)
            continue;
        // Painted after it was routed on its way into view, it may show
        // where it was routed before this change too.
        repaintShown(arrow->previousBounds);
        repaintShown(arrow->bounds);
        if (const std::optional<QRectF> band = connections.waitingReach(id);
            band && BarGeometry::overlaps(*band, view)) {
            arrow = connections.arrow(id);
            repaintShown(arrow->bounds);
        }
        *known = arrow->bounds;
    }
    return m_repaint;
}

void PaintedArrowBounds::reload(const ConnectionOrginizer& connections)
{
    m_bounds.clear();
    std::fill(m_boundsByID.begin(), m_boundsByID.end(), QRectF());
    for (const auto& [id, arrow] : connections.relationsToArrowOrginizers())
        *find(id, true) = arrow.bounds;
}
