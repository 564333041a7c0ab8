#pragma once

#include <QRadioButton>

// The themed radio button: images follow the enabled state, the title sits
// 5 points further right and the control is 5 points wider than Qt's.
class RadioButtonCell : public QRadioButton {
    Q_OBJECT
public:
    explicit RadioButtonCell(QWidget* parent = nullptr);

    QString offImageName() const { return m_offImage; }
    QString onImageName() const { return m_onImage; }
    // Where the title starts, after the image.
    qreal titleLeft() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override { return rect().contains(position); }

private:
    void updateImages();

    QString m_offImage;
    QString m_onImage;
};
