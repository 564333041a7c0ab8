#pragma once

#include <QString>

#include <utility>

class ExpandedView;
class QGridLayout;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class QWidget;

// The looks the view and resource inspectors share: captions and controls
// in the inspector font and colour, sections laid out as caption-and-control
// rows, and the scrolling page the sections stand on.
namespace InspectorLooks {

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
// The two-column grid inside a section's content.
QGridLayout* formOf(ExpandedView* section);
// A scrolling page on `inspector`; sections are added to the returned column.
QVBoxLayout* scrollingPage(QWidget* inspector, QScrollArea** area = nullptr);
// A problem told in a message box on `parent`'s window.
void showWarning(QWidget* parent, const QString& message);

} // namespace InspectorLooks
