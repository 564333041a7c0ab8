/*
 * Lets the user choose between Alt and Ctrl as the modifier for chart gestures, and keeps the
 * choice in the user defaults. A click on the switch goes through its select block to
 * GestureModifier and is written at once; reloadValues() takes the opposite path, from the stored
 * value to the switch. Both go through defaults(), so replacing the defaults object redirects
 * reading and writing together. showShared() places and raises the one window that
 * defaultController() makes.
 */
#include "PreferencesWindow.h"

#include "GestureModifier.h"
#include "RVSegmentView.h"
#include "UserDefaults.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>

namespace {

// The switch's segments, in this order.
constexpr Qt::KeyboardModifier segmentModifiers[] = {Qt::AltModifier, Qt::ControlModifier};

} // namespace

PreferencesWindow::PreferencesWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowTitleHint)
    , m_modifierSwitch(new RVSegmentView(this))
    , m_modifierLabel(new QLabel(tr("Completion modifier:"), this))
    , m_modifierNote(new QLabel(this))
{
    setObjectName(QStringLiteral("PreferencesWindow"));
    setWindowTitle(tr("Preferences"));

    m_modifierSwitch->setObjectName(QStringLiteral("chartOptionModifier"));
    // The switch shares its width between the two keys.
    m_modifierSwitch->setFixedSize(150, 24);
    // The titles must keep the order of segmentModifiers, because the select block uses the
    // segment's index to look up the modifier: 0 is Alt, 1 is Ctrl.
    m_modifierSwitch->setItems(
        {RVSegmentViewItem::initWithTitle(tr("Alt")), RVSegmentViewItem::initWithTitle(tr("Ctrl"))});
    m_modifierSwitch->setSelectBlock([this](qint64 index) {
        // An index outside the two segments, such as -1 for no selection, stores nothing and never
        // reaches the array.
        if (index < 0 || index >= qint64(std::size(segmentModifiers)))
            return;
        GestureModifier::setOption(defaults(), segmentModifiers[index]);
        defaults().synchronize();
    });
    m_modifierLabel->setBuddy(m_modifierSwitch);
    m_modifierNote->setText(tr("Held in the Gantt chart, it drags a task's completion, toggles a milestone's "
                               "and zooms with the wheel. Choose Ctrl when the window manager moves windows "
                               "with Alt-drag."));
    m_modifierNote->setWordWrap(true);
    QFont small = m_modifierNote->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    m_modifierNote->setFont(small);
    m_modifierNote->setForegroundRole(QPalette::PlaceholderText);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setHorizontalSpacing(12);
    layout->setVerticalSpacing(8);
    layout->addWidget(m_modifierLabel, 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(m_modifierSwitch, 0, 1, Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(m_modifierNote, 1, 1);
    layout->setColumnStretch(1, 1);
    setFixedWidth(460);
    // Comes last, as it needs the switch to have its items before one is selected.
    reloadValues();
}

// The window does not own the object, which must stay alive while it is set here. Null goes back
// to the standard defaults.
void PreferencesWindow::setUserDefaults(UserDefaults* defaults)
{
    m_defaults = defaults;
    reloadValues();
}

UserDefaults& PreferencesWindow::defaults() const
{
    return m_defaults ? *m_defaults : UserDefaults::standard();
}

// Any stored option other than Ctrl shows as Alt, segment 0. The indexes follow segmentModifiers.
void PreferencesWindow::reloadValues()
{
    // Setting the index from here stores nothing.
    m_modifierSwitch->setSelectedIndex(GestureModifier::option(defaults()) == Qt::ControlModifier ? 1 : 0);
}

void PreferencesWindow::showEvent(QShowEvent* event)
{
    // Read again before the window appears, since the stored choice may have changed while it was
    // hidden.
    reloadValues();
    QWidget::showEvent(event);
}

PreferencesWindow* PreferencesWindow::defaultController()
{
    // Made without a parent on the first call, so a QApplication must exist by then. Closing only
    // hides it, and later calls get the same window.
    static PreferencesWindow* window = new PreferencesWindow();
    return window;
}

void PreferencesWindow::keyPressEvent(QKeyEvent* event)
{
    // Every choice is stored as it is made: Escape only closes.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

PreferencesWindow* PreferencesWindow::showShared()
{
    PreferencesWindow* window = defaultController();
    // A window that is already open stays where the user put it; only a hidden one is sized and
    // placed. The size has to be settled first because the centring below uses it.
    if (!window->isVisible()) {
        // Over the window it was called from, or in the middle of the screen.
        window->adjustSize();
        const QWidget* over = QApplication::activeWindow();
        const QScreen* screen = over ? over->screen() : QGuiApplication::primaryScreen();
        QRect area = screen ? screen->availableGeometry() : QRect();
        if (over && over != window)
            area = over->frameGeometry();
        // Subtracting the window's own centre turns a centre point into a top left corner: on an
        // area 1920 wide starting at 0, 959 - 229 puts the 460 wide window at x = 730. Without a
        // valid area the position is left alone.
        if (area.isValid())
            window->move(area.center() - window->rect().center());
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}
