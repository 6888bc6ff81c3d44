/*
 * Computes what a proxy card shows and does from the arguments alone, with no stored state.
 * delayText and delayColor both switch on the result of delayKind, so text and colour agree on
 * what a delay means. The offset from selectedOffset is meant for scrollTarget, while stepCurrent
 * and selectionFor answer keys and taps.
 */
#include "views/proxies/proxy_card_rules.h"

#include "widgets/text/emoji_spans.h"

#include <algorithm>
#include <cmath>

namespace ProxyCardRules {

DelayKind delayKind(std::optional<int> delay)
{
    if (!delay)
        return DelayKind::untested;
    if (*delay == 0)
        return DelayKind::running;
    return *delay > 0 ? DelayKind::measured : DelayKind::failed;
}

bool hasEmoji(const QString &name)
{
    // Emoji are outside ASCII: most names need no closer look.
    const bool ascii = std::ranges::all_of(name, [](QChar c) { return c.unicode() < 0x80; });
    if (ascii)
        return false;
    const auto spans = EmojiSpans::split(name);
    return std::ranges::any_of(spans, [](const EmojiSpans::Span &span) { return span.emoji; });
}

QString delayText(std::optional<int> delay)
{
    switch (delayKind(delay)) {
    case DelayKind::measured:
        return QStringLiteral("%1 ms").arg(*delay);
    case DelayKind::failed:
        return QStringLiteral("Timeout");
    case DelayKind::untested:
    case DelayKind::running:
        break;
    }
    return {};
}

QColor delayColor(std::optional<int> delay)
{
    switch (delayKind(delay)) {
    case DelayKind::failed:
        return QColor(QRgb(0xFFF44336));
    case DelayKind::measured:
        return *delay < 600 ? QColor(QRgb(0xFF4CAF50)) : QColor(QRgb(0xFFC57F0A));
    case DelayKind::untested:
    case DelayKind::running:
        break;
    }
    return QColor(Qt::transparent);
}

double itemHeight(ProxyCardType type, const LineHeights &lines)
{
    // With line heights of 20, 16 and 16 for bodyMedium, bodySmall and labelSmall, base is 40 + 16
    // + 16 + 8 + 4 = 84, expand 106 and min 64.
    const double base = 2 * lines.bodyMedium + 16 + lines.bodySmall + 8 + 4;
    switch (type) {
    case ProxyCardType::expand:
        return base + lines.labelSmall + 6;
    case ProxyCardType::min:
        return base - lines.bodyMedium;
    case ProxyCardType::shrink:
        break;
    }
    return base;
}

double selectedOffset(int index, int columns, double cardHeight)
{
    // Index 7 in 3 columns is row 2, so a height of 84 gives 168 + 8 = 176. The lower bound on
    // columns prevents a division by zero.
    const int row = std::max(index, 0) / std::max(columns, 1);
    return row * cardHeight + (row - 1) * kGridSpacing;
}

std::optional<double> scrollTarget(double offset, double maxExtent)
{
    if (!(maxExtent > 0))
        return std::nullopt;
    return std::min(offset + kGridPadding, maxExtent);
}

int stepCurrent(int current, GridStep step, int count, int columns)
{
    // std::clamp below needs an upper bound of at least 0, so an empty grid leaves here.
    if (count <= 0)
        return current;
    const int from = std::clamp(current, 0, count - 1);
    const int perRow = std::max(columns, 1);
    int to = from;
    switch (step) {
    case GridStep::left:
        to = from > 0 ? from - 1 : from;
        break;
    case GridStep::right:
        to = from < count - 1 ? from + 1 : from;
        break;
    case GridStep::up:
        to = from >= perRow ? from - perRow : from;
        break;
    case GridStep::down:
        // With 5 cards in 3 columns, card 1 moves to 4, while 2 stays because there is no card 5.
        to = from < count - perRow ? from + perRow : from;
        break;
    }
    // Returns the caller's own value, not the clamped one: -1 with left stays -1, with right
    // becomes 1.
    return to == from ? current : to;
}

bool isComputedSelected(GroupType type)
{
    return type == GroupType::URLTest || type == GroupType::Fallback;
}

std::optional<QString> selectionFor(GroupType type, const QString &proxyName,
                                    const std::optional<QString> &storedPick)
{
    if (type != GroupType::Selector && !isComputedSelected(type))
        return std::nullopt;
    // An absent storedPick equals no name, so a first tap fixes the proxy and a tap on the stored
    // one clears it.
    if (isComputedSelected(type) && storedPick == proxyName)
        return QString();
    return proxyName;
}

} // namespace ProxyCardRules
