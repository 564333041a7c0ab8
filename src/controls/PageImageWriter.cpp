#include "PageImageWriter.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QObject>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cmath>
#include <sys/stat.h>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

// One output image: which page, which part of it (points) and its pixels.
struct ImageTile {
    int page = 0;
    QRectF area;
    QSize pixels;
    QString path;
};

QString notExported(const QString& path, const QString& why)
{
    return QObject::tr("“%1” was not exported: %2").arg(QDir::toNativeSeparators(path), why);
}

QString nativeList(const QStringList& paths)
{
    if (paths.isEmpty())
        return QObject::tr("none");
    QStringList shown;
    for (const QString& path : paths)
        shown.append(QStringLiteral("“%1”").arg(QDir::toNativeSeparators(path)));
    return shown.join(QStringLiteral(", "));
}

// The process's file mode mask, read from the kernel's status of the
// process; where that cannot be read, by setting it and setting it back.
mode_t fileModeMask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (!line.startsWith("Umask:"))
                continue;
            bool ok = false;
            const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
            if (ok)
                return static_cast<mode_t>(mask & 0777);
        }
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// What a new file gets under the process's file mode mask.
QFileDevice::Permissions permissionsForNewFile()
{
    const mode_t mask = fileModeMask();
    const mode_t mode = 0666 & ~mask;
    QFileDevice::Permissions permissions;
    const std::pair<mode_t, QFileDevice::Permission> bits[] = {
        {S_IRUSR, QFileDevice::ReadOwner}, {S_IWUSR, QFileDevice::WriteOwner}, {S_IRGRP, QFileDevice::ReadGroup},
        {S_IWGRP, QFileDevice::WriteGroup}, {S_IROTH, QFileDevice::ReadOther}, {S_IWOTH, QFileDevice::WriteOther}};
    for (const auto& [bit, permission] : bits)
        if (mode & bit)
            permissions |= permission;
    return permissions;
}

// Tiles are cut in whole pixels so that neighbours neither overlap nor leave
// a seam.
std::vector<ImageTile> imageTiles(const QList<PageImageWriter::Page>& pages, qreal ratio, const QString& filePath)
{
    std::vector<ImageTile> tiles;
    for (int page = 0; page < pages.size(); ++page) {
        const QSizeF size = pages.at(page).size;
        const QSizeF pixels(std::max(1.0, std::ceil(size.width() * ratio)),
                            std::max(1.0, std::ceil(size.height() * ratio)));
        for (const QRectF& tile : PageImageWriter::tiles(pixels, PageImageWriter::maximumImageSide)) {
            ImageTile out;
            out.page = page;
            out.area = QRectF(tile.topLeft() / ratio, tile.size() / ratio);
            out.pixels = tile.size().toSize();
            out.path = PageImageWriter::pagePath(filePath, static_cast<int>(tiles.size()));
            tiles.push_back(out);
        }
    }
    return tiles;
}

// Encoded images waiting beside their targets under hidden names; removed
// unless every one is put in place. Each is closed once written, so a
// thousand tiles hold no thousand open files.
class StagedFiles {
public:
    ~StagedFiles()
    {
        for (const auto& [staging, target] : m_files)
            QFile::remove(staging);
    }

    // Why the image could not be written, or empty.
    QString add(const QString& target, const QImage& image, const QByteArray& format)
    {
        const QFileInfo info(target);
        QTemporaryFile file(info.dir().filePath(QLatin1Char('.') + info.fileName() + QStringLiteral(".XXXXXX")));
        if (!file.open())
            return file.errorString();
        // Named now: the name must outlive the object.
        const QString staging = file.fileName();
        file.setAutoRemove(false);
        m_files.emplace_back(staging, target);
        // Encoded in memory first: a full disk then fails our own write, not
        // the encoder half way (which leaves its state behind).
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, format.constData()))
            return QObject::tr("the image could not be encoded.");
        if (file.write(bytes) != bytes.size() || !file.flush())
            return file.errorString();
        // A temporary file is the owner's alone; the export is made as any
        // new file would be. Some file systems store no modes and refuse the
        // change: the file is written all the same.
        file.setPermissions(permissionsForNewFile());
        return {};
    }

    // Puts the files in place in order, naming each in `placed`; why the
    // next one could not be, or empty. The files not put in place are left
    // in `unplaced`.
    QString commit(QStringList* placed, QStringList* unplaced)
    {
        for (std::size_t i = 0; i < m_files.size(); ++i) {
            const auto& [staging, target] = m_files[i];
            std::error_code failed;
            // A rename replaces the target in one step: it never stands half written.
            std::filesystem::rename(staging.toStdString(), target.toStdString(), failed);
            if (failed) {
                for (std::size_t rest = i; rest < m_files.size(); ++rest)
                    unplaced->append(m_files[rest].second);
                return QString::fromStdString(failed.message());
            }
            placed->append(target);
        }
        m_files.clear();
        return {};
    }

