/*
 * Lets a controller take over clicks and hear about arrow keys, and draws the value itself while
 * the field is not being edited. The click handler decides how the field behaves: when it is set,
 * presses and a plain Space go to it and never reach the base class. Painting has two paths, the
 * base class's own for a focused or faulty field and a centred one for the rest.
 */
#include "CVTextField.h"

#include "CVTextFieldCell.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFrame>

CVTextField::CVTextField(QWidget* parent)
    : ValidationTextField(parent)
{
}

void CVTextField::setCvDelegate(const Delegate& delegate)
{
    // Set the handlers through this method rather than changing the member directly, since the
    // focus policy is derived from whether a click handler exists.
    m_cvDelegate = delegate;
    // A click belongs to the controller then; Tab still reaches the field.
    setFocusPolicy(m_cvDelegate.textFieldClick ? Qt::TabFocus : Qt::StrongFocus);
}

void CVTextField::mousePressEvent(QMouseEvent* event)
{
    if (m_cvDelegate.textFieldClick) {
        event->accept();
        m_cvDelegate.textFieldClick(this);
        return;
    }
    ValidationTextField::mousePressEvent(event);
}

void CVTextField::keyPressEvent(QKeyEvent* event)
{
    // With a click handler, Space does from the keyboard what a click does.
    if (m_cvDelegate.textFieldClick && event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        event->accept();
        m_cvDelegate.textFieldClick(this);
        return;
    }
    ValidationTextField::keyPressEvent(event);
}

void CVTextField::keyReleaseEvent(QKeyEvent* event)
{
    // Reported on release, and the event still goes on to the base class whether or not a handler
    // took it.
    if (event->key() == Qt::Key_Down && m_cvDelegate.textFieldPressKeyDown)
        m_cvDelegate.textFieldPressKeyDown(this);
    else if (event->key() == Qt::Key_Up && m_cvDelegate.textFieldPressKeyUp)
        m_cvDelegate.textFieldPressKeyUp(this);
    ValidationTextField::keyReleaseEvent(event);
}

void CVTextField::paintEvent(QPaintEvent* event)
{
    // While editing, the line edit draws; otherwise the value is drawn where
    // the cell places it.
    if (hasFocus() || hasError()) {
        ValidationTextField::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    // Starts from the style's contents area and takes off the text margins plus 2 points on each
    // side, so the value keeps clear of whatever the margins reserve room for.
    const QRectF bounds = QRectF(style()->subElementRect(QStyle::SE_LineEditContents, &panel, this))
                              .adjusted(textMargins().left() + 2, 0, -textMargins().right() - 2, 0);
    // In any echo mode other than Normal the text itself is not drawn, only one bullet for each of
    // its characters.
    QString shown = echoMode() == QLineEdit::Normal ? text() : QString(text().size(), QChar(0x2022));
    QPalette::ColorRole role = QPalette::Text;
    if (shown.isEmpty() && !placeholderText().isEmpty()) {
        shown = placeholderText();
        role = QPalette::PlaceholderText;
    }
    // Measured after the placeholder is put in, so a placeholder is centred like a value; the
    // height is absent only when there is nothing to draw.
    const std::optional<qreal> textHeight =
        shown.isEmpty() ? std::nullopt : std::optional<qreal>(QFontMetricsF(font()).height());
    const QRectF title = CVTextFieldCell::titleRect(bounds, textHeight);
    painter.setFont(font());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, role));
    const Qt::Alignment horizontal = alignment() & Qt::AlignHorizontal_Mask;
    // Text too wide for the field ends in an ellipsis instead of being cut mid-letter.
    painter.drawText(title, int(horizontal | Qt::AlignTop | Qt::TextSingleLine),
                     fontMetrics().elidedText(shown, Qt::ElideRight, int(title.width())));
}
