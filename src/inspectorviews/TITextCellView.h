#pragma once

#include <QHash>
#include <QPixmap>
#include <QStaticText>
#include <QStyledItemDelegate>

#include <functional>

// The text of an inspector table's cell, drawn in the inspector's font and
// colour (the model's ForegroundRole, else the font colour) without the
// style's item layout: texts are laid out once and kept, so repainting a
// table of a hundred rows costs little. Cut with "…" when too wide.
class TITextCellView : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    // Draws `text` left-aligned and centred vertically in `rect`.
    void paintText(QPainter* painter, const QRect& rect, const QString& text, const QColor& color) const;

    // Draws a small glyph (a button's circle) from a picture kept per
    // `look` (name and colours): antialiased circles cost more than the rest
    // of a row.
    void paintGlyph(QPainter* painter, const QRect& rect, const QString& look,
                    const std::function<void(QPainter&, const QRectF&)>& draw) const;

private:
    // A glyph's picture depends on its look, its size and the screen's ratio.
    struct GlyphKey {
        QString look;
        int width = 0;
        int height = 0;
        qreal ratio = 1.0;
        friend bool operator==(const GlyphKey&, const GlyphKey&) = default;
        friend size_t qHash(const GlyphKey& key, size_t seed = 0)
        {
            return qHashMulti(seed, key.look, key.width, key.height, key.ratio);
        }
    };
    // A text too wide for its cell is kept cut to each width it was drawn at.
    struct CutKey {
        QString text;
        int width = 0;
        friend bool operator==(const CutKey&, const CutKey&) = default;
        friend size_t qHash(const CutKey& key, size_t seed = 0) { return qHashMulti(seed, key.text, key.width); }
    };

    mutable QHash<QString, QStaticText> m_laidOut;
    mutable QHash<CutKey, QStaticText> m_cut;
    mutable QHash<GlyphKey, QPixmap> m_glyphs;
};
