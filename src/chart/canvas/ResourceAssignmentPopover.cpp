/*
 * Builds and runs the popup shown for one load bar. The constructor stacks labels, a table and a
 * footer over a single m_info, which the table's model reads through a reference while a delegate
 * paints each row in two lines. showAt() sizes and places the popup on the screen, and a press on
 * the footer runs hideResourceLoad(), which hides the load and closes it. A press outside closes
 * it too, and is then posted again to the window underneath.
 */
#include "ResourceAssignmentPopover.h"

#include "ClearTableRowView.h"
#include "RSRowsOrginizer.h"
#include "TableViewExtended.h"
#include "ThemedPainting.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include <functional>

namespace {

constexpr int popoverWidth = 260;
constexpr int margin = 14;
// The item's title travels under Qt::UserRole and its assignment text under this role, both read
// by the cell's paint().
constexpr int detailRole = Qt::UserRole + 1;

// The period's items: the title and the assignment text of each row.
class AssignmentRows : public QAbstractTableModel {
public:
    explicit AssignmentRows(const ResourceAssignmentInfo& info, QObject* parent)
        : QAbstractTableModel(parent)
        , m_info(info)
    {
    }
    // The table is flat: a valid parent has neither rows nor columns.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : m_info.numberOfRows(); }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 1; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return QVariant();
        // No display text: the cell paints its two lines itself.
        if (role == Qt::UserRole)
            return m_info.rowTitle(index.row());
        if (role == detailRole)
            return m_info.rowDetail(index.row());
        if (role == Qt::ToolTipRole)
            return m_info.rowTitle(index.row());
        return QVariant();
    }

private:
    // A reference, not a copy: the info has to stay in place for as long as the view may ask this
    // model for data.
    const ResourceAssignmentInfo& m_info;
};

// A row of the table: the item's title over its assignment text.
class ResourceAssignmentCell : public ClearTableRowView {
public:
    using ClearTableRowView::ClearTableRowView;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The base class paints first, so both lines of text land on top of whatever it draws.
        ClearTableRowView::paint(painter, option, index);
        painter->save();
        const QRectF area = QRectF(option.rect).adjusted(0.0, 5.0, 0.0, -5.0);
        const QFont titleFont = ThemedPainting::systemFont(13);
        const QFont detailFont = ThemedPainting::systemFont(12);
        const QFontMetricsF titleMetrics(titleFont);
        painter->setFont(titleFont);
        painter->setPen(ThemedPainting::color(QStringLiteral("AssignmentsCellTitleFontColor")));
        const QRectF titleRect(area.left(), area.top(), area.width(), titleMetrics.height());
        // A title too long for the row ends in an ellipsis; the tooltip role returns the full
        // title.
        painter->drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
                          titleMetrics.elidedText(index.data(Qt::UserRole).toString(), Qt::ElideRight, area.width()));
        painter->setFont(detailFont);
        painter->setPen(ThemedPainting::color(QStringLiteral("AssignmentsCellSubtitleFontColor")));
        painter->drawText(QRectF(area.left(), titleRect.bottom() + 2.0, area.width(), area.bottom() - titleRect.bottom()),
                          Qt::AlignLeft | Qt::AlignTop, index.data(detailRole).toString());
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        // The width is what the layout margins leave: 260 - 2 * 14 = 232.
        return QSize(popoverWidth - 2 * margin, static_cast<int>(ResourceAssignmentInfo::tableRowHeight));
    }
};

