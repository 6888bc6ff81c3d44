/*
 * Measures text by its explicit lines and caches one height per style until the text theme
 * changes.
 */
#include "widgets/style/measure.h"

#include <QFontMetricsF>

#include <algorithm>

Measure::Measure(TextTheme *textTheme, QObject *parent)
    : QObject(parent)
    , m_textTheme(textTheme)
{
    connect(textTheme, &TextTheme::changed, this, [this] {
        // The cache is emptied before changed() goes out, since bindings read the heights again in
        // response.
        m_heights.clear();
        emit changed();
    });
}

QSizeF Measure::computeTextSize(const QString &text, const QFont &font, int maxLines) const
{
    const QFontMetricsF metrics(font);
    // Empty text still splits into one empty line, so its size is zero wide and one line high.
    QStringList lines = text.split(QLatin1Char('\n'));
    if (maxLines > 0 && lines.size() > maxLines)
        lines.resize(maxLines);
    qreal width = 0;
    for (const QString &line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    return {width, metrics.height() * qreal(lines.size())};
}

qreal Measure::height(TextTheme::Style style) const
{
    const int key = int(style);
    if (const auto it = m_heights.constFind(key); it != m_heights.constEnd())
        return *it;
    // The letter does not matter, as the height comes from the font's metrics alone.
    const qreal value = computeTextSize(QStringLiteral("X"), m_textTheme->font(style)).height();
    m_heights.insert(key, value);
    return value;
}
