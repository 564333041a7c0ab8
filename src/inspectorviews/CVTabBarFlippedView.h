#pragma once

#include "ClipsView.h"

#include <QString>

// The pane's plain area: it fills what it shows with a theme colour, looked
// up at every paint so that a change of appearance shows at once.
class CVTabBarFlippedView : public ClipsView {
    Q_OBJECT
public:
    explicit CVTabBarFlippedView(QWidget* parent = nullptr);

    // The theme colour's name; empty: "InspectorBackgroundColor".
    const QString& backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QString& name);
    QString shownBackgroundColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_backgroundColor;
};
