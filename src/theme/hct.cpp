/*
 * Builds colours by solving hue, chroma and tone to an sRGB value, or by measuring an existing
 * one.
 */
#include "theme/hct.h"

#include "theme/cam16.h"
#include "theme/hct_solver.h"

namespace theme {

Hct Hct::from(double hue, double chroma, double tone)
{
    // Measures the solved colour again, so chroma() reports what the gamut allowed and may be
    // lower than the chroma asked for.
    return fromArgb(HctSolver::solveToArgb(hue, chroma, tone));
}

Hct Hct::fromArgb(Argb argb)
{
    const Cam16 cam = Cam16::fromArgb(argb);
    Hct hct;
    hct.m_hue = cam.hue;
    hct.m_chroma = cam.chroma;
    hct.m_tone = ColorMath::lstarFromArgb(argb);
    hct.m_argb = argb;
    return hct;
}

} // namespace theme
