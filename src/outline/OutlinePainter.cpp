/*
 * Draws the outline's rows and its header with a QPainter, without a tree view. The columns and
 * widths given at construction set the horizontal layout for both, so header and cells line up.
 * paint() takes the visible positions from the row organizer and hands each to paintRow(), which
 * fills the band and lets the table's own delegate draw the cells. Parts outside the requested
 * area are skipped, which lets a caller draw the outline piece by piece.
 */
#include "OutlinePainter.h"

#include "ChartPainter.h"
#include "ChartSizes.h"
#include "GantTableCellDelegate.h"
#include "GantaTableModel.h"
#include "RowOrganaizer.h"

#include <QApplication>
#include <QFontInfo>
#include <QHeaderView>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QStyleOptionViewItem>

#include <cmath>

// The model and delegate are held by reference and have to outlive the painter. The model must
// already have its row organizer, which is dereferenced here.
OutlinePainter::OutlinePainter(const GantaTableModel& model, const GantTableCellDelegate& delegate,
                               std::vector<Column> columns)
    : m_model(model)
    , m_delegate(delegate)
    , m_rows(*model.rowOrganaizer())
    , m_columns(std::move(columns))
    , m_palette(QApplication::palette())
    , m_font(QApplication::font())
{
    // Fixes the size in pixels. A size in points would be scaled by the resolution of the device
    // painted on and no longer fit the row height and column widths.
    m_font.setPixelSize(QFontInfo(m_font).pixelSize());
}

// Walks the header in visual order but stores logical indexes, so columns the user has moved come
// out as seen on screen while still addressing the right model column.
std::vector<OutlinePainter::Column> OutlinePainter::shownColumns(const QHeaderView& header)
{
    std::vector<Column> columns;
    for (int visual = 0; visual < header.count(); ++visual) {
        const int column = header.logicalIndex(visual);
        if (column >= 0 && !header.isSectionHidden(column))
            columns.push_back({column, static_cast<double>(header.sectionSize(column))});
    }
    return columns;
}

double OutlinePainter::width() const
{
    double width = 0.0;
    for (const Column& column : m_columns)
        width += column.width;
    return width;
}

// Counts the steps up to a row without a parent, which is marked by a negative parentRow: a
// top-level row has depth 0 and its child 1.
int OutlinePainter::depth(int row) const
{
    int levels = 0;
    for (const PGRow* each = m_rows.row(row); each && each->parentRow >= 0; each = m_rows.row(each->parentRow))
        ++levels;
    return levels;
}

void OutlinePainter::paint(QPainter& painter, const QRectF& area) const
{
    const std::pair<int, int> visible = m_rows.visibleRowsBetween(area.top(), area.bottom());
    const std::vector<int>& rows = m_rows.visibleRows();
    painter.save();
    // The range is half open. Its numbers are positions among the visible rows, which `rows`
    // translates into the organizer's row numbers.
    for (int position = visible.first; position < visible.second; ++position)
        paintRow(painter, rows[static_cast<std::size_t>(position)], position, area);
    painter.restore();
}

