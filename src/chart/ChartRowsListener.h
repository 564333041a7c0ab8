#pragma once

#include <QtGlobal>

#include <vector>

// What the row organiser and the link arrows tell the painted canvas and
// the outline. Every call has an empty default, so a listener takes only
// what it paints.
class ChartRowsListener {
public:
    virtual ~ChartRowsListener() = default;
    // One row's bar or frame changed: repaint it.
    virtual void rowChanged(int /*row*/) {}
    // Many rows at once, ascending (a change batch's end): each as
    // rowChanged unless the listener takes them together.
    virtual void rowsChanged(const std::vector<int>& rows)
    {
        for (int row : rows)
            rowChanged(row);
    }
    // One row's side labels need their texts again.
    virtual void rowLabelsChanged(int /*row*/) {}
    // Rows were added, removed or laid out again: repaint what shows.
    virtual void rowsLaidOut() {}
    // The selection marks changed (selectedRowsIndex and the rows' flags).
    virtual void selectionChanged() {}
    // Scroll so that the row shows.
    virtual void moveRowToVisibleRect(int /*row*/) {}
    // The outline follows a group collapsed or expanded in the chart.
    virtual void groupCollapseChanged(qint64 /*groupID*/, bool /*collapsed*/) {}
    // The network diagram's collapse flags changed.
    virtual void networkCollapseChanged() {}
    // One arrow changed, or all of them.
    virtual void arrowChanged(qint64 /*linkID*/) {}
    // Many arrows at once: each as arrowChanged unless taken together.
    virtual void arrowsChanged(const std::vector<qint64>& linkIDs)
    {
        for (qint64 id : linkIDs)
            arrowChanged(id);
    }
    virtual void arrowsReloaded() {}
};
