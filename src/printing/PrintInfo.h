#pragma once

#include "PrintSettings.h"

#include <QMarginsF>
#include <QPageSize>
#include <QSizeF>

// The page geometry of one print or export job: paper, orientation, margins
// in points and scale. Each job makes its own from the document's
// PrintSettings, so no job sees another's choices. It only ever holds
// values that paginate: the scale is finite and within 0.01 to 10 (else
// 1.0), margins are 0 or more and leave at least 72 points of paper each
// way, and the paper is never empty.
class PrintInfo {
public:
    static constexpr double MinimumScale = 0.01;
    static constexpr double MaximumScale = 10.0;
    // Paper the margins must leave, each way.
    static constexpr double MinimumPrintable = 72.0;

    PrintInfo();
    // The job of a document's settings on `paper` (portrait measures).
    static PrintInfo fromSettings(const PrintSettings& settings, const QPageSize& paper = QPageSize(QPageSize::A4));

    // A scale a job can print at: `scale` when finite and within the
    // limits, else 1.0.
    static double usableScale(double scale);
    // The largest a margin may be beside `opposite` on paper `extent` long.
    static double marginLimit(double extent, double opposite);

    // The paper as it lies, in points: landscape swaps the sides.
    QSizeF paperSize() const;
    const QPageSize& paper() const { return m_paper; }
    void setPaper(const QPageSize& paper);
    bool isLandscape() const { return m_landscape; }
    void setLandscape(bool landscape);

    double scalingFactor() const { return m_scale; }
    void setScalingFactor(double scale) { m_scale = usableScale(scale); }

    double topMargin() const { return m_margins.top(); }
    double bottomMargin() const { return m_margins.bottom(); }
    double leftMargin() const { return m_margins.left(); }
    double rightMargin() const { return m_margins.right(); }
    const QMarginsF& margins() const { return m_margins; }
    // Any margins, brought within the paper as fromSettings does.
    void setMargins(const QMarginsF& margins) { fitMargins(margins); }
    static QMarginsF storedMargins(const PrintSettings& settings);
    // Each clamped to what the paper and the opposite margin allow.
    void setTopMargin(double points);
    void setBottomMargin(double points);
    void setLeftMargin(double points);
    void setRightMargin(double points);

private:
    // Brings stored margins (any values) within the paper, shrinking a pair
    // that leaves too little paper in proportion.
    void fitMargins(QMarginsF margins);

    QPageSize m_paper;
    bool m_landscape = false;
    double m_scale = 1.0;
    QMarginsF m_margins{36.0, 54.0, 36.0, 54.0};
};
