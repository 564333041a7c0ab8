#pragma once

#include <QCheckBox>

// The themed check box: the box image follows the enabled state ("checkbox_11",
// "checkbox_inactive" ...), and the control is 5 points wider than Qt's.
class CustomCheckButtonCell : public QCheckBox {
    Q_OBJECT
public:
    explicit CustomCheckButtonCell(QWidget* parent = nullptr);

    QString offImageName() const { return m_offImage; }
    QString onImageName() const { return m_onImage; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override { return rect().contains(position); }
    QString currentImageName() const;

private:
    void updateImages();

    QString m_offImage;
    QString m_onImage;
};
