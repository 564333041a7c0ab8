#pragma once

#include "ValidationTextField.h"

// The themed text field: light 13-point system font, a rounded frame in the
// Type 1 theme colours when it draws its background, and the text in the
// Type 1 font colour while enabled.
class RVTextFieldCell : public ValidationTextField {
    Q_OBJECT
public:
    explicit RVTextFieldCell(QWidget* parent = nullptr);

    bool drawsBackground() const { return m_drawsBackground; }
    void setDrawsBackground(bool draws);

    // The theme colour name the text is drawn in, for the current state.
    virtual QString textColorName() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_drawsBackground = true;
};
