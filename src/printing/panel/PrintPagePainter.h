#pragma once

#include "PrintInfo.h"

#include <QDateTime>
#include <QPageLayout>
#include <QRectF>
#include <QString>

#include <vector>

class PrintableView;
class QPainter;
class QPrinter;

// Paints the pages of a PrintableView on a printer, a PDF printer or the
// print dialog's preview: each page its own rectangle of the view, scaled
// into the margins and clipped to it, with the document's header and footer
// around it.
class PrintPagePainter {
public:
    // What every page of one job shares.
    struct Job {
        const PrintInfo& info;
        PrintableView& view;
        // The file of the document the user opened; empty when unsaved.
        QString mainFilePath;
        QDateTime now = QDateTime::currentDateTime();
    };

    // The printer's layout for the job: its paper and orientation, its
    // margins, in full-page mode: the pages are painted on the whole sheet.
    static QPageLayout pageLayout(const PrintInfo& info);

    // Page `page` (from 1) of `pageCount` over `printFrame`. The painter
    // stands at the sheet's top left in device units, `devicePerPoint` of
    // them to a point.
    static void paintPage(QPainter& painter, double devicePerPoint, const Job& job, const QRectF& printFrame,
                          qint64 page, qint64 pageCount);

    // Pages `first` to `last` of a job, both counted from 1.
    struct PageRange {
        qint64 first = 1;
        qint64 last = 0;
        bool operator==(const PageRange&) const = default;
    };

    // The pages of a job of `pageCount` the printer asks for, in order: its
    // page ranges cut to the job, or all of them. Ranges, not pages: a job
    // may have millions.
    static std::vector<PageRange> requestedPages(const QPrinter& printer, qint64 pageCount);

    // Prints the requested pages on `printer`, whose layout is set from the
    // job first; the copies are repeated here when the printer cannot.
    // False, with the reason, when the printer cannot be painted on, fails
    // or no page lies in the range asked for.
    static bool print(QPrinter& printer, const Job& job, QString* error);
    // Prints `pages` (within the job) once each, as print does.
    static bool printPages(QPrinter& printer, const Job& job, const std::vector<PageRange>& pages, int copies,
                           QString* error);
};
