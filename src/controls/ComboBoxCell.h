#pragma once

#include <QComboBox>

// The themed editable combo box: a rounded frame filled in
// "ControlViewType1FillColor", the drop-down arrow at the right and the text
// kept clear of it.
class ComboBoxCell : public QComboBox {
    Q_OBJECT
public:
    explicit ComboBoxCell(QWidget* parent = nullptr);

    // The arrow's place in a frame: 7 points from the right edge, a little
    // below the middle.
    static QRectF arrowRect(const QRectF& frame);
    // Where the typed text goes: clear of the arrow by 16 points.
    static QRect textRect(const QRect& frame);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void placeLineEdit();
};
