#pragma once

#include <QToolButton>

class QMenu;

// A toolbar button that also pops up a menu: its arrow opens `buttonMenu`.
// With the arrow hidden, or the button disabled, the menu stays shut.
class ButtonMenu : public QToolButton {
    Q_OBJECT

public:
    // Toolbar buttons are never narrower or lower than this.
    static constexpr QSize SmallestButton{50, 24};

    explicit ButtonMenu(QWidget* parent = nullptr);

    QMenu* buttonMenu() const { return m_buttonMenu; }
    void setButtonMenu(QMenu* menu);
    bool isShowArrow() const { return m_isShowArrow; }
    void setIsShowArrow(bool show);
    // Pops up the menu below the button, when there is one to show.
    void downButtonClick();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    void setup();

    QMenu* m_buttonMenu = nullptr;
    bool m_isShowArrow = true;
};
