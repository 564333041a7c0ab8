#include "PageImageWriter.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <cmath>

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

QStringList PageImageWriter::pdfDataToImage(const QList<QPicture>& pages, const QByteArray& format,
                                            const QString& filePath, qreal devicePixelRatio)
{
    QStringList written;
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    for (int page = 0; page < pages.size(); ++page) {
        const QPicture& picture = pages.at(page);
        const QRect bounds = picture.boundingRect();
        const QSize pixels(std::max(1, static_cast<int>(std::ceil(bounds.width() * ratio))),
                           std::max(1, static_cast<int>(std::ceil(bounds.height() * ratio))));
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        // JPEG has no transparency: pages go on white as a PDF viewer shows them.
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.translate(-bounds.topLeft());
            painter.drawPicture(0, 0, picture);
        }
        const QString path = pagePath(filePath, page);
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly) && image.save(&file, format.constData()) && file.commit())
            written.append(path);
    }
    return written;
}

QByteArray PageImageWriter::pdfData(const QList<QPicture>& pages)
{
    QByteArray data;
    if (pages.isEmpty())
        return data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    for (int page = 0; page < pages.size(); ++page) {
        const QRect bounds = pages.at(page).boundingRect();
        writer.setPageSize(QPageSize(QSizeF(std::max(1, bounds.width()), std::max(1, bounds.height())),
                                     QPageSize::Point));
        if (page == 0)
            painter.begin(&writer);
        else
            writer.newPage();
        painter.save();
        painter.translate(-bounds.topLeft());
        painter.drawPicture(0, 0, pages.at(page));
        painter.restore();
    }
    painter.end();
    return data;
}
