#pragma once

#include "CVDocument.h"
#include "PrintableView.h"

#include <QPainter>
#include <QRectF>
#include <QTransform>

#include <map>
#include <memory>
#include <vector>

// A view of given frames, one per content type, on its own document; it
// notes every rectangle it is asked to paint with where the painter puts it
// on the device, and fills it so that the page shows it.
class FakePrintableView : public PrintableView {
public:
    struct Drawn {
        QRectF rect;
        // The rectangle on the device.
        QRectF onDevice;
    };

    explicit FakePrintableView(std::map<int, QRectF> frames, int contentType = 1,
                               std::unique_ptr<CVDocument> document = CVDocument::newDocument())
        : frames(std::move(frames))
        , type(contentType)
        , document(std::move(document))
    {
    }

    QRectF printFrame() override { return frames.at(type); }
    QSizeF boundsSize() const override
    {
        const QRectF frame = frames.at(type);
        return {frame.right(), frame.bottom()};
    }
    void drawRect(QPainter& painter, const QRectF& rect) override
    {
        drawn.push_back({rect, painter.transform().mapRect(rect)});
        painter.fillRect(rect, Qt::black);
    }
    const ProjectDocument* printDocument() const override { return document.get(); }
    int printContentType() const override { return frames.size() > 1 ? type : -1; }
    void setPrintContentType(int contentType) override
    {
        if (frames.count(contentType))
            type = contentType;
    }

    std::map<int, QRectF> frames;
    int type;
    std::unique_ptr<CVDocument> document;
    std::vector<Drawn> drawn;
};
