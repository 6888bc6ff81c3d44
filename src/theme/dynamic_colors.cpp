/*
 * Turns each colour role into a tone and then a colour. A rule, chosen from the role, variant and
 * brightness, gives the palette, a starting tone and the constraints. Resolving a role first
 * resolves the role it is drawn on, through the cached tone(), then moves the starting tone if
 * contrast is too low; paired roles are solved together so that both see the same result. The
 * final tone is looked up in the rule's palette.
 */
#include "theme/dynamic_colors.h"

#include "theme/contrast.h"
#include "theme/dislike_analyzer.h"

#include <algorithm>
#include <cmath>

namespace theme {

namespace {
bool prefersLightForeground(double tone)
{
    // Rounded first, so 59.4 prefers light and 59.5 prefers dark.
    return std::round(tone) < 60.0;
}

// Walks the tone away from `tone` until the palette's hue reaches the wanted chroma (or the
// chroma stops growing), so a container keeps the colourfulness the seed asks for.
double toneForChroma(double hue, double chroma, double tone, bool byDecreasingTone)
{
    // This is the tone of the last candidate tried, which is what the function returns; closest
    // only steers the loop.
    double answer = tone;
    Hct closest = Hct::from(hue, chroma, tone);
    if (closest.chroma() < chroma) {
        double chromaPeak = closest.chroma();
        while (closest.chroma() < chroma) {
            answer += byDecreasingTone ? -1.0 : 1.0;
            const Hct candidate = Hct::from(hue, chroma, answer);
            // A chroma below the best seen so far means the peak has been passed, so going further
            // would not help.
            if (chromaPeak > candidate.chroma())
                break;
            // Within 0.4 of the wanted chroma counts as reached.
            if (std::abs(candidate.chroma() - chroma) < 0.4)
                break;
            if (std::abs(candidate.chroma() - chroma) < std::abs(closest.chroma() - chroma))
                closest = candidate;
            chromaPeak = std::max(chromaPeak, candidate.chroma());
        }
    }
    return answer;
}
} // namespace

// Only a reference is stored, so the scheme must outlive this object. It must also stay unchanged,
// because tones already cached are not computed again.
DynamicColors::DynamicColors(const DynamicScheme &scheme)
    : m_scheme(scheme)
{
}

double DynamicColors::foregroundTone(double backgroundTone, double ratio)
{
    const double lighterTone = Contrast::lighterUnsafe(backgroundTone, ratio);
    const double darkerTone = Contrast::darkerUnsafe(backgroundTone, ratio);
    // The Unsafe searches may have fallen back to 100 or 0, so the ratios really achieved are
    // measured before choosing.
    const double lighterRatio = Contrast::ratioOfTones(lighterTone, backgroundTone);
    const double darkerRatio = Contrast::ratioOfTones(darkerTone, backgroundTone);
    if (prefersLightForeground(backgroundTone)) {
        // When both sides fall short by nearly the same amount, the light tone still wins.
        const bool negligible = std::abs(lighterRatio - darkerRatio) < 0.1 &&
                                lighterRatio < ratio && darkerRatio < ratio;
        return (lighterRatio >= ratio || lighterRatio >= darkerRatio || negligible) ? lighterTone
                                                                                    : darkerTone;
    }
    // At tone 60 and ratio 7 neither side gets there: black reaches about 6.6 and white about 3.2,
    // so tone 0 is returned.
    return (darkerRatio >= ratio || darkerRatio >= lighterRatio) ? darkerTone : lighterTone;
}

const TonalPalette &DynamicColors::palette(Palette palette) const
{
    switch (palette) {
    case Palette::primary:
        return m_scheme.primary;
    case Palette::secondary:
        return m_scheme.secondary;
    case Palette::tertiary:
        return m_scheme.tertiary;
    case Palette::neutral:
        return m_scheme.neutral;
    case Palette::neutralVariant:
        return m_scheme.neutralVariant;
    case Palette::error:
        break;
    }
    return m_scheme.error;
}

// The tone in a rule is only a starting point; resolve() may move it. A rule with a pair must also
// name a background, because resolvePair() reads it without checking.
DynamicColors::Rule DynamicColors::rule(ColorRole role) const
{
    const bool dark = m_scheme.isDark;
    const bool mono = m_scheme.variant == SchemeVariant::monochrome;
    const bool fidelity =
        m_scheme.variant == SchemeVariant::fidelity || m_scheme.variant == SchemeVariant::content;
    // The neutral surface that is hardest to contrast with: tone 24 is the lightest in a dark
    // scheme and tone 87 the darkest in a light one. Content that reaches its ratio there also
    // reaches it on the other neutral surfaces.
    const ColorRole highest = dark ? ColorRole::surfaceBright : ColorRole::surfaceDim;
    auto by = [dark](double darkTone, double lightTone) { return dark ? darkTone : lightTone; };
    // Minimum contrast ratios at standard contrast.
    constexpr double kText = 7.0;
    constexpr double kAccent = 4.5;
    // No ratio can be below 1, so this never moves a tone.
    constexpr double kContainer = 1.0;
    // The same pair is handed to both of its roles, so either one leads to the same calculation.
    const TonePair primaryPair{ColorRole::primaryContainer, ColorRole::primary, 10.0};
    const TonePair secondaryPair{ColorRole::secondaryContainer, ColorRole::secondary, 10.0};
    const TonePair tertiaryPair{ColorRole::tertiaryContainer, ColorRole::tertiary, 10.0};
    const TonePair errorPair{ColorRole::errorContainer, ColorRole::error, 10.0};

    switch (role) {
    case ColorRole::background:
    case ColorRole::surface:
        return {Palette::neutral, by(6, 98), true};
    case ColorRole::onBackground:
        return {Palette::neutral, by(90, 10), false, ColorRole::background, 3.0};
    case ColorRole::surfaceDim:
        return {Palette::neutral, by(6, 87), true};
    case ColorRole::surfaceBright:
        return {Palette::neutral, by(24, 98), true};
    case ColorRole::surfaceContainerLowest:
        return {Palette::neutral, by(4, 100), true};
    case ColorRole::surfaceContainerLow:
        return {Palette::neutral, by(10, 96), true};
    case ColorRole::surfaceContainer:
        return {Palette::neutral, by(12, 94), true};
    case ColorRole::surfaceContainerHigh:
        return {Palette::neutral, by(17, 92), true};
    case ColorRole::surfaceContainerHighest:
        return {Palette::neutral, by(22, 90), true};
    case ColorRole::onSurface:
        return {Palette::neutral, by(90, 10), false, highest, kText};
    case ColorRole::surfaceVariant:
        return {Palette::neutralVariant, by(30, 90), true};
    case ColorRole::onSurfaceVariant:
        return {Palette::neutralVariant, by(80, 30), false, highest, kAccent};
    case ColorRole::inverseSurface:
        return {Palette::neutral, by(90, 20)};
    case ColorRole::inverseOnSurface:
        return {Palette::neutral, by(20, 95), false, ColorRole::inverseSurface, kText};
    case ColorRole::outline:
        return {Palette::neutralVariant, by(60, 50), false, highest, 3.0};
    case ColorRole::outlineVariant:
        return {Palette::neutralVariant, by(30, 80), false, highest, kContainer};
    case ColorRole::shadow:
    case ColorRole::scrim:
        // Black in both brightnesses, with no background to contrast with.
        return {Palette::neutral, 0.0};
    case ColorRole::surfaceTint:
        return {Palette::primary, by(80, 40), true};

    case ColorRole::primary:
        return {Palette::primary, mono ? by(100, 0) : by(80, 40), true, highest, kAccent,
                primaryPair};
    case ColorRole::onPrimary:
        return {Palette::primary, mono ? by(10, 90) : by(20, 100), false, ColorRole::primary,
                kText};
    case ColorRole::primaryContainer: {
        // Fidelity and content use the seed's own tone, so the container can land anywhere on the
        // scale, and the pair step may have to adjust it.
        const double tone = fidelity ? m_scheme.source.tone() : mono ? by(85, 25) : by(30, 90);
        return {Palette::primary, tone, true, highest, kContainer, primaryPair};
    }
    case ColorRole::onPrimaryContainer: {
        // Starts from the container's rule tone, before any pair adjustment. resolve() then checks
        // the result against the container's final tone with the stricter kText and may move it
        // again.
        const double tone = fidelity ? foregroundTone(rule(ColorRole::primaryContainer).tone, 4.5)
                            : mono   ? by(0, 100)
                                     : by(90, 10);
        return {Palette::primary, tone, false, ColorRole::primaryContainer, kText};
    }
    case ColorRole::inversePrimary:
        return {Palette::primary, by(40, 80), false, ColorRole::inverseSurface, kAccent};

    case ColorRole::secondary:
        return {Palette::secondary, by(80, 40), true, highest, kAccent, secondaryPair};
    case ColorRole::onSecondary:
        return {Palette::secondary, mono ? by(10, 100) : by(20, 100), false, ColorRole::secondary,
                kText};
    case ColorRole::secondaryContainer: {
        // For fidelity and content the search starts here and moves towards the middle: up from 30
        // when dark, down from 90 when light.
        double tone = by(30, 90);
        if (mono)
            tone = by(30, 85);
        else if (fidelity)
            tone =
                toneForChroma(m_scheme.secondary.hue(), m_scheme.secondary.chroma(), tone, !dark);
        return {Palette::secondary, tone, true, highest, kContainer, secondaryPair};
    }
    case ColorRole::onSecondaryContainer: {
        const double tone = (mono || !fidelity)
                                ? by(90, 10)
                                : foregroundTone(rule(ColorRole::secondaryContainer).tone, 4.5);
        return {Palette::secondary, tone, false, ColorRole::secondaryContainer, kText};
    }

    case ColorRole::tertiary:
        return {Palette::tertiary, mono ? by(90, 25) : by(80, 40), true, highest, kAccent,
                tertiaryPair};
    case ColorRole::onTertiary:
        return {Palette::tertiary, mono ? by(10, 90) : by(20, 100), false, ColorRole::tertiary,
                kText};
    case ColorRole::tertiaryContainer: {
        // Fidelity and content take the tertiary palette at the seed's tone instead, raised to 70
        // if that colour is disliked.
        double tone = by(30, 90);
        if (mono)
            tone = by(60, 49);
        else if (fidelity)
            tone = DislikeAnalyzer::fixIfDisliked(m_scheme.tertiary.hct(m_scheme.source.tone()))
                       .tone();
        return {Palette::tertiary, tone, true, highest, kContainer, tertiaryPair};
    }
    case ColorRole::onTertiaryContainer: {
        const double tone = mono ? by(0, 100)
                            : !fidelity
                                ? by(90, 10)
                                : foregroundTone(rule(ColorRole::tertiaryContainer).tone, 4.5);
        return {Palette::tertiary, tone, false, ColorRole::tertiaryContainer, kText};
    }

    case ColorRole::error:
        return {Palette::error, by(80, 40), true, highest, kAccent, errorPair};
    case ColorRole::onError:
        return {Palette::error, by(20, 100), false, ColorRole::error, kText};
    case ColorRole::errorContainer:
        return {Palette::error, by(30, 90), true, highest, kContainer, errorPair};
    case ColorRole::onErrorContainer:
        return {Palette::error, by(90, 10), false, ColorRole::errorContainer, kText};
    }
    // Every enumerator returns above; this only gives other values a defined result.
    return {Palette::neutral, 0.0};
}

double DynamicColors::tone(ColorRole role) const
{
    // The slot is filled only after resolve() returns, so backgrounds must not form a cycle or the
    // recursion would not end. Filling it from a const method means that one object must not be
    // used by several threads without locking.
    auto &cached = m_tones[std::size_t(role)];
    if (!cached)
        cached = resolve(role);
    return *cached;
}

Argb DynamicColors::argb(ColorRole role) const
{
    return palette(rule(role).palette).tone(tone(role));
}

double DynamicColors::resolve(ColorRole role) const
{
    const Rule s = rule(role);
    // Pairs go first, since neither tone can be settled without the other.
    if (s.pair)
        return resolvePair(role, s);
    double answer = s.tone;
    if (!s.background)
        return answer;
    const double bgTone = tone(*s.background);
    // The starting tone is kept if it already has enough contrast; otherwise it is replaced by one
    // computed from the background alone.
    if (Contrast::ratioOfTones(bgTone, answer) < s.contrast)
        answer = foregroundTone(bgTone, s.contrast);
    if (s.isBackground && answer >= 50.0 && answer < 60.0)
        answer = Contrast::ratioOfTones(49.0, bgTone) >= s.contrast ? 49.0 : 60.0;
    return answer;
}

double DynamicColors::resolvePair(ColorRole role, const Rule &s) const
{
    const TonePair &pair = *s.pair;
    const double bgTone = tone(*s.background);
    // The container is the nearer role of each pair: it stays close to the surface tone.
    const ColorRole nearer = pair.container;
    const ColorRole farther = pair.accent;
    const Rule nearerRule = rule(nearer);
    const Rule fartherRule = rule(farther);
    // Accents lie above their container in dark schemes and below it in light ones; multiplying by
    // this sign makes the distance positive in both.
    const double expansion = m_scheme.isDark ? 1.0 : -1.0;
    const double delta = pair.delta;

    double nTone = nearerRule.tone;
    if (Contrast::ratioOfTones(bgTone, nTone) < nearerRule.contrast)
        nTone = foregroundTone(bgTone, nearerRule.contrast);
    double fTone = fartherRule.tone;
    if (Contrast::ratioOfTones(bgTone, fTone) < fartherRule.contrast)
        fTone = foregroundTone(bgTone, fartherRule.contrast);

    // The accent moves first: in a light scheme with both at 40, it goes to 30. The container
    // gives way only when the scale ends: container 5 and accent 40 give accent 0, then container
    // 10.
    if ((fTone - nTone) * expansion < delta) {
        fTone = std::clamp(nTone + delta * expansion, 0.0, 100.0);
        if ((fTone - nTone) * expansion < delta)
            nTone = std::clamp(fTone - delta * expansion, 0.0, 100.0);
    }

    // A container in the fifties moves out, and the accent follows if needed to keep the distance.
    // In a light scheme 55 and 40 become 49 and 39; in a dark one 55 and 80 become 60 and 80.
    if (nTone >= 50.0 && nTone < 60.0) {
        if (expansion > 0) {
            nTone = 60.0;
            fTone = std::max(fTone, nTone + delta * expansion);
        } else {
            nTone = 49.0;
            fTone = std::min(fTone, nTone + delta * expansion);
        }
    } else if (fTone >= 50.0 && fTone < 60.0) {
        // This moves the accent away from the container, so the distance can only grow.
        fTone = expansion > 0 ? 60.0 : 49.0;
    }
    // Both tones are worked out on each call, but only the requested one is returned and cached;
    // the partner repeats the calculation with the same inputs.
    return role == nearer ? nTone : fTone;
}

} // namespace theme
