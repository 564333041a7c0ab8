#include "RVCTimeLinesBaseCalendarSection.h"

#include "ThemedPainting.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

RVCTimeLinesBaseCalendarSection::RVCTimeLinesBaseCalendarSection(QWidget* parent)
    : QWidget(parent)
    , m_labelBaseCalendar(new QLabel(tr("Base calendar"), this))
    , m_popup(new QComboBox(this))
{
    m_labelBaseCalendar->setFont(ThemedPainting::systemFont(13));
    m_popup->setFont(ThemedPainting::systemFont(13));
    m_popup->setMinimumWidth(180);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 4, 12, 4);
    layout->addWidget(m_labelBaseCalendar);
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
    if (count > 0 && m_dataSource.selectBaseLineItem)
        m_popup->setCurrentIndex(m_dataSource.selectBaseLineItem());
    m_reloading = false;
}

void RVCTimeLinesBaseCalendarSection::setShowedBaselineSection(bool shown)
{
    m_shown = shown;
    setFixedHeight(shown ? ShownHeight : 0);
    setVisible(shown);
}
