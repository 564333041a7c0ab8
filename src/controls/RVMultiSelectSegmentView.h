#pragma once

#include "SegmentViewItem.h"

#include <QFont>
#include <QList>
#include <QRectF>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <functional>

// A row of title-only segments of which any set may be selected; each click on a
// segment toggles it and tells the owner through `selectBlock` or `deselectBlock`.
// The geometry is built by `setItems` from the width at that moment, and again
// whenever the owner's layout gives the control another width. With
// the keyboard, Left and Right move the focus between segments and Space or
// Return toggles the focused one.
class RVMultiSelectSegmentView : public QWidget {
    Q_OBJECT
public:
    using Block = std::function<void(qint64 index)>;

    explicit RVMultiSelectSegmentView(QWidget* parent = nullptr);

    void setItems(const QStringList& items);
    const QStringList& items() const { return m_items; }

    void selectSegment(qint64 index);
    void deselectSegment(qint64 index);
    bool selectedSegment(qint64 index) const { return m_selectedItems.contains(index); }
    const QSet<qint64>& selectedItems() const { return m_selectedItems; }
    void setSelectedItems(const QSet<qint64>& items) { m_selectedItems = items; }

    const QFont& titleFont() const { return m_titleFont; }
    void setTitleFont(const QFont& font) { m_titleFont = font; }
    bool isEqualParts() const { return m_isEqualParts; }
    void setIsEqualParts(bool equal) { m_isEqualParts = equal; }
    void setSelectBlock(Block block) { m_selectBlock = std::move(block); }
    void setDeselectBlock(Block block) { m_deselectBlock = std::move(block); }

    const QList<SegmentViewItem>& sectiosWidth() const { return m_sectiosWidth; }
    bool highlighted() const { return m_highlighted; }
    qint64 enteredItem() const { return m_enteredItem; }
    qint64 focusedItem() const { return m_focusedItem; }

    QRectF cellRect(qint64 index) const;
    QRectF seperatorRect(qint64 index) const;
    QRectF highlightRect(qint64 index) const;
    qint64 segmentAt(double x) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setDefaultValue();
    void buildGeometry();
    void toggle(qint64 index);

    QStringList m_items;
    QSet<qint64> m_selectedItems;
    QFont m_titleFont;
    bool m_isEqualParts = false;
    Block m_selectBlock;
    Block m_deselectBlock;
    QList<SegmentViewItem> m_sectiosWidth;
    bool m_highlighted = false;
    qint64 m_enteredItem = 0;
    qint64 m_focusedItem = 0;
};
