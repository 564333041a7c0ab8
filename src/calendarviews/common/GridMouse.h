#pragma once

#include "RVCTimeLineIntervalView.h"
#include "RVWHIndexPath.h"

#include <QMouseEvent>
#include <QPointF>
#include <QWidget>

// What both hour grids do with the mouse, over the week or the day
// editor's model, which answer the same calls: a press on a block holds it
// (a rest day's block takes the press and does nothing), a press elsewhere
// starts drawing; a drag moves what the press started; the release ends
// it. The cursor follows the model's answer for the pointer.
namespace GridMouse {

inline bool isNone(int index)
{
    return index < 0;
}

inline bool isNone(const RVWHIndexPath& path)
{
    return path.isNone();
}

template <class Editor>
void updateCursor(QWidget& grid, const Editor& editor, const QPointF& point)
{
    if (const auto cursor = editor.cursorAt(point))
        grid.setCursor(RVCTimeLineIntervalView::cursorShape(*cursor));
    else
        grid.unsetCursor();
}

template <class Editor>
void press(QWidget& grid, Editor& editor, const QPointF& point)
{
    if (const auto hit = editor.blockAt(point); !isNone(hit))
        editor.pressBlock(hit, point);
    else
        editor.mouseDown(point);
    grid.update();
}

template <class Editor>
void move(QWidget& grid, Editor& editor, const QMouseEvent& event)
{
    const QPointF point = event.position();
    if (event.buttons() & Qt::LeftButton) {
        if (editor.isBlockGesture())
            editor.dragBlock(point);
        else if (editor.isNewDrawing())
            editor.mouseDragged(point);
        grid.update();
    }
    updateCursor(grid, editor, point);
}

template <class Editor>
void release(QWidget& grid, Editor& editor, const QPointF& point)
{
    if (editor.isBlockGesture())
        editor.releaseBlock();
    else
        editor.mouseUp();
    updateCursor(grid, editor, point);
    grid.update();
}

} // namespace GridMouse
