/*
 * Paints an editable combo box entirely by itself and leaves only the typing to Qt's line edit,
 * which is transparent and lies over the painted frame. Qt lays that editor out by its own style,
 * so the resize, change and general event handlers each let the base class act first and then call
 * placeLineEdit() to put it back.
 */
#include "ComboBoxCell.h"

#include "ControlGlyphs.h"
#include "ThemedPainting.h"

#include <QEvent>
#include <QLineEdit>
#include <QPainter>

ComboBoxCell::ComboBoxCell(QWidget* parent)
    : QComboBox(parent)
{
    // Must come first: it creates the line edit that the following lines use.
    setEditable(true);
    lineEdit()->setFrame(false);
    lineEdit()->setFont(ThemedPainting::systemFont(13));
    setFont(ThemedPainting::systemFont(13));
    QPalette palette = lineEdit()->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    lineEdit()->setPalette(palette);
}

QRectF ComboBoxCell::arrowRect(const QRectF& frame)
{
    const QSizeF image = ControlGlyphs::size(QStringLiteral("dropdown_down"));
    // In a frame 100 by 24 at the origin the 8 by 5 arrow lands at x = 85, y = 11.5.
    return QRectF(frame.right() - 7 - image.width(), (frame.top() + frame.height() - image.height()) / 2.0 + 2,
                  image.width(), image.height());
}

QRect ComboBoxCell::textRect(const QRect& frame)
{
    // In a frame 100 wide the text runs from 4 to 84, ending just short of the arrow at 85.
    return frame.adjusted(4, 1, -16, -1);
}

void ComboBoxCell::placeLineEdit()
{
    // There is no line edit once the owner has made the box non-editable.
    if (lineEdit())
        lineEdit()->setGeometry(textRect(rect()));
}

void ComboBoxCell::resizeEvent(QResizeEvent* event)
{
    QComboBox::resizeEvent(event);
    placeLineEdit();
}

void ComboBoxCell::changeEvent(QEvent* event)
{
    QComboBox::changeEvent(event);
    placeLineEdit();
}

bool ComboBoxCell::event(QEvent* event)
{
    const bool handled = QComboBox::event(event);
    // Qt places the line edit again after style and layout changes.
    if (event->type() == QEvent::Show || event->type() == QEvent::LayoutRequest)
        placeLineEdit();
    return handled;
}

void ComboBoxCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF frame = QRectF(rect());
    const QString border =
        isEnabled() ? QStringLiteral("ControlViewType1BorderColor") : QStringLiteral("ControlViewType1BorderDisableColor");
    ThemedPainting::paintFrame(painter, frame, ThemedPainting::color(QStringLiteral("ControlViewType1FillColor")),
                               std::nullopt);
    ControlGlyphs::paint(painter, isEnabled() ? QStringLiteral("dropdown_down") : QStringLiteral("dropdown_down_inactive"),
                         arrowRect(frame));
    // The outline is a separate pass after fill and arrow, so neither can cover it.
    ThemedPainting::paintFrame(painter, frame, std::nullopt, ThemedPainting::color(border));
    if (hasFocus() || (lineEdit() && lineEdit()->hasFocus()))
        ThemedPainting::paintFocusRing(painter, frame);
    const QColor ink = ThemedPainting::color(QStringLiteral("ControlViewType1FontColor"));
    if (!lineEdit()) {
        // Made non-editable by its owner: the current item is drawn in place of the editor.
        const QRectF text = QRectF(textRect(rect()));
        painter.setFont(font());
        painter.setPen(ink);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         QFontMetricsF(this->font()).elidedText(currentText(), Qt::ElideRight, text.width()));
        return;
    }
    QPalette textPalette = lineEdit()->palette();
    // Changing the palette asks for a repaint, so it is done only when the theme's ink differs;
    // otherwise each paint would call for the next.
    if (textPalette.color(QPalette::Text) != ink) {
        textPalette.setColor(QPalette::Text, ink);
        lineEdit()->setPalette(textPalette);
    }
}
