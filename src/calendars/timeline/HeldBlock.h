#pragma once

#include "BlockGesture.h"
#include "HourGridGeometry.h"

#include <QPointF>
#include <QRectF>

#include <optional>
#include <utility>

// A block held by the mouse from the press to the release: which block
// (the editor's own address of it) and the gesture that moves it.
template <class Key>
class HeldBlock {
public:
    void hold(const Key& key, const HourGridGeometry& geometry, const QRectF& frame, const QPointF& pointer,
              bool withColumns)
    {
        m_key = key;
        m_gesture.emplace();
        m_gesture->press(geometry, frame, pointer, withColumns);
    }
    void drag(const QPointF& pointer)
    {
        if (m_gesture)
            m_gesture->drag(pointer);
    }
    // Lets the block go: its address and frame when it left its frame.
    std::optional<std::pair<Key, QRectF>> release()
    {
        std::optional<std::pair<Key, QRectF>> moved;
        if (m_gesture && m_gesture->changed())
            moved.emplace(m_key, m_gesture->frame());
        m_gesture.reset();
        return moved;
    }
    // The blocks were made anew: the address would name another one.
    void drop() { m_gesture.reset(); }

    bool isHeld() const { return m_gesture.has_value(); }
    bool holds(const Key& key) const { return m_gesture && m_key == key; }
    QRectF frame() const { return m_gesture ? m_gesture->frame() : QRectF(); }

private:
    Key m_key{};
    std::optional<BlockGesture> m_gesture;
};
