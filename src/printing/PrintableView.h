#pragma once

#include <QRectF>
#include <QSizeF>

class ProjectDocument;
class QPainter;

// What a print or export job pages through: the chart and outline's print
// view or the network diagram. Each lives on its own copy of the document,
// which it owns, so the window's views, selection and zoom are untouched.
// Coordinates are the view's points, before the job's scale.
class PrintableView {
public:
    virtual ~PrintableView() = default;

    // The part of the view that prints or exports, recomputed from the
    // copy's rows or boxes at each call.
    virtual QRectF printFrame() = 0;
    // The view's whole size: pages are clipped at it.
    virtual QSizeF boundsSize() const = 0;
    // Paints the view's `rect` in the light colours, without selection. The
    // painter already maps view points to the sheet and clips to `rect`:
    // only what meets it needs painting.
    virtual void drawRect(QPainter& painter, const QRectF& rect) = 0;
    // The copy the page headers and footers read.
    virtual const ProjectDocument* printDocument() const = 0;

    // The chart's three contents: 0 the outline, 1 the Gantt chart, 2 both.
    // A view without a choice (the network diagram) answers -1 and ignores
    // the setter.
    virtual int printContentType() const { return -1; }
    virtual void setPrintContentType(int) {}
};
