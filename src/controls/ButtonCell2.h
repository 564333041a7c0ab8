#pragma once

#include <QAbstractButton>

// The themed push button with an optional image: a white veil shows while
// it is pressed.
class ButtonCell2 : public QAbstractButton {
    Q_OBJECT
public:
    explicit ButtonCell2(QWidget* parent = nullptr);

    // One of the control images ("icon_calendar" ...), drawn before the title.
    QString imageName() const { return m_imageName; }
    void setImageName(const QString& name);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_imageName;
};
