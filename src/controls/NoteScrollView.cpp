#include "NoteScrollView.h"

#include "ThemedPainting.h"

#include <QPaintEvent>
#include <QPainter>

NoteScrollView::NoteScrollView(QWidget* parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    // The frame shows around the content and behind its transparent parts.
    setViewportMargins(2, 2, 2, 2);
    viewport()->setAutoFillBackground(false);
}

bool NoteScrollView::eventFilter(QObject* watched, QEvent* event)
{
    // QScrollArea makes its content paint the window colour over the frame's
    // fill; the note's text shows on the fill instead.
    if (watched == widget() && widget()->autoFillBackground())
        widget()->setAutoFillBackground(false);
    return QScrollArea::eventFilter(watched, event);
}

bool NoteScrollView::event(QEvent* event)
{
    if (event->type() != QEvent::Paint)
        return QScrollArea::event(event);
    QPainter painter(this);
    // No clearing first: Qt has painted what lies beneath already, and a
    // transparent hole would show black in an opaque window's corners.
    const QRectF area = rect();
    ThemedPainting::paintFrame(painter, area, ThemedPainting::color(QStringLiteral("ControlViewType1FillColor")),
                               ThemedPainting::color(QStringLiteral("ControlViewType1BorderColor")));
    return true;
}
