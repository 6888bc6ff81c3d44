#include "proxy_providers.h"

#include "name_filter.h"
#include "pattern/pattern_limits.h"
#include "pattern_cache.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <optional>

namespace pelmo {
namespace {

std::string textAt(const Json &object, const char *key)
{
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

QString canonical(const QString &path)
{
    const QFileInfo info(path);
    const QString resolved = info.exists() ? info.canonicalFilePath() : QString();
    return resolved.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : resolved;
}

bool inside(const QString &path, const QString &root)
{
    return !root.isEmpty() && (path == root || path.startsWith(root + QLatin1Char('/')));
}

// The name an override gives a proxy: prefix and suffix first, then each rename in order.
// Nothing when the name would grow past the longest a proxy may have.
std::optional<std::string> overriddenName(const std::string &name, const Json &override,
                                          PatternCache &patterns)
{
    const std::string prefix = textAt(override, "additional-prefix");
    const std::string suffix = textAt(override, "additional-suffix");
    if (prefix.size() + name.size() + suffix.size() > pattern::kNameBytes)
        return std::nullopt;
    std::string renamed = prefix + name + suffix;
    const auto renames = override.find("proxy-name");
    if (renames == override.end() || !renames->is_array())
        return renamed;
    for (const Json &rename : *renames) {
        if (!rename.is_object())
            continue;
        renamed = patterns.get(textAt(rename, "pattern"))
                      .replaceAll(renamed, textAt(rename, "target"), pattern::kNameBytes);
        if (renamed.size() > pattern::kNameBytes)
            return std::nullopt;
    }
    return renamed;
}

// The proxies of a provider file: a profile-like document with a "proxies" list.
Json proxiesOfDocument(const std::string &text)
{
    const Json document = parseConfigDocument(text);
    const auto proxies = document.find("proxies");
    if (proxies == document.end() || !proxies->is_array())
        throw std::runtime_error("no proxies list");
    return *proxies;
}

} // namespace

ProviderPaths::ProviderPaths(std::string homeDir)
    : m_home(std::move(homeDir))
{
    if (!m_home.empty())
        m_roots.push_back(canonical(QString::fromStdString(m_home)).toStdString());
    const char *safe = std::getenv("SAFE_PATHS");
    for (const QString &dir :
         QString::fromLocal8Bit(safe ? safe : "").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        m_roots.push_back(canonical(dir).toStdString());
}

std::string ProviderPaths::resolve(const std::string &path) const
{
    QString full = QString::fromStdString(path);
    if (QDir::isRelativePath(full)) {
        if (m_home.empty())
            return {};
        full = QDir(QString::fromStdString(m_home)).filePath(full);
    }
    full = canonical(full);
    for (const auto &root : m_roots) {
        if (inside(full, QString::fromStdString(root)))
            return full.toStdString();
    }
    return {};
}

Json selectProviderProxies(const Json &provider, const Json &proxies, PatternCache &patterns)
{
    const NameFilter filter(textAt(provider, "filter"), patterns);
    const NameFilter excludeFilter(textAt(provider, "exclude-filter"), patterns);
    const std::string excludeType = textAt(provider, "exclude-type");
    const auto overrideEntry = provider.find("override");
    const Json override = overrideEntry != provider.end() && overrideEntry->is_object()
                              ? *overrideEntry
                              : Json::object();
    Json kept = Json::array();
    if (!proxies.is_array())
        return kept;
    for (const Json &proxy : proxies) {
        if (!proxy.is_object() || !proxy.contains("name") || !proxy["name"].is_string())
            continue;
        const auto &name = proxy["name"].get_ref<const std::string &>();
        if (name.size() > pattern::kNameBytes)
            continue;
        // The provider's own filters see the names as the source gives them.
        if (typeListed(excludeType, textAt(proxy, "type")) || excludeFilter.matchesAny(name) ||
            (!filter.empty() && !filter.matchesAny(name)))
            continue;
        auto renamed = overriddenName(name, override, patterns);
        if (!renamed)
            continue;
        Json entry = proxy;
        entry["name"] = std::move(*renamed);
        kept.push_back(std::move(entry));
    }
    return kept;
}

std::vector<ProxyProvider> readProxyProviders(const Json &config, const ProviderPaths &paths,
                                              PatternCache &patterns)
{
    std::vector<ProxyProvider> out;
    const auto section = config.find("proxy-providers");
    if (section == config.end() || !section->is_object())
        return out;
    for (const auto &[name, entry] : section->items()) {
        ProxyProvider provider;
        provider.name = name;
        if (!entry.is_object()) {
            provider.error = "not a mapping";
            out.push_back(std::move(provider));
            continue;
        }
        const std::string type = textAt(entry, "type");
        provider.vehicle = type == "http" ? "HTTP" : type == "inline" ? "Inline" : "File";
        provider.path = textAt(entry, "path");
        try {
            Json proxies;
            if (type == "inline") {
                proxies = entry.value("payload", Json::array());
            } else {
                const std::string file = paths.resolve(provider.path);
                if (provider.path.empty() || file.empty())
                    throw std::runtime_error("path " + provider.path +
                                             " is not inside the home directory");
                QFile source(QString::fromStdString(file));
                if (!source.open(QIODevice::ReadOnly))
                    throw std::runtime_error("open " + provider.path +
                                             ": no such file or directory");
                proxies = proxiesOfDocument(source.readAll().toStdString());
            }
            provider.proxies = selectProviderProxies(entry, proxies, patterns);
        } catch (const std::exception &error) {
            provider.error = error.what();
        }
        out.push_back(std::move(provider));
    }
    return out;
}

} // namespace pelmo
