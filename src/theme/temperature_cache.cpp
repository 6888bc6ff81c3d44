/*
 * Ranks the colours of one hue circle from cold to warm and picks related colours from that
 * ranking. The constructor solves one colour per whole degree at the input's chroma and tone, and
 * keeps them both by hue and sorted by temperature. The ends of the sorted list set the scale of
 * relativeTemperature(), which both complement() and analogousColors() build on. After
 * construction the lists are only read.
 */
#include "theme/temperature_cache.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace theme {

namespace {
// Tests whether an angle lies on the arc that runs from a up to b, ends included. When a is not
// below b the arc passes through 0: from 300 to 40, both 350 and 20 are inside.
bool isBetween(double angle, double a, double b)
{
    return a < b ? (a <= angle && angle <= b) : (a <= angle || angle <= b);
}

// Rounding can give 360, for example from 359.7, which is why the table has 361 entries and not
// 360.
std::size_t hueIndex(double hue)
{
    return std::size_t(std::round(ColorMath::sanitizeDegrees(hue)));
}
} // namespace

TemperatureCache::TemperatureCache(const Hct &input)
    : m_input(input)
{
    m_hctsByHue.reserve(361);
    for (int hue = 0; hue <= 360; ++hue)
        m_hctsByHue.push_back(Hct::from(hue, input.chroma(), input.tone()));
    m_hctsByTemp = m_hctsByHue;
    m_hctsByTemp.push_back(input);
    std::stable_sort(m_hctsByTemp.begin(), m_hctsByTemp.end(), [](const Hct &a, const Hct &b) {
        return rawTemperature(a) < rawTemperature(b);
    });
}

// The cosine peaks at a Lab hue of 50 degrees and is lowest at 230, and chroma scales the effect.
// A pure grey has chroma 0 and gives exactly -0.5.
double TemperatureCache::rawTemperature(const Hct &color)
{
    const Vec3 lab = ColorMath::labFromArgb(color.toArgb());
    const double hue =
        ColorMath::sanitizeDegrees(std::atan2(lab[2], lab[1]) * 180.0 / std::numbers::pi);
    const double chroma = std::hypot(lab[1], lab[2]);
    return -0.5 + 0.02 * std::pow(chroma, 1.07) *
                      std::cos(ColorMath::sanitizeDegrees(hue - 50.0) * std::numbers::pi / 180.0);
}

double TemperatureCache::relativeTemperature(const Hct &color) const
{
    const double coldest = temperatureOf(m_hctsByTemp.front());
    const double range = temperatureOf(m_hctsByTemp.back()) - coldest;
    // All colours are equally warm, so there is no scale to divide by; the middle stands for each
    // of them.
    if (range == 0.0)
        return 0.5;
    return (temperatureOf(color) - coldest) / range;
}

Hct TemperatureCache::complement() const
{
    const Hct &coldest = m_hctsByTemp.front();
    const Hct &warmest = m_hctsByTemp.back();
    const double coldestTemp = temperatureOf(coldest);
    const double range = temperatureOf(warmest) - coldestTemp;
    // The search runs over the arc between the coldest and warmest hue that does not hold the
    // input, so the answer comes from the other side of the circle.
    const bool coldToWarm = isBetween(m_input.hue(), coldest.hue(), warmest.hue());
    const double startHue = coldToWarm ? warmest.hue() : coldest.hue();
    const double endHue = coldToWarm ? coldest.hue() : warmest.hue();
    double smallestError = 1000.0;
    // Stays the answer when range is 0: the error is then NaN, and no comparison with NaN holds.
    Hct answer = m_hctsByHue[hueIndex(m_input.hue())];
    // Mirrors the input on the scale: an input at 0.3 looks for the candidate closest to 0.7.
    const double wanted = 1.0 - relativeTemperature(m_input);
    for (int addend = 0; addend <= 360; ++addend) {
        const double hue = ColorMath::sanitizeDegrees(startHue + addend);
        if (!isBetween(hue, startHue, endHue))
            continue;
        const Hct &candidate = m_hctsByHue[hueIndex(hue)];
        const double error = std::abs(wanted - (temperatureOf(candidate) - coldestTemp) / range);
        if (error < smallestError) {
            smallestError = error;
            answer = candidate;
        }
    }
    return answer;
}

std::vector<Hct> TemperatureCache::analogousColors(int count, int divisions) const
{
    const int startHue = int(std::round(m_input.hue()));
    const Hct startHct = m_hctsByHue[hueIndex(startHue)];
    double lastTemp = relativeTemperature(startHct);
    std::vector<Hct> allColors{startHct};

    double absoluteTotal = 0.0;
    // Adds up the temperature changes regardless of sign, because the temperature both rises and
    // falls around the circle. Dividing this sum gives steps of equal change, not of equal angle.
    for (int i = 0; i < 360; ++i) {
        const double temp = relativeTemperature(m_hctsByHue[hueIndex(startHue + i)]);
        absoluteTotal += std::abs(temp - lastTemp);
        lastTemp = temp;
    }
    const double tempStep = absoluteTotal / divisions;

    int hueAddend = 1;
    double total = 0.0;
    lastTemp = relativeTemperature(startHct);
    while (int(allColors.size()) < divisions) {
        const Hct &hct = m_hctsByHue[hueIndex(startHue + hueAddend)];
        const double temp = relativeTemperature(hct);
        total += std::abs(temp - lastTemp);
        double desired = double(allColors.size()) * tempStep;
        bool satisfied = total >= desired;
        int indexAddend = 1;
        // A single degree can cross more than one step, and the same colour is then added
        // repeatedly.
        while (satisfied && int(allColors.size()) < divisions) {
            allColors.push_back(hct);
            desired = double(allColors.size() + indexAddend) * tempStep;
            satisfied = total >= desired;
            ++indexAddend;
        }
        lastTemp = temp;
        ++hueAddend;
        // After a full turn the remaining places take the last colour, so the loop ends even when
        // rounding leaves the total just short of the last step.
        if (hueAddend > 360) {
            while (int(allColors.size()) < divisions)
                allColors.push_back(hct);
            break;
        }
    }

    const int size = int(allColors.size());
    // In C++ the remainder of a negative number is not positive, hence the second addition: with
    // size 6, index -1 becomes 5, the last colour.
    auto wrapped = [size](int index) { return std::size_t(((index % size) + size) % size); };
    std::vector<Hct> answers{m_input};
    // The input takes one place and an odd one out goes to the rising side: count 3 gives one on
    // each side, count 4 gives one before and two after.
    const int ccwCount = (count - 1) / 2;
    for (int i = 1; i <= ccwCount; ++i)
        answers.insert(answers.begin(), allColors[wrapped(-i)]);
    const int cwCount = count - ccwCount - 1;
    for (int i = 1; i <= cwCount; ++i)
        answers.push_back(allColors[wrapped(i)]);
    return answers;
}

} // namespace theme
