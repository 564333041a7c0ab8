/*
 * Holds the four margins in metres for display, while the job and the stored settings keep them in
 * points. A typed text passes through the formatter, is clamped to what the paper and the opposite
 * margin allow, and is then written to both documents' settings, the job and the cached value.
 * Reading goes the other way: reload() fills the cache from the job and touches no document. The
 * job is shared by reference, so after its paper or margins change elsewhere reload() has to run
 * before the cached margins are used again.
 */
#include "PageMarginsModel.h"

#include "ProjectDocument.h"

#include <algorithm>
#include <cmath>

namespace {

using Side = PageMarginsModel::Side;

double& field(PrintSettings& settings, Side side)
{
    switch (side) {
    case Side::Top:
        return settings.nsTopMargin;
    case Side::Bottom:
        return settings.nsBottomMargin;
    case Side::Left:
        return settings.nsLeftMargin;
    case Side::Right:
        break;
    }
    return settings.nsRightMargin;
}

void store(ProjectDocument* document, Side side, double points)
{
    ProjectSettings* settings = document ? document->projectSettings() : nullptr;
    if (!settings)
        return;
    // The whole settings are read, changed in one field and put back, so the other print settings
    // keep their values.
    PrintSettings print = settings->printSettings();
    // Metres and back are not exact: a margin shown unchanged stays as
    // stored and does not mark the document edited.
    if (std::abs(field(print, side) - points) < 1e-9)
        return;
    field(print, side) = points;
    settings->printSettings(print);
}

void setJobMargin(PrintInfo& info, Side side, double points)
{
    switch (side) {
    case Side::Top:
        return info.setTopMargin(points);
    case Side::Bottom:
        return info.setBottomMargin(points);
    case Side::Left:
        return info.setLeftMargin(points);
    case Side::Right:
        return info.setRightMargin(points);
    }
}

} // namespace

PageMarginsModel::PageMarginsModel(ProjectDocument* printDocument, ProjectDocument* mainDocument, PrintInfo& info,
                                   const QLocale& locale)
    : m_printDocument(nullptr)
    , m_mainDocument(mainDocument)
    , m_info(info)
    , m_formatter(locale)
{
    setPrintDocument(printDocument);
}

void PageMarginsModel::setPrintDocument(ProjectDocument* printDocument)
{
    m_printDocument = printDocument;
    reload();
}

void PageMarginsModel::reload()
{
    // The job fitted the stored margins to its paper; they are written
    // back only when the user sets one.
    m_marges[index(Side::Top)] = m_info.topMargin() / CVLengthFormatter::PointsPerMetre;
    m_marges[index(Side::Bottom)] = m_info.bottomMargin() / CVLengthFormatter::PointsPerMetre;
    m_marges[index(Side::Left)] = m_info.leftMargin() / CVLengthFormatter::PointsPerMetre;
    m_marges[index(Side::Right)] = m_info.rightMargin() / CVLengthFormatter::PointsPerMetre;
}

double PageMarginsModel::maximumMarge(Side side) const
{
    // The cached opposite margin goes to points for the limit and the result back to metres. On
    // upright A4, 842 points high, a bottom margin of 54 allows a top margin of 842 - 72 - 54 =
    // 716 points, about 0.2526 m.
    const QSizeF paper = m_info.paperSize();
    const double opposite = marge(side == Side::Top      ? Side::Bottom
                                  : side == Side::Bottom ? Side::Top
                                  : side == Side::Left   ? Side::Right
                                                         : Side::Left);
    const bool vertical = side == Side::Top || side == Side::Bottom;
    return PrintInfo::marginLimit(vertical ? paper.height() : paper.width(),
                                  opposite * CVLengthFormatter::PointsPerMetre)
        / CVLengthFormatter::PointsPerMetre;
}

double PageMarginsModel::stepperIncrement() const
{
    return m_formatter.usesMetricSystem() ? 0.005 : 18.0 / CVLengthFormatter::PointsPerMetre;
}

void PageMarginsModel::setMarge(Side side, double metres)
{
    // std::clamp lets NaN through, as its comparisons with NaN are false, so NaN has to stop here.
    // An infinite length needs no such test: it becomes the maximum.
    if (std::isnan(metres))
        return;
    metres = std::clamp(metres, 0.0, maximumMarge(side));
    const double points = metres * CVLengthFormatter::PointsPerMetre;
    store(m_printDocument, side, points);
    store(m_mainDocument, side, points);
    // The documents are written even when the shown value is unchanged: a margin the job had
    // shrunk to its paper is then stored as shown. The job already holds that value and keeps its
    // exact points.
    if (metres != m_marges[index(side)])
        setJobMargin(m_info, side, points);
    m_marges[index(side)] = metres;
}

QString PageMarginsModel::setMargeText(Side side, const QString& text)
{
    const CVLengthFormatter::Reading reading = m_formatter.getObjectValue(text);
    if (!reading.metres)
        return reading.error;
    setMarge(side, *reading.metres);
    return {};
}
