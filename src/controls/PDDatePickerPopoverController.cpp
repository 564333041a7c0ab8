/*
 * Runs a popup that edits one date and time through a calendar and a clock, which share a single
 * stored value. Each widget's change signal writes its half into that value and passes the whole
 * to the callbacks, unless the value is just being copied in. Which widgets appear, how large the
 * popup is and where it stands are worked out at each showing, so the elements must be set before
 * it. Hiding reports the value once more, to the completion handler alone.
 */
#include "PDDatePickerPopoverController.h"

#include "ThemedPainting.h"

#include <QCalendarWidget>
#include <QPainterPath>
#include <QTextCharFormat>
#include <QToolButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QScreen>
#include <QTimeEdit>

namespace {

QIcon chevron(const QColor& color, bool pointsLeft)
{
    QIcon icon;
    // One pixmap per pixel ratio keeps the arrow sharp on dense screens: ratio 2.0 makes 32 by 32
    // pixels, still drawn in 16 by 16 coordinates.
    for (const qreal ratio : {1.0, 2.0, 3.0}) {
        QPixmap pixmap(QSize(16, 16) * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath path;
        const double tip = pointsLeft ? 5.5 : 10.5;
        const double back = pointsLeft ? 10.5 : 5.5;
        path.moveTo(back, 3.5);
        path.lineTo(tip, 8.0);
        path.lineTo(back, 12.5);
        painter.drawPath(path);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

PDDatePickerPopoverController::PDDatePickerPopoverController(QWidget* parent)
    : QWidget(parent, Qt::Popup)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(5);
    m_calendar = new QCalendarWidget(this);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setGridVisible(false);
    m_clock = new QTimeEdit(this);
    m_clock->setDisplayFormat(QStringLiteral("HH:mm"));
    m_clock->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_calendar);
    layout->addWidget(m_clock, 0, Qt::AlignTop);

    // Replaces the date and keeps the time of day; the clock's handler below does the reverse.
    // Both also run when setDateTime fills the widgets.
    connect(m_calendar, &QCalendarWidget::selectionChanged, this, [this] {
        m_dateTime.setDate(m_calendar->selectedDate());
        dateChanged();
    });
    // Closing leads to hideEvent, which makes the last report.
    connect(m_calendar, &QCalendarWidget::activated, this, [this] { close(); });
    connect(m_clock, &QTimeEdit::timeChanged, this, [this](QTime time) {
        m_dateTime.setTime(time);
        dateChanged();
    });
}

bool PDDatePickerPopoverController::showsDate(QDateTimeEdit::Sections sections)
{
    const QDateTimeEdit::Sections date = QDateTimeEdit::YearSection | QDateTimeEdit::MonthSection
                                         | QDateTimeEdit::DaySection;
    // All three parts are needed: year and month without a day show no calendar.
    return (sections & date) == date;
}

bool PDDatePickerPopoverController::showsTime(QDateTimeEdit::Sections sections)
{
    return (sections & QDateTimeEdit::HourSection) && (sections & QDateTimeEdit::MinuteSection);
}

QSize PDDatePickerPopoverController::calendarSizeFor(QDateTimeEdit::Sections sections)
{
    const bool date = showsDate(sections);
    const bool time = showsTime(sections);
    if (date && time)
        return QSize(278, 148);
    if (date)
        return QSize(139, 148);
    if (time)
        return QSize(122, 123);
    return QSize(0, 0);
}

void PDDatePickerPopoverController::setDateTime(const QDateTime& dateTime)
{
    // Copying a value in is not a pick.
    m_copying = true;
    // The flag holds back only the callbacks: the widgets' handlers still write their date and
    // time into this value.
    m_dateTime = dateTime;
    m_calendar->setSelectedDate(dateTime.date());
    m_clock->setTime(dateTime.time());
    m_copying = false;
}

QDateTime PDDatePickerPopoverController::dateTime() const
{
    return m_dateTime;
}

void PDDatePickerPopoverController::setDatePickerElements(QDateTimeEdit::Sections sections)
{
    m_elements = sections;
}

void PDDatePickerPopoverController::dateChanged()
{
    if (m_copying)
        return;
    if (m_delegate)
        m_delegate(m_dateTime);
    if (m_completionHandler)
        m_completionHandler(m_dateTime);
}

void PDDatePickerPopoverController::showDatePickerRelativeToRect(const QRect& rect, QWidget* view,
                                                                 CompletionHandler completionHandler)
{
    // The handler stays set after the popup hides, until the next showing replaces it.
    m_completionHandler = std::move(completionHandler);
    m_calendarSize = calendarSizeFor(m_elements);
    const bool date = showsDate(m_elements);
    const bool time = showsTime(m_elements);
    m_calendar->setVisible(date);
    m_clock->setVisible(time);
    applyAppearance();
    // The asked-for size, but never less than the Qt calendar and clock need
    // to show every day and both digits.
    QSize content = m_calendarSize;
    QSize least(0, 0);
    if (date)
        least = m_calendar->minimumSizeHint();
    if (time) {
        const QSize clock = m_clock->sizeHint();
        // The 5 is the layout's spacing, needed only between two widgets. A calendar of 200 by 150
        // and a clock of 60 by 25 need 265 by 150.
        least = QSize(least.width() + (date ? 5 : 0) + clock.width(), std::max(least.height(), clock.height()));
    }
    // The larger of each dimension wins: 278 by 148 against 265 by 150 gives 278 by 150. The
    // stored size stays as asked for.
    content = content.expandedTo(least);
    // Adds the 5 pixel margins on both sides, and settles the width and height that the placement
    // below reads.
    setFixedSize(content + QSize(10, 10));

    QPoint below = view ? view->mapToGlobal(QPoint(rect.left(), rect.bottom() + 1)) : QPoint();
    if (const QScreen* screen = view ? view->screen() : this->screen()) {
        const QRect available = screen->availableGeometry();
        // The inner max keeps the upper bound from falling under the lower, which std::clamp
        // forbids; a popup wider than the screen starts at its left edge.
        below.setX(std::clamp(below.x(), available.left(), std::max(available.left(), available.right() - width())));
        // With no room below, the popup's bottom edge goes to the top of the rect.
        if (below.y() + height() > available.bottom() && view)
            below.setY(view->mapToGlobal(rect.topLeft()).y() - height());
    }
    move(below);
    show();
    if (date)
        m_calendar->setFocus(Qt::PopupFocusReason);
    else if (time)
        m_clock->setFocus(Qt::PopupFocusReason);
}

void PDDatePickerPopoverController::applyAppearance()
{
    const QColor text = ThemedPainting::color(QStringLiteral("ControlViewType1FontColor"));
    QTextCharFormat days;
    days.setForeground(text);
    // Set for all seven days because Qt otherwise draws weekends in red.
    for (const Qt::DayOfWeek day : {Qt::Monday, Qt::Tuesday, Qt::Wednesday, Qt::Thursday, Qt::Friday,
                                    Qt::Saturday, Qt::Sunday})
        m_calendar->setWeekdayTextFormat(day, days);
    QTextCharFormat header;
    header.setForeground(ThemedPainting::color(QStringLiteral("ControlViewType2FontColor")));
    header.setBackground(ThemedPainting::color(QStringLiteral("ControlViewType2FillColor")));
    m_calendar->setHeaderTextFormat(header);
    const QColor arrows = palette().color(QPalette::HighlightedText);
    // The buttons are found by Qt's internal object names; if one is not found, its icon is left
    // alone.
    if (auto* previous = m_calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_prevmonth")))
        previous->setIcon(chevron(arrows, true));
    if (auto* next = m_calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_nextmonth")))
        next->setIcon(chevron(arrows, false));
}

void PDDatePickerPopoverController::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Runs however the popup is hidden, Escape included, and even if nothing was picked; earlier
    // picks are not undone.
    if (m_completionHandler)
        m_completionHandler(m_dateTime);
}

void PDDatePickerPopoverController::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ThemedPainting::color(QStringLiteral("ControlViewType1FillColor")));
    painter.setPen(QPen(ThemedPainting::color(QStringLiteral("ControlViewType1BorderColor")), 1.0));
    // Half a pixel inwards, the one pixel pen covers exactly the outermost pixels instead of
    // straddling the edge.
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}
