/*
 * Lays out Cancel and OK at the right edge and runs the stored block when one is clicked.
 */
#include "RVCalendarsFooterView.h"

#include "ThemedPainting.h"

#include <QHBoxLayout>
#include <QPushButton>

RVCalendarsFooterView::RVCalendarsFooterView(QWidget* parent)
    : QWidget(parent)
    , m_buttonCancel(new QPushButton(tr("Cancel"), this))
    , m_buttonOK(new QPushButton(tr("OK"), this))
{
    for (QPushButton* button : {m_buttonCancel, m_buttonOK}) {
        button->setFont(ThemedPainting::systemFont(13));
        button->setMinimumWidth(90);
        // Without this a focused Cancel would take over as the dialog's default button; now Enter
        // stays with OK.
        button->setAutoDefault(false);
    }
    m_buttonOK->setDefault(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 0);
    layout->addStretch(1);
    layout->addWidget(m_buttonCancel);
    layout->addWidget(m_buttonOK);
    // The lambda reads the member at each click, so a block set later takes effect.
    connect(m_buttonCancel, &QPushButton::clicked, this, [this] { m_cancelCalendarBlock(); });
    connect(m_buttonOK, &QPushButton::clicked, this, [this] { m_OKCalendarBlock(); });
}
