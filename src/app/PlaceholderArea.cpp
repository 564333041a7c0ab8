#include "PlaceholderArea.h"

#include <QPainter>

PlaceholderArea::PlaceholderArea(const QString& title, const QString& detail, QWidget* parent)
    : QWidget(parent)
    , m_title(title)
    , m_detail(detail)
{
    setObjectName(title);
    setMinimumSize(1, 1);
    setAutoFillBackground(true);
}

void PlaceholderArea::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& colours = palette();
    painter.fillRect(rect(), colours.color(QPalette::Base));
    QPen dashed(colours.color(QPalette::Mid), 1.0, Qt::DashLine);
    painter.setPen(dashed);
    // The extra pixel makes up for drawRect() reaching one past the right and bottom edges: at
    // width 100 the lines fall on 6 and 93, leaving six pixels on both sides.
    painter.drawRect(rect().adjusted(6, 6, -7, -7));

    painter.setPen(colours.color(QPalette::PlaceholderText));
    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    const QRect text = rect().adjusted(16, 16, -16, -16);
    painter.drawText(text, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap, m_title + QStringLiteral("\n"));
    font.setBold(false);
    painter.setFont(font);
    // Lowering the top by two lines moves the centre down by one, which puts the detail below the
    // title.
    painter.drawText(text.adjusted(0, 2 * painter.fontMetrics().height(), 0, 0),
                     Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap, m_detail);
}
