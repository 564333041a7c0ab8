/*
 * Shows a row of equally wide segments with an image, a title or both, of which one is selected.
 * The single item width is the base of all geometry: cells, separators, image and title places and
 * hit testing are computed from it on demand, so nothing else has to be refreshed when it changes.
 * It comes from the control's width, or from the contents through sizeToFit. Mouse and keys both
 * end in pick, which selects and tells the owner. With resizing on, an event filter on the parent
 * runs sizeToFit whenever the parent changes size.
 */
#include "RVSegmentView.h"

#include "NamedColors.h"

#include "ThemedPainting.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>

RVSegmentView::RVSegmentView(QWidget* parent)
    : QWidget(parent)
{
    setDefaultValue();
}

void RVSegmentView::setDefaultValue()
{
    m_titleFont = defaultTitleFont();
    m_selectedIndex = 0;
    m_segmentType = 0;
    m_resizing = false;
    m_itemWidth = 0.0;
    m_enteredItem = 0;
    setFocusPolicy(Qt::StrongFocus);
}

QFont RVSegmentView::defaultTitleFont()
{
    QFont font = QApplication::font();
    font.setPixelSize(13);
    font.setWeight(QFont::Light);
    return font;
}

void RVSegmentView::setItems(const QList<RVSegmentViewItem>& items)
{
    m_items = items;
    // An empty control has no segments to share its width.
    m_itemWidth = m_items.isEmpty() ? 0.0 : double(width()) / double(m_items.size());
    update();
}

// Stores the index unchecked and without calling the owner's block. One outside the items, such as
// -1, shows no segment as selected.
void RVSegmentView::setSelectedIndex(qint64 index)
{
    m_selectedIndex = index;
    update();
}

void RVSegmentView::setSegmentType(unsigned type)
{
    m_segmentType = type;
    update();
}

void RVSegmentView::setResizing(bool resizing)
{
    // The flag decides whether the parent is watched, so the filter is put on or taken off at
    // once.
    m_resizing = resizing;
    watchSuperview();
}

void RVSegmentView::resizeEvent(QResizeEvent* event)
{
    // This also replaces the width sizeToFit chose: three segments of 50.3 make 150.9, the control
    // becomes 151 wide, and each segment gets 151 / 3.
    QWidget::resizeEvent(event);
    // Qt gives a control its size after the owner set its items.
    if (!m_items.isEmpty())
        m_itemWidth = double(width()) / double(m_items.size());
}

QColor RVSegmentView::fillColor() const
{
    return m_fillColor ? *m_fillColor : ThemedPainting::color(QStringLiteral("ControlViewType2FillColor"));
}

QColor RVSegmentView::borderColor() const
{
    // A colour set by the owner is used for the disabled control too; only the theme has a
    // separate disabled one.
    if (m_borderColor)
        return *m_borderColor;
    return ThemedPainting::color(isEnabled() ? QStringLiteral("ControlViewType2BorderColor")
                                   : QStringLiteral("ControlViewType2BorderDisableColor"));
}

QColor RVSegmentView::fontColor() const
{
    if (m_fontColor)
        return *m_fontColor;
    return ThemedPainting::color(isEnabled() ? QStringLiteral("ControlViewType2FontColor")
                                   : QStringLiteral("ControlViewType2FontDisableColor"));
}

QColor RVSegmentView::fontSelectColor() const
{
    if (m_fontSelectColor)
        return *m_fontSelectColor;
    QColor color = ThemedPainting::color(QStringLiteral("ControlViewType2FontSelectColor"));
    // Disabled is tested first, so a disabled control of type 1 gets the faded colour and not the
    // pressed one.
    if (!isEnabled())
        color.setAlphaF(0.6f);
    else if (m_segmentType == 1)
        // The pressed look of the reports window's switch: a pressed title is
        // darker on a light fill and lighter on a dark one, so it stays legible.
        color = NamedColors::currentAppearance() == NamedColors::Appearance::Dark ? color.lighter(125)
                                                                                  : color.darker(125);
    return color;
}

QRectF RVSegmentView::cellRect(qint64 index) const
{
    return QRectF(double(index) * m_itemWidth, 0.0, m_itemWidth, height());
}

QRectF RVSegmentView::seperatorRect(qint64 index) const
{
    return QRectF(double(index + 1) * m_itemWidth, 1.0, borderWidth(), height() - 2.0);
}

// The index must be valid, as the item is read without a check. A disabled control without a
// disabled image for this state falls back to the normal one, which paintEvent fades.
QPixmap RVSegmentView::imageFor(qint64 index) const
{
    const RVSegmentViewItem& item = m_items.at(index);
    const bool selected = index == m_selectedIndex;
    if (!isEnabled()) {
        const QPixmap& disabled = selected ? item.disableSelectImage : item.disableImage;
        if (!disabled.isNull())
            return disabled;
    }
    return selected ? item.selectImage : item.image;
}

