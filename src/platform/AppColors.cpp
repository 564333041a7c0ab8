/*
 * Holds three colour lists matched by index and derives a fill's companion colours from them. Both
 * public lookups go through derived(), differing only in the list they pass and in how strongly
 * they darken a fill that is not a preset.
 */
#include "AppColors.h"

// The third list copies the second, so m_borderColors must stay declared before m_compliteColors
// in the class.
AppColors::AppColors()
    : m_taskColors{Color::fromBytes(91, 175, 238), Color::fromBytes(84, 137, 220), Color::fromBytes(150, 122, 220),
                   Color::fromBytes(140, 193, 82), Color::fromBytes(246, 187, 66), Color::fromBytes(218, 68, 83),
                   Color::fromBytes(215, 112, 173), Color::fromBytes(170, 178, 189)}
    , m_borderColors{Color::fromBytes(41, 144, 217), Color::fromBytes(26, 100, 197), Color::fromBytes(118, 98, 185),
                     Color::fromBytes(98, 151, 36),  Color::fromBytes(231, 160, 19), Color::fromBytes(196, 31, 48),
                     Color::fromBytes(177, 76, 137), Color::fromBytes(131, 137, 146)}
    // Equal to the borders entry by entry, but a list of its own.
    , m_compliteColors(m_borderColors)
{
}

const AppColors& AppColors::shared()
{
    static const AppColors colors;
    return colors;
}

std::optional<Color> AppColors::borderColorFrom(const std::optional<Color>& fill) const
{
    return derived(fill, m_borderColors, 0.2);
}

std::optional<Color> AppColors::compliteColorFrom(const std::optional<Color>& fill) const
{
    return derived(fill, m_compliteColors, 0.15);
}

std::optional<Color> AppColors::derived(const std::optional<Color>& fill, const Palette& palette,
                                        double fraction) const
{
    if (!fill)
        return std::nullopt;
    // A fill equal to the second preset, 84/137/220, gets entry 1 of the palette: 26/100/197 as
    // its border.
    for (std::size_t i = 0; i < m_taskColors.size(); ++i) {
        if (isColorEqualToColor(fill, m_taskColors[i]))
            return palette[i];
    }
    return fill->blended(Color{0.0f, 0.0f, 0.0f, 1.0f}, fraction);
}
