/*
 * Divides a printed region into pages and lays out and paints the header and footer of a page. The
 * paper less its margins, divided by the scale, is what one page shows in view units; pagesAlong()
 * turns that into counts, and rectForPage() picks one cell of the resulting grid. For a header,
 * drawHeader() resolves the three slots to texts, headerLayout() gives them boxes in the margin
 * and fittedLines() wraps and cuts each text to its box. Paper lengths and the font size are
 * divided by the scale too, so drawing at that scale brings them back to their size in points.
 */
#include "PrintOrginizer.h"

#include "ProjectDocument.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLocale>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// More pages than any job could print; keeps the counts in range for a
// content of absurd size.
constexpr double MaximumPages = 1e9;

// The extent a page shows at `scale`; a scale a job cannot use counts 1.0.
double shownExtent(double printable, double scale)
{
    return printable / PrintInfo::usableScale(scale);
}

} // namespace

// With the default margins upright A4 leaves 595 - 36 - 36 = 523 by 842 - 54 - 54 = 734 points.
// PrintInfo keeps at least 72 each way, so neither side can reach 0.
QSizeF PrintOrginizer::printListSize(const PrintInfo& info)
{
    const QSizeF paper = info.paperSize();
    return {paper.width() - info.leftMargin() - info.rightMargin(),
            paper.height() - info.topMargin() - info.bottomMargin()};
}

double PrintOrginizer::printWidth(const PrintInfo& info, double scale)
{
    return shownExtent(printListSize(info).width(), scale);
}

double PrintOrginizer::printHeight(const PrintInfo& info, double scale)
{
    return shownExtent(printListSize(info).height(), scale);
}

qint64 PrintOrginizer::pagesAlong(double extent, double page)
{
    Q_ASSERT(page > 0);
    // Empty or unbounded content still takes one page. The negated comparison also catches a NaN
    // page size, which matters where the assertion is compiled out.
    if (!std::isfinite(extent) || extent <= 0.0 || !(page > 0.0))
        return 1;
    // A remainder under a billionth of a page is the rounding of the
    // division (523 / 10 is not exact), not content: it makes no page.
    const double quotient = extent / page;
    // The tolerance grows with the count. 1046 / 523 is exactly 2 pages, while 1050 / 523 = 2.008
    // is a real remainder and makes 3.
    const double nearest = std::round(quotient);
    const double pages =
        std::abs(quotient - nearest) <= 1e-9 * std::max(1.0, nearest) ? nearest : std::ceil(quotient);
    // A tiny extent can round to 0 pages, which the clamp lifts to 1; the upper bound keeps the
    // cast within range.
    return static_cast<qint64>(std::clamp(pages, 1.0, MaximumPages));
}

namespace {

// The job's pages over a printed region: their size in view units and how
// many run across and down.
struct PageGrid {
    double scale;
    double pageWidth;
    double pageHeight;
    qint64 columns;
    qint64 rows;
};

// Both pageCount() and rectForPage() start from this grid, so the count and the rectangles follow
// the same division.
PageGrid gridOf(const PrintInfo& info, const QRectF& printFrame)
{
    const double scale = PrintOrginizer::scalePrint(info);
    const double pageWidth = PrintOrginizer::printWidth(info);
    const double pageHeight = PrintOrginizer::printHeight(info);
    return {scale, pageWidth, pageHeight, PrintOrginizer::pagesAlong(printFrame.width(), pageWidth),
            PrintOrginizer::pagesAlong(printFrame.height(), pageHeight)};
}

// Across times down, in double precision: the counts may be huge.
double pagesOf(const PageGrid& grid)
{
    return static_cast<double>(grid.columns) * static_cast<double>(grid.rows);
}

} // namespace

qint64 PrintOrginizer::pageCount(const PrintInfo& info, const QRectF& printFrame)
{
    // Two counts of up to 1e9 each can multiply to 1e18, hence the cap before the cast.
    return static_cast<qint64>(std::min(pagesOf(gridOf(info, printFrame)), MaximumPages));
}

qint64 PrintOrginizer::columnsFromRect(const PrintInfo& info, const QRectF& rect, double scale)
{
    return pagesAlong(rect.width(), printWidth(info, scale));
}

qint64 PrintOrginizer::rowsFromRect(const PrintInfo& info, const QRectF& rect, double scale)
{
    return pagesAlong(rect.height(), printHeight(info, scale));
}

