#include "widgets/text/emoji_text.h"

#include "widgets/style/theme.h"
#include "widgets/text/emoji_spans.h"

#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <limits>

namespace {
const QString kEllipsis = QStringLiteral("\u2026");
constexpr qreal kUnbounded = 1e6;
} // namespace

EmojiText::EmojiText(QQuickItem *parent)
    : PaintedItem(parent)
    , m_emojiFamily(Theme::emojiFontFamily())
{
    setAntialiasing(true);
    relayout();
}

EmojiText::~EmojiText() = default;

void EmojiText::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    emit textChanged();
    relayout();
}

void EmojiText::setFont(const QFont &font)
{
    if (font == m_font)
        return;
    m_font = font;
    emit fontChanged();
    relayout();
}

void EmojiText::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit colorChanged();
    update();
}

void EmojiText::setMaxLines(int maxLines)
{
    if (maxLines == m_maxLines)
        return;
    m_maxLines = maxLines;
    emit maxLinesChanged();
    relayout();
}

void EmojiText::setElide(bool elide)
{
    if (elide == m_elide)
        return;
    m_elide = elide;
    emit elideChanged();
    relayout();
}

void EmojiText::setEmojiFamily(const QString &family)
{
    if (family == m_emojiFamily)
        return;
    m_emojiFamily = family;
    emit emojiFamilyChanged();
    relayout();
}

void EmojiText::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.width() != oldGeometry.width())
        relayout();
}

void EmojiText::prepare(QTextLayout &layout, const QString &text) const
{
    layout.setText(text);
    layout.setFont(m_font);
    QList<QTextLayout::FormatRange> formats;
    for (const auto &span : EmojiSpans::split(text)) {
        if (!span.emoji)
            continue;
        QTextLayout::FormatRange range;
        range.start = int(span.start);
        range.length = int(span.text.size());
        range.format.setFontFamilies({m_emojiFamily});
        // The emoji font has no glyph of its own for the presentation selector: with font
        // merging, the selector would come from another font, which splits the sequence
        // (a keycap, a flag with a joiner) into separate glyphs. The shaper drops the
        // selector itself.
        range.format.setFontStyleStrategy(QFont::NoFontMerging);
        formats.append(range);
    }
    layout.setFormats(formats);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(true); // as a Text lays out: the same words on the same lines
    layout.setTextOption(option);
}

qreal EmojiText::singleLineWidth(const QString &text) const
{
    QTextLayout layout;
    prepare(layout, text);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setLineWidth(kUnbounded);
    layout.endLayout();
    return line.isValid() ? line.naturalTextWidth() : 0.0;
}

QString EmojiText::elided(const QString &text, qreal width) const
{
    // The longest run of whole characters that leaves room for the ellipsis.
    QList<qsizetype> boundaries;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype pos = finder.toNextBoundary(); pos != -1; pos = finder.toNextBoundary())
        boundaries << pos;
    qsizetype low = 0;
    qsizetype high = boundaries.size();
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (singleLineWidth(text.left(boundaries[mid - 1]) + kEllipsis) <= width)
            low = mid;
        else
            high = mid - 1;
    }
    return (low == 0 ? QString() : text.left(boundaries[low - 1])) + kEllipsis;
}

void EmojiText::relayout()
{
    const QStringList paragraphs = m_text.split(QLatin1Char('\n'));
    qreal natural = 0;
    for (const QString &paragraph : paragraphs)
        natural = std::max(natural, singleLineWidth(paragraph));
    const qreal available = width() > 0 ? width() : natural;

    QStringList lines;
    QStringList rests; // text from each line's start to its paragraph's end
    for (const QString &paragraph : paragraphs) {
        const qsizetype before = lines.size();
        QTextLayout layout;
        prepare(layout, paragraph);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(std::max<qreal>(available, 1));
            lines << paragraph.mid(line.textStart(), line.textLength());
            rests << paragraph.mid(line.textStart());
        }
        layout.endLayout();
        if (lines.size() == before) {
            lines << QString();
            rests << QString();
        }
    }

    const bool truncated = m_maxLines > 0 && lines.size() > m_maxLines;
    if (truncated) {
        lines.resize(m_maxLines);
        if (m_elide)
            lines.last() = elided(rests[m_maxLines - 1], available);
    }
    m_lines = lines;
    setImplicitSize(natural, QFontMetricsF(m_font).height() * qreal(lines.size()));
    if (truncated != m_truncated) {
        m_truncated = truncated;
        emit truncatedChanged();
    }
    update();
}

void EmojiText::paintItem(QPainter *painter)
{
    painter->setPen(m_color);
    // Every line is one line of the item's font high, its baseline where that font puts it.
    // The emoji and CJK fonts that stand in for missing glyphs have taller ascents and
    // descents, so a line laid out with them would be taller than the space a layout sized by
    // the item's font (two lines of the body font for a name) gives the text.
    const QFontMetricsF metrics(m_font);
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        QTextLayout layout;
        prepare(layout, m_lines[i]);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        if (line.isValid()) {
            line.setLineWidth(kUnbounded);
            line.setPosition(QPointF(0, 0));
        }
        layout.endLayout();
        const qreal baseline = metrics.height() * qreal(i) + metrics.ascent();
        layout.draw(painter, QPointF(0, baseline - (line.isValid() ? line.ascent() : 0)));
    }
}