private:
    std::vector<std::pair<QString, QString>> m_files;
};

QImage render(const PageImageWriter::Page& page, const ImageTile& tile, qreal ratio)
{
    // Three bytes a pixel: a full tile is 192 MB rather than 256.
    QImage image(tile.pixels, QImage::Format_RGB888);
    if (image.isNull())
        return image;
    // JPEG has no transparency: pages go on white as a PDF viewer shows them.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(ratio, ratio);
    painter.translate(-tile.area.topLeft());
    painter.setClipRect(tile.area);
    if (page.paint)
        page.paint(painter, tile.area);
    return image;
}

// Writes the pages through `painter` on `writer`, each tile one PDF page.
bool paintPdf(QPdfWriter& writer, const QList<PageImageWriter::Page>& pages)
{
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    bool first = true;
    for (const PageImageWriter::Page& page : pages) {
        for (const QRectF& tile : PageImageWriter::tiles(page.size, PageImageWriter::maximumPdfPageSide)) {
            // PDF page sizes are whole points: rounded up, nothing is cut.
            const QSizeF sheet(std::max(1.0, std::ceil(tile.width())), std::max(1.0, std::ceil(tile.height())));
            writer.setPageSize(QPageSize(sheet, QPageSize::Point, QString(), QPageSize::ExactMatch));
            if (first) {
                if (!painter.begin(&writer))
                    return false;
                first = false;
            } else if (!writer.newPage()) {
                return false;
            }
            painter.save();
            painter.translate(-tile.topLeft());
            painter.setClipRect(tile);
            if (page.paint)
                page.paint(painter, tile);
            painter.restore();
        }
    }
    return first || painter.end();
}

} // namespace

QString PageImageWriter::pagePath(const QString& filePath, int page)
{
    if (page == 0)
        return filePath;
    const QFileInfo info(filePath);
    QString name = info.completeBaseName() + QStringLiteral(" %1").arg(page);
    if (!info.suffix().isEmpty())
        name += QLatin1Char('.') + info.suffix();
    return info.dir().filePath(name);
}

QList<QRectF> PageImageWriter::tiles(const QSizeF& size, double maximumSide)
{
    QList<QRectF> result;
    if (size.width() <= 0 || size.height() <= 0 || maximumSide <= 0)
        return result;
    for (double y = 0; y < size.height(); y += maximumSide) {
        const double height = std::min(maximumSide, size.height() - y);
        for (double x = 0; x < size.width(); x += maximumSide)
            result.append(QRectF(x, y, std::min(maximumSide, size.width() - x), height));
    }
    return result;
}

