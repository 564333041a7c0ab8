/*
 * Gives inspectors a common palette, font and form layout and keeps them in step with the current
 * appearance. A text colour is remembered on its widget by name, so it can be looked up again when
 * the appearance changes. followAppearance attaches an AppearanceFollower, which recolours the
 * inspector and its descendants; it hears of changes through events of the inspector and through
 * one filter on the application that tells all followers. formOn attaches a CaptionColumn in the
 * same way to hold the captions' width. Both helpers are children of the widget they watch and go
 * with it.
 */
#include "InspectorLooks.h"

#include "ExpandedView.h"
#include "NamedColors.h"
#include "ThemedPainting.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QRadioButton>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

namespace InspectorLooks {

namespace {

const char* const TextColorProperty = "inspectorTextColor";

QColor themed(const char* name)
{
    return ThemedPainting::color(QLatin1String(name));
}

// Active and Inactive share a colour, so an inspector doesn't change its look when its window
// loses the focus.
void setRoles(QPalette& palette, std::initializer_list<QPalette::ColorRole> roles, const QColor& shown,
              const QColor& disabled)
{
    for (QPalette::ColorRole role : roles) {
        palette.setColor(QPalette::Active, role, shown);
        palette.setColor(QPalette::Inactive, role, shown);
        palette.setColor(QPalette::Disabled, role, disabled);
    }
}

void takeTextColor(QWidget* widget)
{
    // A widget without a colour name keeps its palette, which lets apply() call this for each
    // descendant.
    const QString name = widget->property(TextColorProperty).toString();
    if (name.isEmpty())
        return;
    QPalette palette = widget->palette();
    // Which role paints the text depends on the widget: labels use WindowText, line edits Text and
    // buttons ButtonText.
    setRoles(palette, {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}, ThemedPainting::color(name),
             themed("ControlViewType1FontDisableColor"));
    widget->setPalette(palette);
}

// The style draws a check box's or radio button's ring a shade darker than
// the window colour; from the disabled text colour the ring shows in both
// appearances.
void takeRingColor(QAbstractButton* button)
{
    QPalette palette = button->palette();
    // Raised to 140 percent of its brightness to make up for the shade the style takes off: a grey
    // of 120 becomes 168.
    const QColor ring = themed("ControlViewType1FontDisableColor").lighter(140);
    setRoles(palette, {QPalette::Window}, ring, ring);
    button->setPalette(palette);
}

class AppearanceFollower;

// The followers alive; told when the desktop hands the application a new
// palette or theme, which an inspector's own palette keeps from reaching it.
QSet<AppearanceFollower*>& followers()
{
    // Followers enter in their constructor and leave in their destructor, so the set holds no
    // pointer to a deleted one.
    static QSet<AppearanceFollower*> all;
    return all;
}

class DesktopChanges : public QObject {
public:
    static void listen()
    {
        static DesktopChanges* listener = nullptr;
        // One filter serves all inspectors. If there is no application yet, the pointer stays null
        // and the next follower tries again.
        if (!listener && qApp) {
            listener = new DesktopChanges(qApp);
            qApp->installEventFilter(listener);
        }
    }

protected:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Keeps one inspector in the current appearance; a child of the inspector.
class AppearanceFollower : public QObject {
public:
    AppearanceFollower(QWidget* inspector, std::function<void()> more)
        : QObject(inspector)
        , m_inspector(inspector)
        , m_more(std::move(more))
    {
        // applyAppearance finds the follower by this name.
        setObjectName(QStringLiteral("inspectorAppearanceFollower"));
        inspector->installEventFilter(this);
        followers().insert(this);
        DesktopChanges::listen();
        // Gives the inspector its colours at once, without waiting for an event.
        apply();
    }
    ~AppearanceFollower() override { followers().remove(this); }

    void applyIfChanged()
    {
        // Returns at once while the appearance is the one last applied, which is why it can be
        // called for each paint event and for the palette change that apply() itself causes.
        if (m_appearance != int(NamedColors::currentAppearance()))
            apply();
    }

