#pragma once

#include <QPixmap>
#include <QString>

// One segment of an RVSegmentView: a title and the images for its states. A null
// pixmap means the segment has no image of that kind.
struct RVSegmentViewItem {
    QString title;
    QPixmap image;
    QPixmap selectImage;
    QPixmap disableImage;
    QPixmap disableSelectImage;

    static RVSegmentViewItem initWithTitle(const QString& title)
    {
        RVSegmentViewItem item;
        item.title = title;
        return item;
    }
};
