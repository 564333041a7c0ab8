#pragma once

#include "Color.h"

#include <array>
#include <optional>

// The eight preset bar colours and the border and completion colours that
// belong to each. New items and resources take their first colours from
// here, and a fill colour picked by the user gets its border and completion
// colours from `borderColorFrom` and `compliteColorFrom`.
class AppColors {
public:
    using Palette = std::array<Color, 8>;

    static const AppColors& shared();

    const Palette& defaultTaskColors() const { return m_taskColors; }
    const Palette& defaultTaskBorderColors() const { return m_borderColors; }
    const Palette& defaultTaskCompliteColors() const { return m_compliteColors; }

    const Color& defaultTaskColor() const { return m_taskColors[0]; }
    const Color& defaultTaskBorderColor() const { return m_borderColors[0]; }
    const Color& defaultTaskCompliteColor() const { return m_compliteColors[0]; }
    const Color& defaultResourceColor() const { return m_taskColors[0]; }

    // The palette's own colour for a palette fill; otherwise the fill darkened
    // (blended with black by 0.2 for the border, 0.15 for completion).
    std::optional<Color> borderColorFrom(const std::optional<Color>& fill) const;
    std::optional<Color> compliteColorFrom(const std::optional<Color>& fill) const;

    AppColors();

private:
    std::optional<Color> derived(const std::optional<Color>& fill, const Palette& palette, double fraction) const;

    Palette m_taskColors;
    Palette m_borderColors;
    Palette m_compliteColors;
};
