/*
 * Turns a menu, wheel or pinch request into a new scale and time mode, and holds one date in view
 * across the change. The menu and wheel paths take the date in the middle and share
 * zoomKeepingMiddle(), while a pinch keeps its own anchor date from step to step. Both go through
 * applyZoom(), which writes the settings before the view lays itself out from them. A date has to
 * be read from the axis before that layout and turned back into an x after it, because the same x
 * means another date at another scale. Without project settings nothing changes.
 */
#include "ChartZoom.h"

#include "Project.h"
#include "ProjectDocument.h"
#include "ProjectSettings.h"
#include "TimeAxis.h"
#include "ZoomRules.h"

#include <QNativeGestureEvent>

#include <algorithm>
#include <cmath>

ChartZoom::ChartZoom(ProjectDocument* document, TimeAxis& axis, View& view)
    : m_document(document)
    , m_axis(axis)
    , m_view(view)
{
}

void ChartZoom::setTimeMode(TimeMode mode)
{
    // An empty state leaves the scale and the mode as they are.
    const std::optional<ZoomRules::State> state = ZoomRules::timeModeSwitch(mode);
    if (state)
        zoomKeepingMiddle(state->horisontalScale, state->timeMode);
}

void ChartZoom::zoomBy(double delta)
{
    if (const ProjectSettings* settings = m_document ? m_document->projectSettings() : nullptr) {
        const ZoomRules::State next = ZoomRules::changeHorisontalScale(settings->horisontalScale(), delta);
        zoomKeepingMiddle(next.horisontalScale, next.timeMode);
    }
}

void ChartZoom::zoomKeepingMiddle(float scale, TimeMode timeMode)
{
    if (!m_document || !m_document->projectSettings())
        return;
    const double halfWidth = m_view.viewWidth() / 2.0;
    // A view beyond the plan comes back to its start or end.
    std::optional<double> middle = m_axis.dateForPointAtGantView(m_view.scrollX() + halfWidth);
    if (middle)
        middle = clampToProject(*middle);
    // The margins before and after the plan are whole periods measured at
    // the scale: the period starts are computed again for the new one.
    applyZoom(scale, timeMode, true);
    if (middle)
        scrollDateToMiddle(*middle);
    m_view.repaintView();
}

void ChartZoom::scrollDateToMiddle(double date)
{
    const double x = m_axis.getdistanceFromStartOfProjectToDate(date);
    // A negative x leaves the scroll alone. In a view 800 wide, a date at x 1500 scrolls the left
    // edge to 1100, which puts the date 400 points in.
    if (x >= 0.0)
        m_view.scrollXTo(x - m_view.viewWidth() / 2.0);
}

void ChartZoom::applyZoom(float scale, TimeMode timeMode, bool recompute)
{
    ProjectSettings* settings = m_document ? m_document->projectSettings() : nullptr;
    if (!settings)
        return;
    // Compared before setTimeMode() overwrites the old mode: afterwards the two would be equal,
    // and a new mode would not force the period starts to be recomputed.
    const bool modeChanged = timeMode != settings->timeMode();
    // The stored x belongs to the old scale, so its date is taken before the layout and given its
    // new x after it.
    const std::optional<double> stored = storedPlaceDate();
    settings->setHorisontalScale(scale);
    settings->setTimeMode(timeMode);
    m_view.layOutAtSettings(recompute || modeChanged);
    moveStoredPlaceTo(stored);
}

std::optional<double> ChartZoom::storedPlaceDate() const
{
    const ProjectSettings* settings = m_document ? m_document->projectSettings() : nullptr;
    // (0, 0) is no place: the plan opens at its first bar.
    if (!settings || settings->positon().isNull() || m_axis.periodArray().empty())
        return std::nullopt;
    return m_axis.dateForPointAtGantView(settings->positon().x());
}

void ChartZoom::moveStoredPlaceTo(std::optional<double> date)
{
    ProjectSettings* settings = m_document ? m_document->projectSettings() : nullptr;
    if (!settings || !date)
        return;
    const double x = m_axis.getdistanceFromStartOfProjectToDate(*date);
    // Only x depends on the time scale, so y is carried over. A negative x keeps the old place.
    if (x >= 0.0)
        settings->setPositon(QPointF(x, settings->positon().y()));
}

double ChartZoom::clampToProject(double date) const
{
    const Project* project = m_document ? m_document->project() : nullptr;
    if (!project)
        return date;
    if (const std::optional<double> start = project->startDate(); start && date < *start)
        date = *start;
    if (const std::optional<double> end = project->endDate(); end && date > *end)
        date = *end;
    return date;
}

void ChartZoom::pinch(const QNativeGestureEvent& gesture)
{
    ProjectSettings* settings = m_document ? m_document->projectSettings() : nullptr;
    if (!settings)
        return;
    // The gesture's point is relative to the viewport, so the scroll is added first: a pinch at
    // 200 with the chart scrolled to 1000 takes the date at 1200.
    const auto anchorAt = [this](const QPointF& viewportPoint) -> std::optional<double> {
        const std::optional<double> date = m_axis.dateForPointAtGantView(viewportPoint.x() + m_view.scrollX());
        return date ? std::optional<double>(clampToProject(*date)) : std::nullopt;
    };
    const auto anchorToMiddle = [this] {
        if (m_pinchAnchor)
            scrollDateToMiddle(*m_pinchAnchor);
    };
    switch (gesture.gestureType()) {
    case Qt::BeginNativeGesture:
        m_pinchAnchor = anchorAt(gesture.position());
        return;
    case Qt::ZoomNativeGesture: {
        // Some platforms send no begin: the first step anchors the pinch.
        if (!m_pinchAnchor)
            m_pinchAnchor = anchorAt(gesture.position());
        // The step's magnification m gives the factor |1 - m|.
        const double factor = ZoomRules::scaleFactory(1.0 + gesture.value());
        if (factor == 1.0)
            return;
        const ZoomRules::State current{settings->horisontalScale(), settings->timeMode()};
        const ZoomRules::State next = ZoomRules::pinchStep(current, factor);
        if (next.horisontalScale == current.horisontalScale && next.timeMode == current.timeMode)
            return;
        // The steps of one pinch keep the period starts they have; applyZoom() still recomputes
        // them when the step crosses into another time mode.
        applyZoom(next.horisontalScale, next.timeMode, false);
        anchorToMiddle();
        m_view.repaintView();
        return;
    }
    case Qt::EndNativeGesture:
        anchorToMiddle();
        // Cleared so that a later pinch without a begin takes its own anchor instead of this one.
        m_pinchAnchor.reset();
        m_view.repaintView();
        return;
    default:
        return;
    }
}
