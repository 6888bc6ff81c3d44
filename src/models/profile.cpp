/*
 * Describes how a Profile is stored and printed, and looks one up by id. The field table names a
 * rule for members that need their own handling: Url changes the string form, Microseconds turns a
 * duration into a number and back.
 */
#include "models/profile.h"

#include "models/record/define.h"
#include "models/record_codecs.h"

namespace {
// The string form names whether a URL is set, never the URL itself.
struct Url : record::Plain {
    static QString text(const QString &url)
    {
        return url.isEmpty() ? QString() : QStringLiteral("<hidden>");
    }
};

// Stored as whole microseconds.
struct Microseconds : rules::Required {
    static void read(record::JsonValue v, std::chrono::microseconds &out, const record::Field &,
                     const record::Table &)
    {
        // The number passes through the integer codec and is then wrapped, so 86400000000 becomes
        // 24 hours, the member's default.
        std::int64_t count = 0;
        record::Codec<std::int64_t>::read(v, count);
        out = std::chrono::microseconds(count);
    }
    static void write(record::JsonWriter &w, std::chrono::microseconds v) { w.integer(v.count()); }
    static QString text(std::chrono::microseconds v) { return QString::number(v.count()); }
};
} // namespace

constexpr record::Field kProfileFields[] = {
    TAVRIX_FIELD(Profile, id, "id", rules::Required),
    TAVRIX_FIELD(Profile, label, "label"),
    TAVRIX_FIELD(Profile, currentGroupName, "currentGroupName"),
    TAVRIX_FIELD(Profile, url, "url", Url),
    TAVRIX_FIELD(Profile, lastUpdateDate, "lastUpdateDate"),
    TAVRIX_FIELD(Profile, autoUpdateDuration, "autoUpdateDuration", Microseconds),
    TAVRIX_FIELD(Profile, subscriptionInfo, "subscriptionInfo"),
    TAVRIX_FIELD(Profile, autoUpdate, "autoUpdate"),
    TAVRIX_FIELD(Profile, selectedMap, "selectedMap"),
    TAVRIX_FIELD(Profile, unfoldSet, "unfoldSet"),
    TAVRIX_FIELD(Profile, overrideData, "overrideData"),
    TAVRIX_SHOWN(Profile, isUpdating),
};
constexpr record::Table kProfileTable{"Profile", kProfileFields};

TAVRIX_RECORD_DEFINE(Profile, kProfileTable)

const Profile *getProfile(const std::vector<Profile> &profiles, const QString &id)
{
    // Scans in order and returns the address of the element inside profiles, so the pointer goes
    // stale when the vector reallocates or the profile is erased. Null means no match.
    for (const auto &profile : profiles) {
        if (profile.id == id)
            return &profile;
    }
    return nullptr;
}
