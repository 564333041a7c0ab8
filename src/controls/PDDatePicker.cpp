/*
 * Takes a date that is typed, stepped or picked in a popup, and tells the user's changes from
 * those made by code. The input handlers hold a UserEdit while Qt works, so a dateTimeChanged that
 * reaches userChangedDate with the counter above zero goes to m_delegate. A popup pick joins the
 * same path through validateProposedDateValue. m_lastDateTime filters out repeated values, and
 * m_applyingValidation keeps the owner's correction from being sent back to the owner.
 */
#include "PDDatePicker.h"

#include "DatePickerCell.h"
#include "NamedColors.h"
#include "ThemedPainting.h"
#include "PDDatePickerPopoverController.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QTimeEdit>
#include <QToolButton>

namespace {

// Marks a stretch of code as a user's edit for as long as the object lives. It counts instead of
// setting a flag because edits nest: an arrow key enters keyPressEvent (1) and from there stepBy
// (2), and leaving stepBy must still leave the outer edit marked.
struct UserEdit {
    explicit UserEdit(int& depth)
        : m_depth(depth)
    {
        ++m_depth;
    }
    ~UserEdit() { --m_depth; }
    int& m_depth;
};

// The calendar glyph of the button, drawn for each screen density so it stays sharp.
QIcon calendarIcon(const QColor& color)
{
    QIcon icon;
    for (const qreal ratio : {1.0, 2.0, 3.0}) {
        QPixmap pixmap(QSize(14, 12) * ratio);
        // At ratio 2 the pixmap has 28 by 24 pixels, but the painter still works in 14 by 12
        // units, so the same coordinates serve every density.
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(color, 1.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(1.5, 1.5, 11.0, 10.0), 1.5, 1.5);
        painter.fillRect(QRectF(1.5, 1.5, 11.0, 2.5), color);
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 3; ++column)
                painter.fillRect(QRectF(3.5 + column * 2.75, 5.5 + row * 2.5, 1.5, 1.5), color);
        // Painting has to be finished before the pixmap is copied into the icon.
        painter.end();
        // The same look in every mode: the glyph shows the field's state, not Qt's greyed copy.
        for (const auto mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active})
            icon.addPixmap(pixmap, mode);
    }
    return icon;
}

// Writes the same colours into all three groups, so the look depends on the enabled argument alone
// and not on the group Qt picks for the widget's state.
void applyThemePalette(QWidget* widget, bool enabled)
{
    QPalette palette = widget->palette();
    const QColor fill = ThemedPainting::color(QStringLiteral("ControlViewType1FillColor"));
    const QColor text = ThemedPainting::color(enabled ? QStringLiteral("ControlViewType1FontColor")
                                            : QStringLiteral("ControlViewType1FontDisableColor"));
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Window, fill);
        palette.setColor(group, QPalette::Base, fill);
        palette.setColor(group, QPalette::AlternateBase, ThemedPainting::color(QStringLiteral("ControlViewType2FillColor")));
        palette.setColor(group, QPalette::Button, ThemedPainting::color(QStringLiteral("ControlViewType2FillColor")));
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::ButtonText, text);
        palette.setColor(group, QPalette::Highlight, ThemedPainting::color(QStringLiteral("ControlViewType2FontSelectColor")));
        palette.setColor(group, QPalette::HighlightedText, fill);
        palette.setColor(group, QPalette::Mid, ThemedPainting::color(QStringLiteral("ControlViewType1BorderColor")));
    }
    widget->setPalette(palette);
}

} // namespace

PDDatePicker::PDDatePicker(QWidget* parent)
    : QDateTimeEdit(parent)
{
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setFrame(false);
    setFont(DatePickerCell::font());
    setCalendarPopup(false);
    // A half-typed date is not a date: the owner hears of the value once it is committed.
    setKeyboardTracking(false);
    lineEdit()->setAttribute(Qt::WA_TranslucentBackground);

    m_showPopoverButton = new QToolButton(this);
    m_showPopoverButton->setObjectName(QStringLiteral("showPopoverButton"));
    m_showPopoverButton->setAutoRaise(true);
    m_showPopoverButton->setFocusPolicy(Qt::NoFocus);
    m_showPopoverButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_showPopoverButton->setFixedSize(14, 12);
    m_showPopoverButton->setIconSize(QSize(14, 12));
    m_showPopoverButton->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0; background: transparent; }"));
    connect(m_showPopoverButton, &QToolButton::clicked, this, [this] { performClick(m_showPopoverButton); });
    // Room for the button, so the text never runs under it.
    lineEdit()->setTextMargins(4, 0, 24, 0);

    // The starting value is recorded before the signal is connected, so the first comparison in
    // userChangedDate has a real value to work with.
    m_lastDateTime = dateTime();
    connect(this, &QDateTimeEdit::dateTimeChanged, this, &PDDatePicker::userChangedDate);
    // Needs the button and the editor, so it comes after both are set up.
    applyAppearance();
    placeButton();
}

PDDatePicker::~PDDatePicker() = default;