namespace {

// Gives the rectangle of one grid cell, with row and column counted from 0, and cuts it where the
// bounds end.
PrintOrginizer::PageRect placed(const PageGrid& grid, const QRectF& printFrame, const QSizeF& boundsSize, qint64 row,
                                qint64 column)
{
    PrintOrginizer::PageRect result;
    result.rect = QRectF(printFrame.x() + static_cast<double>(column) * grid.pageWidth,
                         printFrame.y() + static_cast<double>(row) * grid.pageHeight, grid.pageWidth, grid.pageHeight);
    // Scaled up, the page starts a point above and left of its rectangle.
    if (grid.scale > 1.0)
        result.boundsOrigin = result.rect.topLeft() - QPointF(1.0, 1.0);
    // An empty bounds size means no cut. The far edges are measured from boundsOrigin, so this has
    // to come after the origin is set; only width and height shrink, and the top left corner
    // stays.
    if (!boundsSize.isEmpty()) {
        const double right = result.boundsOrigin.x() + boundsSize.width();
        const double bottom = result.boundsOrigin.y() + boundsSize.height();
        if (grid.pageWidth > right - result.rect.x())
            result.rect.setWidth(right - result.rect.x());
        if (grid.pageHeight > bottom - result.rect.y())
            result.rect.setHeight(bottom - result.rect.y());
    }
    return result;
}

} // namespace

std::optional<PrintOrginizer::PageRect> PrintOrginizer::rectForPage(const PrintInfo& info, const QRectF& printFrame,
                                                                   const QSizeF& boundsSize, qint64 page)
{
    const PageGrid grid = gridOf(info, printFrame);
    // Pages count from 1; 0, a negative number or a page past the last has no rectangle.
    if (page < 1 || static_cast<double>(page) > pagesOf(grid))
        return std::nullopt;
    // Pages run across first, then down: with 3 columns page 5 gives 4 / 3 = 1 and 4 % 3 = 1, the
    // second row and second column.
    return placed(grid, printFrame, boundsSize, (page - 1) / grid.columns, (page - 1) % grid.columns);
}

QString PrintOrginizer::titleAttributeStringWithDocument(const ProjectDocument* document)
{
    const Project* project = document ? document->project() : nullptr;
    return project ? project->title() : QString();
}

QString PrintOrginizer::printTimeAttributeString(const QDateTime& now)
{
    return QLocale().toString(now, QLocale::ShortFormat);
}

QString PrintOrginizer::pageNumberAttributeString(const PrintHeaderSource& source)
{
    return QString::number(source.currentPage);
}

QString PrintOrginizer::pageCountAttributeString(const PrintHeaderSource& source)
{
    return QString::number(source.pageCount);
}

QString PrintOrginizer::pathFileAttributeStringWithDocument(const QString& mainFilePath)
{
    return mainFilePath;
}

QString PrintOrginizer::lastEditTimeAttributeStringWithDocument(const QString& mainFilePath, bool timeOfDay,
                                                                 const QDateTime& now)
{
    QDateTime edited;
    if (!mainFilePath.isEmpty())
        edited = QFileInfo(mainFilePath).lastModified();
    // An empty path or a file that does not exist leaves no valid time, and the current time
    // stands in.
    if (!edited.isValid())
        edited = now;
    const QLocale locale;
    return timeOfDay ? locale.toString(edited, QLocale::ShortFormat)
                     : locale.toString(edited.date(), QLocale::ShortFormat);
}

QString PrintOrginizer::attributeFromArray(const PrintHeaderSource& source, const PrintSettingsHeader::Slot& slot)
{
    // Only the first entry of a slot counts, and only if it is a tag. Any other content, like an
    // unknown identifier, yields an empty text, which headerLayout() treats as an absent part.
    if (slot.isEmpty() || slot.first().type() != PrintSettingsHeader::TagsType)
        return {};
    const QString identifier = slot.first().contents();
    if (identifier == PrintSettingsHeader::RVPrintTimeHeaderIdentifier)
        return printTimeAttributeString(source.now);
    if (identifier == PrintSettingsHeader::RVProjectTitleHeaderIdentifier)
        return titleAttributeStringWithDocument(source.document);
    if (identifier == PrintSettingsHeader::RVPageNumberHeaderIdentifier)
        return pageNumberAttributeString(source);
    if (identifier == PrintSettingsHeader::RVLastEditTimeHeaderIdentifier) {
        // Without settings the time of day is shown along with the date.
        const ProjectSettings* settings = source.document ? source.document->projectSettings() : nullptr;
        return lastEditTimeAttributeStringWithDocument(source.mainFilePath, !settings || settings->timeOfDay(),
                                                       source.now);
    }
    if (identifier == PrintSettingsHeader::RVPathFileHeaderIdentifier)
        return pathFileAttributeStringWithDocument(source.mainFilePath);
    if (identifier == PrintSettingsHeader::RVPageCountHeaderIdentifier)
        return pageCountAttributeString(source);
    return {};
}