QSizeF RVSegmentView::titleSize(qint64 index) const
{
    const QFontMetricsF metrics(m_titleFont);
    return QSizeF(metrics.horizontalAdvance(m_items.at(index).title), metrics.height());
}

// Image, gap and title are centred as one block. In cells 100 wide, a 16 wide image and a title of
// 40 make 16 + 5 + 40 = 61, so the block starts 19.5 into its cell, at 119.5 for index 1. If the
// block and both indents do not fit, it starts at the indent and the title is shortened instead.
double RVSegmentView::contentStart(qint64 index) const
{
    const QPixmap image = imageFor(index);
    const double imageWidth = image.isNull() ? 0.0 : image.deviceIndependentSize().width();
    const double gap = imageWidth != 0.0 ? 5.0 : 0.0;
    const double contentWidth = imageWidth + gap + titleSize(index).width();
    const double offset = m_itemWidth - 2.0 * rightLeftIndent - contentWidth < 0.0
                              ? rightLeftIndent
                              : (m_itemWidth - contentWidth) / 2.0;
    return double(index) * m_itemWidth + offset;
}

QRectF RVSegmentView::imageRect(qint64 index) const
{
    // The range is tested before imageFor, which needs a valid index.
    if (index < 0 || index >= m_items.size())
        return {};
    const QPixmap image = imageFor(index);
    if (image.isNull())
        return {};
    const QSizeF size = image.deviceIndependentSize();
    return QRectF(QPointF(contentStart(index), (height() - size.height()) / 2.0), size);
}

// The title starts 5 after the image and stops 5 before the cell's right edge, 1 above exact
// centring. In the cell at index 1 of that example it runs from 140.5 to 195, so 54.5 is
// available. In a very narrow cell the width turns negative, and paintEvent then leaves the title
// out.
QRectF RVSegmentView::titleRect(qint64 index) const
{
    if (index < 0 || index >= m_items.size())
        return {};
    const QRectF image = imageRect(index);
    const double start = image.isEmpty() ? contentStart(index) : image.right() + 5.0;
    const double th = titleSize(index).height();
    return QRectF(start, (height() - th) / 2.0 - 1.0, double(index + 1) * m_itemWidth - 5.0 - start, th);
}

void RVSegmentView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), 4.0, 4.0);
    painter.fillPath(outline, fillColor());

    for (qint64 i = 0; i < m_items.size(); ++i) {
        const bool selected = i == m_selectedIndex;
        const QRectF image = imageRect(i);
        if (!image.isEmpty()) {
            painter.setOpacity(isEnabled() ? 1.0 : 0.7);
            // An empty source rectangle means the whole pixmap. The opacity is put back
            // afterwards, or the titles and separators would fade as well.
            painter.drawPixmap(image, imageFor(i), QRectF());
            painter.setOpacity(1.0);
        }
        const QRectF title = titleRect(i);
        if (title.width() > 0.0) {
            painter.setFont(m_titleFont);
            painter.setPen(selected ? fontSelectColor() : fontColor());
            const QString text = QFontMetricsF(m_titleFont).elidedText(m_items.at(i).title, Qt::ElideRight,
                                                                      title.width());
            painter.drawText(title, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
        }
        if (i + 1 < m_items.size())
            painter.fillRect(seperatorRect(i), borderColor());
    }

    // The arrow keys move the selection itself, so the focus ring goes round the selected segment;
    // with an index outside the items there is no ring.
    if (hasFocus() && m_selectedIndex >= 0 && m_selectedIndex < m_items.size()) {
        QColor ring = ThemedPainting::color(QStringLiteral("ControlViewType2FontSelectColor"));
        ring.setAlphaF(0.5f);
        painter.setPen(QPen(ring, 1.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(cellRect(m_selectedIndex).adjusted(2.5, 2.5, -2.5, -2.5), 3.0, 3.0);
    }

    // Clipped to the outline, only the inner half of the line shows.
    painter.setClipPath(outline);
    painter.setPen(QPen(borderColor(), 2.0 * borderWidth()));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
}

// Makes all segments as wide as the neediest one, then narrows them if the row would exceed the
// parent's width less 50. With a parent 350 wide, three segments needing 120 would take 360 of the
// 300 available, so each gets 100. Without a parent there is no limit.
void RVSegmentView::sizeToFit()
{
    const double available = parentWidget() ? parentWidget()->width() - 50.0 : std::numeric_limits<double>::infinity();
    const QFontMetricsF metrics(m_titleFont);
    double widest = 0.0;
    for (const RVSegmentViewItem& item : m_items) {
        // Only the normal image is measured; a wider selected or disabled one does not widen the
        // segment.
        const double imageWidth = item.image.isNull() ? 0.0 : item.image.deviceIndependentSize().width();
        double need = metrics.horizontalAdvance(item.title) + imageWidth + (imageWidth != 0.0 ? 5.0 : 0.0)
                      + 2.0 * rightLeftIndent;
        // A control that follows its parent gets a second pair of indents around its contents.
        if (m_resizing)
            need += 2.0 * rightLeftIndent;
        widest = std::max(widest, need);
    }
    m_itemWidth = widest;
    const double count = double(m_items.size());
    // The count is tested first because it divides below. A parent narrower than 50 gives a width
    // of zero, not a negative one.
    if (count > 0.0 && m_itemWidth * count > available)
        m_itemWidth = std::max(0.0, available) / count;
    const double total = m_itemWidth * count;
    // An owner that set this callback is given the total and applies it; otherwise the control
    // resizes itself, rounded up to whole units.
    if (m_constraintWidth)
        m_constraintWidth(total);
    else
        resize(int(std::ceil(total)), height());
    update();
}

QSize RVSegmentView::sizeHint() const
{
    // The hint follows the current item width, so it changes with sizeToFit and with each resize.
    return QSize(int(std::ceil(m_itemWidth * double(m_items.size()))), 24);
}

qint64 RVSegmentView::itemAt(double x) const
{
    // A collapsed control has no segment under any point.
    if (m_itemWidth <= 0.0)
        return -1;
    // The result is not limited to the items: with three cells of 100, x = 300 gives 3. Callers
    // have to check the range.
    return qint64(std::floor(x / m_itemWidth));
}

void RVSegmentView::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    // Accepting after the base class keeps the press from passing to the parent. Nothing is
    // selected until the release.
    event->accept();
    m_enteredItem = itemAt(event->position().x());
    update();
}

void RVSegmentView::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPointF point = event->position();
    const bool inside = point.x() >= 0.0 && point.x() <= width() && point.y() >= 0.0 && point.y() <= height();
    // Leaving the control during a drag gives -1, and coming back picks up the segment under the
    // pointer, so the choice stays open until the release.
    const qint64 entered = inside ? itemAt(point.x()) : -1;
    if (entered != m_enteredItem) {
        m_enteredItem = entered;
        update();
    }
}

