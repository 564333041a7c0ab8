#pragma once

#include <QPalette>
#include <QString>

#include <functional>
#include <utility>

class ExpandedView;
class QGridLayout;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class QWidget;

// The looks every inspector shares: one column grid for captions and
// controls, the inspector font, the theme's colours of the current
// appearance, and the scrolling page the sections stand on.
namespace InspectorLooks {

// The pane's width; an inspector's content never asks for more.
constexpr int PaneWidth = 300;
// Left and right of every section's fields.
constexpr int SideMargin = 12;
// The caption column, the same in every inspector so fields line up when
// the tabs are switched.
constexpr int CaptionColumnWidth = 84;
constexpr int ColumnSpacing = 8;
constexpr int RowSpacing = 6;
// The narrowest a control in the field column may be squeezed.
constexpr int FieldMinimumWidth = 60;

// The palette inspectors draw in, every role the style paints taken from
// the theme's colours of the current appearance, so controls read the same
// whatever palette the desktop hands the application.
QPalette inspectorPalette();

// Text drawn in the theme colour `colorName`, taken again when the
// appearance changes.
void setTextColor(QWidget* widget, const QString& colorName);
// The inspector font (13 points, light) and the control text colour.
void applyControlLook(QWidget* control);
// A new control named `name` in the inspector look.
template <typename Control, typename... Args>
Control* control(const QString& name, Args&&... args)
{
    auto* made = new Control(std::forward<Args>(args)...);
    made->setObjectName(name);
    applyControlLook(made);
    return made;
}
QLabel* caption(const QString& text, QWidget* parent);
// Lets a control in the field column shrink to the column's width instead
// of widening the inspector: pop-ups by their longest item, fields by their
// text.
void fitToColumn(QWidget* control);

// The two-column grid of captions and controls on `content`.
QGridLayout* formOn(QWidget* content);
// The same grid inside a section's content.
QGridLayout* formOf(ExpandedView* section);
// A scrolling page on `inspector`; sections are added to the returned column.
// It scrolls up and down only: its content is kept to the pane's width.
QVBoxLayout* scrollingPage(QWidget* inspector, QScrollArea** area = nullptr);

// Gives `inspector` and everything on it the colours of the current
// appearance now, and again whenever the appearance differs from the one
// last taken: when it is shown, painted, or told of a new palette or theme,
// so an inspector hidden during a switch is right when it comes back.
// `more` recolours what the inspector colours itself.
void followAppearance(QWidget* inspector, std::function<void()> more = {});
// Recolours `inspector` at once in the current appearance.
void applyAppearance(QWidget* inspector);

// A problem told in a message box on `parent`'s window.
void showWarning(QWidget* parent, const QString& message);

} // namespace InspectorLooks
