#pragma once

#include "DrawingNetForProject.h"
#include "Period.h"

#include <QRectF>

#include <optional>
#include <unordered_map>
#include <vector>

class ProjectDocument;

// The chart's horizontal axis of working time: the list of periods, the
// list of period starts it is rebuilt from, growing at either end, and the
// conversions between dates, working hours and x. Lookups are binary
// searches over the periods; the hours of a period are kept between
// rebuilds while the working time stays the same, so zooming rescales the
// axis without asking the working-time engine again.
class TimeAxis {
public:
    explicit TimeAxis(ProjectDocument* document);

    ProjectDocument* document() const { return m_document; }
    void setDocument(ProjectDocument* document);

    // What the span's margins are measured from (see DrawingNetForProject).
    void setViewGeometry(const DrawingNetForProject::ViewGeometry& view) { m_view = view; }
    const DrawingNetForProject::ViewGeometry& viewGeometry() const { return m_view; }

    // Points per working hour and the time mode the periods are laid out
    // at: what every conversion of the axis uses, so that the header, the
    // bars and the band agree even when the settings changed (or were
    // replaced by undo) since. Before the first layout, the settings'.
    double pixelsPerHour() const;
    TimeMode timeMode() const;
    // Whether the periods are laid out at the settings' scale and time mode
    // as they are now; when not, the next rebuild lays them out again.
    bool laidOutAtSettings() const;

    const std::vector<Period>& periodArray() const { return m_periods; }
    // The period's header text in the time mode the axis is laid out at.
    QString periodTitle(const Period& period) const;
    const std::vector<double>& datePeriodArray() const { return m_dates; }
    const std::vector<double>& widthesOfEveryPeriodInPixelsArray() const { return m_xs; }

    // Rebuilds the periods from the date list, computing the dates first
    // when the list is empty or the time mode changed since the last
    // rebuild.
    void redrawVerticalViewLinesInAllScreen();
    // Rebuilds, then appends periods until the axis is at least
    // `visibleWidth` points wide.
    void fillMissingViewsReDrawVerticalLinesOnAllScreen(double visibleWidth);
    // One period before the first (the axis is rebuilt at once unless the
    // project blocks full-screen reloads) or after the last.
    void addPeriodToTheBegginning();
    void addPeriodToTheEnd();
    // Appends periods until the axis reaches two days past the date.
    void addPeriodToDate(double date);
    // The next rebuild computes the period starts again.
    void resetWidthAndDateArray();

    // The index of the period holding the working hours from the axis
    // start, or of the one holding the date; -1 for none.
    int periodFrom(double hours) const;
    int periodFromDate(double date) const;
    // Working hours from the axis start to the date, or nothing when no
    // period holds it.
    std::optional<double> hoursForDate(double date) const;
    // Working hours from the axis start to the date counted inside period
    // `index` (held within the period); -1 for no such period.
    double hoursInPeriod(int index, double date) const;
    // x of the date inside period `index`.
    double positionDate(int index, double date) const;
    // x of the date on the axis, -1 when no period holds it.
    double getdistanceFromStartOfProjectToDate(double date) const;
    // The date under x; the project's start (or nothing without one) when
    // no period holds it.
    std::optional<double> dateForPointAtGantView(double x) const;

    // Working hours from the axis start to the end of its second-to-last
    // period, where the chart's content ends; 0 with fewer than two
    // periods.
    double contentHours() const;
    // The content frame: as wide as the hours at the current scale and as
    // tall as the visible rows, at least the visible rectangle's size, plus
    // 50 points below the rows.
    QRectF getFrameForViewtoHours(double hours, int visibleRows, double rowHeight, const QSizeF& visible) const;

    // Grows whenever the hours of a period or its distance from the axis
    // start may have changed, so that hours kept against the axis know when
    // only the scale changed.
    quint64 hoursGeneration() const { return m_hoursGeneration; }

    // Periods added by one call to the growing operations, at most, so that
    // a plan without working time cannot keep the chart adding forever.
    static constexpr int maxPeriodsPerGrowth = 4096;

private:
    double settingsPixelsPerHour() const;
    TimeMode settingsTimeMode() const;
    double cachedHours(TimeMode mode, double start, double end);
    // The running totals of the general line at the date, read from the
    // period's pieces (see PeriodPieces).
    double totalInPeriod(int index, double date) const;
    void dropStaleHours(TimeMode mode);
    void rebuildIfAllowed();
    bool growAtEnd();

    ProjectDocument* m_document = nullptr;
    DrawingNetForProject::ViewGeometry m_view;
    std::vector<Period> m_periods;
    std::vector<double> m_dates;
    std::vector<double> m_xs;
    std::optional<TimeMode> m_lastTimeMode;
    std::optional<double> m_laidOutPixelsPerHour;
    quint64 m_hoursGeneration = 0;

    struct Hours {
        double end = 0.0;
        double hours = 0.0;
    };
    // Hours by period start, for one time mode and one state of the
    // working time.
    std::unordered_map<double, Hours> m_hours;
    TimeMode m_hoursMode = TimeMode::Day;
    quint64 m_hoursChangeCount = 0;
    const void* m_hoursLines = nullptr;
    double m_hoursYear = 0.0;

    // The general line's working pieces that meet one period, and the one
    // after it, copied once: a date's hours inside the period are then a
    // scan of a few pieces rather than a query of the working-time engine,
    // which placing ten thousand bars after a re-date asks twice per bar.
    struct Piece {
        double start = 0.0;
        double end = 0.0;
        double startTotal = 0.0;
    };
    struct PeriodPieces {
        bool built = false;
        double startDate = 0.0;
        double endDate = 0.0;
        // The line's total at the period's start, and past its last piece.
        double fromTotal = 0.0;
        double endTotal = 0.0;
        std::vector<Piece> pieces;
    };
    // Taken against one state of the line: its identity and change count.
    // The line's running total at the date as the engine counts it: inside
    // a piece its start's total plus the time since, else the total where
    // the next piece starts.
    static double lineTotal(const PeriodPieces& table, double date);
    mutable std::vector<PeriodPieces> m_pieces;
    // The period periodFromDate found last.
    mutable int m_lastPeriod = -1;
    mutable const void* m_piecesLines = nullptr;
    mutable quint64 m_piecesChangeCount = 0;
};
