/*
 * Draws one tab and passes its selection on to the pane. A left click calls setSelected(true),
 * which marks the tab and then lets the controller deselect the others and show the inspector.
 */
#include "CVTabBarItem.h"

#include "CVTabBarController.h"
#include "ThemedPainting.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

QIcon iconNamed(const QString& name)
{
    return QIcon(QStringLiteral(":/images/%1.svg").arg(name));
}

} // namespace

CVTabBarItem::CVTabBarItem(const QString& title, const QRect& frame, CVTabBarController* tabController,
                           QWidget* parent)
    : CVTabBarFlippedView(parent)
    , m_title(title)
    , m_tabController(tabController)
{
    setObjectName(QStringLiteral("tab_%1").arg(title));
    setGeometry(frame);
    setCursor(Qt::ArrowCursor);
    setToolTip(title);
}

void CVTabBarItem::setSelected(bool selected)
{
    m_selected = selected;
    update();
    // Only selecting is reported. The controller calls setSelected(false) on the other tabs from
    // within this call, and reporting that as well would loop back into it.
    if (selected && m_tabController)
        m_tabController->changeSelectetItem(this);
}

void CVTabBarItem::setItemImage(const QString& name)
{
    m_itemImage = name;
    m_icon = iconNamed(name);
    update();
}

void CVTabBarItem::setItemSelectImage(const QString& name)
{
    m_itemSelectImage = name;
    m_selectIcon = iconNamed(name);
    update();
}

QString CVTabBarItem::titleColorName() const
{
    return m_selected ? QStringLiteral("InspectorBarHeaderSelectFontColor")
                      : QStringLiteral("InspectorBarHeaderFontColor");
}

void CVTabBarItem::paintEvent(QPaintEvent*)
{
    // Clear behind: the strip draws the tab's outline.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QIcon& icon = m_selected ? m_selectIcon : m_icon;
    // Centred across the tab: at a width of 75 the icon starts at 27, by integer division.
    const QRect iconRect((width() - iconSize) / 2, 7, iconSize, iconSize);
    icon.paint(&painter, iconRect);
    painter.setFont(ThemedPainting::systemFont(13));
    painter.setPen(ThemedPainting::color(titleColorName()));
    // The title's band ends two pixels above the bottom, and a title too long for the tab is cut
    // with an ellipsis.
    const QRect titleRect(0, height() - titleHeight - 2, width(), titleHeight);
    painter.drawText(titleRect, Qt::AlignCenter, painter.fontMetrics().elidedText(m_title, Qt::ElideRight, width()));
}

void CVTabBarItem::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        CVTabBarFlippedView::mousePressEvent(event);
        return;
    }
    event->accept();
    setSelected(true);
}
