#include "ReportOutput.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>

namespace ReportOutput {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("ReportOutput", text);
}

// Fonts are measured at 72 dots per inch, so one layout unit is one point
// and the report prints at 100 % whatever the device's resolution.
QImage& pointDevice()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        const int dotsPerMeter = qRound(72.0 / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

// Where pages may end: above each table row, so no row is cut.
std::vector<double> rowTops(const QTextDocument& document)
{
    std::vector<double> tops;
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        const auto* table = qobject_cast<QTextTable*>(frame);
        if (!table)
            continue;
        for (int row = 0; row < table->rows(); ++row) {
            const QTextTableCell cell = table->cellAt(row, 0);
            const double padding = cell.format().toTableCellFormat().topPadding();
            tops.push_back(layout->blockBoundingRect(cell.firstCursorPosition().block()).top() - padding - 1.0);
        }
    }
    std::sort(tops.begin(), tops.end());
    return tops;
}

// Hands the laid-out pages to the device: every page of the report is
// counted, and only the chosen ones start a page on the device. The painter
// begins with the first of them, so a choice that names no page of the
// report starts no job.
class Pages {
public:
    Pages(QPagedPaintDevice& device, QPainter& painter, const PageChoice& choice)
        : m_device(device)
        , m_painter(painter)
        , m_choice(choice)
    {
    }

    // The next page of the report, drawn by `draw` on each copy printed
    // now. False when the device failed.
    bool next(const std::function<void()>& draw)
    {
        ++m_number;
        if (!m_choice.ranges.isEmpty() && !m_choice.ranges.contains(m_number))
            return true;
        const int times = m_choice.collate ? 1 : std::max(1, m_choice.copies);
        for (int copy = 0; copy < times; ++copy) {
            if (!start())
                return false;
            draw();
        }
        return true;
    }
    bool start()
    {
        if (m_begun)
            return m_device.newPage();
        if (!m_painter.begin(&m_device))
            return false;
        m_begun = true;
        m_painter.scale(m_device.logicalDpiX() / 72.0, m_device.logicalDpiY() / 72.0);
        return true;
    }
    // The last chosen page is done: the rest need not be laid out.
    bool pastChoice() const { return !m_choice.ranges.isEmpty() && m_number >= m_choice.ranges.lastPage(); }
    void restart() { m_number = 0; }
    bool begun() const { return m_begun; }

private:
    QPagedPaintDevice& m_device;
    QPainter& m_painter;
    const PageChoice& m_choice;
    int m_number = 0;
    bool m_begun = false;
};

// One piece of a report on pages of its own. The text is laid out as one
// long page and cut between rows: the layout's own pagination of a table
// takes many times longer, and pieces keep each layout short.
bool paintPiece(const QString& html, const QRectF& page, Pages& pages, QPainter& painter)
{
    QTextDocument document;
    document.documentLayout()->setPaintDevice(&pointDevice());
    // Glyphs hinted to a 72-dpi grid would space the scaled-up text unevenly.
    QFont font = document.defaultFont();
    font.setHintingPreference(QFont::PreferNoHinting);
    document.setDefaultFont(font);
    document.setHtml(html);
    document.setTextWidth(page.width());
    const double height = document.documentLayout()->documentSize().height();
    std::vector<double> breaks = rowTops(document);
    breaks.push_back(height);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, Qt::black);
    double top = 0.0;
    while (top < height - 0.5 && !pages.pastChoice()) {
        const double limit = top + page.height();
        const auto after = std::upper_bound(breaks.begin(), breaks.end(), limit);
        // A row taller than a page is cut where the page ends.
        const double bottom = after != breaks.begin() && *(after - 1) > top + 1.0 ? *(after - 1) : std::min(limit, height);
        const QRectF shown(0, top, page.width(), bottom - top);
        const bool drawn = pages.next([&] {
            painter.save();
            painter.translate(0, -top);
            painter.setClipRect(shown);
            context.clip = shown;
            document.documentLayout()->draw(&painter, context);
            painter.restore();
        });
        if (!drawn)
            return false;
        top = bottom;
    }
    return true;
}

// A job cancelled or failed: a printer's job is aborted so the pages done
// so far are not printed, and a printer writing a file leaves none (its
// file was emptied when the job began).
void abandon(QPagedPaintDevice& device, QPainter& painter, bool begun)
{
    auto* printer = dynamic_cast<QPrinter*>(&device);
    if (printer && begun)
        printer->abort();
    if (painter.isActive())
        painter.end();
    if (printer && begun && printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty())
        QFile::remove(printer->outputFileName());
}

} // namespace

QByteArray htmlBytes(const QString& html)
{
    QByteArray bytes;
    bytes.reserve(2 + html.size() * 2);
    bytes.append(char(0xFF)).append(char(0xFE));
    for (const QChar c : html) {
        const char16_t unit = c.unicode();
        bytes.append(char(unit & 0xFF)).append(char(unit >> 8));
    }
    return bytes;
}

