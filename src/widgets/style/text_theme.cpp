/*
 * Builds each font of the type scale on request from a constant table and the current scale
 * factor. Nothing is cached: font() starts from the application font, so family and other
 * attributes come from there.
 */
#include "widgets/style/text_theme.h"

#include <QGuiApplication>

#include <array>
#include <cmath>

namespace {
struct StyleMetrics {
    double size;
    QFont::Weight weight;
    double letterSpacing;
};

// The rows must stay in the order of TextTheme::Style, whose value is the index.
constexpr std::array<StyleMetrics, 9> kStyles{{
    {22, QFont::Normal, 0.0},  // title large
    {16, QFont::Medium, 0.15}, // title medium
    {14, QFont::Medium, 0.1},  // title small
    {16, QFont::Normal, 0.5},  // body large
    {14, QFont::Normal, 0.25}, // body medium
    {12, QFont::Normal, 0.4},  // body small
    {14, QFont::Medium, 0.1},  // label large
    {12, QFont::Medium, 0.5},  // label medium
    {11, QFont::Medium, 0.5},  // label small
}};
} // namespace

TextTheme::TextTheme(QObject *parent)
    : QObject(parent)
{
}

void TextTheme::setScale(double factor)
{
    if (qFuzzyCompare(factor, m_scale))
        return;
    m_scale = factor;
    emit changed();
}

QFont TextTheme::font(Style style) const
{
    const StyleMetrics &metrics = kStyles[std::size_t(style)];
    QFont font = QGuiApplication::font();
    // Rounded to whole pixels: 14 at scale 1.25 is 17.5 and becomes 18. Letter spacing stays
    // unscaled.
    font.setPixelSize(int(std::lround(metrics.size * m_scale)));
    font.setWeight(metrics.weight);
    font.setLetterSpacing(QFont::AbsoluteSpacing, metrics.letterSpacing);
    return font;
}
