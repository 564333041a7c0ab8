#pragma once

// One tile of an image export timed through the writer: painting,
// encoding and putting the file in place, as an export does for each tile.

#include "PageImageWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

// The tile of `whole` whose top left is the tile corner nearest `at` (in
// points), written as PNG once per iteration; counts the file's size, the
// tile's and how many tiles the whole export has.
inline void exportOneTile(benchmark::State& state, const PageImageWriter::Page& whole, QPointF at)
{
    const double side = PageImageWriter::maximumImageSide;
    const QPointF origin(std::floor(at.x() / side) * side, std::floor(at.y() / side) * side);
    const QSizeF size(std::min(side, whole.size.width() - origin.x()), std::min(side, whole.size.height() - origin.y()));
    const PageImageWriter::Page tile{size, [whole, origin](QPainter& painter, const QRectF& area) {
                                         painter.translate(-origin);
                                         whole.paint(painter, area.translated(origin));
                                     }};
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("Tile.png"));
    qint64 bytes = 0;
    for (auto _ : state) {
        const PageImageWriter::Result written = PageImageWriter::writeImages({tile}, "PNG", path, 1.0, {});
        if (!written.ok)
            state.SkipWithError(written.error.toStdString().c_str());
        bytes = QFileInfo(path).size();
    }
    state.counters["fileKB"] = double(bytes) / 1024;
    state.counters["tileWidth"] = size.width();
    state.counters["tileHeight"] = size.height();
    state.counters["tilesInExport"] = double(PageImageWriter::tiles(whole.size, side).size());
}
