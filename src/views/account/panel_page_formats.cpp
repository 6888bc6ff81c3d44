/*
 * Converts between the panel's raw values and what the account pages show: amounts, rates, times,
 * flags, tag colours, registration links, withdrawal methods and column layout. The functions
 * depend on their arguments and constant tables alone, so the view models and the API can call
 * them in any order. Money stays in whole cents throughout, which avoids floating-point rounding.
 * Input that cannot be used leads to a fallback value or a named problem.
 */
#include "views/account/panel_page_formats.h"

#include "ostrel_panel/utils/panel_format.h"

#include <QLocale>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace PanelPageFormats {

namespace {

QString centsText(qint64 cents)
{
    const bool negative = cents < 0;
    // Built from the magnitude as unsigned so the smallest qint64 has one too.
    const quint64 magnitude =
        negative ? quint64(0) - static_cast<quint64>(cents) : static_cast<quint64>(cents);
    // The remainder is padded to two digits: 1205 cents becomes 12.05 and -5 becomes -0.05. The
    // sign is written separately because -5 / 100 alone would lose it.
    return QStringLiteral("%1%2.%3")
        .arg(negative ? QStringLiteral("-") : QString())
        .arg(magnitude / 100)
        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

// UTF-16 literals let the table be built at compile time; countryFlag() makes strings of them when
// it searches.
struct Country {
    const char16_t *name;
    const char16_t *flag;
};

// Longer names stand before the shorter names they contain.
constexpr std::array<Country, 38> kCountries{{
    {u"美国", u"🇺🇸"},     {u"德国", u"🇩🇪"},   {u"新加坡", u"🇸🇬"},     {u"日本", u"🇯🇵"},
    {u"韩国", u"🇰🇷"},     {u"英国", u"🇬🇧"},   {u"法国", u"🇫🇷"},       {u"加拿大", u"🇨🇦"},
    {u"澳大利亚", u"🇦🇺"}, {u"荷兰", u"🇳🇱"},   {u"瑞士", u"🇨🇭"},       {u"瑞典", u"🇸🇪"},
    {u"挪威", u"🇳🇴"},     {u"丹麦", u"🇩🇰"},   {u"芬兰", u"🇫🇮"},       {u"意大利", u"🇮🇹"},
    {u"西班牙", u"🇪🇸"},   {u"俄罗斯", u"🇷🇺"}, {u"印度尼西亚", u"🇮🇩"}, {u"印度", u"🇮🇳"},
    {u"巴西", u"🇧🇷"},     {u"墨西哥", u"🇲🇽"}, {u"阿根廷", u"🇦🇷"},     {u"智利", u"🇨🇱"},
    {u"南非", u"🇿🇦"},     {u"埃及", u"🇪🇬"},   {u"土耳其", u"🇹🇷"},     {u"以色列", u"🇮🇱"},
    {u"阿联酋", u"🇦🇪"},   {u"沙特", u"🇸🇦"},   {u"泰国", u"🇹🇭"},       {u"马来西亚", u"🇲🇾"},
    {u"菲律宾", u"🇵🇭"},   {u"越南", u"🇻🇳"},   {u"台湾", u"🇹🇼"},       {u"香港", u"🇭🇰"},
    {u"澳门", u"🇲🇴"},     {u"中国", u"🇨🇳"},
}};

// The words are matched as parts of a tag, and the first entry that matches decides.
struct TagColour {
    const char16_t *word;
    QRgb colour;
};

// Material orange, purple, blue and green.
constexpr std::array<TagColour, 6> kTagColours{{
    {u"UDP", 0xffff9800},
    {u"游戏", 0xffff9800},
    {u"直播", 0xff9c27b0},
    {u"IEPL", 0xff2196f3},
    {u"专线", 0xff2196f3},
    {u"流媒体", 0xff4caf50},
}};
constexpr QRgb kGrey = 0xff9e9e9e;

// port() is -1 when the address names none, which counts as the default. Port 443 is default for
// https but not for http.
bool hasDefaultPort(const QUrl &url)
{
    const int port = url.port();
    if (port < 0)
        return true;
    const QString scheme = url.scheme().toLower();
    return (scheme == QLatin1String("http") && port == 80) ||
           (scheme == QLatin1String("https") && port == 443);
}

// Sets the code parameter of an invite link and keeps the rest. The first code gets the new value
// in its place, further ones are removed, and a link without one gets it at the end: with N as the
// code, the query code=a&y=1&code=b becomes code=N&y=1.
std::optional<QString> linkWithCode(const QString &link, const QString &code)
{
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return std::nullopt;
    QUrlQuery query(url);
    // Decoded here and encoded again below, so that an & or = inside a value stays data and does
    // not split the query.
    QList<QPair<QString, QString>> items = query.queryItems(QUrl::FullyDecoded);
    bool replaced = false;
    for (auto it = items.begin(); it != items.end();) {
        if (it->first != QLatin1String("code")) {
            ++it;
        } else if (!replaced) {
            it->second = code;
            replaced = true;
            ++it;
        } else {
            // erase() returns the next element, so the iterator must not be advanced as well.
            it = items.erase(it);
        }
    }
    if (!replaced)
        items.append({QStringLiteral("code"), code});
    QUrlQuery rebuilt;
    for (const auto &[key, value] : items) {
        rebuilt.addQueryItem(QString::fromUtf8(QUrl::toPercentEncoding(key)),
                             QString::fromUtf8(QUrl::toPercentEncoding(value)));
    }
    QUrl result(url);
    result.setQuery(rebuilt.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return result.toString(QUrl::FullyEncoded);
}

// Keeps only the scheme, host and a non-default port of the base address; its path and query are
// dropped before the registration path is added.
std::optional<QString> registerPageAt(const QString &base, const QString &code)
{
    const QUrl url(base, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
        return std::nullopt;
    QString origin = url.scheme() + QStringLiteral("://") + url.host(QUrl::FullyEncoded);
    if (!hasDefaultPort(url))
        origin += QLatin1Char(':') + QString::number(url.port());
    return origin + QStringLiteral("/auth/register?code=") +
           QString::fromUtf8(QUrl::toPercentEncoding(code));
}

} // namespace

QString yuan(qint64 cents)
{
    return QStringLiteral("¥") + centsText(cents);
}

QString commissionYuan(qint64 cents)
{
    // Whole yuan are written without decimals, the rest with two: 1200 gives 12 and 1250 gives
    // 12.50.
    if (cents % 100 == 0)
        return QString::number(cents / 100);
    return centsText(cents);
}

// Reads an amount by its digits, never through a double. "012.50" is cut to whole 12 and fraction
// 5, the fraction is padded to 50, and the result is 12 * 100 + 50 = 1250 cents. The cents are set
// only when no problem was found.
Amount parseYuan(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^([+-]?)(\\d*)(?:\\.(\\d*))?$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    Amount amount;
    // The pattern lets both digit groups be empty, so a lone sign or point matches and has to be
    // refused here.
    if (!match.hasMatch() || (match.captured(2).isEmpty() && match.captured(3).isEmpty()))
        return amount; // not a number
    const bool negative = match.captured(1) == QLatin1String("-");
    QString whole = match.captured(2);
    QString fraction = match.captured(3);
    whole.remove(QRegularExpression(QStringLiteral("^0+")));
    // Trailing zeros go before the precision check, so "1.500" passes as 150 cents while "1.234"
    // is too precise.
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    // With the zeros stripped, nothing left means zero, whatever the sign.
    if (whole.isEmpty() && fraction.isEmpty()) {
        amount.problem = Amount::Problem::notPositive;
        return amount;
    }
    if (negative) {
        amount.problem = Amount::Problem::notPositive;
        return amount;
    }
    // Comes after the sign check, so "-1.234" is reported as not positive rather than too precise.
    if (fraction.size() > 2) {
        amount.problem = Amount::Problem::tooPrecise;
        return amount;
    }
    // More digits than the cap has can only be too large.
    if (whole.size() > 8) {
        amount.problem = Amount::Problem::tooLarge;
        return amount;
    }
    // At most eight whole digits get here, so the product fits easily. An empty whole part
    // converts to 0: ".05" gives 5 cents.
    const qint64 cents =
        whole.toLongLong() * 100 + fraction.leftJustified(2, QLatin1Char('0')).toLongLong();
    if (cents > kMaxCents) {
        amount.problem = Amount::Problem::tooLarge;
        return amount;
    }
    amount.problem = Amount::Problem::none;
    amount.cents = cents;
    return amount;
}

QString rateText(double rate)
{
    QString text = QString::number(rate, 'g', QLocale::FloatingPointShortest);
    // The shortest form of a whole number has no point, so 1 becomes 1.0 while 1.5 stays. Exponent
    // forms, infinity and NaN are left as they are.
    if (std::isfinite(rate) && !text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

QString checkTime(std::optional<qint64> unixSeconds)
{
    // A time of 0 counts as never checked, the same as a missing one.
    if (!unixSeconds || *unixSeconds == 0)
        return QStringLiteral("-");
    return formatPanelDateTime(*unixSeconds);
}

QString countryFlag(const QString &nodeName)
{
    // The table's order decides, not the position in the name: 中国香港 gets the flag of 香港, which
    // stands before 中国. A name without a match gets the UN flag.
    for (const Country &country : kCountries) {
        if (nodeName.contains(QString::fromUtf16(country.name)))
            return QString::fromUtf16(country.flag);
    }
    return QStringLiteral("🇺🇳");
}

QColor tagColor(const QString &tag)
{
    // The search is case-sensitive, so "udp" finds nothing and ends grey, as does an empty tag.
    for (const TagColour &entry : kTagColours) {
        if (tag.contains(QString::fromUtf16(entry.word)))
            return QColor::fromRgb(entry.colour);
    }
    return QColor::fromRgb(kGrey);
}

QString trafficSubtitle(const TrafficLog &log)
{
    // One arg() call fills all four places in a single pass, so a percent sign in an inserted text
    // is not taken for a placeholder.
    return QStringLiteral("↑ %1  ↓ %2  合计 %3 (%4)")
        .arg(log.uploadDisplay(), log.downloadDisplay(), log.chargedTotalDisplay(),
             log.rateDisplay());
}

// Tries the panel's invite link, then the registration page at the base address, and returns the
// bare code if neither gives a valid address.
QString inviteRegisterUrl(const QString &code, const std::optional<QString> &inviteLink,
                          const std::optional<QString> &baseUrl)
{
    if (inviteLink && !inviteLink->trimmed().isEmpty()) {
        if (auto link = linkWithCode(inviteLink->trimmed(), code))
            return *link;
    }
    if (baseUrl && !baseUrl->isEmpty()) {
        if (auto link = registerPageAt(*baseUrl, code))
            return *link;
    }
    return code;
}

// Accepts the methods as an array or as one comma-separated text and keeps their order. The text
// "a, ,b" gives a and b; other types give an empty list.
QStringList withdrawMethods(const nlohmann::ordered_json &userConfig)
{
    QStringList methods;
    if (!userConfig.is_object() || !userConfig.contains("withdraw_methods"))
        return methods;
    const nlohmann::ordered_json &value = userConfig.at("withdraw_methods");
    if (value.is_array()) {
        for (const auto &element : value) {
            // Null elements are dropped, and other non-strings are kept as their JSON text, so the
            // number 5 becomes "5".
            const QString text = element.is_string()
                                     ? QString::fromStdString(element.get<std::string>())
                                 : element.is_null() ? QString()
                                                     : QString::fromStdString(element.dump());
            if (!text.isEmpty())
                methods << text;
        }
    } else if (value.is_string()) {
        const QString text = QString::fromStdString(value.get<std::string>());
        for (const QString &piece : text.split(QLatin1Char(','))) {
            if (!piece.trimmed().isEmpty())
                methods << piece.trimmed();
        }
    }
    return methods;
}

// Requires a host as well as http or https, so other schemes and relative texts are refused.
bool isWebUrl(const QString &text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

bool sideBySide(double width)
{
    return width >= 600;
}

int nodeColumns(double width)
{
    return width >= 320 ? 2 : 1;
}

int statColumns(double width)
{
    // NaN would pass through the clamp, and converting it to int is undefined, so widths that are
    // not finite get one column.
    if (!std::isfinite(width))
        return 1;
    // A column is added each time the width reaches 140 * n - 10: 409 gives 2 columns and 410
    // gives 3, up to 5.
    return static_cast<int>(std::clamp(std::floor((width + 10) / 140), 1.0, 5.0));
}

double tileWidth(double width, int columns, double gap)
{
    // At least one column, which rules out a division by zero.
    columns = std::max(1, columns);
    // The gaps between the tiles come off first: 410 wide with 3 columns and a gap of 10 gives
    // (410 - 20) / 3 = 130. Gaps wider than the space give 0, not a negative width.
    return std::max(0.0, (width - (columns - 1) * gap) / columns);
}

} // namespace PanelPageFormats
