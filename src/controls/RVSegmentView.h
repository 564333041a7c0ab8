#pragma once

#include "RVSegmentViewItem.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>

// A row of segments of which exactly one is selected, drawn in the theme's
// button-like colours. The choice is made when the button is released over a
// segment and reaches the owner through `selectBlock`; setting the index from
// code never calls it. Left and Right pick the neighbouring segment, as a click
// on it would. Laid out anew by its owner's layout, it shares its new width
// among the segments, as `setItems` does.
class RVSegmentView : public QWidget {
    Q_OBJECT
public:
    using SelectBlock = std::function<void(qint64 index)>;
    // Takes the width sizing wants when the owner lays the control out itself.
    using WidthSink = std::function<void(double width)>;

    explicit RVSegmentView(QWidget* parent = nullptr);

    void setItems(const QList<RVSegmentViewItem>& items);
    const QList<RVSegmentViewItem>& items() const { return m_items; }

    qint64 selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(qint64 index);
    unsigned segmentType() const { return m_segmentType; }
    void setSegmentType(unsigned type);
    bool resizing() const { return m_resizing; }
    void setResizing(bool resizing);
    const QFont& titleFont() const { return m_titleFont; }
    void setTitleFont(const QFont& font) { m_titleFont = font; }

    QColor fillColor() const;
    QColor borderColor() const;
    QColor fontColor() const;
    QColor fontSelectColor() const;
    void setFillColor(const std::optional<QColor>& color) { m_fillColor = color; }
    void setBorderColor(const std::optional<QColor>& color) { m_borderColor = color; }
    void setFontColor(const std::optional<QColor>& color) { m_fontColor = color; }
    void setFontSelectColor(const std::optional<QColor>& color) { m_fontSelectColor = color; }

    void setSelectBlock(SelectBlock block) { m_selectBlock = std::move(block); }
    void setConstraintWidth(WidthSink sink) { m_constraintWidth = std::move(sink); }

    double itemWidth() const { return m_itemWidth; }
    qint64 enteredItem() const { return m_enteredItem; }
    double borderWidth() const { return m_segmentType == 1 ? 1.0 : 0.5; }
    static constexpr double rightLeftIndent = 5.0;

    QRectF cellRect(qint64 index) const;
    QRectF seperatorRect(qint64 index) const;
    // Where segment `index` draws its image (empty without one) and its title.
    QRectF imageRect(qint64 index) const;
    QRectF titleRect(qint64 index) const;

    void sizeToFit();
    QSize sizeHint() const override;

    static QFont defaultTitleFont();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setDefaultValue();
    void watchSuperview();
    qint64 itemAt(double x) const;
    QPixmap imageFor(qint64 index) const;
    QSizeF titleSize(qint64 index) const;
    double contentStart(qint64 index) const;
    void pick(qint64 index);

    QList<RVSegmentViewItem> m_items;
    QFont m_titleFont;
    qint64 m_selectedIndex = 0;
    unsigned m_segmentType = 0;
    bool m_resizing = false;
    std::optional<QColor> m_fillColor;
    std::optional<QColor> m_borderColor;
    std::optional<QColor> m_fontColor;
    std::optional<QColor> m_fontSelectColor;
    SelectBlock m_selectBlock;
    WidthSink m_constraintWidth;
    double m_itemWidth = 0.0;
    qint64 m_enteredItem = 0;
    QPointer<QWidget> m_watchedSuperview;
};
