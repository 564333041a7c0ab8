#pragma once

#include <QLineEdit>

// The search field of the contacts import: magnifier at the left, a clear
// button, "Search" as placeholder, and a rounded frame with a 1-point outline.
class ContactSearchFieldCell : public QLineEdit {
    Q_OBJECT
public:
    explicit ContactSearchFieldCell(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
