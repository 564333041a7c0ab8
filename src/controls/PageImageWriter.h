#pragma once

#include <QByteArray>
#include <QList>
#include <QPicture>
#include <QString>
#include <QStringList>

// Exported pages as image files. Our Qt has no PDF reader, so the pages are
// kept as the recorded painting (QPicture) that also makes the PDF, and each
// page is rendered straight into an image instead of rasterising the PDF.
class PageImageWriter {
public:
    // One file per page: page 0 at `filePath`, page i beside it as
    // "<name> i.<extension>" ("Chart.png", "Chart 1.png", "Chart 2.png").
    // `format` is an image format Qt can write ("PNG", "TIFF", "JPEG");
    // `devicePixelRatio` scales the page for sharp output. No pages write
    // nothing. Returns the paths written.
    static QStringList pdfDataToImage(const QList<QPicture>& pages, const QByteArray& format, const QString& filePath,
                                      qreal devicePixelRatio = 1.0);
    // The PDF of the same pages, one page each, sized to the picture.
    static QByteArray pdfData(const QList<QPicture>& pages);
    static QString pagePath(const QString& filePath, int page);
};
