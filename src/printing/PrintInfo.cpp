/*
 * Holds a job's paper, orientation, margins and scale, and repairs each value as it comes in.
 * Whole sets of margins go through fitMargins(), which shrinks both sides of a pair that is too
 * large, while a single margin setter cuts only the margin being set. New paper or orientation
 * refits the margins held at that moment, so margins shrunk for a small sheet do not grow back on
 * a larger one.
 */
#include "PrintInfo.h"

#include <algorithm>
#include <cmath>

namespace {

// NaN and negative margins count as none; an infinite one as the whole paper.
double nonNegative(double points)
{
    if (std::isnan(points) || points <= 0.0)
        return 0.0;
    return points;
}

// A pair of margins on paper `extent` long that leaves the printable minimum.
std::pair<double, double> fittedPair(double first, double second, double extent)
{
    // Each margin is cut to the room first, so an infinite one is finite before the division. On
    // 595 points the room is 523: margins of 500 and 300 add up to 800 and become 326.875 and
    // 196.125, together 523 again.
    const double room = std::max(0.0, extent - PrintInfo::MinimumPrintable);
    first = std::min(nonNegative(first), room);
    second = std::min(nonNegative(second), room);
    const double sum = first + second;
    if (sum <= room)
        return {first, second};
    return {first / sum * room, second / sum * room};
}

bool usablePaper(const QPageSize& paper)
{
    const QSizeF size = paper.size(QPageSize::Point);
    return paper.isValid() && std::isfinite(size.width()) && std::isfinite(size.height()) && size.width() > 0
        && size.height() > 0;
}

} // namespace

PrintInfo::PrintInfo()
    : m_paper(QPageSize::A4)
{
}

PrintInfo PrintInfo::fromSettings(const PrintSettings& settings, const QPageSize& paper)
{
    PrintInfo info;
    // Paper and orientation must be set before the margins are fitted, because paperSize() depends
    // on both. The default margins that setPaper() fits are replaced at the end.
    info.setPaper(paper);
    info.m_landscape = settings.nsOrintation == PrintSettings::Landscape;
    info.m_scale = usableScale(settings.nsScalingFactor);
    info.fitMargins(storedMargins(settings));
    return info;
}

QMarginsF PrintInfo::storedMargins(const PrintSettings& settings)
{
    return QMarginsF(settings.nsLeftMargin, settings.nsTopMargin, settings.nsRightMargin, settings.nsBottomMargin);
}

double PrintInfo::usableScale(double scale)
{
    // A scale out of range is not moved to the nearest limit: 20 gives 1.0, not 10. A caller that
    // wants the limit has to clamp first.
    if (!std::isfinite(scale) || scale < MinimumScale || scale > MaximumScale)
        return 1.0;
    return scale;
}

double PrintInfo::marginLimit(double extent, double opposite)
{
    return std::max(0.0, extent - MinimumPrintable - nonNegative(opposite));
}

QSizeF PrintInfo::paperSize() const
{
    const QSizeF size = m_paper.size(QPageSize::Point);
    // Margins do not turn with the paper: left stays the left side of the sheet as it lies, on 842
    // by 595 points for landscape A4.
    return m_landscape ? size.transposed() : size;
}

void PrintInfo::setPaper(const QPageSize& paper)
{
    m_paper = usablePaper(paper) ? paper : QPageSize(QPageSize::A4);
    fitMargins(m_margins);
}

void PrintInfo::setLandscape(bool landscape)
{
    m_landscape = landscape;
    fitMargins(m_margins);
}

void PrintInfo::setTopMargin(double points)
{
    // The limit uses the opposite margin as it is now, so when both sides change the order of the
    // two calls can matter; setMargins() treats them together.
    m_margins.setTop(std::min(nonNegative(points), marginLimit(paperSize().height(), bottomMargin())));
}

void PrintInfo::setBottomMargin(double points)
{
    m_margins.setBottom(std::min(nonNegative(points), marginLimit(paperSize().height(), topMargin())));
}

void PrintInfo::setLeftMargin(double points)
{
    m_margins.setLeft(std::min(nonNegative(points), marginLimit(paperSize().width(), rightMargin())));
}

void PrintInfo::setRightMargin(double points)
{
    m_margins.setRight(std::min(nonNegative(points), marginLimit(paperSize().width(), leftMargin())));
}

void PrintInfo::fitMargins(QMarginsF margins)
{
    const QSizeF paper = paperSize();
    const auto [left, right] = fittedPair(margins.left(), margins.right(), paper.width());
    const auto [top, bottom] = fittedPair(margins.top(), margins.bottom(), paper.height());
    m_margins = QMarginsF(left, top, right, bottom);
}
