#pragma once

#include <QToolButton>

class QAction;
class QMenu;

// How every quick-actions button looks: its label as text and tooltip, flat
// until pointed at; with a menu, the menu opens at a press.
void dressTouchBarButton(QToolButton& button, const QString& identifier, const QString& label, QMenu* menu = nullptr);

// A quick-actions button over one of the window's shared actions: it is
// enabled as the action is and triggers it, but shows its own label (the
// menus title the same command more briefly).
class TouchBarButton : public QToolButton {
    Q_OBJECT
public:
    TouchBarButton(QAction* action, const QString& identifier, const QString& label, QWidget* parent = nullptr);

    QAction* commandAction() const { return m_action; }

private:
    void follow();

    QAction* m_action;
};
