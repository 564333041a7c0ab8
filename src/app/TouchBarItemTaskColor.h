#pragma once

#include "Color.h"

#include <QToolButton>

#include <optional>
#include <vector>

class CVDocument;
class QMenu;
class TouchBarColorViewItem;

// "Bar Color": a button opening a row of the eight preset bar colours, the
// shown item's colour marked. A swatch gives its colour to every selected
// item of the document in one step.
class TouchBarItemTaskColor : public QToolButton {
    Q_OBJECT
public:
    TouchBarItemTaskColor(CVDocument* document, QAction* enabledBy, QWidget* parent = nullptr);

    // Marks the swatch of that colour; none for another colour or none.
    void setSelectedColor(const std::optional<Color>& color);
    const std::optional<Color>& selectedColor() const { return m_selectedColor; }
    // The marked swatch's place, -1 for none.
    int selectIndex() const { return m_selectIndex; }
    const std::vector<TouchBarColorViewItem*>& items() const { return m_items; }
    QMenu* popup() const { return m_popup; }

    // Recolours the selection with the swatch's colour.
    void selectedItem(const TouchBarColorViewItem* swatch);

private:
    void setSelectIndex(int index);

    CVDocument* m_document;
    QMenu* m_popup;
    std::vector<TouchBarColorViewItem*> m_items;
    std::optional<Color> m_selectedColor;
    int m_selectIndex = -1;
};