void RVSegmentView::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    event->accept();
    // Qt sends the release to the pressed widget wherever it happens, so the
    // point is checked here as the drag would have.
    const QPointF point = event->position();
    if (!(point.x() >= 0.0 && point.x() <= width() && point.y() >= 0.0 && point.y() <= height()))
        m_enteredItem = -1;
    // The upper bound is needed because itemAt can return the item count at the right edge.
    // Clicking the segment already selected does not call the owner.
    if (m_enteredItem >= 0 && m_enteredItem < m_items.size() && m_enteredItem != m_selectedIndex)
        pick(m_enteredItem);
    m_enteredItem = -1;
    update();
}

// The index is stored before the block runs, so the owner reads the new selection from inside it.
void RVSegmentView::pick(qint64 index)
{
    setSelectedIndex(index);
    if (m_selectBlock)
        m_selectBlock(index);
}

void RVSegmentView::keyPressEvent(QKeyEvent* event)
{
    const qint64 count = m_items.size();
    qint64 target = -1;
    switch (event->key()) {
    case Qt::Key_Left:
        // Left and Right stop at the ends without wrapping, and bring a selection outside the
        // items back in: from 5 among three items, Left gives 2.
        target = std::clamp<qint64>(m_selectedIndex - 1, 0, count - 1);
        break;
    case Qt::Key_Right:
        target = std::clamp<qint64>(m_selectedIndex + 1, 0, count - 1);
        break;
    case Qt::Key_Home:
        target = 0;
        break;
    case Qt::Key_End:
        target = count - 1;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    // Home yields 0 even without items, hence the count test. A key that leads to the segment
    // already selected is accepted but reports nothing.
    if (count > 0 && target != m_selectedIndex)
        pick(target);
}

bool RVSegmentView::event(QEvent* event)
{
    // The filter sits on the old parent, so a new parent means moving it.
    if (event->type() == QEvent::ParentChange)
        watchSuperview();
    return QWidget::event(event);
}

void RVSegmentView::watchSuperview()
{
    // The old filter goes first, so at most one parent is watched and a former one no longer
    // triggers a resize. With resizing off the pointer is left null.
    if (m_watchedSuperview)
        m_watchedSuperview->removeEventFilter(this);
    m_watchedSuperview = m_resizing ? parentWidget() : nullptr;
    if (m_watchedSuperview)
        m_watchedSuperview->installEventFilter(this);
}

bool RVSegmentView::eventFilter(QObject* watched, QEvent* event)
{
    // The parent's event is only observed: the base class's answer is returned, so the parent
    // still handles its own resize.
    if (watched == m_watchedSuperview && event->type() == QEvent::Resize && m_resizing)
        sizeToFit();
    return QWidget::eventFilter(watched, event);
}