// The footer: its text beside a crossed-out eye; the whole strip takes the
// click.
class HideResourceArea : public QWidget {
public:
    HideResourceArea(std::function<void()> action, QWidget* parent)
        : QWidget(parent)
        , m_action(std::move(action))
    {
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(28);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        const QColor ink = ThemedPainting::color(QStringLiteral("AssignmentsFooterTitleFontColor"));
        // The eye.
        const QRectF eye(0.5, height() / 2.0 - 5.0, 16.0, 10.0);
        QPainterPath outline;
        // Two quadratic curves make the lids. A curve reaches only halfway to its control point,
        // hence the extra 4: at the fixed height of 28 the centre is at 14, the upper control
        // point at 5 and the lid's peak at 9.5, just inside the box's top at 9.
        outline.moveTo(eye.left(), eye.center().y());
        outline.quadTo(eye.center().x(), eye.top() - 4.0, eye.right(), eye.center().y());
        outline.quadTo(eye.center().x(), eye.bottom() + 4.0, eye.left(), eye.center().y());
        painter.setPen(QPen(ink, 1.2));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(outline);
        painter.drawEllipse(eye.center(), 2.5, 2.5);
        painter.drawLine(QPointF(eye.left() + 2.0, eye.bottom() + 2.0), QPointF(eye.right() - 2.0, eye.top() - 2.0));
        painter.setFont(ThemedPainting::systemFont(13));
        painter.setPen(ink);
        // The text starts 8 after the eye, at 24.5, and takes the rest of the strip.
        painter.drawText(QRectF(eye.right() + 8.0, 0.0, width() - eye.right() - 8.0, height()),
                         Qt::AlignLeft | Qt::AlignVCenter, ResourceAssignmentInfo::hidenResourceValue());
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        // Only the left button hides the resource; other presses go to the base class, which
        // leaves them to the parent widget.
        if (event->button() != Qt::LeftButton) {
            QWidget::mousePressEvent(event);
            return;
        }
        // Accepted, so that the press does not travel on to the popover's own mousePressEvent().
        event->accept();
        m_action();
    }

private:
    std::function<void()> m_action;
};

QLabel* makeLabel(const QString& text, qreal size, const QString& color, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(ThemedPainting::systemFont(size));
    // Only the text colour is replaced; the rest of the palette stays as the label got it.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ThemedPainting::color(color));
    label->setPalette(palette);
    return label;
}

} // namespace