QString PDDatePicker::buttonImageName() const
{
    return isEnabled() ? QStringLiteral("icon_set_date_active") : QStringLiteral("icon_set_date_inactive");
}

void PDDatePicker::applyAppearance()
{
    // Remembers which appearance these colours belong to. paintEvent compares it and calls here
    // again after a theme change; the next paint then finds a match, so the repaints do not go on
    // endlessly.
    m_appearance = int(NamedColors::currentAppearance());
    const bool enabled = isEnabled();
    m_showPopoverButton->setEnabled(enabled);
    // The name is only kept as a property; the icon shown is the one drawn by calendarIcon.
    m_showPopoverButton->setProperty("imageName", buttonImageName());
    const QColor glyph = ThemedPainting::color(enabled ? QStringLiteral("ControlViewType2FontSelectColor")
                                             : QStringLiteral("ControlViewType1FontDisableColor"));
    m_showPopoverButton->setIcon(calendarIcon(glyph));
    applyThemePalette(lineEdit(), enabled);
    // The editor keeps the theme's text colours but gets a clear base, so the box drawn in
    // paintEvent shows behind the text.
    QPalette clear = lineEdit()->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        clear.setColor(group, QPalette::Base, Qt::transparent);
    lineEdit()->setPalette(clear);
    // The popup exists only after the first performClick, and it always takes the enabled colours.
    if (m_datePickerViewController)
        applyThemePalette(m_datePickerViewController, true);
}

void PDDatePicker::placeButton()
{
    const QSize size = m_showPopoverButton->size();
    // The 10 and the button's 14 add up to the right text margin of 24 set in the constructor. In
    // a field of 120 by 24 the button lands at x 96, y 6.
    m_showPopoverButton->move(width() - 10 - size.width(), (height() - size.height()) / 2);
}

void PDDatePicker::resizeEvent(QResizeEvent* event)
{
    QDateTimeEdit::resizeEvent(event);
    placeButton();
}

void PDDatePicker::changeEvent(QEvent* event)
{
    QDateTimeEdit::changeEvent(event);
    // Setting the font in the constructor can already send a change event before the button
    // exists; only an enabled change may go on to applyAppearance, which uses the button.
    if (event->type() == QEvent::EnabledChange)
        applyAppearance();
}

void PDDatePicker::paintEvent(QPaintEvent* event)
{
    if (m_appearance != int(NamedColors::currentAppearance()))
        applyAppearance();
    // Over the style's plain panel; the editor draws its text on top, without a background.
    QDateTimeEdit::paintEvent(event);
    QPainter painter(this);
    DatePickerCell::drawBackground(painter, QRectF(rect()), isEnabled());
}

void PDDatePicker::keyPressEvent(QKeyEvent* event)
{
    const bool opens = event->key() == Qt::Key_F4
                       || (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier));
    if (opens) {
        event->accept();
        // With the button hidden, the field itself becomes the popup's anchor.
        performClick(m_showPopoverButton->isHidden() ? static_cast<QWidget*>(this) : m_showPopoverButton);
        return;
    }
    // Typed "05.03.2024": the day's second digit already moved on to the month,
    // so the separator after it must not skip the month as well.
    const QString text = event->text();
    const bool separator = text.size() == 1 && !text.at(0).isLetterOrNumber() && !text.at(0).isSpace()
                           && text.at(0).isPrint();
    if (separator && m_advancedBySection) {
        // One separator is swallowed for one automatic move; a second one in a row goes on to Qt.
        m_advancedBySection = false;
        event->accept();
        return;
    }
    // Read before Qt handles the key, since the comparison below needs the section the cursor was
    // in.
    const Section before = currentSection();
    const UserEdit edit(m_userEditing);
    QDateTimeEdit::keyPressEvent(event);
    // Set only when a digit moved the cursor to another section. A digit that stays in its
    // section, or a key that is no digit, clears it.
    m_advancedBySection = text.size() == 1 && text.at(0).isDigit() && currentSection() != before;
}

void PDDatePicker::keyReleaseEvent(QKeyEvent* event)
{
    const UserEdit edit(m_userEditing);
    QDateTimeEdit::keyReleaseEvent(event);
}

void PDDatePicker::wheelEvent(QWheelEvent* event)
{
    const UserEdit edit(m_userEditing);
    QDateTimeEdit::wheelEvent(event);
}

void PDDatePicker::focusOutEvent(QFocusEvent* event)
{
    // With keyboard tracking off, a typed date may be committed only when the field loses the
    // focus, so that commit has to count as the user's too.
    const UserEdit edit(m_userEditing);
    QDateTimeEdit::focusOutEvent(event);
}

void PDDatePicker::inputMethodEvent(QInputMethodEvent* event)
{
    const UserEdit edit(m_userEditing);
    QDateTimeEdit::inputMethodEvent(event);
}

void PDDatePicker::contextMenuEvent(QContextMenuEvent* event)
{
    const UserEdit edit(m_userEditing);
    QDateTimeEdit::contextMenuEvent(event);
}

