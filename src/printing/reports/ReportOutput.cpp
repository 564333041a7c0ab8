#include "ReportOutput.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QDir>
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

// One piece of a report on pages of its own. The text is laid out as one
// long page and cut between rows: the layout's own pagination of a table
// takes many times longer, and pieces keep each layout short.
bool paintPiece(const QString& html, const QRectF& page, QPagedPaintDevice& device, QPainter& painter)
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
    bool first = true;
    while (top < height - 0.5) {
        const double limit = top + page.height();
        const auto after = std::upper_bound(breaks.begin(), breaks.end(), limit);
        // A row taller than a page is cut where the page ends.
        const double bottom = after != breaks.begin() && *(after - 1) > top + 1.0 ? *(after - 1) : std::min(limit, height);
        if (!first && !device.newPage())
            return false;
        first = false;
        const QRectF shown(0, top, page.width(), bottom - top);
        painter.save();
        painter.translate(0, -top);
        painter.setClipRect(shown);
        context.clip = shown;
        document.documentLayout()->draw(&painter, context);
        painter.restore();
        top = bottom;
    }
    return true;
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

Result paint(const HTMLReport& report, QPagedPaintDevice& device, const Progress& progress)
{
    const QRectF page = device.pageLayout().paintRect(QPageLayout::Point);
    if (page.width() <= 0 || page.height() <= 0)
        return Result::Failed;
    QPainter painter;
    if (!painter.begin(&device))
        return Result::Failed;
    painter.scale(device.logicalDpiX() / 72.0, device.logicalDpiY() / 72.0);
    const int pieces = report.pieceCount(RowsPerPiece);
    for (int index = 0; index < pieces; ++index) {
        if (index > 0 && !device.newPage()) {
            painter.end();
            return Result::Failed;
        }
        if (!paintPiece(report.piece(index, RowsPerPiece), page, device, painter)) {
            painter.end();
            return Result::Failed;
        }
        if (progress && !progress(index + 1, pieces)) {
            painter.end();
            return Result::Cancelled;
        }
    }
    return painter.end() ? Result::Done : Result::Failed;
}

Result savePDF(const HTMLReport& report, const QString& path, const QPageLayout& layout, const Progress& progress,
               QString* error)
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
        result = paint(report, writer, progress);
    }
    if (result == Result::Done && file.commit())
        return Result::Done;
    if (result == Result::Done)
        result = Result::Failed;
    if (result == Result::Failed && error)
        *error = failureMessage(path, file.errorString().isEmpty() ? tr("The pages could not be written.")
                                                                  : file.errorString());
    file.cancelWriting();
    return result;
}

} // namespace ReportOutput
