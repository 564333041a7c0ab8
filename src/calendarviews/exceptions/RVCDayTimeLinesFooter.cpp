/*
 * Puts one button, hidden at first, at the end of a row and turns its click into a call of a
 * replaceable block.
 */
#include "RVCDayTimeLinesFooter.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPushButton>

RVCDayTimeLinesFooter::RVCDayTimeLinesFooter(QWidget* parent)
    : QWidget(parent)
{
    m_resetToBaseCalendar
        = new QPushButton(QCoreApplication::translate("RVCDayTimeLinesFooter", "Reset to base calendar"), this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->addStretch();
    layout->addWidget(m_resetToBaseCalendar);
    m_resetToBaseCalendar->hide();
    connect(m_resetToBaseCalendar, &QPushButton::clicked, this, &RVCDayTimeLinesFooter::actionResetToBaseCalendarBlock);
}

void RVCDayTimeLinesFooter::setResetToBaseCalendarBlock(std::function<void()> block)
{
    // An empty block is replaced by one that does nothing, because calling an empty std::function
    // throws.
    m_resetToBaseCalendarBlock = block ? std::move(block) : [] {};
}

void RVCDayTimeLinesFooter::actionResetToBaseCalendarBlock()
{
    m_resetToBaseCalendarBlock();
}