// Every step counts as the user's, including one not started by a key or wheel event seen here.
void PDDatePicker::stepBy(int steps)
{
    const UserEdit edit(m_userEditing);
    QDateTimeEdit::stepBy(steps);
}

void PDDatePicker::performClick(QWidget* sender)
{
    // The popup is created on the first call and kept, even if the field turns out to be disabled.
    if (!m_datePickerViewController)
        m_datePickerViewController = new PDDatePickerPopoverController(this);
    if (!isEnabled())
        return;
    PDDatePickerPopoverController* popover = m_datePickerViewController;
    // The field is not the calendar's delegate while its value is copied in,
    // so the copy does not come back as a pick. Minimum and maximum stay the field's own.
    popover->setDelegate(nullptr);
    popover->setDateTime(dateTime());
    popover->setDatePickerElements(datePickerElements());
    // Set again only after the value and the elements are copied. Picks arrive through this
    // callback; the function passed to the show call below does nothing.
    popover->setDelegate([this](const QDateTime& proposed) { validateProposedDateValue(proposed); });
    applyThemePalette(popover, true);
    popover->showDatePickerRelativeToRect(sender ? sender->rect() : QRect(), sender ? sender : this,
                                          [](const QDateTime&) {});
}

void PDDatePicker::validateProposedDateValue(const QDateTime& proposedDate)
{
    // Without an owner a pick is dropped, whereas a typed date is still taken over by Qt.
    if (!m_delegate)
        return;
    // Set as if typed: the change goes through the owner's validation below.
    const UserEdit edit(m_userEditing);
    setDateTime(proposedDate);
}

// Runs for each dateTimeChanged, from code as well. Say the user commits 5 March and the owner
// answers 1 March: setDateTime enters this method again, which records 1 March and returns because
// m_applyingValidation is set.
void PDDatePicker::userChangedDate(const QDateTime& dateTime)
{
    // Return re-sends an unchanged value; the owner hears of changes only.
    const bool changed = dateTime != m_lastDateTime;
    // Recorded before the early return, so dates set from code count as known and a later Return
    // on them is no change.
    m_lastDateTime = dateTime;
    if (!changed || m_userEditing == 0 || m_applyingValidation || !m_delegate)
        return;
    QDateTime proposed = dateTime;
    // The owner answers by changing the proposed date. Setting another date on the field from
    // inside the callback would count as a user's edit and call the owner again.
    m_delegate(this, proposed);
    // An unchanged or invalid answer leaves the user's date in place.
    if (proposed != dateTime && proposed.isValid()) {
        m_applyingValidation = true;
        setDateTime(proposed);
        m_applyingValidation = false;
        m_lastDateTime = this->dateTime();
    }
}

// If neither date nor time is asked for, the current format stays. datePickerElements reads the
// sections back from whichever format is set.
void PDDatePicker::setDatePickerElements(QDateTimeEdit::Sections sections)
{
    // Sections follow from the display format; this picks the usual formats.
    const bool date = PDDatePickerPopoverController::showsDate(sections);
    const bool time = PDDatePickerPopoverController::showsTime(sections);
    if (date && time)
        setDisplayFormat(QStringLiteral("dd.MM.yyyy HH:mm"));
    else if (date)
        setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    else if (time)
        setDisplayFormat(QStringLiteral("HH:mm"));
}

QValidator::State PDDatePicker::validate(QString& input, int& position) const
{
    // Qt's check comes first, as it may rewrite the input that is parsed below.
    const QValidator::State state = QDateTimeEdit::validate(input, position);
    if (state != QValidator::Acceptable)
        return state;
    const QDateTime typed = dateTimeFromText(input);
    // With a maximum of 31.12.2024, the text 01.01.2025 is a real date but only Intermediate here:
    // typing can go on, but the text is not accepted as a value.
    if (!typed.isValid() || typed < minimumDateTime() || typed > maximumDateTime())
        return QValidator::Intermediate;
    return state;
}

void PDDatePicker::fixup(QString& input) const
{
    // Qt's own fix-up pulls an out-of-range date onto the nearest bound; keeping
    // the text as it is lets the field fall back on its previous value instead.
    QString fixed = input;
    QDateTimeEdit::fixup(fixed);
    const QDateTime typed = dateTimeFromText(fixed);
    // The repaired text replaces the input only if it is in range, differs from the input and
    // passes Qt's own check; otherwise the input is left alone.
    if (typed.isValid() && typed >= minimumDateTime() && typed <= maximumDateTime() && fixed != input) {
        int position = 0;
        if (QDateTimeEdit::validate(fixed, position) == QValidator::Acceptable)
            input = fixed;
    }
}

QSize PDDatePicker::sizeHint() const
{
    QSize size = QDateTimeEdit::sizeHint();
    // isHidden is false for a button whose window has not been shown yet, so the extra width is
    // already there in the first layout.
    if (!m_showPopoverButton->isHidden())
        size.rwidth() += 22;
    return size;
}

void PDDatePicker::sizeToFit()
{
    resize(sizeHint());
}
