/*
 * Answers configuration lookups from two layers, the user defaults first and then a JSON resource
 * parsed once, and supplies the window icon and the template store. A key found in neither layer
 * gives an empty string, not an error. The store is owned here and made lazily.
 */
#include "ApplicationInfo.h"

#include "TemplateManager.h"
#include "UserDefaults.h"

#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

const QJsonObject& configured()
{
    // The result is kept even when opening fails, so the warning appears once and later lookups
    // find an empty object. Malformed JSON also ends as an empty object, but without a warning.
    static const QJsonObject values = [] {
        QFile file(QStringLiteral(":/application-info.json"));
        if (!file.open(QIODevice::ReadOnly)) {
            qWarning("ApplicationInfo: the application's information resource is missing");
            return QJsonObject();
        }
        return QJsonDocument::fromJson(file.readAll()).object();
    }();
    return values;
}

QPixmap drawnIcon(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Shapes are laid out on a grid of 16 units. At size 32 a unit is 2 pixels, so the tile runs
    // from 1 to 31.
    const qreal unit = size / 16.0;
    QPainterPath tile;
    tile.addRoundedRect(QRectF(0.5 * unit, 0.5 * unit, 15 * unit, 15 * unit), 3.5 * unit, 3.5 * unit);
    painter.fillPath(tile, QColor(0x2E, 0x6F, 0xD8));
    // Three bars of a plan, each starting where the one above ends.
    const QColor bar(0xFF, 0xFF, 0xFF);
    painter.setPen(Qt::NoPen);
    painter.setBrush(bar);
    painter.drawRoundedRect(QRectF(3 * unit, 3.5 * unit, 6 * unit, 2.2 * unit), unit, unit);
    painter.drawRoundedRect(QRectF(6 * unit, 6.9 * unit, 6 * unit, 2.2 * unit), unit, unit);
    painter.setBrush(QColor(0xFF, 0xC8, 0x3D));
    painter.drawRoundedRect(QRectF(9 * unit, 10.3 * unit, 4 * unit, 2.2 * unit), unit, unit);
    return pixmap;
}

} // namespace

ApplicationInfo& ApplicationInfo::shared()
{
    static ApplicationInfo info;
    return info;
}

// Defaulted in this file because destroying the unique_ptr needs the full TemplateManager type,
// which the header only declares.
ApplicationInfo::ApplicationInfo() = default;
ApplicationInfo::~ApplicationInfo() = default;

QString ApplicationInfo::value(const QString& key) const
{
    const UserDefaults& defaults = UserDefaults::standard();
    if (defaults.contains(key))
        return defaults.stringForKey(key);
    return configured().value(key).toString();
}

QIcon ApplicationInfo::appIcon()
{
    QIcon set = QApplication::windowIcon();
    // An icon can be non-null and still list no sizes; the drawn one is used then too.
    if (!set.isNull() && !set.availableSizes().isEmpty())
        return set;
    QIcon icon;
    for (int size : {16, 32, 64, 128, 256})
        icon.addPixmap(drawnIcon(size));
    return icon;
}

TemplateManager& ApplicationInfo::templateManager()
{
    // Making the store unpacks the built-in templates.
    if (!m_templateManager)
        m_templateManager = m_templateDirectory.isEmpty() ? std::make_unique<TemplateManager>()
                                                          : std::make_unique<TemplateManager>(m_templateDirectory);
    return *m_templateManager;
}

void ApplicationInfo::useTemplateDirectory(const QString& folder)
{
    // References handed out earlier by templateManager() are invalid from here on, so callers must
    // fetch the store again.
    m_templateManager.reset();
    m_templateDirectory = folder;
}

QString ApplicationInfo::releasePagePath()
{
#ifdef CORVANE_RELEASE_PAGE
    return QStringLiteral(CORVANE_RELEASE_PAGE);
#else
    return QString();
#endif
}
