#pragma once

#include <QWidget>

// A clearly marked empty area standing where a view will sit once it is
// built: a dashed frame with the view's name and what it will show.
class PlaceholderArea : public QWidget {
    Q_OBJECT

public:
    PlaceholderArea(const QString& title, const QString& detail, QWidget* parent = nullptr);

    const QString& title() const { return m_title; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
    QString m_detail;
};
