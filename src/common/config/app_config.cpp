/*
 * Turns a JSON file into the process-wide application configuration. Loading runs in one
 * direction: file bytes are parsed, checked and converted field by field, and the finished value
 * replaces the shared instance. The three readers differ in strictness: lists and integers fall
 * back quietly on unusable input, while a text of the wrong type throws. The instance is a plain
 * static without a lock, and references handed out by the accessor see later replacements.
 */
#include "common/config/app_config.h"

#include <QFile>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

using Json = nlohmann::ordered_json;

// Built on first call, so it can be used whatever the order in which other static objects are
// initialised.
std::optional<AppConfig> &holder()
{
    static std::optional<AppConfig> instance;
    return instance;
}

// Each entry in its text form, empty ones dropped; anything but a list gives no entries.
QStringList readTextList(const Json &json, const char *key)
{
    QStringList list;
    const auto it = json.find(key);
    if (it == json.end() || !it->is_array())
        return list;
    for (const Json &entry : *it) {
        // An entry that is not a text is kept as its JSON form: 12 gives "12" and null gives
        // "null".
        const std::string text = entry.is_string() ? entry.get<std::string>() : entry.dump();
        if (!text.empty())
            list.append(QString::fromStdString(text));
    }
    return list;
}

// Missing and null both give the fallback, whereas an empty text is a value of its own and is
// returned as it is.
QString readText(const Json &json, const char *key, const QString &fallback)
{
    const auto it = json.find(key);
    if (it == json.end() || it->is_null())
        return fallback;
    if (!it->is_string())
        throw std::invalid_argument(std::string("\"") + key + "\" must be a text, not " +
                                    it->type_name());
    return QString::fromStdString(it->get<std::string>());
}

// A number keeps its integer part; anything else is read as the decimal text it stands for.
int readInteger(const Json &json, const char *key, int fallback)
{
    const auto it = json.find(key);
    if (it == json.end())
        return fallback;
    if (it->is_number()) {
        // Clamping comes before the cast because converting an out-of-range double to int is
        // undefined: 7890.9 gives 7890, and 3000000000 gives 2147483647.
        const double value = std::trunc(it->get<double>());
        return static_cast<int>(std::clamp<double>(value, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
    }
    const std::string text = it->is_string() ? it->get<std::string>() : it->dump();
    bool ok = false;
    // The text " 7890 " gives 7890, while "7890.5", true and null do not parse as whole numbers
    // and give the fallback.
    const int value = QString::fromStdString(text).trimmed().toInt(&ok, 10);
    return ok ? value : fallback;
}

} // namespace

AppConfig AppConfig::fromJson(const Json &json)
{
    if (!json.is_object())
        throw std::invalid_argument("the application configuration is not a JSON object");
    const AppConfig defaults;
    AppConfig config;
    config.apiBaseUrls = readTextList(json, "apiBaseUrls");
    config.appName = readText(json, "appName", defaults.appName);
    config.appLogoAsset = readText(json, "appLogoAsset", defaults.appLogoAsset);
    config.websiteUrl = readText(json, "websiteUrl", defaults.websiteUrl);
    config.remoteConfigUrls = readTextList(json, "remoteConfigUrls");
    config.defaultMixedPort = readInteger(json, "defaultMixedPort", defaults.defaultMixedPort);
    config.defaultKeepAliveInterval =
        readInteger(json, "defaultKeepAliveInterval", defaults.defaultKeepAliveInterval);
    return config;
}

void AppConfig::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString() + ": " +
                                 file.errorString().toStdString());
    const QByteArray bytes = file.readAll();
    Json json;
    try {
        json = Json::parse(bytes.begin(), bytes.end());
    } catch (const Json::parse_error &error) {
        throw std::invalid_argument(path.toStdString() + " is not valid JSON: " + error.what());
    }
    // Reached only after parsing succeeded, and conversion finishes before the replacement, so a
    // failed load leaves the earlier instance in place.
    setInstance(fromJson(json));
}

const std::optional<AppConfig> &AppConfig::instance()
{
    return holder();
}

void AppConfig::setInstance(std::optional<AppConfig> config)
{
    holder() = std::move(config);
}

QString AppConfig::toString() const
{
    const auto list = [](const QStringList &items) {
        return QLatin1Char('[') + items.join(QStringLiteral(", ")) + QLatin1Char(']');
    };
    return QStringLiteral("AppConfig(apiBaseUrls: %1, appName: %2, appLogoAsset: %3, websiteUrl: "
                          "%4, remoteConfigUrls: %5, defaultMixedPort: %6, "
                          "defaultKeepAliveInterval: %7)")
        .arg(list(apiBaseUrls), appName, appLogoAsset, websiteUrl, list(remoteConfigUrls))
        .arg(defaultMixedPort)
        .arg(defaultKeepAliveInterval);
}

QString AppConfig::logFile(const QDate &today)
{
    const auto &config = instance();
    const QString name = config ? config->appName : QStringLiteral("App");
    return name + QLatin1Char('_') + today.toString(QStringLiteral("yyyy-MM-dd")) +
           QStringLiteral(".log");
}
