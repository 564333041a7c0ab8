#pragma once

#include <QString>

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
QLabel* caption(const QString& text, QWidget* parent);
// The two-column grid inside a section's content.
QGridLayout* formOf(ExpandedView* section);
// A scrolling page on `inspector`; sections are added to the returned column.
QVBoxLayout* scrollingPage(QWidget* inspector, QScrollArea** area = nullptr);

} // namespace InspectorLooks
