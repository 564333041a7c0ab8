/*
 * Wraps a table view in a painted frame and gives it its own header, cell painting and colours.
 * The widget does not change the table's data: a click on a date cell and the Delete or Backspace
 * key go out as signals for the owner to act on. The paint event also watches for a change of
 * appearance and then renews the view's palette and grid colour, while the header and the cells
 * look their colours up each time they are drawn.
 */
#include "RVCDayTimeLinesTable.h"

#include "ExceptionsTableModel.h"
#include "NamedColors.h"
#include "ThemedPainting.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QColor named(const char* name)
{
    return ThemedPainting::color(QString::fromLatin1(name));
}

// Used both for the rows' fixed height and for the delegate's size hint, so that the two agree.
constexpr int RowHeight = 22;

// Header sections on the table's colour, a hairline below and between them.
class ExceptionsHeaderView : public QHeaderView {
public:
    explicit ExceptionsHeaderView(QWidget* parent)
        : QHeaderView(Qt::Horizontal, parent)
    {
        setDefaultAlignment(Qt::AlignCenter);
        setHighlightSections(false);
        setSectionsClickable(false);
        setFixedHeight(24);
    }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int section) const override
    {
        if (!rect.isValid())
            return;
        painter->save();
        const QColor border = named("RVExceptionTableBorderColor");
        painter->fillRect(rect, named("RVExceptionTableColor"));
        // The lines lie on the section's own last pixel row and column, since QRect's bottom and
        // right are inside the rectangle. Neighbouring sections thus share a single line.
        painter->fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), border);
        painter->fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), border);
        painter->setFont(ThemedPainting::systemFont(10));
        painter->setPen(named("RVExceptionTableHeaderTitleColor"));
        // A header can be painted before it has a model, and then the title is empty.
        const QString title = model() ? model()->headerData(section, orientation()).toString() : QString();
        painter->drawText(rect.adjusted(2, 1, -2, -1), Qt::AlignCenter,
                          painter->fontMetrics().elidedText(title, Qt::ElideRight, rect.width() - 4));
        painter->restore();
    }
};

// The cells: the selected row filled and outlined, the texts in the table's
// colour, an empty title showing its placeholder, and a title field that
// takes at most the longest title a calendar keeps.
class ExceptionsCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        // The selection is painted by hand, with lines at top and bottom only, so that the cells
        // of a row join into one band.
        if (option.state & QStyle::State_Selected) {
            painter->fillRect(option.rect, named("RVCalendarsTableCellSelectBackground"));
            painter->setPen(QPen(named("RVCalendarsTableCellSelectBorder"), 0.5));
            painter->drawLine(option.rect.topLeft(), option.rect.topRight());
            painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        }
        painter->restore();
        QStyleOptionViewItem plain = option;
        // Cleared in the copy, or the style would paint its own highlight and focus mark over the
        // band above.
        plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        // This fills the text from the index, so it must come before the test of plain.text below.
        initStyleOption(&plain, index);
        const bool title = index.column() == ExceptionsTableModel::TitleColumn;
        plain.font = ThemedPainting::systemFont(title ? 13 : 12);
        QColor text = named("RVCalendarsTableTitle");
        // Rows that the model marks as inherited are written at 60 percent opacity.
        if (index.data(ExceptionsTableModel::InheritedRole).toBool())
            text.setAlphaF(0.6);
        if (title && plain.text.isEmpty()) {
            plain.text = QCoreApplication::translate("RVProjectCalendarExceptions", "Title");
            text.setAlphaF(0.35);
        }
        plain.palette.setColor(QPalette::Text, text);
        plain.palette.setColor(QPalette::WindowText, text);
        if (index.column() != ExceptionsTableModel::TitleColumn)
            plain.displayAlignment = Qt::AlignCenter;
        QStyledItemDelegate::paint(painter, plain, index);
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        // The base class picks the editor by the cell's data, so the limit, placeholder and font
        // apply just where it is a line edit; a null editor fails the cast and is returned as it
        // is.
        if (auto* field = qobject_cast<QLineEdit*>(editor)) {
            field->setMaxLength(ExceptionsTableModel::MaxTitleLength);
            field->setPlaceholderText(QCoreApplication::translate("RVProjectCalendarExceptions", "Title"));
            field->setFont(ThemedPainting::systemFont(13));
        }
        return editor;
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), RowHeight};
    }
};

} // namespace

