#pragma once

#include "HTMLReport.h"

#include <QByteArray>
#include <QPageLayout>
#include <QPageRanges>
#include <QString>

#include <functional>
#include <optional>

class QPagedPaintDevice;
class QPrinter;

// Writing a report out: as HTML bytes, as printed pages, as a PDF file.
// Files go through QSaveFile, so a failed or cancelled write leaves the
// previous file as it was and nothing half-written.
namespace ReportOutput {

// Told how many of the steps are done (a step is one piece of the report);
// answers false to stop.
using Progress = std::function<bool(int done, int total)>;

// NothingChosen: none of the chosen pages is in the report.
enum class Result { Done, Cancelled, Failed, NothingChosen };

// Which pages of the laid-out report reach the paper, and how often.
struct PageChoice {
    QPageRanges ranges; // empty: every page
    int copies = 1;
    bool collate = true; // whole report per copy, else each page `copies` times
};
// What the device asks for: its page ranges (a printer's only when its
// print range says so), and a printer's copies where Qt leaves them to the
// application.
PageChoice pageChoice(const QPagedPaintDevice& device);

// The text as UTF-16 little-endian with its byte order mark.
QByteArray htmlBytes(const QString& html);

// Empty on success, else the message to show, naming the file; also empty
// when `progress` stopped the write, which then leaves no file behind.
QString saveHTML(const QString& html, const QString& path, const Progress& progress = {});

// A4 landscape with half-inch margins: the reports' paper unless the user
// chooses another in the print dialog.
QPageLayout reportPageLayout();
// A new printer for one job, set to the reports' paper, at full scale.
void prepare(QPrinter& printer);

// Rows of a report laid out at a time when printing; each piece starts on a
// new page with the table's header row.
inline constexpr int RowsPerPiece = 200;

// Lays the report out at the page's width (one layout point to one point of
// paper) and paints it page by page on the device, a piece at a time: the
// pages `choice` names (by default the device's own choice). A printer job
// that is cancelled or fails is aborted, and a printer writing a file
// leaves none.
Result paint(const HTMLReport& report, QPagedPaintDevice& device, const Progress& progress);
Result paint(const HTMLReport& report, QPagedPaintDevice& device, const Progress& progress, const PageChoice& choice);
// A text printed whole.
Result paint(const QString& html, QPagedPaintDevice& device, const Progress& progress);

// The report as a PDF file on `layout`'s paper, the pages `choice` names.
// `error` gets the message for a failure.
Result savePDF(const HTMLReport& report, const QString& path, const QPageLayout& layout, const Progress& progress,
               QString* error, const PageChoice& choice = {});

// Why a choice of pages printed nothing.
QString nothingChosenMessage();

// The message for a file that could not be written.
QString failureMessage(const QString& path, const QString& reason);

} // namespace ReportOutput
