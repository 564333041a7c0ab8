/*
 * Loads theme colours from a JSON resource and answers lookups by name for the light or dark
 * appearance. The shared table is built on first use and not reloaded, while the current
 * appearance is a separate process-wide setting. A lookup that names no appearance reads that
 * setting at the moment of the call, so a switch takes effect on the next lookup without touching
 * the table.
 */
#include "NamedColors.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace {

NamedColors::Appearance& appearanceSetting()
{
    static NamedColors::Appearance appearance = NamedColors::Appearance::Light;
    return appearance;
}

} // namespace

const NamedColors& NamedColors::shared()
{
    // The initialiser runs once, so a missing resource leaves an empty table for the rest of the
    // run, and lookups in it answer nothing.
    static const NamedColors colors = [] {
        QFile file(QStringLiteral(":/colors/named-colors.json"));
        if (!file.open(QIODevice::ReadOnly)) {
            qWarning("NamedColors: the colour resource is missing");
            return NamedColors();
        }
        QStringList errors;
        NamedColors table = fromJson(file.readAll(), &errors);
        for (const QString& error : errors)
            qWarning("NamedColors: %s", qPrintable(error));
        return table;
    }();
    return colors;
}

void NamedColors::setCurrentAppearance(Appearance appearance)
{
    appearanceSetting() = appearance;
}

NamedColors::Appearance NamedColors::currentAppearance()
{
    return appearanceSetting();
}

NamedColors NamedColors::fromJson(const QByteArray& json, QStringList* errors)
{
    NamedColors table;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (!document.isObject()) {
        if (errors)
            errors->append(QStringLiteral("not a colour table: %1").arg(parseError.errorString()));
        return table;
    }
    const QJsonObject root = document.object();
    for (auto entry = root.begin(); entry != root.end(); ++entry) {
        // An entry that is not an object turns into an empty one here; its light value then fails
        // to parse and the entry is reported and skipped.
        const QJsonObject values = entry.value().toObject();
        const auto light = parseHex(values.value(QStringLiteral("light")).toString());
        // A missing dark value falls back to the light one, but a dark value that is present and
        // unreadable rejects the whole entry.
        const auto dark = values.contains(QStringLiteral("dark"))
                              ? parseHex(values.value(QStringLiteral("dark")).toString())
                              : light;
        if (!light || !dark) {
            if (errors)
                errors->append(QStringLiteral("colour \"%1\" has no readable value").arg(entry.key()));
            continue;
        }
        table.m_colors.insert(entry.key(), Pair{*light, *dark});
    }
    return table;
}

std::optional<Color> NamedColors::color(const QString& name) const
{
    return color(name, currentAppearance());
}

std::optional<Color> NamedColors::color(const QString& name, Appearance appearance) const
{
    const auto found = m_colors.constFind(name);
    if (found == m_colors.constEnd())
        return std::nullopt;
    return appearance == Appearance::Dark ? found->dark : found->light;
}

std::optional<Color> NamedColors::parseHex(const QString& text)
{
    if (!text.startsWith(QLatin1Char('#')) || (text.size() != 7 && text.size() != 9))
        return std::nullopt;
    // Alpha starts opaque and is overwritten only by the nine-character form. Seven characters
    // give (7 - 1) / 2 = 3 rounds, so "#FF8000" becomes 255, 128, 0, 255.
    int bytes[4] = {0, 0, 0, 255};
    for (int i = 0; i < (text.size() - 1) / 2; ++i) {
        bool ok = false;
        bytes[i] = text.mid(1 + 2 * i, 2).toInt(&ok, 16);
        if (!ok)
            return std::nullopt;
    }
    return Color::fromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}
