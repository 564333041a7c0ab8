#pragma once

#include <QColor>
#include <QComboBox>

#include <optional>

// The themed pop-up button: a rounded frame with up and down arrows at the
// right. The calendar editor gives its base-calendar pop-up its own colours.
class PopUpButtonCell : public QComboBox {
    Q_OBJECT
public:
    struct Arrows {
        QRectF up;
        QRectF down;
    };

    explicit PopUpButtonCell(QWidget* parent = nullptr);

    // Unset: "ControlViewType1FillColor".
    std::optional<QColor> fillColor() const { return m_fillColor; }
    void setFillColor(const std::optional<QColor>& color);
    // Unset: "ControlViewType1BorderColor", or the disabled border colour.
    std::optional<QColor> borderColor() const { return m_borderColor; }
    void setBorderColor(const std::optional<QColor>& color);

    virtual QColor effectiveFillColor() const;
    virtual QColor effectiveBorderColor() const;

    // Each arrow as wide as its image and (height - 10) / 2 high, 6 points
    // from the right edge; the up arrow at 4, the down one 2 points below it.
    static Arrows arrowRects(const QRectF& frame);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    virtual bool drawsArrows() const { return true; }

private:
    std::optional<QColor> m_fillColor;
    std::optional<QColor> m_borderColor;
};
