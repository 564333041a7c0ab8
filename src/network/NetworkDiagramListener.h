#pragma once

#include <QtGlobal>

#include <vector>

class NDTaskView;

// What the diagram tells the view that shows it. The layout and the lines are
// plain records; the view repaints what these calls name.
class NetworkDiagramListener {
public:
    virtual ~NetworkDiagramListener() = default;
    // The boxes and lines were made anew or moved (a rebuild or a frame
    // pass): the canvas size may have changed, repaint what shows.
    virtual void diagramLaidOut() {}
    // These boxes and their lines look different (selection, focus, a value).
    virtual void boxesChanged(const std::vector<const NDTaskView*>& /*boxes*/) {}
    // Every box and line takes its colours anew (the critical-path switch).
    virtual void diagramRecoloured() {}
    // The rubber band of a link being dragged moved or went away.
    virtual void newConnectionChanged() {}
    virtual void scrollBoxToVisible(const NDTaskView& /*box*/) {}
    // The document's selection was changed from the diagram: the window
    // follows (toolbar, inspectors, touch bar).
    virtual void selectionChanged(const std::vector<qint64>& /*ids*/) {}
};
