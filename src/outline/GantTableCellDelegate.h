#pragma once

#include <QFont>
#include <QHash>
#include <QStaticText>
#include <QStyledItemDelegate>

#include <vector>

class GantaTableModel;

// Paints and edits the outline's cells; one delegate serves every cell, so
// no widget exists per cell. Text cells edit in a line field, the date
// cells in a date field; duration and link text is checked when the user
// commits it with Return or Tab, and text that cannot be read keeps the
// field open with the reader's error instead of reaching the model.
class GantTableCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GantTableCellDelegate(GantaTableModel* model, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // A group's disclosure triangle in the tree's branch area, the image the
    // chart's group rows use; the outline view and its painter share it.
    static void paintDisclosure(QPainter* painter, const QRect& branch, bool open);
    // The cell under the pointer (the view's hover marks whole rows).
    void setHoveredIndex(const QModelIndex& index) { m_hovered = index; }
    QModelIndex hoveredIndex() const { return m_hovered; }

signals:
    // A committed text the reader refused; the field stays open.
    void textRefused(QWidget* editor, const QString& message) const;
    // Return ended a title edit: the title is stored (its own undo step) and
    // the editor closed before this is sent, so the task added below is an
    // undo step of its own.
    void titleReturned() const;
    // Up (`up`) or Down in the title field at `from`, the caret at `caret`.
    void titleArrowed(QWidget* editor, const QPersistentModelIndex& from, bool up, int caret) const;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    QWidget* createDateEditor(QWidget* parent, const QModelIndex& index) const;
    void paintCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                   bool withText = true) const;
    // The text as drawn in `width` pixels in the font: on one line, elided,
    // laid out once. A repaint of the rows in view draws mostly texts drawn
    // before (titles, numbers, the dates a re-dated chain moved along), so
    // they are kept by their text, width and font.
    const QStaticText& shownText(const QString& text, const QFont& font, int width) const;

    struct ShownTextKey {
        QString text;
        int width = 0;
        int font = 0; // index in m_fonts
        bool operator==(const ShownTextKey& other) const = default;
        friend size_t qHash(const ShownTextKey& key, size_t seed = 0)
        {
            return qHashMulti(seed, key.text, key.width, key.font);
        }
    };

    GantaTableModel* m_model;
    QPersistentModelIndex m_hovered;
    mutable std::vector<QFont> m_fonts;
    mutable QHash<ShownTextKey, QStaticText> m_shownTexts;
};
