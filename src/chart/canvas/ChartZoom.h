#pragma once

#include "TimeMode.h"

#include <QtGlobal>

#include <optional>

class ProjectDocument;
class QNativeGestureEvent;
class TimeAxis;

// The chart's scale and time mode as the user changes them: the zoom steps
// of the View menu and the wheel, the header's time modes and a trackpad's
// pinch. It writes the document's settings and keeps a date in place while
// the view lays its axis and bars out again at the new scale.
class ChartZoom {
public:
    // What the zoom asks of the view it zooms.
    class View {
    public:
        virtual double viewWidth() const = 0;
        // The chart's x at the view's left edge, and scrolling it there.
        virtual double scrollX() const = 0;
        virtual void scrollXTo(double x) = 0;
        // The axis laid out at the settings (with `recompute` its period
        // starts computed afresh, else only grown to the view), every bar
        // placed at the scale and the scroll range set.
        virtual void layOutAtSettings(bool recompute) = 0;
        virtual void repaintView() = 0;

    protected:
        ~View() = default;
    };

    ChartZoom(ProjectDocument* document, TimeAxis& axis, View& view);

    // Day (0), week (1), month (2) or year (3), at the mode's own scale.
    void setTimeMode(TimeMode mode);
    // Zooms by a delta of the scale (negative zooms in), keeping the date
    // in the middle of the view in place.
    void zoomBy(double delta);
    // A pinch on the trackpad: the date under the fingers at its start goes
    // to the middle of the view at each step.
    void pinch(const QNativeGestureEvent& gesture);

private:
    // The new scale and time mode with the date in the middle of the view
    // kept in the middle.
    void zoomKeepingMiddle(float scale, TimeMode timeMode);
    // A new scale and time mode: the axis, the bars and the arrows follow;
    // with `recompute`, and whenever the mode changes, the period starts
    // are computed afresh.
    void applyZoom(float scale, TimeMode timeMode, bool recompute);
    // The settings keep the place a saved plan opens at in points of the
    // scale it was stored at: its date before a change of scale, and the
    // place of that date after it.
    std::optional<double> storedPlaceDate() const;
    void moveStoredPlaceTo(std::optional<double> date);
    // The project's start and end hold the date (when it has them).
    double clampToProject(double date) const;
    // The date goes to the middle of the view.
    void scrollDateToMiddle(double date);

    ProjectDocument* m_document = nullptr;
    TimeAxis& m_axis;
    View& m_view;
    // The date a pinch keeps in the middle, while one is under way.
    std::optional<double> m_pinchAnchor;
};
