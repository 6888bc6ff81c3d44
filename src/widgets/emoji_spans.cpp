#include "widgets/emoji_spans.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <memory>

namespace {
constexpr UChar32 kKeycap = 0x20E3;
constexpr UChar32 kEmojiPresentationSelector = 0xFE0F;
constexpr UChar32 kZeroWidthJoiner = 0x200D;

bool hasProperty(UChar32 c, UProperty property)
{
    return u_hasBinaryProperty(c, property) != 0;
}

// One extended grapheme cluster is an emoji when it is drawn as one: a keycap, a flag, a
// character shown as emoji by default, or an emoji character made one by a presentation
// selector, a skin tone, a tag sequence or a joiner.
bool isEmojiCluster(const icu::UnicodeString &cluster)
{
    const UChar32 first = cluster.char32At(0);
    bool keycap = false, selector = false, joiner = false, modifier = false, tag = false;
    int codePoints = 0;
    for (int32_t i = 0; i < cluster.length(); i = cluster.moveIndex32(i, 1)) {
        const UChar32 c = cluster.char32At(i);
        ++codePoints;
        keycap |= c == kKeycap;
        selector |= c == kEmojiPresentationSelector;
        joiner |= c == kZeroWidthJoiner;
        modifier |= hasProperty(c, UCHAR_EMOJI_MODIFIER);
        tag |= c >= 0xE0020 && c <= 0xE007F;
    }
    if (keycap)
        return true;
    if (hasProperty(first, UCHAR_REGIONAL_INDICATOR))
        return codePoints >= 2;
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
    if (text.isEmpty())
        return spans;
    const icu::UnicodeString unicode(reinterpret_cast<const UChar *>(text.utf16()),
                                     int32_t(text.size()));
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> clusters(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status))
        return {{text, false, 0}};
    clusters->setText(unicode);
    int32_t start = clusters->first();
    for (int32_t end = clusters->next(); end != icu::BreakIterator::DONE;
         start = end, end = clusters->next()) {
        const QString piece = text.mid(start, end - start);
        if (isEmojiCluster(unicode.tempSubStringBetween(start, end))) {
            spans.append({piece, true, start});
        } else if (!spans.isEmpty() && !spans.last().emoji) {
            spans.last().text += piece;
        } else {
            spans.append({piece, false, start});
        }
    }
    return spans;
}
