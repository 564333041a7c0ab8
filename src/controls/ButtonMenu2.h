#pragma once

#include <QToolButton>

// A plain toolbar button of the toolbar's one size.
class ButtonMenu2 : public QToolButton {
    Q_OBJECT

public:
    using QToolButton::QToolButton;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
};
