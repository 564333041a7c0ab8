#pragma once

#include "CVTextField.h"

#include <functional>

// A value field whose click goes to its controller (which opens a popover,
// say) instead of starting an edit, when the controller asks for clicks.
class TextFieldClicked : public CVTextField {
    Q_OBJECT
public:
    struct Delegate {
        // Empty: the field handles the click as any field does.
        std::function<void(TextFieldClicked*)> textFieldClick;
    };

    explicit TextFieldClicked(QWidget* parent = nullptr);

    const Delegate& tfcDelegate() const { return m_tfcDelegate; }
    void setTfcDelegate(const Delegate& delegate);

private:
    Delegate m_tfcDelegate;
};