    void apply()
    {
        // Set first: the palette change this sends must not come back here.
        m_appearance = int(NamedColors::currentAppearance());
        // The palette is set before the children are treated: they inherit it, and the steps below
        // start from the palette each child then has.
        m_inspector->setPalette(inspectorPalette());
        m_inspector->setAutoFillBackground(true);
        // Named on each pass, so a section added since the last one takes the header colour too.
        for (ExpandedView* section : m_inspector->findChildren<ExpandedView*>())
            setTextColor(section->labelHeaderTitle(), QStringLiteral("InspectorHeaderLabelFontColor"));
        for (QAbstractButton* button : m_inspector->findChildren<QAbstractButton*>()) {
            if (qobject_cast<QRadioButton*>(button) || qobject_cast<QCheckBox*>(button))
                takeRingColor(button);
        }
        for (QWidget* widget : m_inspector->findChildren<QWidget*>())
            takeTextColor(widget);
        // Runs after the colours above are set, so an inspector can override them for its own
        // widgets.
        if (m_more)
            m_more();
        m_inspector->update();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_inspector) {
            // Paint is among these events so that a change of appearance that sends no palette
            // event is still noticed when the inspector next draws.
            switch (event->type()) {
            case QEvent::Show:
            case QEvent::Paint:
            case QEvent::PaletteChange:
            case QEvent::ApplicationPaletteChange:
            case QEvent::ThemeChange:
            case QEvent::StyleChange:
                applyIfChanged();
                break;
            default:
                break;
            }
        }
        // QObject's filter returns false, so the event still reaches the inspector.
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* m_inspector;
    std::function<void()> m_more;
    int m_appearance = -1;
};

bool DesktopChanges::eventFilter(QObject* watched, QEvent* event)
{
    // A filter on the application sees the events of its other objects as well; just the two sent
    // to the application itself matter here.
    if (watched == qApp
        && (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::ThemeChange)) {
        // Queued: whoever maps the desktop's palette to an appearance may
        // hear of it after this filter.
        QMetaObject::invokeMethod(
            this,
            [] {
                for (AppearanceFollower* follower : followers())
                    follower->applyIfChanged();
            },
            Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

// Keeps a form's caption column at its width: a caption too long for it
// wraps onto a second line instead of pushing the fields to the right.
class CaptionColumn : public QObject {
public:
    CaptionColumn(QWidget* content, QGridLayout* grid)
        : QObject(content)
        , m_grid(grid)
    {
        content->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Qt sends the content a LayoutRequest when its layout has changed, so captions added
        // after formOn are caught without being registered.
        if (event->type() == QEvent::LayoutRequest && m_grid)
            keepCaptionsInColumn();
        return QObject::eventFilter(watched, event);
    }

private:
    void keepCaptionsInColumn()
    {
        for (int index = 0; index < m_grid->count(); ++index) {
            int row = 0;
            int column = 0;
            int rowSpan = 0;
            int columnSpan = 0;
            m_grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
            // An item that holds a nested layout or a spacer has no widget; the cast then gives
            // null and the item is skipped.
            auto* label = qobject_cast<QLabel*>(m_grid->itemAt(index)->widget());
            // Labels in the field column or spanning several columns keep their width. The last
            // test ends the cycle: setting the maximum width asks for another layout, and on that
            // pass the label is skipped.
            if (!label || column != 0 || columnSpan != 1 || label->maximumWidth() == CaptionColumnWidth)
                continue;
            label->setWordWrap(true);
            label->setMaximumWidth(CaptionColumnWidth);
        }
    }

    // Turns null if the grid is deleted before the content; the filter tests for that.
    QPointer<QGridLayout> m_grid;
};

} // namespace

QPalette inspectorPalette()
{
    // Starts from the application's palette, so roles not set below stay as they are there.
    QPalette palette = QApplication::palette();
    const QColor text = themed("ControlViewType1FontColor");
    const QColor disabled = themed("ControlViewType1FontDisableColor");
    const QColor border = themed("ControlViewType1BorderColor");
    const QColor accent = themed("InspectorBarHeaderSelectFontColor");
    setRoles(palette, {QPalette::Window}, themed("InspectorBackgroundColor"), themed("InspectorBackgroundColor"));
    setRoles(palette, {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}, text, disabled);
    // A disabled field is filled with the inspector's background, so it merges with the page.
    setRoles(palette, {QPalette::Base}, themed("ControlViewType1FillColor"), themed("InspectorBackgroundColor"));
    setRoles(palette, {QPalette::AlternateBase, QPalette::Button}, themed("ControlViewType2FillColor"),
             themed("ControlViewType2FillColor"));
    setRoles(palette, {QPalette::Light, QPalette::Midlight}, themed("ControlViewType1FillColor"),
             themed("ControlViewType1FillColor"));
    setRoles(palette, {QPalette::Mid, QPalette::Dark}, border, themed("ControlViewType1BorderDisableColor"));
    // darker(150) divides the brightness by 1.5, so a border of 180 gives a shadow of 120.
    setRoles(palette, {QPalette::Shadow}, border.darker(150), border.darker(150));
    setRoles(palette, {QPalette::PlaceholderText}, disabled, disabled);
    setRoles(palette, {QPalette::Highlight, QPalette::Link}, accent, disabled);
    setRoles(palette, {QPalette::HighlightedText}, QColor(Qt::white), text);
    return palette;
}

void setTextColor(QWidget* widget, const QString& colorName)
{
    // Stored first, because takeTextColor reads the name back from the property. An empty name
    // stops later recolouring but leaves the last colour in place.
    widget->setProperty(TextColorProperty, colorName);
    takeTextColor(widget);
}

void applyControlLook(QWidget* control)
{
    control->setFont(ThemedPainting::systemFont(13));
    setTextColor(control, QStringLiteral("ControlViewType1FontColor"));
    // The ring colour has no stored name; apply() finds these buttons by their type instead.
    if (auto* button = qobject_cast<QAbstractButton*>(control);
        button && (qobject_cast<QRadioButton*>(button) || qobject_cast<QCheckBox*>(button)))
        takeRingColor(button);
    fitToColumn(control);
}

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    applyControlLook(label);
    return label;
}

void fitToColumn(QWidget* control)
{
    if (auto* box = qobject_cast<QComboBox*>(control)) {
        // The size hint then comes from six characters and an icon, not from the longest entry, so
        // a long entry can't widen the column.
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(6);
    }
    // Other controls, such as labels and buttons, pass through unchanged, so applyControlLook can
    // call this for any control.
    if (qobject_cast<QComboBox*>(control) || qobject_cast<QLineEdit*>(control)) {
        QSizePolicy policy = control->sizePolicy();
        policy.setHorizontalPolicy(QSizePolicy::Expanding);
        control->setSizePolicy(policy);
        control->setMinimumWidth(FieldMinimumWidth);
    }
}

QGridLayout* formOn(QWidget* content)
{
    // The grid becomes the content's layout, so the content must not have one already.
    auto* grid = new QGridLayout(content);
    grid->setContentsMargins(SideMargin, 4, SideMargin, 8);
    grid->setHorizontalSpacing(ColumnSpacing);
    grid->setVerticalSpacing(RowSpacing);
    grid->setColumnMinimumWidth(0, CaptionColumnWidth);
    // Column 1 takes all the spare width, so the fields grow with the inspector while the captions
    // stay at theirs.
    grid->setColumnStretch(1, 1);
    new CaptionColumn(content, grid);
    return grid;
}

QGridLayout* formOf(ExpandedView* section)
{
    return formOn(section->content());
}

// The caller adds its sections to the returned column. The inspector's own layout holds just the
// scroll area, so the inspector must not have a layout before this call.
QVBoxLayout* scrollingPage(QWidget* inspector, QScrollArea** area)
{
    auto* outer = new QVBoxLayout(inspector);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(inspector);
    scroll->setObjectName(QStringLiteral("inspectorScrollArea"));
    // The page takes the width of the area, as there is no horizontal scroll bar to reach anything
    // beyond it; extra height scrolls.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The page shows the inspector's background, whatever the appearance.
    scroll->viewport()->setAutoFillBackground(false);
    auto* page = new QWidget(scroll);
    page->setObjectName(QStringLiteral("inspectorPage"));
    page->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Handed over after its layout is made: QScrollArea doesn't show a page that gets its layout
    // later.
    scroll->setWidget(page);
    outer->addWidget(scroll);
    if (area)
        *area = scroll;
    return column;
}

void followAppearance(QWidget* inspector, std::function<void()> more)
{
    // Meant to be called once per inspector: a second call would add another follower, and
    // applyAppearance reaches one of them. The callback already runs during this call, so the
    // widgets it touches have to exist.
    new AppearanceFollower(inspector, std::move(more));
}

void applyAppearance(QWidget* inspector)
{
    // Looks at direct children alone, so the follower of an inspector nested in this one isn't
    // taken by mistake. The cast below relies on the name belonging to AppearanceFollower. Unlike
    // the events, this applies the colours even if the appearance is unchanged, which covers
    // widgets added since.
    if (QObject* follower = inspector->findChild<QObject*>(QStringLiteral("inspectorAppearanceFollower"),
                                                           Qt::FindDirectChildrenOnly))
        static_cast<AppearanceFollower*>(follower)->apply();
}

void showWarning(QWidget* parent, const QString& message)
{
    // The box is modal, so the call returns after the user has closed it.
    QMessageBox::warning(parent, QApplication::applicationDisplayName(), message);
}

} // namespace InspectorLooks
