/*
 * Turns a print job into painted sheets. print() sets the printer's layout, counts the job's
 * pages, cuts the requested ranges to them and settles the number of copies; printPages() then
 * runs the painter over the ranges and calls paintPage() for each sheet. The preview enters at
 * printPages() with its own range, so that method sets the layout and counts the pages again.
 * Failures come back as false, with a text if the caller passed a place for it.
 */
#include "PrintPagePainter.h"

#include "PrintOrginizer.h"
#include "PrintableView.h"

#include <QCoreApplication>
#include <QPageRanges>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <climits>

QPageLayout PrintPagePainter::pageLayout(const PrintInfo& info)
{
    QPageLayout layout(info.paper(), info.isLandscape() ? QPageLayout::Landscape : QPageLayout::Portrait,
                       info.margins(), QPageLayout::Point);
    // The margins are the job's to keep: printers and the preview place
    // the sheet's origin at the paper's corner.
    layout.setMode(QPageLayout::FullPageMode);
    return layout;
}

void PrintPagePainter::paintPage(QPainter& painter, double devicePerPoint, const Job& job, const QRectF& printFrame,
                                 qint64 page, qint64 pageCount)
{
    const PrintInfo& info = job.info;
    const double scale = PrintOrginizer::scalePrint(info);
    painter.save();
    painter.scale(devicePerPoint, devicePerPoint);

    const auto placed = PrintOrginizer::rectForPage(info, printFrame, job.view.boundsSize(), page);
    // A page with no valid rectangle gets no content but still gets its header and footer.
    if (placed && placed->rect.isValid()) {
        painter.save();
        // The order matters: the margins are in points, so they are applied before the scale. With
        // a left margin of 36 and a scale of 0.5, a spot 100 units right of the rectangle's edge
        // lands at 36 + 50 = 86 points.
        painter.translate(info.leftMargin(), info.topMargin());
        painter.scale(scale, scale);
        painter.translate(-placed->rect.topLeft());
        // Intersecting keeps a clip the caller has already set on the painter.
        painter.setClipRect(placed->rect, Qt::IntersectClip);
        job.view.drawRect(painter, placed->rect);
        painter.restore();
    }

    // The header and footer draw in the sheet's space, points / scale.
    painter.scale(scale, scale);
    PrintHeaderSource source{job.view.printDocument(), job.mainFilePath, page, pageCount, job.now};
    PrintOrginizer::drawHeader(painter, info, source, false);
    PrintOrginizer::drawHeader(painter, info, source, true);
    painter.restore();
}

std::vector<PrintPagePainter::PageRange> PrintPagePainter::requestedPages(const QPrinter& printer,
                                                                          qint64 pageCount)
{
    std::vector<PageRange> pages;
    const QPageRanges ranges = printer.pageRanges();
    // A job without pages gives an empty list, which print() reports as an error.
    if (printer.printRange() != QPrinter::PageRange || ranges.isEmpty()) {
        if (pageCount > 0)
            pages.push_back({1, pageCount});
        return pages;
    }
    for (const QPageRanges::Range& range : ranges.toRangeList()) {
        // In a job of 8 pages, 3 to 20 becomes 3 to 8, while 10 to 20 becomes 10 to 8 and is
        // dropped below.
        const PageRange cut{std::max<qint64>(range.from, 1), std::min<qint64>(range.to, pageCount)};
        if (cut.first <= cut.last)
            pages.push_back(cut);
    }
    return pages;
}

bool PrintPagePainter::print(QPrinter& printer, const Job& job, QString* error)
{
    printer.setFullPage(true);
    printer.setPageLayout(pageLayout(job.info));
    const qint64 count = PrintOrginizer::pageCount(job.info, job.view.printFrame());
    const std::vector<PageRange> pages = requestedPages(printer, count);
    if (pages.empty()) {
        if (error)
            *error = QCoreApplication::translate("PrintPagePainter", "No page of the %n pages lies in the range.",
                                                 nullptr, static_cast<int>(std::min<qint64>(count, INT_MAX)));
        return false;
    }
    // A printer that makes the copies itself gets one pass; otherwise it would multiply copies
    // already repeated here.
    return printPages(printer, job, pages, printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount()),
                      error);
}

bool PrintPagePainter::printPages(QPrinter& printer, const Job& job, const std::vector<PageRange>& pages, int copies,
                                  QString* error)
{
    const QString file = printer.outputFileName();
    // Names the target in the final error: the file if there is one, else the printer.
    const QString device = file.isEmpty() ? printer.printerName() : file;
    const auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    // Set before the painter begins, because a printer cannot take a new page layout freely while
    // it is printing.
    printer.setFullPage(true);
    printer.setPageLayout(pageLayout(job.info));
    const QRectF frame = job.view.printFrame();
    const qint64 count = PrintOrginizer::pageCount(job.info, frame);

    QPainter painter;
    if (!painter.begin(&printer)) {
        return fail(file.isEmpty()
                        ? QCoreApplication::translate("PrintPagePainter", "The printer could not be opened.")
                        : QCoreApplication::translate("PrintPagePainter", "“%1” could not be written.").arg(file));
    }
    // Device pixels per point from the same sheet measured twice: 612 points that are 5100 pixels
    // wide give about 8.33.
    const QRectF sheet = printer.paperRect(QPrinter::DevicePixel);
    const double points = printer.paperRect(QPrinter::Point).width();
    const double devicePerPoint = points > 0 ? sheet.width() / points : 1.0;
    bool first = true;
    for (int copy = 0; copy < copies; ++copy) {
        // The whole set is repeated for each copy, so two copies of pages 1 to 3 come out as 1, 2,
        // 3, 1, 2, 3.
        for (const PageRange& range : pages) {
            for (qint64 page = std::max<qint64>(range.first, 1); page <= std::min(range.last, count); ++page) {
                // begin() has already opened the first sheet; calling newPage() for it too would
                // put a blank one in front.
                if (!first && !printer.newPage()) {
                    painter.end();
                    return fail(QCoreApplication::translate("PrintPagePainter", "The printer stopped at page %1.")
                                    .arg(page));
                }
                first = false;
                paintPage(painter, devicePerPoint, job, frame, page, count);
            }
        }
    }
    // A printer may take the job and fail only when it is handed over.
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        return fail(device.isEmpty()
                        ? QCoreApplication::translate("PrintPagePainter", "The printer could not finish the job.")
                        : QCoreApplication::translate("PrintPagePainter", "“%1” could not finish the job.")
                              .arg(device));
    return true;
}
