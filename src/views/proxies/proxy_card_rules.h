#pragma once

#include "enum/enums.h"

#include <QColor>
#include <QString>

#include <optional>

// The arithmetic and texts of a proxy card: what its delay shows, how high it is, where a
// grid scrolls to show the selected card and what a tap on it selects.
namespace ProxyCardRules {

// What a delay value shows: nothing measured for the URL, a test running (0), a measured
// time (above 0) or a failed test (below 0, the core reports -1).
enum class DelayKind { untested, running, measured, failed };
DelayKind delayKind(std::optional<int> delay);
// "123 ms", "Timeout", or empty while untested or running.
QString delayText(std::optional<int> delay);
// Red for a failure, green up to 599 ms, amber from 600 ms; transparent otherwise.
QColor delayColor(std::optional<int> delay);

// The name holds an emoji, which a card draws in the emoji font.
bool hasEmoji(const QString &name);

// One-line heights of the text styles a card uses, at the current text scale.
struct LineHeights {
    double bodyMedium = 0;
    double bodySmall = 0;
    double labelSmall = 0;
};
// The height of a card of a size; every cell of a grid of that size has it.
double itemHeight(ProxyCardType type, const LineHeights &lines);

inline constexpr double kGridSpacing = 8;
inline constexpr double kGridPadding = 16;
// The scroll offset of the row holding the card at `index` (0 when the card is not there):
// row * cardHeight + (row - 1) * spacing.
double selectedOffset(int index, int columns, double cardHeight);
// Where a grid scrolls to for that offset: past the top padding, at most the end of its
// range; nothing when it cannot scroll.
std::optional<double> scrollTarget(double offset, double maxExtent);

// A step of the keyboard over a grid whose cards fill rows of `columns` from the left.
enum class GridStep { left, right, up, down };
// The card the keyboard is on after a step from `current` over `count` cards: the next or
// previous card (across the end of a row), or the one a row below or above; `current` itself
// when the step leads off the cards. A `current` outside the cards counts as the nearest card.
int stepCurrent(int current, GridStep step, int count, int columns);

// URL-test and fallback groups choose their proxy themselves; the user may fix one.
bool isComputedSelected(GroupType type);
// What a tap on a card stores and sends as the group's choice; nothing for a group whose
// proxy cannot be chosen. A tap on the fixed pick of a computed group clears it ("").
std::optional<QString> selectionFor(GroupType type, const QString &proxyName,
                                    const std::optional<QString> &storedPick);

} // namespace ProxyCardRules
