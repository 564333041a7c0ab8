/*
 * Sets two action buttons side by side as one item, leaving enabling and triggering to the buttons
 * themselves.
 */
#include "TouchBarItemCollapseExpand.h"

#include "TouchBarButton.h"

#include <QHBoxLayout>

// The segments' object names extend the identifier, so two such items in one window stay distinct:
// touchBarItemCollapseExpand gives touchBarItemCollapseExpandExpand.
TouchBarItemCollapseExpand::TouchBarItemCollapseExpand(const QString& identifier, QAction* expand, QAction* collapse,
                                                       QWidget* parent)
    : QWidget(parent)
    , m_expand(new TouchBarButton(expand, identifier + QStringLiteral("Expand"), tr("Expand"), this))
    , m_collapse(new TouchBarButton(collapse, identifier + QStringLiteral("Collapse"), tr("Collapse"), this))
{
    setObjectName(identifier);
    setToolTip(tr("Expand and Collapse"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(m_expand);
    layout->addWidget(m_collapse);
}