// `row` finds the record and its depth, while `position` gives the place on the page and the
// stripe. They differ as soon as a row above is hidden, so they must not be swapped.
void OutlinePainter::paintRow(QPainter& painter, int row, int position, const QRectF& area) const
{
    const PGRow* record = m_rows.row(row);
    if (!record)
        return;
    const double height = m_rows.rowHeight();
    const QRectF band(0.0, ChartPainter::bandTop(position, height), width(), height);
    painter.fillRect(band.intersected(area),
                     m_palette.color(position % 2 == 1 ? QPalette::AlternateBase : QPalette::Base));
    // Cells lie on whole points, as the tree view lays them out.
    const int top = static_cast<int>(std::lround(band.top()));
    const int cellHeight = static_cast<int>(std::lround(height));
    double left = 0.0;
    for (const Column& column : m_columns) {
        const double right = left + column.width;
        if (right >= area.left() && left <= area.right()) {
            // Looked up by task id, since the organizer's row number is not a row under a parent
            // in the model.
            const QModelIndex index = m_model.indexForTask(record->taskId, column.column);
            QRect cell(static_cast<int>(std::lround(left)), top, static_cast<int>(std::lround(column.width)),
                       cellHeight);
            if (column.column == GantaTableModel::TitleColumn) {
                // The tree's indentation, and in its last step the group's
                // disclosure triangle.
                const int indent = static_cast<int>(std::lround(m_indentation * (depth(row) + 1)));
                const QRect branch(cell.left() + indent - static_cast<int>(m_indentation), top,
                                   static_cast<int>(m_indentation), cellHeight);
                // Children are asked for at column 0, where Qt's tree models keep them by
                // convention; the title's own index could answer that it has none.
                if (m_model.hasChildren(index.siblingAtColumn(0)))
                    GantTableCellDelegate::paintDisclosure(&painter, branch, !record->groupCollapsed);
                // Limited to the cell's right edge, so a deep row in a narrow column keeps a cell
                // one pixel wide and not a rectangle of negative width.
                cell.setLeft(std::min(cell.right(), cell.left() + indent));
            }
            // No view fills in the option here, so what the delegate needs is set by hand. The
            // state carries neither selection nor focus.
            QStyleOptionViewItem option;
            option.rect = cell;
            option.state = QStyle::State_Enabled | QStyle::State_Active;
            option.palette = m_palette;
            option.font = m_font;
            option.fontMetrics = QFontMetrics(m_font);
            option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
            option.decorationSize = QSize(16, 16);
            option.textElideMode = Qt::ElideRight;
            m_delegate.paint(&painter, option, index);
        }
        // Advanced for skipped columns too, since the next column starts where this one ends.
        left = right;
    }
}

// Draws from y = 0 down to the header height; placing it above the rows is left to the caller's
// transform.
void OutlinePainter::paintHeader(QPainter& painter, const QRectF& area) const
{
    QStyle* style = QApplication::style();
    painter.save();
    painter.setFont(m_font);
    const int height = static_cast<int>(ChartSizes::headerHeight);
    double left = 0.0;
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        const Column& column = m_columns[i];
        const double right = left + column.width;
        if (right >= area.left() && left <= area.right()) {
            QStyleOptionHeader option;
            option.rect = QRect(static_cast<int>(std::lround(left)), 0, static_cast<int>(std::lround(column.width)),
                                height);
            option.section = column.column;
            option.orientation = Qt::Horizontal;
            option.state = QStyle::State_Enabled | QStyle::State_Horizontal | QStyle::State_Raised;
            option.palette = m_palette;
            // The screen's metrics: the style widens its margins by the
            // metrics' resolution, which on a printer would leave a narrow
            // column no room for its title.
            option.fontMetrics = QFontMetrics(m_font);
            // Decided by the place among all columns and not among those inside the area, so a
            // column gets the same position whichever piece is being drawn.
            option.position = m_columns.size() == 1 ? QStyleOptionHeader::OnlyOneSection
                : i == 0                          ? QStyleOptionHeader::Beginning
                : i + 1 == m_columns.size()       ? QStyleOptionHeader::End
                                                  : QStyleOptionHeader::Middle;
            // The style's section; the title is drawn here, as the style's
            // label replaces the painter's clip with the section.
            style->drawControl(QStyle::CE_HeaderSection, &option, &painter, nullptr);
            const int margin = style->pixelMetric(QStyle::PM_HeaderMargin, &option, nullptr);
            const QRect label = option.rect.adjusted(margin, 0, -margin, 0);
            const QString title = m_model.headerData(column.column, Qt::Horizontal, Qt::DisplayRole).toString();
            const QVariant alignment = m_model.headerData(column.column, Qt::Horizontal, Qt::TextAlignmentRole);
            painter.setPen(m_palette.color(QPalette::ButtonText));
            // Falls back to left and centred when the model names no alignment. Eliding uses the
            // same metrics as the section, so the text is cut to the label's width between the two
            // margins.
            painter.drawText(label, alignment.isValid() ? alignment.toInt() : int(Qt::AlignLeft | Qt::AlignVCenter),
                             option.fontMetrics.elidedText(title, Qt::ElideRight, label.width()));
        }
        left = right;
    }
    painter.restore();
}
