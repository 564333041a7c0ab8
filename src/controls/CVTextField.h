#pragma once

#include "ValidationTextField.h"

// An inspector's editable value: it tells its controller about clicks and
// the up and down arrow keys, and shows its text centred vertically.
class CVTextField : public ValidationTextField {
    Q_OBJECT
public:
    // Every member may be left empty.
    struct Delegate {
        std::function<void(CVTextField*)> textFieldPressKeyUp;
        std::function<void(CVTextField*)> textFieldPressKeyDown;
        // When set, a click goes to the controller instead of starting an edit.
        std::function<void(CVTextField*)> textFieldClick;
    };

    explicit CVTextField(QWidget* parent = nullptr);

    const Delegate& cvDelegate() const { return m_cvDelegate; }
    void setCvDelegate(const Delegate& delegate);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Delegate m_cvDelegate;
};
