/*
 * Gives a tool button the common quick-actions look and ties it to a shared action: the action's
 * changes set the enabled state, and a click triggers the action.
 */
#include "TouchBarButton.h"

#include <QAction>

void dressTouchBarButton(QToolButton& button, const QString& identifier, const QString& label, QMenu* menu)
{
    button.setObjectName(identifier);
    button.setText(label);
    button.setToolTip(label);
    button.setAutoRaise(true);
    button.setToolButtonStyle(Qt::ToolButtonTextOnly);
    if (menu) {
        button.setPopupMode(QToolButton::InstantPopup);
        button.setMenu(menu);
    }
}

TouchBarButton::TouchBarButton(QAction* action, const QString& identifier, const QString& label, QWidget* parent)
    : QToolButton(parent)
    , m_action(action)
{
    dressTouchBarButton(*this, identifier, label);
    connect(action, &QAction::changed, this, &TouchBarButton::follow);
    connect(this, &QToolButton::clicked, action, [action] {
        if (action->isEnabled())
            action->trigger();
    });
    // The changed signal reports later changes alone, so the state the action already has is read
    // once here.
    follow();
}

void TouchBarButton::follow()
{
    setEnabled(m_action->isEnabled());
}
