/*
 * Fills a combo box from its owner's callbacks and passes the chosen index back. The owner calls
 * reloadPopup whenever its entries change, as nothing here watches them.
 */
#include "RVCTimeLinesBaseCalendarSection.h"

#include "ThemedPainting.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPainter>

RVCTimeLinesBaseCalendarSection::RVCTimeLinesBaseCalendarSection(QWidget* parent)
    : QWidget(parent)
    , m_popup(new QComboBox(this))
{
    m_popup->setFont(ThemedPainting::systemFont(13));
    m_popup->setMinimumWidth(180);
    auto* layout = new QHBoxLayout(this);
    // The painted label needs room at the left: it spans 12 to 114, and the combo box starts at
    // 122, which leaves a gap of 8.
    layout->setContentsMargins(12 + LabelWidth, 4, 12, 4);
    layout->addWidget(m_popup);
    layout->addStretch(1);
    connect(m_popup, &QComboBox::activated, this, [this](int index) {
        if (!m_reloading)
            m_didChange(index);
    });
    setShowedBaselineSection(false);
}

void RVCTimeLinesBaseCalendarSection::reloadPopup()
{
    m_reloading = true;
    m_popup->clear();
    const int count = m_dataSource.numberOfItems ? m_dataSource.numberOfItems() : 0;
    for (int row = 0; row < count; ++row)
        m_popup->addItem(m_dataSource.title ? m_dataSource.title(row) : QString());
    // Unset callbacks give an empty list or blank titles. An index of -1 leaves no entry selected.
    if (count > 0 && m_dataSource.selectBaseLineItem)
        m_popup->setCurrentIndex(m_dataSource.selectBaseLineItem());
    m_reloading = false;
}

void RVCTimeLinesBaseCalendarSection::setShowedBaselineSection(bool shown)
{
    m_shown = shown;
    // The height of 0 goes with hiding, so the section takes no room in its owner's layout.
    setFixedHeight(shown ? ShownHeight : 0);
    setVisible(shown);
}

void RVCTimeLinesBaseCalendarSection::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(ThemedPainting::systemFont(13));
    painter.setPen(ThemedPainting::color(QStringLiteral("RVCalendarsBaseCalendarLabel")));
    painter.drawText(QRect(12, 0, LabelWidth - 8, height()), Qt::AlignRight | Qt::AlignVCenter, tr("Base calendar"));
}
