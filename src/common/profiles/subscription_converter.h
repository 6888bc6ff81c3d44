#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// Turns a subscription body into something the core reads: a configuration passes as it is,
// a list of share links (plain or Base64) becomes a minimal configuration with the proxies,
// an "Auto" and a "Proxy" group and one rule. Anything else passes unchanged.
class SubscriptionConverter {
public:
    using Json = nlohmann::ordered_json;
    using NameTable = QHash<QString, int>;

    static QByteArray normalizeSubscriptionBytes(const QByteArray &bytes);

    static bool looksLikeYaml(const QString &trimmedText);
    // One proxy entry, or nothing for an unknown scheme or a link that does not parse.
    static std::optional<Json> parseLink(const QString &line, NameTable &names);
    static QString uniqueName(NameTable &names, const QString &name);
    static QByteArray padBase64(QByteArray text);

    static constexpr const char *kConnectivityCheckUrl = "https://www.gstatic.com/generate_204";
};