ResourceAssignmentPopover::ResourceAssignmentPopover(ResourceAssignmentInfo info, RSRowsOrginizer& rows,
                                                     QWidget* parent)
    : QWidget(parent, Qt::Popup)
    , m_info(std::move(info))
    , m_rows(rows)
{
    // Lets the corners outside the rounded frame that paintEvent() draws show what lies behind the
    // popup.
    setAttribute(Qt::WA_TranslucentBackground);
    // The press that closes the popup is passed on below by the popup
    // itself: the platform's own replay depends on the pointer grab it got.
    setAttribute(Qt::WA_NoMouseReplay);
    setFixedWidth(popoverWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(margin, margin, margin, margin - 4);
    layout->setSpacing(4);

    m_title = makeLabel(ResourceAssignmentInfo::title(), 13, QStringLiteral("AssignmentsTitleFontColor"), this);
    m_detail = makeLabel(m_info.detailValue(), 12, QStringLiteral("AssignmentsSubtitleFontColor"), this);
    layout->addWidget(m_title);
    layout->addWidget(m_detail);
    layout->addSpacing(6);

    m_table = new TableViewExtended(this);
    // The model must refer to the member m_info: the constructor's info parameter has been moved
    // from by now and goes away on return.
    m_table->setModel(new AssignmentRows(m_info, m_table));
    m_table->setItemDelegate(new ResourceAssignmentCell(m_table));
    m_table->horizontalHeader()->hide();
    m_table->verticalHeader()->hide();
    // Makes the single column fill the table's width.
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->setDefaultSectionSize(static_cast<int>(ResourceAssignmentInfo::tableRowHeight));
    // Lowers the style's own minimum, which could otherwise make the rows taller than
    // tableRowHeight.
    m_table->verticalHeader()->setMinimumSectionSize(1);
    m_table->setShowGrid(false);
    m_table->setFrameShape(QFrame::NoFrame);
    // Rows take no selection, editing or focus; a click on one only reaches m_info through
    // didClickedRow.
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    QPalette tablePalette = m_table->palette();
    // The same colour as the fill in paintEvent(), so the table blends into the popup.
    tablePalette.setColor(QPalette::Base, ThemedPainting::color(QStringLiteral("ControlViewType1FillColor")));
    m_table->setPalette(tablePalette);
    m_table->setFixedHeight(static_cast<int>(m_info.tableHeight()));
    // The table and the m_empty label exclude each other: hasPeriod() shows one and hides the
    // other, and the layout gives no room to the hidden one.
    m_table->setVisible(m_info.hasPeriod());
    QObject::connect(m_table, &TableViewExtended::didClickedRow, this, [this](int row) { m_info.didClickedRow(row); });
    layout->addWidget(m_table);

    m_empty = makeLabel(ResourceAssignmentInfo::emptyValue(), 12, QStringLiteral("AssignmentsSubtitleFontColor"), this);
    m_empty->setVisible(!m_info.hasPeriod());
    layout->addWidget(m_empty);

    layout->addSpacing(4);
    m_description =
        makeLabel(m_info.descriptionValue(), 13, QStringLiteral("AssignmentsTableFooterTitleFontColor"), this);
    layout->addWidget(m_description);
    m_hide = new HideResourceArea([this] { hideResourceLoad(); }, this);
    layout->addWidget(m_hide);
    adjustSize();
}

ResourceAssignmentPopover::~ResourceAssignmentPopover() = default;

void ResourceAssignmentPopover::showAt(const QPoint& globalPoint)
{
    // The size has to be settled first, as the placement is worked out from width() and height().
    adjustSize();
    // Centred on the point with a gap of 4 above it: for a popup 200 high and a click at (500,
    // 300) the corner is (370, 96).
    QPoint topLeft(globalPoint.x() - width() / 2, globalPoint.y() - height() - 4);
    // With no screen under the point the position is used as computed, without flipping or
    // clamping.
    if (const QScreen* screen = QGuiApplication::screenAt(globalPoint)) {
        const QRect available = screen->availableGeometry();
        // No room above the bar: open below it.
        if (topLeft.y() < available.top())
            topLeft.setY(globalPoint.y() + 4);
        // With a left edge of 0 and a right one of 1919, a click at x = 1900 gives 1770, which is
        // pulled back to 1919 - 260 = 1659. The inner max keeps the upper limit from falling below
        // the lower one, which std::clamp requires, when the popup is larger than the screen; the
        // left and top edges then win.
        topLeft.setX(std::clamp(topLeft.x(), available.left(), std::max(available.left(), available.right() - width())));
        topLeft.setY(std::clamp(topLeft.y(), available.top(), std::max(available.top(), available.bottom() - height())));
    }
    move(topLeft);
    show();
}

void ResourceAssignmentPopover::hideResourceLoad()
{
    // Goes through the rows the popover was given, so m_rows must outlive the popup.
    m_info.hideResourceLoad(m_rows);
    // The bar it stood for is gone.
    close();
}

void ResourceAssignmentPopover::mousePressEvent(QMouseEvent* event)
{
    // While the popup is open every press comes here, also those outside it.
    const bool outside = !rect().contains(event->position().toPoint());
    const QPoint global = event->globalPosition().toPoint();
    const Qt::MouseButton button = event->button();
    const Qt::MouseButtons buttons = event->buttons();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // For a popup, the base class closes it when the press falls outside its rectangle. It has to
    // run before the lookup below, so that widgetAt() can find what lies under the popup.
    QWidget::mousePressEvent(event);
    if (!outside)
        return;
    // A click elsewhere closes the popup and still does what it does there
    // (on another load bar, it opens that bar's popover).
    QWidget* target = QApplication::widgetAt(global);
    // Nothing is passed on when the point belongs to no widget of this application, still resolves
    // to this popup, or lies in a window without a native handle.
    QWindow* window = target && target->window() != this ? target->window()->windowHandle() : nullptr;
    if (!window)
        return;
    // The event goes to the top-level window, so its local and scene positions are the same; the
    // window then finds the widget under the point.
    const QPointF local = window->mapFromGlobal(global);
    auto* press = new QMouseEvent(QEvent::MouseButtonPress, local, local, QPointF(global), button, buttons, modifiers);
    // Posted rather than sent: the press is delivered once this handler has returned, and the
    // event queue owns and deletes it, hence the allocation with new.
    QCoreApplication::postEvent(window, press);
}

void ResourceAssignmentPopover::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The inset of 0.5 keeps the border, 1 wide and centred on its outline, wholly inside the
    // widget.
    ThemedPainting::paintFrame(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5),
                               ThemedPainting::color(QStringLiteral("ControlViewType1FillColor")),
                               ThemedPainting::color(QStringLiteral("ControlViewType1BorderColor")), 1.0, 8.0);
}