QFont PrintOrginizer::headerFont(const PrintInfo& info)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // At a scale of 0.5 the font is 24 points, which drawing at half size brings back to 12.
    font.setPointSizeF(12.0 / scalePrint(info));
    return font;
}

namespace {

// A font that measures `units` high in the device's own units, whatever
// the device's resolution.
QFont fontForDevice(QFont font, QPaintDevice* device)
{
    // At 72 dots per inch a point equals one device unit, so that is the neutral value when there
    // is no device. At 96 a 12 point font becomes 9 points, which again covers 9 * 96 / 72 = 12
    // units.
    const int dpi = device ? device->logicalDpiY() : 72;
    if (dpi > 0)
        font.setPointSizeF(font.pointSizeF() * 72.0 / dpi);
    return font;
}

QRectF measured(const QFontMetricsF& metrics, const QString& text, double width, double height,
                Qt::Alignment alignment)
{
    // Absent text measures 0 by 0. Otherwise the result can be wider than the width given, because
    // wrapping does not split a long word; the caller therefore caps it.
    if (text.isEmpty())
        return {};
    return metrics.boundingRect(QRectF(0, 0, std::max(width, 0.0), std::max(height, 0.0)),
                                static_cast<int>(alignment) | Qt::TextWordWrap, text);
}

} // namespace

// Shares the width between the texts that are present. Each gets an equal column, a text shorter
// than its column lends the rest to a long left text and then to a long right one, and the centre
// takes what remains between them.
PrintOrginizer::HeaderLayout PrintOrginizer::headerLayout(const PrintInfo& info, const std::array<QString, 3>& texts,
                                                          bool footer, double indent, double heightIndent,
                                                          QPaintDevice* device)
{
    HeaderLayout parts;
    const Qt::Alignment alignments[3] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    int present = 0;
    for (int i = 0; i < 3; ++i) {
        parts[i].text = texts[i];
        parts[i].alignment = alignments[i];
        present += texts[i].isEmpty() ? 0 : 1;
    }
    // Leaving here also keeps the column width below from being divided by 0.
    if (present == 0)
        return parts;

    const double s = scalePrint(info);
    const QSizeF paper = info.paperSize();
    const double sheetHeight = paper.height() / s;
    // Distance from the sheet's outer edge to the near edge of the box, for header and footer
    // alike.
    const double line = heightIndent / s + 10.0;
    const double margin = (footer ? info.bottomMargin() : info.topMargin()) / s;
    const double available = margin - indent / s;
    const double width = (paper.width() - info.leftMargin() - info.rightMargin()) / s;
    const double n = present;
    // An equal share less the gaps. With a width of 523, a scale of 1, three texts and a
    // heightIndent of 5 it is 523 / 3 - (3 * 5 - 1), about 160.3.
    const double column = width / n - (n * heightIndent - 1.0) / s;
    const QFontMetricsF metrics(fontForDevice(headerFont(info), device), device);

    double natural[3];
    QRectF fitted[3];
    double spare = 0.0;
    for (int i = 0; i < 3; ++i) {
        // The natural width is what the text takes with the whole width to itself, the fitted size
        // what it takes wrapped into its column. Comparing the natural width with the column tells
        // whether a text lends or borrows space. Absent texts lend nothing, since the columns were
        // divided without them.
        natural[i] = std::min(measured(metrics, texts[i], width, available, alignments[i]).width(), width);
        fitted[i] = measured(metrics, texts[i], column, available, alignments[i]);
        fitted[i].setWidth(std::min(fitted[i].width(), column));
        if (!texts[i].isEmpty() && natural[i] < column)
            spare += column - natural[i];
    }

    const auto place = [&](HeaderPart& part, double left, double boxWidth, double boxHeight) {
        // A footer box grows upwards from its lower edge. On a sheet 842 high with a distance of
        // 15, a box 14 high starts at 842 - 15 - 14 = 813, a header box at 15.
        const double top = footer ? sheetHeight - line - boxHeight : line;
        part.box = QRectF(left, top, boxWidth, boxHeight);
        // A box taller than the whole margin is left out instead of running into the content.
        part.drawn = margin >= boxHeight;
    };

    double leftWidth = 0.0;
    if (!texts[0].isEmpty()) {
        leftWidth = fitted[0].width();
        // For a column of 160, natural widths of 220, 150 and 100 leave 10 + 60 = 70 spare. A left
        // text that wrapped to 150 wants 70 more, gets it all and fits on its natural 220. The box
        // height stays the one measured in the narrower column.
        if (natural[0] > column && spare != 0.0) {
            const double wanted = natural[0] - leftWidth;
            const double taken = std::min(wanted, spare);
            leftWidth += taken;
            spare -= taken;
        }
        place(parts[0], info.leftMargin() / s, leftWidth, fitted[0].height());
    }
    // Starts at the printable area's right edge and moves left by the width of the right text, if
    // there is one; the centre box ends relative to it. The right text can borrow only what the
    // left one has not taken.
    double right = (paper.width() - info.rightMargin()) / s;
    if (!texts[2].isEmpty()) {
        double rightWidth = fitted[2].width();
        if (natural[2] > column && spare != 0.0)
            rightWidth += std::min(natural[2] - rightWidth, spare);
        right -= rightWidth;
        place(parts[2], right, rightWidth, fitted[2].height());
    }
    // Placed last because it needs the inner edges of both neighbours. Its text is therefore
    // centred between them, which is not the middle of the paper when their widths differ.
    if (!texts[1].isEmpty()) {
        const double left = info.leftMargin() / s + leftWidth;
        place(parts[1], left + heightIndent / s, right - left - 2.0 * heightIndent / s, fitted[1].height());
    }
    return parts;
}

