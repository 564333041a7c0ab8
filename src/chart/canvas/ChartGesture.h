#pragma once

#include "BarDrag.h"

#include <QPointF>
#include <QRectF>
#include <QString>

#include <memory>
#include <optional>

class Project;
class ProjectDocument;
class QPainter;
class RowOrganaizer;
class TaskProtocolMTG;
class TimeAxis;

// One pointer drag on a chart row, from the press to the release: the
// pointer's steps (BarDrag) turned into edits of the dragged item through
// the model's setters, the undo step around them, and what the drag draws
// over the rows while under way. One kind per gesture: a bar moved or
// resized (BarDragGesture), a completion (CompletionDragGesture) and a link
// drawn to another bar (LinkDragGesture). The canvas owns the one under way
// and hands it the pointer in chart coordinates.
class ChartGesture {
public:
    // What a gesture asks of the canvas it runs on.
    class View {
    public:
        // The part of the chart (chart coordinates) is painted again.
        virtual void repaintChartRect(const QRectF& rect) = 0;
        // The link's arrow was laid out again.
        virtual void repaintArrow(qint64 linkID) = 0;

    protected:
        ~View() = default;
    };
    struct Context {
        ProjectDocument* document = nullptr;
        RowOrganaizer& rows;
        const TimeAxis& axis;
        View& view;
    };

    // The gesture the event type (BarHitZone) chooses on the row at the
    // press; none when it chooses none or the row shows no item.
    static std::unique_ptr<ChartGesture> press(const Context& context, int row, int eventType, const QPointF& point);
    virtual ~ChartGesture();
    ChartGesture(const ChartGesture&) = delete;
    ChartGesture& operator=(const ChartGesture&) = delete;

    const BarDrag& drag() const { return m_drag; }
    int row() const { return m_row; }

    // Right after the press, once the canvas holds the gesture.
    virtual void start(const QPointF& point);
    // A drag step at the point: the pointer moved, or the chart scrolled
    // under a pointer held still.
    virtual void move(const QPointF& point);
    // The release at the point: its edit, and one undo step for all the
    // gesture changed (none when it ends where it began).
    virtual void release(const QPointF& point);
    // Escape: all the gesture changed goes back, with no undo step left.
    virtual void cancel();
    // What the gesture draws over the rows in the area while under way.
    virtual void paint(QPainter& painter, const QRectF& area) const;
    // Held near the view's left or right edge, the gesture scrolls the chart.
    virtual bool scrollsAtEdge() const { return m_drag.started(); }

protected:
    ChartGesture(const Context& context, int row, qint64 taskID, BarDrag drag);

    // Applies one edit the drag proposes to the dragged item.
    virtual void apply(const BarDrag::Edit& edit) = 0;
    // The gesture ends (released or cancelled), before its undo step is
    // kept or dropped.
    virtual void ended() { }

    Project* project() const;
    TaskProtocolMTG* item() const;
    // The first change of the gesture asks the undo buffer for the plan as
    // it was.
    void openUndo();
    // Announces the gesture's change of its item on the bus.
    void announce(const QString& name) const;

    // The rows and arrows an edit changes are refreshed once each, at its end.
    class ChangeBatch {
    public:
        explicit ChangeBatch(RowOrganaizer& rows);
        ~ChangeBatch();
        ChangeBatch(const ChangeBatch&) = delete;
        ChangeBatch& operator=(const ChangeBatch&) = delete;

    private:
        RowOrganaizer& m_rows;
    };
    // Critical-path work waits until the step is done, then runs once.
    class CriticalPathBracket {
    public:
        explicit CriticalPathBracket(Project* project);
        ~CriticalPathBracket();
        CriticalPathBracket(const CriticalPathBracket&) = delete;
        CriticalPathBracket& operator=(const CriticalPathBracket&) = delete;

    private:
        Project* m_project;
    };

    Context m_context;
    BarDrag m_drag;
    const int m_row;
    const qint64 m_task;

private:
    // What a gesture changes of its item, to tell an edit from none.
    struct ItemValues {
        std::optional<double> start;
        std::optional<double> end;
        double duration = 0.0;
        float complited = 0.0f;
        bool operator==(const ItemValues&) const = default;
    };
    ItemValues values() const;

    bool m_undoOpen = false;
    ItemValues m_before;
};
