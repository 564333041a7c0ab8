#pragma once

#include <QWidget>

// The base of the containers that must keep their children inside their
// bounds (colour grid, tab bar, collapsible sections, print accessories).
// Qt widgets clip their children already; the class names the intent.
class ClipsView : public QWidget {
    Q_OBJECT
public:
    explicit ClipsView(QWidget* parent = nullptr);
};
