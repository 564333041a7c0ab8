#pragma once

// The sizes the Gantt chart is drawn with, in points, in one place: the
// chart's painter and geometry, its canvas, and the views laid out level
// with it (the outline's header and rows) read them here. Shares are of the
// row height.
namespace ChartSizes {

// The time-scale header over the chart, and over the outline beside it; the
// first row starts right below it.
inline constexpr double headerHeight = 34.0;
// A row's height where the plan's settings give none (their vertical scale).
inline constexpr double defaultRowHeight = 30.0;

// Bars: a milestone's diamond is a square of this share's side; the other
// bars start at the same share from the row's top and are as high as their
// share.
inline constexpr double milestoneShare = 0.8;
inline constexpr float barTopShare = 0.2f;
inline constexpr float taskBarShare = 0.6f;
inline constexpr float taskBarWithBaselineShare = 0.3f;
inline constexpr float groupBarShare = 0.5f;
inline constexpr float collapsedGroupBarShare = 0.6f;
// The baseline bar below a task's bar, a point lower than its share.
inline constexpr double baselineTopShare = 0.5;
inline constexpr double baselineShare = 0.3;
// A group of zero duration is this wide, centred on its date; no bar is
// narrower than the least width.
inline constexpr double zeroDurationGroupWidth = 40.0;
inline constexpr double leastBarWidth = 2.0;

// A group's collapse button before its bar.
inline constexpr double collapseButtonSide = 10.0;
// From an image (the collapse button, the note image) to what it stands
// beside.
inline constexpr double imageGap = 17.0;
// From a bar, or a group's collapse button, to its side labels.
inline constexpr double labelGap = 10.0;

// The link handles beside a bar's ends.
inline constexpr double handleSide = 8.0;
// The button at the view's edge that scrolls to a row's bar out of view.
inline constexpr double scrollButtonSide = 14.0;

} // namespace ChartSizes
