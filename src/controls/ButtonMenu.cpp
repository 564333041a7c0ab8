#include "ButtonMenu.h"

#include <QMenu>

ButtonMenu::ButtonMenu(QWidget* parent)
    : QToolButton(parent)
{
    setup();
}

void ButtonMenu::setup()
{
    m_isShowArrow = true;
    setPopupMode(QToolButton::MenuButtonPopup);
}

void ButtonMenu::setButtonMenu(QMenu* menu)
{
    m_buttonMenu = menu;
    setMenu(m_isShowArrow ? menu : nullptr);
}

void ButtonMenu::setIsShowArrow(bool show)
{
    m_isShowArrow = show;
    // Without the arrow the button is a plain one: no menu, no indicator.
    setMenu(show ? m_buttonMenu : nullptr);
}

void ButtonMenu::downButtonClick()
{
    if (!m_buttonMenu || !m_isShowArrow || !isEnabled())
        return;
    showMenu();
}

QSize ButtonMenu::sizeHint() const
{
    QSize size = QToolButton::sizeHint().expandedTo(SmallestButton);
    // The style draws a menu-only button's arrow in its corner, over the
    // label's end unless there is room beside it.
    if (menu() && popupMode() == QToolButton::InstantPopup && toolButtonStyle() == Qt::ToolButtonTextUnderIcon)
        size.rwidth() += 10;
    return size;
}
