/*
 * Paints one block from its frame, type and selected state. The label is not stored: timeRangeText
 * reads the times back from the frame's top and bottom through the grid's geometry, so it follows
 * the frame while a block is moved or resized. The paint method then centres that text in the
 * frame and leaves the painter's state as it found it.
 */
#include "RVCTimeLineIntervalView.h"

#include "DateHelper.h"
#include "ThemedPainting.h"
#include "TimeSnapping.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTime>

namespace {

constexpr double LabelFontSize = 10.0;
constexpr double LabelInset = 8.0;

// Snaps to a quarter hour before splitting: 29,000 seconds becomes 28,800 and reads 08:00, while
// 30,600 gives hour 8 and 1,800 / 60 = 30 minutes.
QString clockText(int secondsOfDay)
{
    const int snapped = TimeSnapping::toNearest15Minutes(secondsOfDay);
    return DateHelper::locale().toString(QTime(snapped / 3600, snapped % 3600 / 60), QLocale::ShortFormat);
}

} // namespace

RVCTimeLineIntervalView::RVCTimeLineIntervalView(const QRectF& frame, CalendarIntervalType type, bool selected)
    : m_frame(frame)
    , m_type(type)
    , m_selected(selected)
{
}

RVCTimeLineIntervalView::Look RVCTimeLineIntervalView::lookOf(CalendarIntervalType type)
{
    // A type that is neither NonWorking nor Extra takes the Regular colours. The kind becomes part
    // of the colour name, as in RVCalendarsExtraBorder.
    const QString kind = type == CalendarIntervalType::NonWorking ? QStringLiteral("NonWorking")
        : type == CalendarIntervalType::Extra                   ? QStringLiteral("Extra")
                                                                : QStringLiteral("Regular");
    const QString prefix = QStringLiteral("RVCalendars") + kind;
    return {ThemedPainting::color(prefix + QStringLiteral("Background")),
            ThemedPainting::color(prefix + QStringLiteral("Border")),
            ThemedPainting::color(prefix + QStringLiteral("BackgroundSelect")),
            ThemedPainting::color(prefix + QStringLiteral("Font"))};
}

QString RVCTimeLineIntervalView::timeRangeText(const HourGridGeometry& geometry) const
{
    if (m_type == CalendarIntervalType::NonWorking)
        return tr("All day non-working");
    const std::optional<int> start = geometry.timeAtY(m_frame.top());
    const std::optional<int> end = geometry.timeAtY(m_frame.bottom());
    // An edge for which the geometry has no time makes the whole label "None".
    if (!start || !end)
        return tr("None");
    if (m_frame.height() >= TwoLineHeight)
        return tr("From") + QLatin1Char(' ') + clockText(*start) + QLatin1Char('\n') + tr("To") + QLatin1Char(' ')
            + clockText(*end);
    return clockText(*start) + QStringLiteral(" - ") + clockText(*end);
}

void RVCTimeLineIntervalView::paint(QPainter& painter, const HourGridGeometry& geometry) const
{
    if (m_frame.isEmpty())
        return;
    const Look look = lookOf(m_type);
    painter.save();
    // Intersecting keeps a clip the painter already has, and cuts a label that is too large for
    // its block.
    painter.setClipRect(m_frame, Qt::IntersectClip);
    ThemedPainting::paintFrame(painter, m_frame, m_selected ? look.selected : look.background, look.border, 1.0);
    painter.setFont(ThemedPainting::systemFont(LabelFontSize));
    painter.setPen(look.text);
    const QString text = timeRangeText(geometry);
    const int flags = Qt::AlignHCenter | Qt::TextWordWrap;
    // Measures the wrapped text with ample height, so only the width, 8 less than the frame's,
    // limits it; the maximum keeps a very narrow frame from giving a negative width.
    const QSizeF size = QFontMetricsF(painter.font())
                            .boundingRect(QRectF(0, 0, std::max(0.0, m_frame.width() - LabelInset), 1000), flags, text)
                            .size();
    // A label 60 wide in a frame 100 wide starts 20 in. If the text is taller than the frame, the
    // offset turns negative and the clip trims top and bottom alike.
    const QRectF box(m_frame.left() + (m_frame.width() - size.width()) / 2.0,
                     m_frame.top() + (m_frame.height() - size.height()) / 2.0, size.width(), size.height());
    painter.drawText(box, flags, text);
    painter.restore();
}

Qt::CursorShape RVCTimeLineIntervalView::cursorShape(BlockGesture::Cursor cursor)
{
    switch (cursor) {
    case BlockGesture::Cursor::UpDown:
        return Qt::SizeVerCursor;
    case BlockGesture::Cursor::LeftRight:
        return Qt::SizeHorCursor;
    case BlockGesture::Cursor::PointingHand:
        return Qt::PointingHandCursor;
    }
    return Qt::ArrowCursor;
}
