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
    if (placed && placed->rect.isValid()) {
        painter.save();
        painter.translate(info.leftMargin(), info.topMargin());
        painter.scale(scale, scale);
        painter.translate(-placed->rect.topLeft());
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

std::vector<qint64> PrintPagePainter::requestedPages(const QPrinter& printer, qint64 pageCount)
{
    std::vector<qint64> pages;
    const QPageRanges ranges = printer.pageRanges();
    if (printer.printRange() != QPrinter::PageRange || ranges.isEmpty()) {
        for (qint64 page = 1; page <= pageCount; ++page)
            pages.push_back(page);
        return pages;
    }
    for (const QPageRanges::Range& range : ranges.toRangeList()) {
        for (qint64 page = std::max<qint64>(range.from, 1); page <= std::min<qint64>(range.to, pageCount); ++page)
            pages.push_back(page);
    }
    return pages;
}

bool PrintPagePainter::print(QPrinter& printer, const Job& job, QString* error)
{
    const auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    printer.setFullPage(true);
    printer.setPageLayout(pageLayout(job.info));

    const QRectF frame = job.view.printFrame();
    const qint64 count = PrintOrginizer::pageCount(job.info, frame);
    const std::vector<qint64> pages = requestedPages(printer, count);
    if (pages.empty())
        return fail(QCoreApplication::translate("PrintPagePainter", "No page of the %n pages lies in the range.",
                                                nullptr, static_cast<int>(std::min<qint64>(count, INT_MAX))));

    QPainter painter;
    if (!painter.begin(&printer)) {
        const QString file = printer.outputFileName();
        return fail(file.isEmpty()
                        ? QCoreApplication::translate("PrintPagePainter", "The printer could not be opened.")
                        : QCoreApplication::translate("PrintPagePainter", "“%1” could not be written.").arg(file));
    }
    const QRectF sheet = printer.paperRect(QPrinter::DevicePixel);
    const double points = printer.paperRect(QPrinter::Point).width();
    const double devicePerPoint = points > 0 ? sheet.width() / points : 1.0;
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    bool first = true;
    for (int copy = 0; copy < copies; ++copy) {
        for (qint64 page : pages) {
            if (!first && !printer.newPage()) {
                painter.end();
                return fail(QCoreApplication::translate("PrintPagePainter", "The printer stopped at page %1.")
                                .arg(page));
            }
            first = false;
            paintPage(painter, devicePerPoint, job, frame, page, count);
        }
    }
    if (!painter.end())
        return fail(QCoreApplication::translate("PrintPagePainter", "The printer could not finish the job."));
    return true;
}
