#pragma once

#include <QAbstractButton>

// A button showing an image and a title centred together, 5 points apart,
// inside a 1-point rounded outline.
class AlignmentImageButtonCell : public QAbstractButton {
    Q_OBJECT
public:
    struct Placement {
        qreal imageLeft;
        qreal titleLeft;
    };

    explicit AlignmentImageButtonCell(QWidget* parent = nullptr);

    QString imageName() const { return m_imageName; }
    void setImageName(const QString& name);

    // For a control `width` wide, an image `imageWidth` wide and a title
    // `titleWidth` wide.
    static Placement placement(qreal width, qreal imageWidth, qreal titleWidth);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_imageName;
};