RVCDayTimeLinesTable::RVCDayTimeLinesTable(QWidget* parent)
    : QWidget(parent)
{
    m_tableView = new QTableView(this);
    m_tableView->setHorizontalHeader(new ExceptionsHeaderView(m_tableView));
    m_tableView->verticalHeader()->hide();
    m_tableView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_tableView->verticalHeader()->setDefaultSectionSize(RowHeight);
    m_tableView->setItemDelegate(new ExceptionsCellDelegate(m_tableView));
    m_tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    // Editing starts with a double click, the platform's edit key, or a click on a cell that is
    // already selected.
    m_tableView->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                 | QAbstractItemView::SelectedClicked);
    m_tableView->setFrameShape(QFrame::NoFrame);
    m_tableView->setShowGrid(true);
    m_tableView->setWordWrap(false);
    m_tableView->viewport()->setAutoFillBackground(false);
    m_tableView->setAutoFillBackground(false);
    // Keys go to the view while it has the focus. During editing the title field has it, so
    // Backspace there deletes text and not the row.
    m_tableView->installEventFilter(this);
    // The view handles clicks in other columns by itself; a date cell's row and column are passed
    // on so the owner can respond.
    connect(m_tableView, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (index.column() == ExceptionsTableModel::StartDateColumn || index.column() == ExceptionsTableModel::EndDateColumn)
            emit dateCellClicked(index.row(), index.column());
    });
    auto* layout = new QVBoxLayout(this);
    // A margin of one pixel keeps the table from covering the border painted by paintEvent.
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(m_tableView);
}

// Call this once the view has a model with these columns, because a resize mode can be set only on
// a section that exists.
void RVCDayTimeLinesTable::fitColumns()
{
    QHeaderView* header = m_tableView->horizontalHeader();
    // The title takes what the others leave: in a view 510 wide, 110 + 110 + 90 go to the fixed
    // columns and 200 to the title.
    header->setSectionResizeMode(ExceptionsTableModel::TitleColumn, QHeaderView::Stretch);
    for (int column : {ExceptionsTableModel::StartDateColumn, ExceptionsTableModel::EndDateColumn})
        header->resizeSection(column, 110);
    header->resizeSection(ExceptionsTableModel::NonWorkingColumn, 90);
}

void RVCDayTimeLinesTable::paintEvent(QPaintEvent*)
{
    // Applied only on a change, since setting the palette and style sheet at every paint would
    // keep asking for new repaints.
    if (m_appearance != int(NamedColors::currentAppearance())) {
        m_appearance = int(NamedColors::currentAppearance());
        applyAppearance();
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    ThemedPainting::paintFrame(painter, QRectF(rect()), named("RVExceptionTableColor"),
                               named("RVExceptionTableBorderColor"), 1.0, 2.0);
}

void RVCDayTimeLinesTable::applyAppearance()
{
    QPalette palette = m_tableView->palette();
    palette.setColor(QPalette::Base, named("RVExceptionTableColor"));
    palette.setColor(QPalette::Window, named("RVExceptionTableColor"));
    m_tableView->setPalette(palette);
    // HexArgb keeps the colour's alpha in the style sheet; the plain RGB form would make a
    // translucent grid line opaque.
    m_tableView->setStyleSheet(QStringLiteral("QTableView { gridline-color: %1; }")
                                   .arg(named("RVExceptionTableBorderColor").name(QColor::HexArgb)));
}

bool RVCDayTimeLinesTable::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_tableView && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
            // Sent whether or not a row is selected, so the receiver has to check that. Returning
            // true keeps the key from the view.
            emit deleteKeyPressed();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
