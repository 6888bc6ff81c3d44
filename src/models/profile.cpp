#include "models/profile.h"

#include "models/record_string.h"

QString Profile::toString() const
{
    return RecordString("Profile")
        .field("id", id)
        .field("label", label)
        .field("currentGroupName", currentGroupName)
        .field("url", url.isEmpty() ? QString() : QStringLiteral("<hidden>"))
        .field("lastUpdateDate", lastUpdateDate)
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
        .field("lastUpdateDate", writeValue(p.lastUpdateDate))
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
    p.lastUpdateDate = readOptional<QDateTime>(json, "lastUpdateDate");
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
