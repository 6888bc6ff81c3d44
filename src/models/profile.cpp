#include "models/profile.h"

#include "models/record_string.h"

#include <QRegularExpression>

std::optional<QDateTime> parseIsoDateTime(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d)(?:[T ](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?)"
        R"(( ?[zZ]| ?([-+])(\d\d)(?::?(\d\d))?)?)?$)"));
    const auto m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const auto number = [&](int group) { return m.captured(group).toInt(); };
    const QDate date(number(1), number(2), number(3));
    const QString fraction = m.captured(7).left(3).leftJustified(3, QLatin1Char('0'));
    const QTime time(number(4), number(5), number(6), fraction.toInt());
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    if (m.captured(8).isEmpty())
        return QDateTime(date, time, Qt::LocalTime);
    QDateTime utc(date, time, Qt::UTC);
    if (!m.captured(9).isEmpty()) {
        const int offset = (number(10) * 60 + number(11)) * 60;
        utc = utc.addSecs(m.captured(9) == QLatin1String("-") ? offset : -offset);
    }
    return utc;
}

QString formatIsoDateTime(const QDateTime &time)
{
    if (time.timeSpec() == Qt::LocalTime)
        return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    return time.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QLatin1Char('Z');
}

QString Profile::toString() const
{
    return RecordString("Profile")
        .field("id", id)
        .field("label", label)
        .field("currentGroupName", currentGroupName)
        .field("url", url.isEmpty() ? QString() : QStringLiteral("<hidden>"))
        .field("lastUpdateDate",
               lastUpdateDate ? std::optional(formatIsoDateTime(*lastUpdateDate)) : std::nullopt)
        .field("autoUpdateDuration", static_cast<std::int64_t>(autoUpdateDuration.count()))
        .field("subscriptionInfo", subscriptionInfo)
        .field("autoUpdate", autoUpdate)
        .field("selectedMap", selectedMap)
        .field("unfoldSet", unfoldSet)
        .field("overrideData", overrideData)
        .field("isUpdating", isUpdating)
        .str();
}

Json toJson(const Profile &p)
{
    return JsonObjectWriter(11)
        .field("id", writeValue(p.id))
        .field("label", writeValue(p.label))
        .field("currentGroupName", writeValue(p.currentGroupName))
        .field("url", writeValue(p.url))
        .field("lastUpdateDate",
               p.lastUpdateDate ? Json(formatIsoDateTime(*p.lastUpdateDate).toStdString()) : Json())
        .field("autoUpdateDuration", static_cast<std::int64_t>(p.autoUpdateDuration.count()))
        .field("subscriptionInfo", writeValue(p.subscriptionInfo))
        .field("autoUpdate", p.autoUpdate)
        .field("selectedMap", writeValue(p.selectedMap))
        .field("unfoldSet", writeValue(p.unfoldSet))
        .field("overrideData", toJson(p.overrideData))
        .take();
}

template <> Profile fromJson<Profile>(const Json &json)
{
    requireObject(json);
    Profile p;
    p.id = readRequired<QString>(json, "id");
    p.label = readOptional<QString>(json, "label");
    p.currentGroupName = readOptional<QString>(json, "currentGroupName");
    p.url = readField(json, "url", QString());
    if (const auto text = readOptional<QString>(json, "lastUpdateDate")) {
        p.lastUpdateDate = parseIsoDateTime(*text);
        if (!p.lastUpdateDate)
            throw JsonTypeError("Invalid date format " + text->toStdString());
    }
    p.autoUpdateDuration =
        std::chrono::microseconds(readRequired<std::int64_t>(json, "autoUpdateDuration"));
    p.subscriptionInfo = readOptional<SubscriptionInfo>(json, "subscriptionInfo");
    p.autoUpdate = readField(json, "autoUpdate", true);
    p.selectedMap = readField<OrderedMap<QString>>(json, "selectedMap", {});
    p.unfoldSet = readField<OrderedSet<QString>>(json, "unfoldSet", {});
    p.overrideData = readField(json, "overrideData", OverrideData{});
    return p;
}

const Profile *getProfile(const std::vector<Profile> &profiles, const QString &id)
{
    for (const auto &profile : profiles) {
        if (profile.id == id)
            return &profile;
    }
    return nullptr;
}
