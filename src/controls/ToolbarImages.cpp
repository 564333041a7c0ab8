/*
 * Builds toolbar icons from SVG resources by putting theme colours into the SVG text before it is
 * drawn. A name becomes a resource path, its bytes are read once per icon state, and a normal and
 * a disabled pixmap are drawn from them. No result is kept between calls.
 */
#include "ToolbarImages.h"

#include "ThemedPainting.h"

#include <QFile>
#include <QPixmap>

namespace {

QString pathOf(const QString& name)
{
    return QStringLiteral(":/images/toolbar/%1.svg").arg(name);
}

// Drawn at twice the size so the picture stays sharp on dense screens.
QPixmap rendered(const QByteArray& svg, const QString& colorName)
{
    QByteArray coloured = svg;
    coloured.replace("currentColor", ThemedPainting::color(colorName).name().toLatin1());
    coloured.replace("accentColor",
                     ThemedPainting::color(QStringLiteral("ControlViewType2FontSelectColor")).name().toLatin1());
    // When the data cannot be read as SVG the result is a null pixmap, which QIcon::addPixmap
    // ignores.
    QPixmap pixmap;
    if (!pixmap.loadFromData(coloured, "SVG"))
        return {};
    // 40 pixels at a ratio of 2 make 20 logical units; a picture that is not square fills only its
    // longer side.
    pixmap = pixmap.scaled(40, 40, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    pixmap.setDevicePixelRatio(2.0);
    return pixmap;
}

QByteArray svgOf(const QString& name)
{
    QFile file(pathOf(name));
    // A file that cannot be opened gives empty bytes, which addForms takes as "no picture" and
    // leaves the icon unchanged.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void addForms(QIcon& icon, const QString& name, QIcon::State state)
{
    const QByteArray svg = svgOf(name);
    if (svg.isEmpty())
        return;
    // The hovered form is the normal one.
    icon.addPixmap(rendered(svg, QStringLiteral("ControlViewType1FontColor")), QIcon::Normal, state);
    icon.addPixmap(rendered(svg, QStringLiteral("ControlViewType1FontDisableColor")), QIcon::Disabled, state);
}

} // namespace

bool ToolbarImages::contains(const QString& name)
{
    return QFile::exists(pathOf(name));
}

QIcon ToolbarImages::icon(const QString& name)
{
    QIcon icon;
    addForms(icon, name, QIcon::Off);
    return icon;
}

QIcon ToolbarImages::icon(const QString& name, const QString& alternate)
{
    QIcon icon;
    addForms(icon, name, QIcon::Off);
    addForms(icon, alternate, QIcon::On);
    return icon;
}
