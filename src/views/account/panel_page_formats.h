#pragma once

#include "ostrel_panel/models/traffic_log.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The texts and small decisions of the panel's account pages, kept out of QML so they can be
// tested with tables.
namespace PanelPageFormats {

// The largest amount of money a page sends, in cents.
inline constexpr qint64 kMaxCents = 1073741824;

// "¥" and the yuan with exactly two decimals: 5 cents give ¥0.05.
QString yuan(qint64 cents);
// Commission figures: whole yuan without decimals (1200 gives 12), else two (1234 gives 12.34).
QString commissionYuan(qint64 cents);

// An amount of yuan typed by the user, read exactly as a decimal text (no binary rounding).
struct Amount {
    enum class Problem { none, notANumber, notPositive, tooPrecise, tooLarge };
    Problem problem = Problem::notANumber;
    qint64 cents = 0;
};
// The text trimmed; digits with an optional sign and at most one decimal point. A usable
// amount is above 0, has at most two decimals and is at most kMaxCents.
Amount parseYuan(const QString &text);

// A node's rate multiplier in its shortest exact form with at least one decimal (1 gives 1.0).
QString rateText(double rate);
// Unix seconds as local "yyyy-MM-dd HH:mm"; "-" when absent or 0.
QString checkTime(std::optional<qint64> unixSeconds);
// The flag of the first country of the table whose name the node name contains; the UN flag
// when none does.
QString countryFlag(const QString &nodeName);
// The colour of a node's tag: the first word of the table that it contains decides.
QColor tagColor(const QString &tag);
// "↑ up  ↓ down  合计 total (rate)".
QString trafficSubtitle(const TrafficLog &log);

// The registration link of an invitation code: the site's invite link with its "code" set, else
// the registration page at the stored panel address, else the bare code.
QString inviteRegisterUrl(const QString &code, const std::optional<QString> &inviteLink,
                          const std::optional<QString> &baseUrl);
// The withdrawal methods of the user configuration's "withdraw_methods": a list, or a text of
// comma-separated names; anything else gives none.
QStringList withdrawMethods(const nlohmann::ordered_json &userConfig);
// True for an absolute http or https address with a host: the only links the pages open.
bool isWebUrl(const QString &text);

// Layout arithmetic.
bool sideBySide(double width);
int nodeColumns(double width);
int statColumns(double width);
double tileWidth(double width, int columns, double gap);

} // namespace PanelPageFormats
