#pragma once

#include "enum/enums.h"
#include "models/traffic.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// The dashboard's card kinds and the arithmetic its grid and cards share. Sizes take the
// size scale of the theme's text scale (1.0 at the normal size).
namespace DashboardLayout {

// The platform this build offers cards for.
inline constexpr SupportPlatform kPlatform = SupportPlatform::MacOS;

struct CardKind {
    DashboardWidget kind;
    int columns = 4;
    bool deletable = true;
    bool desktopOnly = false; // Windows, MacOS and Linux
    bool androidOnly = false;
};

// The row of the card table for a kind.
CardKind card(DashboardWidget kind);
// Whether the kind is offered on `platform`; the two retired kinds never are.
bool offered(DashboardWidget kind, SupportPlatform platform = kPlatform);
// The stored list as shown: its order, without the kinds not offered here.
std::vector<DashboardWidget> shownKinds(const std::vector<DashboardWidget> &stored);
// Every kind offered here that is not shown, in the enumeration's order.
std::vector<DashboardWidget> addableKinds(const std::vector<DashboardWidget> &shown);

// max(4 * ceil(width / 320), 8).
int columns(double viewWidth);
// Between cards, both ways.
double spacing(double sizeScale);
// A card `rows` rows high (rows may be a fraction).
double widgetHeight(double rows, double sizeScale);

// A custom title's width: 2 per UTF-16 code unit above 127, 1 for any other.
int titleWidth(const QString &title);
inline constexpr int kMaxTitleWidth = 12;
// The error shown under the title field, empty when the title fits.
QString titleError(const QString &title);

// The start button's "HH:MM:SS", capped at 999:59:59; "00:00:00" while stopped.
QString formatRunTime(std::optional<std::int64_t> milliseconds);

// The speed chart: (0, 0), (1, 0), then (i + 2, up + down) per sample.
QList<QPointF> speedPoints(const std::vector<Traffic> &samples);

// A two-letter country code as its flag (regional indicator pair); other codes as they are.
QString countryFlag(const QString &countryCode);

} // namespace DashboardLayout
