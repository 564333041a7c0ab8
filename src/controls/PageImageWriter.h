#pragma once

#include <QByteArray>
#include <QList>
#include <QPicture>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>

class QImage;
class QPainter;

// Exported pages as image files and PDF. Our Qt has no PDF reader, so each
// page is rendered straight into an image instead of rasterising the PDF.
// Common readers and image tools fail on huge pages, so no image is larger
// than `maximumImageSide` pixels a side and no PDF page larger than
// `maximumPdfPageSide` points: a larger page is cut into tiles, across then
// down. Files are written whole or not at all.
class PageImageWriter {
public:
    static constexpr int maximumImageSide = 8192;
    static constexpr double maximumPdfPageSide = 14400;

    // One page: its size in points and how it paints a part of itself.
    // `paint` draws in page coordinates (0, 0 is the page's top left) and is
    // told the area being rendered, so it can skip what lies outside.
    struct Page {
        QSizeF size;
        std::function<void(QPainter& painter, const QRectF& area)> paint;
    };

    // Asked once, before anything is written, with the existing files an
    // image export would replace, the chosen one and its siblings ("name
    // 1.png" ...); false keeps them and writes nothing.
    using ReplaceQuestion = std::function<bool(const QStringList& existing)>;
    // Told how far an export has come, `done` of `total` files or PDF pages,
    // first with 0 before any work and last with `total`; false stops the
    // export, which then writes nothing.
    using Progress = std::function<bool(int done, int total)>;

    struct Result {
        bool ok = false;
        // The user kept the existing files: nothing written, nothing to report.
        bool cancelled = false;
        // The progress callback stopped the export part way: nothing was
        // written, the files there before are untouched, `error` says so.
        bool stopped = false;
        QStringList written;
        // Names the file and says why nothing was written.
        QString error;
    };

    // One file per page or tile: the first at `filePath`, the n-th beside it
    // as "<name> n.<extension>" ("Chart.png", "Chart 1.png", "Chart 2.png").
    // `format` is an image format Qt can write ("PNG", "TIFF", "JPEG");
    // `devicePixelRatio` scales the pages for sharp output. Every file is
    // encoded before any is put in place, so a failure or a stop leaves none.
    // Tiles that come out wholly white share one encoding.
    static Result writeImages(const QList<Page>& pages, const QByteArray& format, const QString& filePath,
                              qreal devicePixelRatio, const ReplaceQuestion& askReplace,
                              const Progress& progress = {});
    // The pages as one PDF file, a page over the size limit split into tiles.
    static Result writePdf(const QList<Page>& pages, const QString& filePath, const Progress& progress = {});
    // An export's format types: 1 PDF, 2 PNG, 3 TIFF, 4 JPEG, images at one
    // pixel per point. Another type writes nothing and says so.
    static Result writeFormatType(const QList<Page>& pages, int formatType, const QString& filePath,
                                  const ReplaceQuestion& askReplace, const Progress& progress = {});
    // The same PDF in memory (empty for no pages).
    static QByteArray pdfDataFromPages(const QList<Page>& pages);

    // An image's file contents in the format. PNG goes through our own
    // encoder: Qt's tries five row filters on every row and searches for
    // matches at length, four fifths of a large export's time. Ours tries
    // two and deflates runs only: the same pixels four times as fast, in
    // files about as large for drawn pages (mostly runs of one colour).
    // Other formats go through Qt's writers. Empty when the image cannot be
    // encoded.
    static QByteArray encodedImage(const QImage& image, const QByteArray& format);

    // A size cut into tiles of at most `maximumSide` a side, across then
    // down; one tile when it fits (none for an empty size).
    static QList<QRectF> tiles(const QSizeF& size, double maximumSide);
    static QString pagePath(const QString& filePath, int page);

    // Recorded painting as pages, sized to each picture's bounds.
    static QList<Page> pages(const QList<QPicture>& pictures);
    // The paths written; nothing when any file fails or a sibling would be
    // replaced without `askReplace` saying yes.
    static QStringList pdfDataToImage(const QList<QPicture>& pictures, const QByteArray& format,
                                      const QString& filePath, qreal devicePixelRatio = 1.0,
                                      const ReplaceQuestion& askReplace = {});
    static QByteArray pdfData(const QList<QPicture>& pictures);
};
