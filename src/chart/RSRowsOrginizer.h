#pragma once

#include "NotificationHandlers.h"

#include <QRectF>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

class LPTimePeriod;
class Notification;
class ProjectDocument;
class ResourcesProtocolGSME;
class TimeAxis;

// What the resource rows tell the painted band. Every call has an empty
// default.
class ResourceChartListener {
public:
    virtual ~ResourceChartListener() = default;
    // The rows were made again (their number or order may differ).
    virtual void resourceRowsRebuilt() {}
    // One row's title or bars changed. With `barsKept` its bars were
    // brought up to date in place (a load change, the bars there were still
    // stand, fewer when the row has fewer); else they were made anew.
    virtual void resourceRowChanged(int /*row*/, bool /*barsKept*/) {}
    // The band was sized again (`bandHeight`).
    virtual void resourceBandResized() {}
};

// One load bar: a stretch of a resource's load histogram during which the
// same items load it with the same summed amount. The dates and the sum
// are copies; the histogram itself stays with the resource.
struct ResourceBar {
    // Index of the period in the resource's histogram.
    int period = -1;
    std::optional<double> startDate;
    std::optional<double> endDate;
    double unitsSum = 0.0;
    // In row coordinates: x on the time axis, y within the row.
    QRectF frame;
    // The sum exceeds what the resource has.
    bool overloaded = false;
};

// One row of the band: a resource the project shows.
struct RSRow {
    qint64 resourceID = -1;
    QString title;
    // False when the id no longer names a resource: the row keeps an empty
    // title and no bars.
    bool found = false;
    // By start date; periods of one histogram do not overlap, so their ends
    // come in the same order.
    std::vector<ResourceBar> bars;
    // What the bars' frames were last laid out against.
    struct Stamp {
        double pixelsPerHour = -1.0;
        quint64 hoursGeneration = 0;
        std::size_t periods = 0;
        double axisStart = 0.0;
        bool operator==(const Stamp&) const = default;
    };
    Stamp laidOut;
};

// The resource usage band's rows without any widget: one row per resource
// the project shows, ordered by title (digit runs compared as numbers),
// each with one bar per load period, placed on the Gantt chart's time axis.
// Rows hold resource ids and copies of the period values, never a pointer
// into the plan, so undo may replace the project under them. Bars are laid
// out against the axis lazily, one row at a time, whenever the axis changed
// since (a zoom, a grown axis), so painting a few rows never lays out all.
class RSRowsOrginizer {
public:
    static constexpr double rowHeight = 35.0;
    // More rows than this scroll inside the band.
    static constexpr int maxVisibleRows = 7;
    // The title keeps this far from the left edge of the visible chart.
    static constexpr double labelMargin = 20.0;
    // The peak load fills this share of the row's height (single precision,
    // as the bars were always drawn).
    static constexpr float barHeightFactor = 0.9f;
    static constexpr double barCornerRadius = 2.0;

    RSRowsOrginizer(ProjectDocument* document, const TimeAxis* axis);
    ~RSRowsOrginizer();
    RSRowsOrginizer(const RSRowsOrginizer&) = delete;
    RSRowsOrginizer& operator=(const RSRowsOrginizer&) = delete;

    ProjectDocument* document() const { return m_document; }
    const TimeAxis* axis() const { return m_axis; }
    void setAxis(const TimeAxis* axis);
    void setListener(ResourceChartListener* listener) { m_listener = listener; }

    // Follows the plan's resource announcements of this document only.
    void addNotifications();
    void removeNotifications();
    // While locked the drawing announcements are dropped; unlocking replays
    // nothing.
    bool isLocked() const { return m_locked; }
    void setLocked(bool locked) { m_locked = locked; }

    // Every row again from the project's shown resources. The band is sized
    // first, for the rows it had (see `resetParentHeadersFrames`).
    void reDrawAllResources();
    // The row of the resource again, in place; every row when it has none.
    void reDrawAllResource(qint64 resourceID);
    // One row's title and bars from scratch; nothing when no row shows it.
    void elementsBuilding(qint64 resourceID);
    // Sizes the band for the rows there are now.
    void resetParentHeadersFrames();
    // Hides the resource: its row goes, the rows below move up, it leaves
    // the project's shown resources and the band shrinks. The project's
    // list is part of the plan, so a change is one undo step and marks the
    // document edited; an id that is not shown changes nothing and records
    // nothing. True when a row or a shown entry went.
    bool removeResourceWithID(qint64 resourceID);

    const std::vector<RSRow>& rows() const { return m_rows; }
    int rowForResource(qint64 resourceID) const;
    // The row's top in the band's content.
    static double rowY(int row) { return row * rowHeight; }
    // The row under y of the band's content, -1 for none.
    int rowAtY(double y) const;

    // The visible band's height as last sized: 35 per row, at most 7 rows.
    double bandHeight() const { return m_bandHeight; }
    // The band's content: 35 per row.
    double contentHeight() const { return rowHeight * static_cast<double>(m_rows.size()); }
    static double bandHeightFor(std::size_t rows);

    // The row's bars laid out on the axis as it is now.
    const std::vector<ResourceBar>& barsOfRow(int row) const;
    // The bars of the row whose periods meet the x range [left, right]:
    // [first, last) of `barsOfRow`.
    std::pair<int, int> barsBetween(int row, double left, double right) const;
    // The bar under the point of the band's content.
    struct Hit {
        int row = -1;
        int bar = -1;
        bool valid() const { return row >= 0 && bar >= 0; }
    };
    Hit barAt(double x, double y) const;
    // All rows lay their bars out again on the next use.
    void reFrashFramesInAllRows();

    // The title's left edge for the chart scrolled to `scrollX`.
    static double labelX(double scrollX) { return scrollX + labelMargin; }

    // The resource of a row in the live plan, null when gone.
    ResourcesProtocolGSME* resource(int row) const;
    // What the resource has: a person's units in percent, a material's
    // total quantity.
    static double capacity(const ResourcesProtocolGSME& resource);
    // The live period behind a bar, null when the plan changed under it.
    const LPTimePeriod* period(int row, int bar) const;

    // Bar geometry for a period of a resource (exposed for tests): x from
    // the axis, height by the load against the peak, centred in the row.
    static QRectF barFrame(double x0, double x1, double unitsSum, double maxUnitVal, double rowHeight);

    // Title order: plain code-unit comparison with digit runs compared as
    // numbers ("Worker 2" before "Worker 10").
    static bool titleLess(const QString& a, const QString& b);

private:
    void declareHandlers();
    RSRow makeRow(qint64 resourceID) const;
    void fillRow(RSRow& row) const;
    void layOut(RSRow& row) const;
    RSRow::Stamp axisStamp() const;

    ProjectDocument* m_document = nullptr;
    const TimeAxis* m_axis = nullptr;
    ResourceChartListener* m_listener = nullptr;
    bool m_locked = false;
    // Laid out on demand from const readers (painting).
    mutable std::vector<RSRow> m_rows;
    double m_bandHeight = 0.0;
    NotificationHandlers m_handlers;
};
