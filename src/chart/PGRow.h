#pragma once

#include "TaskProtocolMTG.h"

#include <QRectF>

#include <cstddef>
#include <optional>

// One row of the Gantt chart: what the canvas paints for one shown item,
// worked out from the model and the time axis. Rows of items inside a
// collapsed group exist but are hidden; a hidden row lies on the line of
// the visible row above it.
struct PGRow {
    qint64 taskId = -1;
    TaskType kind = TaskType::Task;
    // The row of the nearest shown ancestor, -1 at the top.
    int parentRow = -1;
    // One past the last row of the item's shown descendants.
    int subtreeEnd = 0;
    bool hidden = false;
    bool isSelected = false;
    // A group row: its item's collapse flag in the chart and the outline.
    bool groupCollapsed = false;
    // A completion drag runs on the row.
    bool isCompletedSetting = false;
    // Frame on the canvas: (0, y, content width, height).
    double y = 0.0;
    double height = 0.0;
    // Position among the visible rows, -1 while hidden.
    int visibleIndex = -1;

    // The bar: x of the item's start, its width, and the working hours
    // from the axis start to its start and end, kept so that a change of
    // scale only multiplies. Unplaced until the axis holds the start.
    bool placed = false;
    double distanceToTaskFromStartInPx = -1.0;
    double taskWidth = -1.0;
    double startHours = 0.0;
    double endHours = 0.0;
    bool zeroDuration = false;
    // What the bar shows besides its place: the completion in percent and
    // whether the item is on the critical path while that is shown.
    float complited = 0.0f;
    bool critical = false;
    // The organiser's label generation the label area (`body`) was measured
    // in, 0 while it is not measured. Here, where it takes no room.
    mutable quint32 bodyGeneration = 0;
    // What the bar was last placed from, where placing it again from the
    // same gives the same bar: the item's dates and marks, the baseline
    // item's dates, the row's own frame and the axis's hours (RowOrganaizer
    // places a row again only when one of these differs). Empty until
    // placed, and after a placement the axis had to help with.
    struct PlacedFrom {
        std::optional<double> start;
        std::optional<double> end;
        std::optional<double> baseStart;
        std::optional<double> baseEnd;
        float complited = 0.0f;
        bool critical = false;
        bool zeroDuration = false;
        bool hasBaseline = false;
        TaskType kind = TaskType::Task;
        bool groupCollapsed = false;
        double height = 0.0;
        double rowHeight = 0.0;
        double pixelsPerHour = 0.0;
        quint64 hoursGeneration = 0;
        std::size_t periods = 0;
        const void* lines = nullptr;
        quint64 days = 0;
        bool operator==(const PlacedFrom&) const = default;
    };
    std::optional<PlacedFrom> placedFrom;
    // Row coordinates.
    QRectF bar;
    // The baseline bar, when the baseline holds the item (not for groups).
    std::optional<QRectF> baseline;
    double distanceToBaseFromStart = 0.0;
    // Hours of the baseline item's start and end on the axis (the end
    // only while a period holds it).
    std::optional<double> baseStartHours;
    std::optional<double> baseEndHours;
    // The label area: the bar and its side labels, row coordinates. The
    // organiser measures it when first asked (RowOrganaizer::labelArea) and
    // keeps it until the bar or the labels change; the bar until then.
    mutable QRectF body;

    QRectF frame(double width) const { return QRectF(0.0, y, width, height); }
    // The bar on the canvas.
    QRectF barOnCanvas() const { return bar.translated(0.0, y); }
};
