#include "TouchBarButton.h"

#include <QAction>

TouchBarButton::TouchBarButton(QAction* action, const QString& identifier, const QString& label, QWidget* parent)
    : QToolButton(parent)
    , m_action(action)
{
    setObjectName(identifier);
    setText(label);
    setToolTip(label);
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(action, &QAction::changed, this, &TouchBarButton::follow);
    connect(this, &QToolButton::clicked, action, [action] {
        if (action->isEnabled())
            action->trigger();
    });
    follow();
}

void TouchBarButton::follow()
{
    setEnabled(m_action->isEnabled());
}
