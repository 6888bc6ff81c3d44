/*
 * Decides which cards the dashboard offers and computes the sizes, texts and chart points they
 * show. card is the table of each kind's traits, and offered reads it for one platform. shownKinds
 * and addableKinds both filter through offered, so passing the first one's result to the second
 * splits the offered kinds into those on the grid and those left to add. Nothing here keeps state
 * between calls.
 */
#include "views/dashboard/dashboard_layout.h"

#include <algorithm>
#include <cmath>

namespace DashboardLayout {

CardKind card(DashboardWidget kind)
{
    using W = DashboardWidget;
    switch (kind) {
    case W::networkSpeed:
    case W::outboundModeV2:
    case W::planInfo:
    case W::nodeSelection:
        // Each case names only what differs from CardKind's defaults: 4 columns, deletable,
        // offered on all platforms.
        return {.kind = kind, .columns = 8};
    case W::startButton:
        return {.kind = kind, .deletable = false};
    case W::tunButton:
    case W::systemProxyButton:
    case W::wakelockSwitch:
        return {.kind = kind, .desktopOnly = true};
    case W::vpnButton:
        return {.kind = kind, .androidOnly = true};
    default:
        return {.kind = kind};
    }
}

bool offered(DashboardWidget kind, SupportPlatform platform)
{
    // Refused ahead of the table, since a row there, such as the one outboundModeV2 has, would
    // otherwise let them through.
    if (kind == DashboardWidget::networkSpeedSmall || kind == DashboardWidget::outboundModeV2)
        return false;
    const CardKind row = card(kind);
    if (row.androidOnly)
        return platform == SupportPlatform::Android;
    if (row.desktopOnly)
        return platform != SupportPlatform::Android;
    return true;
}

std::vector<DashboardWidget> shownKinds(const std::vector<DashboardWidget> &stored)
{
    std::vector<DashboardWidget> out;
    for (DashboardWidget kind : stored) {
        // The first occurrence wins: a stored list of A, B, A is shown as A, B.
        if (offered(kind) && std::ranges::find(out, kind) == out.end())
            out.push_back(kind);
    }
    return out;
}

std::vector<DashboardWidget> addableKinds(const std::vector<DashboardWidget> &shown)
{
    std::vector<DashboardWidget> out;
    for (DashboardWidget kind : enumValues<DashboardWidget>()) {
        if (offered(kind) && std::ranges::find(shown, kind) == shown.end())
            out.push_back(kind);
    }
    return out;
}

int columns(double viewWidth)
{
    // Four columns for each started 320 of width: 800 gives ceil(2.5) = 3, so 12. A width of 300
    // would give 4 and is raised to 8, which the widest cards need.
    return std::max(4 * static_cast<int>(std::ceil(viewWidth / 320.0)), 8);
}

double spacing(double sizeScale)
{
    return 16.0 * sizeScale;
}

double widgetHeight(double rows, double sizeScale)
{
    // A tall card also covers the gaps it spans: two rows give 168 + 16 = 184, level with two
    // single cards of 84 and the gap between them. The 16 must therefore match spacing. Fractions
    // below 0.16 would come out negative and become 0.
    return std::max(0.0, 84.0 * rows + 16.0 * (rows - 1)) * sizeScale;
}

int titleWidth(const QString &title)
{
    int width = 0;
    // A character outside the basic plane, such as most emoji, is two code units and so counts 4.
    for (const QChar unit : title)
        width += unit.unicode() > 127 ? 2 : 1;
    return width;
}

QString titleError(const QString &title)
{
    return titleWidth(title) > kMaxTitleWidth
               ? QStringLiteral("Too long (Max 6 Chinese or 12 English)")
               : QString();
}

QString formatRunTime(std::optional<std::int64_t> milliseconds)
{
    if (!milliseconds)
        return QStringLiteral("00:00:00");
    // For example, 3725000 ms is 3725 s, which gives 1 hour, 2 minutes and 5 seconds: "01:02:05".
    const double seconds = static_cast<double>(*milliseconds) / 1000.0;
    auto hours = static_cast<std::int64_t>(std::floor(seconds / 3600));
    auto minutes = static_cast<std::int64_t>(std::floor(std::fmod(seconds / 60, 60)));
    auto secs = static_cast<std::int64_t>(std::floor(std::fmod(seconds, 60)));
    // All three parts are replaced together, so 1000:00:00 becomes 999:59:59 and the hours stay
    // within three digits.
    if (hours >= 1000) {
        hours = 999;
        minutes = 59;
        secs = 59;
    }
    const int hourDigits = hours > 99 ? 3 : 2;
    return QStringLiteral("%1:%2:%3")
        .arg(hours, hourDigits, 10, QLatin1Char('0'))
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(secs, 2, 10, QLatin1Char('0'));
}

QList<QPointF> speedPoints(const std::vector<Traffic> &samples)
{
    // The two zero points give the chart a line even without samples; the first sample therefore
    // sits at x = 2.
    QList<QPointF> points{{0, 0}, {1, 0}};
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const Traffic &sample = samples[i];
        points.append({static_cast<double>(i + 2),
                       static_cast<double>(sample.up().value() + sample.down().value())});
    }
    return points;
}

QString countryFlag(const QString &countryCode)
{
    QString code = countryCode.toUpper();
    // A code of another length comes back in upper case.
    if (code.size() != 2)
        return code;
    QString flag;
    for (const QChar c : code) {
        // The offset moves A (65) to 127462, the first regional indicator, and Z to the last.
        // These lie beyond 16 bits, so each needs fromUcs4 and takes two code units in the result.
        const char32_t point = static_cast<char32_t>(c.unicode()) + 127397;
        flag += QString::fromUcs4(&point, 1);
    }
    return flag;
}

} // namespace DashboardLayout
