/*
 * Builds the month bar and places its controls by hand instead of through a Qt layout. The title's
 * text drives the placement: its measured width sets the field, and the arrows are put against the
 * field's two ends. The placement therefore runs again whenever the text, the font or the bar's
 * size changes. Clicks are not handled here; the calendar connects to the buttons through the
 * accessors.
 */
#include "RVCCalendarNavigation.h"

#include "ThemedPainting.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

constexpr int ArrowSize = 20;
// The controls sit this far above the bar's middle.
constexpr int RaisedBy = 5;

} // namespace

RVCCalendarNavigation::RVCCalendarNavigation(QWidget* calendar, double height)
    : QWidget(calendar)
{
    setFixedHeight(int(height));
    m_todayButton = new QPushButton(QCoreApplication::translate("RVCCalendarNavigation", "Today"), this);
    m_todayButton->setFlat(true);
    m_todayButton->setCursor(Qt::PointingHandCursor);
    // Clicking a button must not take the keyboard focus away from the title, whose selection the
    // keys work on.
    m_todayButton->setFocusPolicy(Qt::NoFocus);
    m_titleLabel = new QLineEdit(this);
    m_titleLabel->setReadOnly(true);
    m_titleLabel->setFrame(false);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setContextMenuPolicy(Qt::NoContextMenu);
    m_downButton = new QToolButton(this);
    m_downButton->setArrowType(Qt::LeftArrow);
    m_downButton->setAutoRaise(true);
    m_downButton->setFocusPolicy(Qt::NoFocus);
    m_upButton = new QToolButton(this);
    m_upButton->setArrowType(Qt::RightArrow);
    m_upButton->setAutoRaise(true);
    m_upButton->setFocusPolicy(Qt::NoFocus);
    for (QToolButton* arrow : {m_downButton, m_upButton})
        arrow->setFixedSize(ArrowSize, ArrowSize);
    // Connected once all four controls exist, because layoutControls uses each of them.
    connect(m_titleLabel, &QLineEdit::textChanged, this, &RVCCalendarNavigation::layoutControls);
    applyAppearance();
}

void RVCCalendarNavigation::applyAppearance()
{
    const QFont font = ThemedPainting::systemFont(14);
    const QColor color = ThemedPainting::color(QStringLiteral("RVCalendarsCalendarTodayLabel"));
    m_todayButton->setFont(font);
    m_titleLabel->setFont(font);
    QPalette palette = m_titleLabel->palette();
    palette.setColor(QPalette::Text, color);
    // A transparent base lets the calendar's own background show through the field.
    palette.setColor(QPalette::Base, Qt::transparent);
    m_titleLabel->setPalette(palette);
    QPalette buttonPalette = m_todayButton->palette();
    buttonPalette.setColor(QPalette::ButtonText, color);
    m_todayButton->setPalette(buttonPalette);
    for (QToolButton* arrow : {m_downButton, m_upButton})
        arrow->setPalette(buttonPalette);
    // The new font changes the measured title width, so the controls must be placed again.
    layoutControls();
}

void RVCCalendarNavigation::layoutControls()
{
    const int middle = height() / 2 - RaisedBy;
    const QSize today = m_todayButton->sizeHint();
    m_todayButton->setGeometry(1, middle - today.height() / 2, today.width(), today.height());
    const QFontMetrics metrics(m_titleLabel->font());
    // In a bar 300 wide, a text of 88 gives a title of 100 starting at 100; the left arrow then
    // sits at 80 and the right one at 200.
    const int titleWidth = metrics.horizontalAdvance(m_titleLabel->text()) + 12;
    const int titleHeight = metrics.height() + 4;
    const int titleLeft = (width() - titleWidth) / 2;
    m_titleLabel->setGeometry(titleLeft, middle - titleHeight / 2, titleWidth, titleHeight);
    m_downButton->move(titleLeft - ArrowSize, middle - ArrowSize / 2);
    m_upButton->move(titleLeft + titleWidth, middle - ArrowSize / 2);
}

void RVCCalendarNavigation::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutControls();
}
