#pragma once

#include "Color.h"

#include <QHash>
#include <QString>

#include <optional>

// Theme colours looked up by name. Each name has a value for the light and
// one for the dark appearance; the values live in the application's colour
// resource, not in code, and views look them up anew whenever they draw.
class NamedColors {
public:
    enum class Appearance { Light, Dark };

    static const NamedColors& shared();
    // The appearance the views draw in; set by the application at start-up
    // and when the desktop's colour scheme changes.
    static void setCurrentAppearance(Appearance appearance);
    static Appearance currentAppearance();

    // Reads a colour table: {"Name": {"light": "#RRGGBB[AA]", "dark": "..."}}.
    // Entries that cannot be read are skipped and named in `errors`.
    static NamedColors fromJson(const QByteArray& json, QStringList* errors = nullptr);

    std::optional<Color> color(const QString& name) const;
    std::optional<Color> color(const QString& name, Appearance appearance) const;
    bool contains(const QString& name) const { return m_colors.contains(name); }
    QStringList names() const { return m_colors.keys(); }

    // "#RRGGBB" or "#RRGGBBAA".
    static std::optional<Color> parseHex(const QString& text);

private:
    struct Pair {
        Color light;
        Color dark;
    };
    QHash<QString, Pair> m_colors;
};