PageImageWriter::Result PageImageWriter::writeImages(const QList<Page>& pages, const QByteArray& format,
                                                     const QString& filePath, qreal devicePixelRatio,
                                                     const ReplaceQuestion& askReplace)
{
    Result result;
    if (pages.isEmpty()) {
        result.error = notExported(filePath, QObject::tr("there is nothing to draw."));
        return result;
    }
    if (!QImageWriter::supportedImageFormats().contains(format.toLower())) {
        result.error = notExported(filePath, QObject::tr("this build cannot write %1 images.")
                                                 .arg(QString::fromLatin1(format)));
        return result;
    }
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    const std::vector<ImageTile> tiles = imageTiles(pages, ratio, filePath);

    QStringList existing;
    bool siblingExists = false;
    for (const ImageTile& tile : tiles) {
        const QFileInfo target(tile.path);
        if (target.isDir()) {
            result.error = notExported(tile.path, QObject::tr("a folder has that name."));
            return result;
        }
        if (target.exists()) {
            existing.append(tile.path);
            siblingExists = siblingExists || tile.path != filePath;
        }
    }
    // One question for all the files replaced; with no one to ask, the
    // chosen file alone may be replaced, its siblings never.
    if (askReplace ? !existing.isEmpty() && !askReplace(existing) : siblingExists) {
        result.cancelled = true;
        return result;
    }

    // Each file is encoded into a file of its own beside its target, and all
    // are put in place only once every one is written.
    StagedFiles staged;
    for (const ImageTile& tile : tiles) {
        const QImage image = render(pages.at(tile.page), tile, ratio);
        if (image.isNull()) {
            result.error = notExported(tile.path, QObject::tr("there is not enough memory."));
            return result;
        }
        if (const QString failed = staged.add(tile.path, image, format); !failed.isEmpty()) {
            result.error = notExported(tile.path, failed);
            return result;
        }
    }
    QStringList unplaced;
    if (const QString failed = staged.commit(&result.written, &unplaced); !failed.isEmpty()) {
        // Some tiles may already stand in place: the user learns which.
        result.error = notExported(unplaced.front(), failed);
        result.error += QLatin1Char('\n') + QObject::tr("Written: %1.").arg(nativeList(result.written))
                        + QLatin1Char('\n') + QObject::tr("Not written: %1.").arg(nativeList(unplaced));
        return result;
    }
    result.ok = true;
    return result;
}

PageImageWriter::Result PageImageWriter::writeFormatType(const QList<Page>& pages, int formatType,
                                                         const QString& filePath, const ReplaceQuestion& askReplace)
{
    static const char* const imageFormats[] = {"PNG", "TIFF", "JPEG"};
    if (formatType == 1)
        return writePdf(pages, filePath);
    if (formatType >= 2 && formatType <= 4)
        return writeImages(pages, imageFormats[formatType - 2], filePath, 1.0, askReplace);
    Result result;
    result.error = QObject::tr("“%1” was not exported: unknown picture format %2.")
                       .arg(QDir::toNativeSeparators(filePath))
                       .arg(formatType);
    return result;
}

PageImageWriter::Result PageImageWriter::writePdf(const QList<Page>& pages, const QString& filePath)
{
    Result result;
    if (pages.isEmpty()) {
        result.error = notExported(filePath, QObject::tr("there is nothing to draw."));
        return result;
    }
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly)) {
        result.error = notExported(filePath, file.errorString());
        return result;
    }
    bool painted = false;
    {
        QPdfWriter writer(&file);
        painted = paintPdf(writer, pages);
    }
    if (!painted || file.error() != QFileDevice::NoError || !file.commit()) {
        result.error = notExported(filePath, painted ? file.errorString() : QObject::tr("the PDF could not be made."));
        file.cancelWriting();
        return result;
    }
    result.ok = true;
    result.written.append(filePath);
    return result;
}

QByteArray PageImageWriter::pdfDataFromPages(const QList<Page>& pages)
{
    QByteArray data;
    if (pages.isEmpty())
        return data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        if (!paintPdf(writer, pages))
            return {};
    }
    return data;
}

QList<PageImageWriter::Page> PageImageWriter::pages(const QList<QPicture>& pictures)
{
    QList<Page> pages;
    for (const QPicture& picture : pictures) {
        const QRect bounds = picture.boundingRect();
        pages.append({QSizeF(bounds.size()), [picture, bounds](QPainter& painter, const QRectF&) {
                          painter.translate(-bounds.topLeft());
                          painter.drawPicture(0, 0, picture);
                          painter.translate(bounds.topLeft());
                      }});
    }
    return pages;
}

QStringList PageImageWriter::pdfDataToImage(const QList<QPicture>& pictures, const QByteArray& format,
                                            const QString& filePath, qreal devicePixelRatio,
                                            const ReplaceQuestion& askReplace)
{
    return writeImages(pages(pictures), format, filePath, devicePixelRatio, askReplace).written;
}

QByteArray PageImageWriter::pdfData(const QList<QPicture>& pictures)
{
    return pdfDataFromPages(pages(pictures));
}
