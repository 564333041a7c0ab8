/*
 * Connects the month model to the screen and to the user's input. The model holds the shown month,
 * the selected date and the day cells; the widget gives it a size, paints its items, and turns
 * clicks, buttons and title keys into steps on it. After a step, refresh brings the title, the
 * cells and the picture into line with the model, and the owner's block is called last. The
 * title's keys are caught by an event filter, and which part they step depends on the text
 * selected there.
 */
#include "RVCDayTimeLinesCalendar.h"

#include "CVException.h"
#include "DateHelper.h"
#include "NamedColors.h"
#include "RVCCalendarNavigation.h"
#include "ThemedPainting.h"

#include <QDateTime>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>

namespace {

// The current local date and time as the double that the model's dates use. It is read anew for
// each call, so Today stays right after midnight.
double now()
{
    return DateHelper::dateFrom(QDate::currentDate(), QTime::currentTime());
}

QColor named(const char* name)
{
    return ThemedPainting::color(QString::fromLatin1(name));
}

constexpr double NavigationLeft = 16.0;
constexpr double MarkerHeight = 25.0;
constexpr double Radius = 6.0;

} // namespace

RVCDayTimeLinesCalendar::RVCDayTimeLinesCalendar(QWidget* parent)
    : QWidget(parent)
    , m_model(now())
{
    setFocusPolicy(Qt::ClickFocus);
    m_navigationView = new RVCCalendarNavigation(this, MonthCalendarModel::HeaderViewHeight);
    connect(m_navigationView->upButton(), &QToolButton::clicked, this, &RVCDayTimeLinesCalendar::upButtonPressed);
    connect(m_navigationView->downButton(), &QToolButton::clicked, this, &RVCDayTimeLinesCalendar::downButtonPressed);
    connect(m_navigationView->todayButton(), &QPushButton::clicked, this,
            &RVCDayTimeLinesCalendar::todayButtonPressed);
    // The filter sees the title's key presses before the field does, so the arrow keys can step
    // the date instead of moving the text cursor.
    m_navigationView->titleLabel()->installEventFilter(this);
}

void RVCDayTimeLinesCalendar::setCalendar(const CVCalendar* calendar)
{
    m_model.setCalendar(calendar);
    update();
}

void RVCDayTimeLinesCalendar::setCurrentExeption(const CVException* exception)
{
    m_model.setCurrentExeption(exception);
    update();
}

void RVCDayTimeLinesCalendar::setCurrentDate(double date)
{
    // The title's text is not rebuilt here; that takes updateMonthTitle or refresh.
    m_model.setCurrentDate(date);
    update();
}

void RVCDayTimeLinesCalendar::updateMonthTitle()
{
    m_navigationView->titleLabel()->setText(m_model.monthTitle());
}

void RVCDayTimeLinesCalendar::reloadMonthDays()
{
    // Hands the model the widget's present size; refresh counts on this after a month change to
    // bring the cells up to date.
    m_model.setSize(QSizeF(size()));
}

void RVCDayTimeLinesCalendar::refresh()
{
    updateMonthTitle();
    reloadMonthDays();
    update();
}

void RVCDayTimeLinesCalendar::upButtonPressed()
{
    m_model.stepMonth(1);
    refresh();
}

void RVCDayTimeLinesCalendar::downButtonPressed()
{
    m_model.stepMonth(-1);
    refresh();
}

void RVCDayTimeLinesCalendar::todayButtonPressed()
{
    m_model.showToday(now());
    refresh();
}

QSize RVCDayTimeLinesCalendar::sizeHint() const
{
    return {280, 300};
}

QSize RVCDayTimeLinesCalendar::minimumSizeHint() const
{
    return {230, 240};
}

void RVCDayTimeLinesCalendar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The bar starts 16 from the left and ends at the right edge: in a widget 280 wide it is 264
    // wide. Its own resizeEvent then places the controls.
    m_navigationView->setGeometry(int(NavigationLeft), 0, width() - int(NavigationLeft),
                                  int(MonthCalendarModel::HeaderViewHeight));
    reloadMonthDays();
    update();
}

void RVCDayTimeLinesCalendar::mousePressEvent(QMouseEvent* event)
{
    // Clicks on the bar belong to its controls.
    if (event->button() != Qt::LeftButton || m_navigationView->geometry().contains(event->position().toPoint()))
        return;
    // A press where the model finds no day gives no value, and then nothing is repainted or
    // reported.
    const std::optional<double> picked = m_model.selectDayAt(event->position());
    if (!picked)
        return;
    update();
    // Called after the model has taken the pick. Calling an empty std::function throws; the member
    // starts as a block that does nothing, and the setter stores what it is given, so owners must
    // pass a callable one.
    m_changeCalendarDateBlock(*picked);
}

