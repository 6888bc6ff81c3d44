/*
 * Solves the colour of a tone at a fixed hue and chroma, once per tone.
 */
#include "theme/tonal_palette.h"

namespace theme {

TonalPalette::TonalPalette(double hue, double chroma)
    : m_hue(hue)
    , m_chroma(chroma)
{
}

// Although const, this writes m_cache, so threads that share a palette need their own locking.
Argb TonalPalette::tone(double tone) const
{
    if (const auto it = m_cache.find(tone); it != m_cache.end())
        return it->second;
    const Argb argb = Hct::from(m_hue, m_chroma, tone).toArgb();
    m_cache.emplace(tone, argb);
    return argb;
}

} // namespace theme
