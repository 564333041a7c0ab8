/*
 * Draws the themed frame and magnifier, then lets QLineEdit paint the text, cursor and placeholder
 * on top. The text margins set in the constructor and the glyph position in paintEvent() belong
 * together and must change together.
 */
#include "ContactSearchFieldCell.h"

#include "ControlGlyphs.h"
#include "ThemedPainting.h"

#include <QPainter>

ContactSearchFieldCell::ContactSearchFieldCell(QWidget* parent)
    : QLineEdit(parent)
{
    setFrame(false);
    setClearButtonEnabled(true);
    setFont(ThemedPainting::systemFont(12));
    setPlaceholderText(tr("Search"));
    // The magnifier sits in the left margin; the text starts 5 points further right.
    setTextMargins(static_cast<int>(ControlGlyphs::size(QStringLiteral("Icon - Search")).width()) + 5 + 5, 1, 0, 0);
}

void ContactSearchFieldCell::paintEvent(QPaintEvent* event)
{
    const QColor text = ThemedPainting::color(QStringLiteral("ControlViewType1FontColor"));
    // The original's fixed light grey vanishes on the light fill; the
    // disabled text colour reads in both schemes.
    const QColor placeholder = ThemedPainting::color(QStringLiteral("ControlViewType1FontDisableColor"));
    QPalette colors = palette();
    // Set only on a difference, because a palette change triggers another paint. The transparent
    // base keeps QLineEdit from covering the frame drawn below.
    if (colors.color(QPalette::Text) != text || colors.color(QPalette::PlaceholderText) != placeholder
        || colors.color(QPalette::Base) != QColor(Qt::transparent)) {
        colors.setColor(QPalette::Text, text);
        colors.setColor(QPalette::PlaceholderText, placeholder);
        colors.setColor(QPalette::Base, Qt::transparent);
        setPalette(colors);
    }
    {
        // The enclosing block ends this painter before the base class opens its own on the same
        // widget.
        QPainter painter(this);
        const QRectF frame = QRectF(rect());
        ThemedPainting::paintFrame(painter, frame, ThemedPainting::color(QStringLiteral("ControlViewType1FillColor")),
                                   ThemedPainting::color(QStringLiteral("ControlViewType1BorderColor")), 1.0);
        const QSizeF glyph = ControlGlyphs::size(QStringLiteral("Icon - Search"));
        // The 12-point glyph covers x from 6 to 18, and the left text margin is 12 + 5 + 5 = 22.
        ControlGlyphs::paint(painter, QStringLiteral("Icon - Search"),
                             QRectF(QPointF(6, (height() - glyph.height()) / 2.0), glyph));
        if (hasFocus())
            ThemedPainting::paintFocusRing(painter, frame);
    }
    QLineEdit::paintEvent(event);
}
