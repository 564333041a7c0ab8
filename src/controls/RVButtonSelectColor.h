#pragma once

#include <QAbstractButton>
#include <QColor>

#include <optional>

// A button whose title changes colour when it is on, mixed or pressed.
class RVButtonSelectColor : public QAbstractButton {
    Q_OBJECT
public:
    explicit RVButtonSelectColor(QWidget* parent = nullptr);

    // Unset, they follow "ControlViewType2FontColor" and
    // "ControlViewType2FontSelectColor" in the current colour scheme.
    QColor textColor() const;
    void setTextColor(const std::optional<QColor>& color);
    QColor selectTextColor() const;
    void setSelectTextColor(const std::optional<QColor>& color);

    // On, off or mixed; checking or unchecking the button leaves mixed.
    Qt::CheckState state() const;
    void setState(Qt::CheckState state);
    // The colour the title is drawn in now.
    QColor titleColor() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // The title (and icon) centred, `drop` points lower than exact centring.
    void paintTitle(QPainter& painter, const QColor& color, qreal drop) const;

private:
    std::optional<QColor> m_textColor;
    std::optional<QColor> m_selectTextColor;
    bool m_mixed = false;
};
