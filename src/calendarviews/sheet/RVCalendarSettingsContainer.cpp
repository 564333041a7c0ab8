/*
 * Stacks a two-part switch, the base calendar section and a set of pages, of which one is visible,
 * inside a painted frame. The switch is not connected to the pages here: whoever owns the
 * container adds them and calls showPage.
 */
#include "RVCalendarSettingsContainer.h"

#include "RVCTimeLinesBaseCalendarSection.h"
#include "RVSegmentView.h"
#include "ThemedPainting.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>

RVCalendarSettingsContainer::RVCalendarSettingsContainer(QWidget* parent)
    : QWidget(parent)
    , m_segment(new RVSegmentView(this))
    , m_baseSection(new RVCTimeLinesBaseCalendarSection(this))
    , m_containerView(new QWidget(this))
    , m_pages(new QStackedLayout(m_containerView))
{
    m_segment->setTitleFont(ThemedPainting::systemFont(13));
    m_segment->setItems({RVSegmentViewItem::initWithTitle(tr("Regular")),
                         RVSegmentViewItem::initWithTitle(tr("Exceptions"))});
    m_segment->setFixedSize(220, 24);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 10, 0, 6);
    header->addStretch(1);
    header->addWidget(m_segment);
    header->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    // The margin of 1 keeps the children off the outermost pixels, where paintEvent draws the
    // border.
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addLayout(header);
    layout->addWidget(m_baseSection);
    layout->addWidget(m_containerView, 1);
    m_pages->setContentsMargins(0, 0, 0, 0);
}

void RVCalendarSettingsContainer::addPage(QWidget* page)
{
    // The page becomes a child of the container view. The first one added is shown at once, later
    // ones wait for showPage.
    m_pages->addWidget(page);
}

void RVCalendarSettingsContainer::showPage(QWidget* page)
{
    // The page must have been added before; otherwise Qt keeps the current one.
    m_pages->setCurrentWidget(page);
}

QWidget* RVCalendarSettingsContainer::shownPage() const
{
    // Null until a page is added.
    return m_pages->currentWidget();
}

void RVCalendarSettingsContainer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    ThemedPainting::paintFrame(painter, QRectF(rect()), ThemedPainting::color(QStringLiteral("RVCalendarsBlockViewBackground")),
                               ThemedPainting::color(QStringLiteral("RVCalendarsBlockViewBorder")), 1.0, 2.0);
}
