#include "TextFieldClicked.h"

TextFieldClicked::TextFieldClicked(QWidget* parent)
    : CVTextField(parent)
{
}

void TextFieldClicked::setTfcDelegate(const Delegate& delegate)
{
    m_tfcDelegate = delegate;
    // The click path is the text field's own; the arrow keys' handlers stay.
    CVTextField::Delegate own = cvDelegate();
    own.textFieldClick = nullptr;
    if (m_tfcDelegate.textFieldClick)
        own.textFieldClick = [this](CVTextField*) { m_tfcDelegate.textFieldClick(this); };
    setCvDelegate(own);
}
