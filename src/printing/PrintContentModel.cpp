/*
 * Keeps one scale in step between the dialog, two documents and the job, and derives the page
 * counts from it. A wanted page count is turned into a scale by fitPages() and then takes the same
 * path as a typed scale through setContentScale(), where the documents are written. The counts are
 * a cache that countPages() refreshes after a new frame, document, scale or count, so a paper or
 * margin change made in the shared job shows only after one of these calls.
 */
#include "PrintContentModel.h"

#include "PrintOrginizer.h"
#include "ProjectDocument.h"

#include <algorithm>
#include <cmath>

namespace {

// Counts only pages filled whole: content 600 wide on 523 printable points gives 600 / 523 * 10 =
// 11.47, so 11. The cap of 1e9 comes before the cast, which is undefined for a double out of
// range.
qint64 pagesAtLargestScale(double extent, double printable)
{
    if (!std::isfinite(extent) || extent <= 0.0)
        return 0;
    return static_cast<qint64>(std::min(std::floor(extent / printable * PrintInfo::MaximumScale), 1e9));
}

} // namespace

PrintContentModel::PrintContentModel(ProjectDocument* printDocument, ProjectDocument* mainDocument, PrintInfo& info)
    : m_printDocument(nullptr)
    , m_mainDocument(mainDocument)
    , m_info(info)
{
    setPrintDocument(printDocument);
}

void PrintContentModel::setContentFrame(const QRectF& frame)
{
    m_frame = frame;
    countPages();
}

void PrintContentModel::setPrintDocument(ProjectDocument* printDocument)
{
    m_printDocument = printDocument;
    // Without a document or its settings the present scale stays in force.
    const ProjectSettings* settings = printDocument ? printDocument->projectSettings() : nullptr;
    // A stored scale the job cannot use prints at 1.0; the page shows that,
    // and it is written only when the user chooses a scale.
    m_contentScale = settings ? PrintInfo::usableScale(settings->printSettings().nsScalingFactor) : m_contentScale;
    m_info.setScalingFactor(m_contentScale);
    countPages();
}

void PrintContentModel::storeScale(ProjectDocument* document, double scale) const
{
    ProjectSettings* settings = document ? document->projectSettings() : nullptr;
    if (!settings)
        return;
    PrintSettings print = settings->printSettings();
    print.nsScalingFactor = scale;
    settings->printSettings(print);
}

void PrintContentModel::setContentScale(double scale)
{
    // A scale that is no number prints at full size.
    if (std::isnan(scale))
        scale = 1.0;
    // Scales computed from page counts arrive here too, and may be zero, negative or huge; they
    // end at 0.01 or 10.
    scale = std::clamp(scale, PrintInfo::MinimumScale, PrintInfo::MaximumScale);
    storeScale(m_printDocument, scale);
    storeScale(m_mainDocument, scale);
    m_info.setScalingFactor(scale);
    m_contentScale = scale;
    countPages();
}

void PrintContentModel::countPages()
{
    m_contentWidth = PrintOrginizer::columnsFromRect(m_info, m_frame, m_contentScale);
    m_contentHeight = PrintOrginizer::rowsFromRect(m_info, m_frame, m_contentScale);
}

std::optional<double> PrintContentModel::scaleForPages(double printable, double extent, qint64 pages)
{
    if (!std::isfinite(extent) || extent <= 0.0)
        return std::nullopt;
    if (pages <= 0)
        return PrintInfo::MinimumScale;
    // Taking off 0.02 keeps the content from spilling onto one more page. Content 1046 wide on 3
    // pages of 523 gives 1.5 - 0.02 = 1.48; a page then shows about 353.4, and 1046 / 353.4 = 2.96
    // rounds up to 3.
    return printable / (extent / static_cast<double>(pages)) - 0.02;
}

void PrintContentModel::setContentWidth(qint64 pages)
{
    fitPages(Qt::Horizontal, pages);
}

void PrintContentModel::setContentHeight(qint64 pages)
{
    fitPages(Qt::Vertical, pages);
}

void PrintContentModel::fitPages(Qt::Orientation axis, qint64 pages)
{
    const bool across = axis == Qt::Horizontal;
    // Counted afresh from the job, since the cached count may predate a margin change. A count
    // that already holds keeps the scale; otherwise entering it again could lower the scale by
    // 0.02 and write the documents for nothing.
    const qint64 now = across ? PrintOrginizer::columnsFromRect(m_info, m_frame, m_contentScale)
                              : PrintOrginizer::rowsFromRect(m_info, m_frame, m_contentScale);
    const QSizeF printable = PrintOrginizer::printListSize(m_info);
    const std::optional<double> scale =
        now == pages ? std::nullopt
                     : scaleForPages(across ? printable.width() : printable.height(),
                                     across ? m_frame.width() : m_frame.height(), pages);
    if (scale)
        setContentScale(*scale);
    else
        countPages();
}

qint64 PrintContentModel::widthStepperMaximum() const
{
    return pagesAtLargestScale(m_frame.width(), PrintOrginizer::printListSize(m_info).width());
}

qint64 PrintContentModel::heightStepperMaximum() const
{
    return pagesAtLargestScale(m_frame.height(), PrintOrginizer::printListSize(m_info).height());
}