void RVCDayTimeLinesCalendar::report(const std::optional<double>& date)
{
    // No value means the step gave no date, so the title and the owner are left alone.
    if (!date)
        return;
    // Refreshing comes before the report, so the title already shows the new month when the
    // owner's block runs.
    refresh();
    m_changeCalendarDateBlock(*date);
}

bool RVCDayTimeLinesCalendar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_navigationView->titleLabel() && event->type() == QEvent::KeyPress)
        return titleKey(static_cast<QKeyEvent*>(event)->key());
    return QWidget::eventFilter(watched, event);
}

// Returns true when the key is used up and the field must not see it. An all-digit selection is
// taken as the year, any other as the month.
bool RVCDayTimeLinesCalendar::titleKey(int key)
{
    QLineEdit* title = m_navigationView->titleLabel();
    const bool handled = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right
        || key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter;
    if (!handled)
        return false;
    // Dropping the selection makes the test below return at once, so these keys end the stepping
    // without changing the date.
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
        title->deselect();
        title->setCursorPosition(0);
    }
    // With nothing selected the handled keys are swallowed and have no effect.
    const QString selected = title->selectedText();
    if (selected.isEmpty())
        return true;
    // In a title such as "March 2025" the first piece is selected at 0 with length 5, the last at
    // 6 with length 4. The last piece is searched from the end, so an equal run of characters
    // earlier in the title is not taken for it.
    const auto selectPiece = [title](bool first) {
        const QStringList pieces = title->text().split(QLatin1Char(' '));
        const QString piece = first ? pieces.first() : pieces.last();
        const int at = first ? title->text().indexOf(piece) : title->text().lastIndexOf(piece);
        title->setSelection(at, int(piece.size()));
    };
    // An empty selection, which would leave this true, was ruled out above. A selection that mixes
    // letters and digits counts as the month.
    bool digits = true;
    for (const QChar character : selected)
        digits = digits && character.isDigit();
    if (digits) {
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            // A successful step sets the title's text, which clears the selection in a QLineEdit.
            // Selecting the year again afterwards lets the next Up or Down step it once more.
            report(m_model.stepTitleYear(key == Qt::Key_Up ? 1 : -1));
            selectPiece(false);
        } else if (key == Qt::Key_Left) {
            selectPiece(true);
        }
    } else {
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            report(m_model.stepTitleMonth(key == Qt::Key_Up ? 1 : -1));
            selectPiece(true);
        } else if (key == Qt::Key_Right) {
            selectPiece(false);
        }
    }
    return true;
}