QString nothingChosenMessage()
{
    return tr("None of the chosen pages is in the report.");
}

QString failureMessage(const QString& path, const QString& reason)
{
    return tr("The report could not be saved as \u201C%1\u201D in the folder \u201C%2\u201D: %3")
        .arg(QFileInfo(path).fileName(), QDir::toNativeSeparators(QFileInfo(path).absolutePath()), reason);
}

QString saveHTML(const QString& html, const QString& path, const Progress& progress)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failureMessage(path, file.errorString());
    const QByteArray bytes = htmlBytes(html);
    // Written in slices, so a long report can be stopped on the way.
    constexpr qsizetype slice = 1 << 20;
    const int total = static_cast<int>((bytes.size() + slice - 1) / slice);
    for (qsizetype at = 0; at < bytes.size(); at += slice) {
        const qsizetype length = std::min(slice, bytes.size() - at);
        if (file.write(bytes.constData() + at, length) != length) {
            const QString reason = file.errorString();
            file.cancelWriting();
            return failureMessage(path, reason);
        }
        if (progress && !progress(static_cast<int>(at / slice) + 1, total)) {
            file.cancelWriting();
            return QString();
        }
    }
    if (!file.commit())
        return failureMessage(path, file.errorString());
    return QString();
}

QPageLayout reportPageLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(36, 36, 36, 36),
                       QPageLayout::Point);
}

void prepare(QPrinter& printer)
{
    printer.setPageLayout(reportPageLayout());
    printer.setFullPage(false);
}

Result paint(const QString& html, QPagedPaintDevice& device, const Progress& progress)
{
    HTMLReport whole;
    whole.head = html;
    return paint(whole, device, progress);
}

PageChoice pageChoice(const QPagedPaintDevice& device)
{
    PageChoice choice;
    const auto* printer = dynamic_cast<const QPrinter*>(&device);
    if (!printer || printer->printRange() == QPrinter::PageRange)
        choice.ranges = device.pageRanges();
    if (printer && !printer->supportsMultipleCopies()) {
        choice.copies = std::max(1, printer->copyCount());
        choice.collate = printer->collateCopies();
    }
    return choice;
}

Result paint(const HTMLReport& report, QPagedPaintDevice& device, const Progress& progress)
{
    return paint(report, device, progress, pageChoice(device));
}

Result paint(const HTMLReport& report, QPagedPaintDevice& device, const Progress& progress, const PageChoice& choice)
{
    const QRectF page = device.pageLayout().paintRect(QPageLayout::Point);
    if (page.width() <= 0 || page.height() <= 0)
        return Result::Failed;
    QPainter painter;
    Pages pages(device, painter, choice);
    const int pieces = report.pieceCount(RowsPerPiece);
    const int copies = choice.collate ? std::max(1, choice.copies) : 1;
    Result result = Result::Done;
    for (int copy = 0; copy < copies && result == Result::Done; ++copy) {
        pages.restart();
        for (int index = 0; index < pieces && !pages.pastChoice(); ++index) {
            if (!paintPiece(report.piece(index, RowsPerPiece), page, pages, painter)) {
                result = Result::Failed;
                break;
            }
            if (progress && !progress(copy * pieces + index + 1, copies * pieces)) {
                result = Result::Cancelled;
                break;
            }
        }
    }
    if (result == Result::Done && !pages.begun()) {
        // An empty report still prints its one page; a choice of pages
        // beyond the report prints nothing.
        if (!choice.ranges.isEmpty())
            return Result::NothingChosen;
        if (!pages.start())
            result = Result::Failed;
    }
    if (result == Result::Done)
        return painter.end() ? Result::Done : Result::Failed;
    abandon(device, painter, pages.begun());
    return result;
}

Result savePDF(const HTMLReport& report, const QString& path, const QPageLayout& layout, const Progress& progress,
               QString* error, const PageChoice& choice)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = failureMessage(path, file.errorString());
        return Result::Failed;
    }
    Result result = Result::Failed;
    {
        QPdfWriter writer(&file);
        writer.setPageLayout(layout);
        writer.setCreator(QCoreApplication::applicationName());
        result = paint(report, writer, progress, choice);
    }
    if (result == Result::Done && file.commit())
        return Result::Done;
    if (result == Result::Done)
        result = Result::Failed;
    if (result == Result::Failed && error)
        *error = failureMessage(path, file.errorString().isEmpty() ? tr("The pages could not be written.")
                                                                  : file.errorString());
    if (result == Result::NothingChosen && error)
        *error = failureMessage(path, nothingChosenMessage());
    file.cancelWriting();
    return result;
}

} // namespace ReportOutput
