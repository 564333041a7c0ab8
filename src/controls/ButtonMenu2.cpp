/*
 * Raises the inherited size hint to ButtonMenu's minimum, width and height separately.
 */
#include "ButtonMenu2.h"

#include "ButtonMenu.h"

QSize ButtonMenu2::sizeHint() const
{
    return QToolButton::sizeHint().expandedTo(ButtonMenu::SmallestButton);
}
