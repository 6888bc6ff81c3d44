#include "widgets/text/emoji_spans.h"

#include <QTextBoundaryFinder>

#include <unicode/uchar.h>

namespace {
constexpr UChar32 kKeycap = 0x20E3;
constexpr UChar32 kEmojiPresentationSelector = 0xFE0F;
constexpr UChar32 kZeroWidthJoiner = 0x200D;

bool hasProperty(UChar32 c, UProperty property)
{
    return u_hasBinaryProperty(c, property) != 0;
}

// One extended grapheme cluster is an emoji when it is drawn as one: a keycap, a flag (or a
// lone regional indicator, drawn as its letter on a tile), a character shown as emoji by
// default, or an emoji character made one by a presentation selector, a skin tone, a tag
// sequence or a joiner.
bool isEmojiCluster(QStringView cluster)
{
    const auto codePoints = cluster.toUcs4();
    const UChar32 first = UChar32(codePoints.first());
    bool keycap = false, selector = false, joiner = false, modifier = false, tag = false;
    for (const uint u : codePoints) {
        const UChar32 c = UChar32(u);
        keycap |= c == kKeycap;
        selector |= c == kEmojiPresentationSelector;
        joiner |= c == kZeroWidthJoiner;
        modifier |= hasProperty(c, UCHAR_EMOJI_MODIFIER);
        tag |= c >= 0xE0020 && c <= 0xE007F;
    }
    if (keycap)
        return true;
    if (first < 0x80)
        return false; // digits, '#' and '*' are emoji only as keycaps
    if (hasProperty(first, UCHAR_EMOJI_PRESENTATION))
        return true;
    return hasProperty(first, UCHAR_EMOJI) && (selector || joiner || modifier || tag);
}
} // namespace

QList<EmojiSpans::Span> EmojiSpans::split(const QString &text)
{
    QList<Span> spans;
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype end = clusters.toNextBoundary(); end != -1;
         start = end, end = clusters.toNextBoundary()) {
        const QStringView piece = QStringView(text).mid(start, end - start);
        if (piece.isEmpty())
            continue;
        if (isEmojiCluster(piece)) {
            spans.append({piece.toString(), true, start});
        } else if (!spans.isEmpty() && !spans.last().emoji) {
            spans.last().text += piece;
        } else {
            spans.append({piece.toString(), false, start});
        }
    }
    return spans;
}
