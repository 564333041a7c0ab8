#pragma once

#include <QPointF>
#include <QtGlobal>

#include <optional>

// What the model asks of a document's views after a structural change: the
// chart's row organiser, the chart's grid, the outline table and the window's
// move buttons. The views implement it; a document without a window has
// none, and then nothing is asked.
class ProjectViews {
public:
    virtual ~ProjectViews() = default;
    // The row organiser rebuilds the outline tree from the shown items in
    // outline order.
    virtual void refreshTreeTasks() = 0;
    // The item's branch goes into the outline tree after the anchor's branch
    // under the parent (-1: the top level).
    virtual void insertTaskToTree(qint64 taskID, qint64 afterID, qint64 fatherID) = 0;
    // Every chart row and link arrow is laid out and drawn again.
    virtual void reDrawAllRow() = 0;
    // The chart row selected last is drawn unselected (its items move).
    virtual void deselectLastSelectedRow() = 0;
    // The chart's grid rebuilds the row backgrounds of the shown rows.
    virtual void drawRows() = 0;
    // The outline table reloads from the project.
    virtual void reloadData() = 0;
    // The move buttons follow the selection's blocks.
    virtual void moveButtonState() = 0;
    // Where the chart is scrolled to, kept in the settings before each undo
    // snapshot; nothing without a chart.
    virtual std::optional<QPointF> chartScrollOffset() const { return std::nullopt; }
};
