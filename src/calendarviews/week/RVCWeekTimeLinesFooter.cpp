/*
 * Lays out a single button and forwards its clicks to a replaceable callback.
 */
#include "RVCWeekTimeLinesFooter.h"

#include <QHBoxLayout>
#include <QPushButton>

RVCWeekTimeLinesFooter::RVCWeekTimeLinesFooter(QWidget* parent)
    : QWidget(parent)
    , m_resetToBaseCalendar(new QPushButton(tr("Reset to base calendar"), this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    // The stretch takes the spare width and pushes the button to the far end.
    layout->addStretch(1);
    layout->addWidget(m_resetToBaseCalendar);
    m_resetToBaseCalendar->setVisible(false);
    // The member is read at click time, so a block set later still takes effect.
    connect(m_resetToBaseCalendar, &QPushButton::clicked, this, [this] {
        if (m_resetToBaseCalendarBlock)
            m_resetToBaseCalendarBlock();
    });
}

void RVCWeekTimeLinesFooter::setResetToBaseCalendarBlock(std::function<void()> block)
{
    m_resetToBaseCalendarBlock = std::move(block);
}