QStringList PrintOrginizer::fittedLines(const QString& text, const QFont& font, QPaintDevice* device, double width,
                                        double height)
{
    QStringList lines;
    if (text.isEmpty())
        return lines;
    // With a line spacing of 14 and a leading of 2, two lines measure 26, and (26 + 2) / 14 gives
    // room for 2. The small addition keeps rounding from losing a line that just fits, and one
    // line is given even in a box too low for it.
    const QFontMetricsF metrics(font, device);
    // n lines measure n line spacings less one leading.
    const int room = std::max(
        1, static_cast<int>(std::floor((height + std::max(metrics.leading(), 0.0)) / metrics.lineSpacing() + 1e-6)));
    QTextLayout layout(text, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width has to be set before the line's length is read, since it decides where the
        // line breaks.
        line.setLineWidth(std::max(width, 0.0));
        const bool last = lines.size() + 1 == room;
        const bool more = line.textStart() + line.textLength() < text.size();
        // The last line that fits takes the rest of the text, cut.
        const QString shown = last && more ? text.mid(line.textStart())
                                           : text.mid(line.textStart(), line.textLength());
        // Trimming drops the space at a wrap so that it takes no width. Eliding also shortens a
        // single word wider than the box, on any line.
        lines << metrics.elidedText(shown.trimmed(), Qt::ElideRight, std::max(width, 0.0));
        if (last)
            break;
    }
    layout.endLayout();
    return lines;
}

void PrintOrginizer::drawHeader(QPainter& painter, const PrintInfo& info, const PrintHeaderSource& source, bool footer,
                                double indent, double heightIndent)
{
    // Without a document or its settings there is nothing to draw, and the painter is left
    // untouched.
    const ProjectSettings* settings = source.document ? source.document->projectSettings() : nullptr;
    if (!settings)
        return;
    const PrintSettingsHeader& header = footer ? settings->printSettings().footer : settings->printSettings().header;
    const std::array<QString, 3> texts{attributeFromArray(source, header.lefts),
                                       attributeFromArray(source, header.centers),
                                       attributeFromArray(source, header.rights)};
    const HeaderLayout parts = headerLayout(info, texts, footer, indent, heightIndent, painter.device());
    // Has to be the font headerLayout() measured with, or the lines would not match the boxes.
    const QFont font = fontForDevice(headerFont(info), painter.device());
    const double lineHeight = QFontMetricsF(font, painter.device()).lineSpacing();
    painter.save();
    painter.setFont(font);
    for (const HeaderPart& part : parts) {
        if (!part.drawn)
            continue;
        const QStringList lines =
            fittedLines(part.text, font, painter.device(), part.box.width(), part.box.height());
        // One line high and moved down for each line. The texts come already wrapped, so drawing
        // needs no wrap flag, and the alignment applies to each line by itself.
        QRectF line(part.box.left(), part.box.top(), part.box.width(), lineHeight);
        for (const QString& text : lines) {
            painter.drawText(line, static_cast<int>(part.alignment) | Qt::AlignTop, text);
            line.translate(0, lineHeight);
        }
    }
    painter.restore();
}