void RVCDayTimeLinesCalendar::paintEvent(QPaintEvent* event)
{
    // A change of appearance is noticed at the next paint. The stored value keeps the bar from
    // being recoloured and laid out again at every paint.
    if (m_appearance != int(NamedColors::currentAppearance())) {
        m_appearance = int(NamedColors::currentAppearance());
        m_navigationView->applyAppearance();
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect area = event->rect();
    painter.fillRect(area, named("RVCalendarsCalendar"));
    const double width = this->width();
    const double cellWidth = width / MonthCalendarModel::DaysInWeek;
    // Inside the frame's hairline.
    painter.fillRect(QRectF(1, MonthCalendarModel::HeaderViewHeight, width - 2, MonthCalendarModel::WeekDayLabelCellHeight),
                     named("RVCalendarsCalendar"));

    const QFont font = ThemedPainting::systemFont(12);
    painter.setFont(font);
    // The week-day row.
    painter.setPen(named("RVCalendarsCalendarFontHeaderColor"));
    const std::vector<int> columns = m_model.columnWeekdays();
    for (int column = 0; column < int(columns.size()); ++column) {
        // Qt numbers weekdays from Monday as 1 to Sunday as 7, hence the conversion of the model's
        // number.
        QString name = DateHelper::locale().dayName(DateHelper::weekdayToQt(columns[size_t(column)]),
                                                    QLocale::ShortFormat);
        // Some locales write day names in lower case. The test guards the access to the first
        // character.
        if (!name.isEmpty())
            name[0] = name[0].toUpper();
        painter.drawText(QRectF(column * cellWidth, MonthCalendarModel::HeaderViewHeight, cellWidth,
                                MonthCalendarModel::WeekDayLabelCellHeight),
                         Qt::AlignCenter, name);
    }

    const QColor working = named("RVCalendarsCalendarStandartWorkingDays");
    const QColor notWorking = named("RVCalendarsCalendarOffDays");
    const QColor stroke = named("RVCalendarsCalendarSelectionColor");
    const QColor todayFill = named("RVCalendarTodayFill");
    const double textHeight = QFontMetricsF(font).height();
    const QDate today = QDate::currentDate();
    for (const RVCalendarItem& item : m_model.dayItems()) {
        if (!item.frame.intersects(area))
            continue;
        const MonthCalendarModel::DayLook look = m_model.look(item, today);
        const QRectF cell = item.frame;
        // A band 25 high in the middle of the cell: a cell 40 high loses 7.5 at the top and 7.5 at
        // the bottom. In a cell lower than 25 the band reaches past it.
        const QRectF marker = cell.adjusted(0, (cell.height() - MarkerHeight) / 2, 0, -(cell.height() - MarkerHeight) / 2);
        const QRectF text(cell.x(), cell.center().y() - textHeight / 2, cell.width(), textHeight + 4);
        painter.setPen(QPen(stroke, 1.0));
        // Needed for each item, since the dot of the previous one leaves its brush set and would
        // fill this outline.
        painter.setBrush(Qt::NoBrush);
        QPainterPath outline;
        switch (look.outline) {
        case MonthCalendarModel::Outline::None:
            break;
        case MonthCalendarModel::Outline::Single: {
            // A cell 40 wide is cut by 7.5 on each side to a 25 square, less the 1 at top and
            // bottom. The cut stops at 15, so a cell 80 wide gets an outline of 50.
            const double side = std::min(15.0, std::max(0.0, (marker.width() - MarkerHeight) / 2));
            outline.addRoundedRect(marker.adjusted(side, 1, -side, -1), Radius, Radius);
            break;
        }
        case MonthCalendarModel::Outline::First: {
            // Drawn from the right end over the top, round the left corners and back, leaving the
            // right side open so the outline runs on into the next day. Angles count anticlockwise
            // from three o'clock: 90 plus 90 goes from the top to the left.
            const QRectF m = marker.adjusted(1, 0.5, 0, -0.5);
            outline.moveTo(m.right(), m.top());
            outline.lineTo(m.left() + Radius, m.top());
            outline.arcTo(QRectF(m.left(), m.top(), 2 * Radius, 2 * Radius), 90, 90);
            outline.lineTo(m.left(), m.bottom() - Radius);
            outline.arcTo(QRectF(m.left(), m.bottom() - 2 * Radius, 2 * Radius, 2 * Radius), 180, 90);
            outline.lineTo(m.right(), m.bottom());
            break;
        }
        case MonthCalendarModel::Outline::Last: {
            // The mirror image of the first day, open at the left; the negative sweeps run
            // clockwise, from the top to the right and from there to the bottom.
            const QRectF m = marker.adjusted(0, 0.5, -1, -0.5);
            outline.moveTo(m.left(), m.top());
            outline.lineTo(m.right() - Radius, m.top());
            outline.arcTo(QRectF(m.right() - 2 * Radius, m.top(), 2 * Radius, 2 * Radius), 90, -90);
            outline.lineTo(m.right(), m.bottom() - Radius);
            outline.arcTo(QRectF(m.right() - 2 * Radius, m.bottom() - 2 * Radius, 2 * Radius, 2 * Radius), 0, -90);
            outline.lineTo(m.left(), m.bottom());
            break;
        }
        case MonthCalendarModel::Outline::Inside:
            // Two separate lines: the second moveTo starts a new subpath, so no upright stroke
            // joins them. The inset of 0.5 matches the first and last days, so the lines meet
            // across cells.
            outline.moveTo(marker.left(), marker.top() + 0.5);
            outline.lineTo(marker.right(), marker.top() + 0.5);
            outline.moveTo(marker.left(), marker.bottom() - 0.5);
            outline.lineTo(marker.right(), marker.bottom() - 0.5);
            break;
        }
        if (!outline.isEmpty())
            painter.drawPath(outline);
        const QColor numberColor = look.working ? working : notWorking;
        const QRectF dot(text.center().x() - 2, text.bottom() + 1, 4, 4);
        if (look.todayDot || look.exceptionDot) {
            painter.setPen(Qt::NoPen);
            // There is one dot at most; on a day that is both today and an exception, today's
            // colour wins.
            painter.setBrush(look.todayDot ? todayFill : numberColor);
            painter.drawEllipse(dot);
        }
        // The dot switches the pen off, and without a pen the number would not be drawn.
        painter.setPen(numberColor);
        painter.drawText(text, Qt::AlignHCenter | Qt::AlignTop, item.str);
    }
    // Drawn last so that no cell covers it; the inset of half a pixel puts the one-pixel line
    // fully inside the widget.
    painter.setPen(QPen(named("RVExceptionTableBorderColor"), 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
}
