/*
 * Reads the proxy providers of a configuration and selects the proxies each one gives. A provider
 * passes through three steps: readProviderSource() finds its text or payload and takes a digest,
 * parseProviderSource() turns the text into entries, and selectProviderProxies() filters and
 * renames them. Where the digest has not changed, retakeSelection() can stand in for the last two
 * by charging the recorded pattern work again. Pattern runs made while selecting go through
 * runUse(), which keeps the job's budget, the report and the provider's record of uses in step.
 */
#include "proxy_providers.h"

#include "load_context.h"
#include "name_filter.h"
#include "pattern/name_pattern.h"
#include "pattern/pattern_limits.h"
#include "pattern/pattern_use.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <optional>
#include <string_view>

namespace pelmo {
namespace {

// A path that exists is resolved through its symbolic links, so inside() compares where it really
// leads. One that does not exist is only made absolute and cleaned of "." and "..".
QString canonical(const QString &path)
{
    const QFileInfo info(path);
    const QString resolved = info.exists() ? info.canonicalFilePath() : QString();
    return resolved.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : resolved;
}

bool inside(const QString &path, const QString &root)
{
    // The added '/' keeps /srv/ab from counting as inside /srv/a.
    return !root.isEmpty() && (path == root || path.startsWith(root + QLatin1Char('/')));
}

// The entry's settings count as well as the content, so a changed filter over an unchanged file
// has the provider selected anew.
Digest sourceDigest(std::string_view entry, std::string_view content)
{
    return ContentDigest().add(entry).add(content).result();
}

// The override's renames, in order.
std::vector<const Json *> renamesOf(const Json &override)
{
    std::vector<const Json *> out;
    const auto renames = override.find("proxy-name");
    if (renames == override.end() || !renames->is_array())
        return out;
    for (const Json &rename : *renames) {
        if (rename.is_object())
            out.push_back(&rename);
    }
    return out;
}

const Json &overrideOf(const Json &entry)
{
    // Static, because the caller gets a reference that must outlive this call when there is no
    // override.
    static const Json none = Json::object();
    const auto found = entry.find("override");
    return found != entry.end() && found->is_object() ? *found : none;
}

// The patterns a provider runs over its names, each a use of its own: those of its filter,
// those of its exclusion, its renames.
struct SelectionPatterns {
    std::vector<std::string_view> filter;
    std::vector<std::string_view> exclude;
    std::vector<const Json *> renames;
};

// The returned parts are views, so the caller holds the two texts and must leave them alone while
// it uses the result. The rename pointers lead into `entry`.
SelectionPatterns selectionPatterns(const Json &entry, std::string &filterText,
                                    std::string &excludeText)
{
    filterText = textOf(entry, "filter");
    excludeText = textOf(entry, "exclude-filter");
    return {filterParts(filterText), filterParts(excludeText), renamesOf(overrideOf(entry))};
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

// The pointer leads into `proxy` and holds only while that entry is neither changed nor moved
// from.
const std::string *nameOf(const Json &proxy)
{
    if (!proxy.is_object())
        return nullptr;
    const auto name = proxy.find("name");
    return name != proxy.end() && name->is_string() ? &name->get_ref<const std::string &>()
                                                    : nullptr;
}

// Runs one use of `text` over `count` names of `provider` in the job: `run(use, pattern)`
// matches while the use may. The use is recorded for a later job that keeps the provider; one
// past a limit is reported. True when it decided.
template <typename Run>
bool runUse(std::string_view text, std::size_t count, ProxyProvider &provider, LoadContext &job,
            Run run)
{
    // With no names there is nothing to decide: no allowance is taken and no use is recorded.
    if (count == 0)
        return true;
    const std::uint64_t compile = job.patterns.use(text);
    pattern::PatternUse use(job.budget, count, compile);
    // A pattern that does not compile matches nothing and renames nothing, at no work.
    if (use.started() && job.patterns.get(text).ok())
        run(use, job.patterns.get(text));
    if (use.pastLimit()) {
        // A false return tells the caller to drop what `run` gathered, as it may cover only some
        // of the names. The use is not recorded, since a provider past a limit is not retaken.
        job.report.pastLimit(std::string(text), "provider " + provider.name);
        provider.pastLimit = true;
        return false;
    }
    // Compiling is left out because retakeSelection() asks for its cost afresh: a use that spent
    // 50, 10 of it compiling, is recorded as 40.
    provider.uses.push_back({std::string(text), count, use.spent() - compile});
    return true;
}

// Which of `names` the patterns match, each pattern deciding in one use of the job; a pattern
// past a limit decides nothing. Texts already `decided` are not matched again.
void markMatching(const std::vector<std::string_view> &patterns,
                  const std::vector<const std::string *> &names, std::vector<char> &decided,
                  ProxyProvider &provider, LoadContext &job)
{
    for (const std::string_view text : patterns) {
        // Matches are gathered apart and merged only after the whole use, so a pattern stopped
        // halfway leaves `decided` untouched.
        std::vector<char> matched(names.size(), 0);
        const bool decidedAll =
            runUse(text, names.size(), provider, job, [&](pattern::PatternUse &use, auto &p) {
                for (std::size_t i = 0; i < names.size() && !use.pastLimit(); ++i)
                    matched[i] = !decided[i] && use.matches(p, *names[i]) ? 1 : 0;
            });
        if (!decidedAll)
            continue;
        for (std::size_t i = 0; i < names.size(); ++i)
            decided[i] = decided[i] || matched[i] ? 1 : 0;
    }
}

} // namespace

ProviderPaths::ProviderPaths(std::string homeDir)
    : m_home(std::move(homeDir))
{
    // With an empty home only the SAFE_PATHS directories are roots.
    if (!m_home.empty())
        m_roots.push_back(canonical(QString::fromStdString(m_home)).toStdString());
    const char *safe = std::getenv("SAFE_PATHS");
    // Empty parts are skipped: "/a::/b" gives two roots, and an unset variable gives none.
    for (const QString &dir :
         QString::fromLocal8Bit(safe ? safe : "").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        m_roots.push_back(canonical(dir).toStdString());
}

// The path is made canonical before it is compared. With /srv/h as the only root and home,
// "sub/p.yaml" resolves under it, while "../p.yaml" becomes /srv/p.yaml and gives an empty result.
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

ProviderSource readProviderSource(const std::string &name, const Json &entry,
                                  const ProviderPaths &paths)
{
    ProviderSource source;
    ProxyProvider &provider = source.provider;
    provider.name = name;
    if (!entry.is_object()) {
        provider.error = "not a mapping";
        return source;
    }
    const std::string type = textOf(entry, "type");
    // A type other than "http" and "inline", or none at all, is taken as a file.
    provider.vehicle = type == "http" ? "HTTP" : type == "inline" ? "Inline" : "File";
    provider.path = textOf(entry, "path");
    const std::string settings = entry.dump();
    if (type == "inline") {
        source.proxies = entry.value("payload", Json::array());
        // The payload is part of the dumped entry, so the digest needs no separate content.
        provider.digest = sourceDigest(settings, {});
        return source;
    }
    const std::string file = paths.resolve(provider.path);
    QFile content(QString::fromStdString(file));
    // An empty path would resolve to the home directory itself, so it is refused here, before the
    // file is opened.
    if (provider.path.empty() || file.empty())
        provider.error = "path " + provider.path + " is not inside the home directory";
    else if (!content.open(QIODevice::ReadOnly))
        provider.error = "open " + provider.path + ": no such file or directory";
    else
        source.text = content.readAll().toStdString();
    // After a failed read the error text is digested instead: a file still missing gives the same
    // digest again, and one that has appeared gives another.
    provider.digest = sourceDigest(settings, provider.error.empty() ? source.text : provider.error);
    return source;
}

void parseProviderSource(ProviderSource &source)
{
    // An inline source has no text, and its proxies are set already. An empty file also stops
    // here, ending with an empty list and no error.
    if (source.text.empty() || !source.provider.error.empty())
        return;
    try {
        source.proxies = proxiesOfDocument(source.text);
    } catch (const std::exception &error) {
        // The digest stays as read, so a later load that finds the same unreadable text can keep
        // this result without parsing it again.
        source.provider.error = error.what();
    }
    source.text = std::string();
}

bool retakeSelection(const ProxyProvider &kept, LoadContext &job)
{
    if (kept.pastLimit)
        return false;
    // Both states are saved before the first use is charged, so that a refusal partway can put the
    // job back as it was.
    const std::vector<std::string> held = job.patterns.mark();
    const pattern::JobBudget before = job.budget;
    for (const ProxyProvider::Use &use : kept.uses) {
        const std::uint64_t compile = job.patterns.use(use.pattern);
        const std::uint64_t need = compile + use.work;
        const pattern::UseAllowance allowed = job.budget.allowanceFor(use.texts, compile);
        // A recorded work of 40 with a compile cost of 10 needs 50 here. With 45 allowed, the
        // earlier uses of this provider are undone too and the caller selects anew.
        if (need > allowed.total()) {
            job.patterns.restore(held);
            job.budget = before;
            return false;
        }
        job.budget.take(allowed, 0, need);
    }
    return true;
}

ProxyProvider selectProviderProxies(const Json &entry, ProviderSource source, LoadContext &job)
{
    ProxyProvider provider = std::move(source.provider);
    // A provider that could not be read or parsed goes back with its error and no proxies. Its
    // digest goes along, so it can be kept like any other.
    if (!provider.error.empty() || !entry.is_object())
        return provider;
    // Only an inline payload can fail this, since parsing a file accepts nothing but a list.
    if (!source.proxies.is_array()) {
        provider.error = "payload is not a list";
        return provider;
    }
    ++job.providerSelections;
    std::string filterText;
    std::string excludeText;
    const SelectionPatterns patterns = selectionPatterns(entry, filterText, excludeText);
    const std::string excludeType = textOf(entry, "exclude-type");

    // The provider's own filters see the names as the source gives them.
    std::vector<Json *> kept;
    // These point into the entries of `source.proxies`, so they hold until the last loop moves
    // those entries out.
    std::vector<const std::string *> names;
    std::size_t position = 0;
    for (Json &proxy : source.proxies) {
        // Counts skipped entries too, starting at 1, so the log gives the place in the source's
        // list.
        ++position;
        const std::string *name = nameOf(proxy);
        if (!name)
            continue;
        if (name->size() > pattern::kNameBytes) {
            job.report.log("[Provider] " + provider.name + ": proxy " + std::to_string(position) +
                           " has a name longer than " + std::to_string(pattern::kNameBytes) +
                           " bytes and is left out");
            continue;
        }
        if (typeListed(excludeType, textOf(proxy, "type")))
            continue;
        // `kept` and `names` grow together: the same place in both means the same proxy.
        kept.push_back(&proxy);
        names.push_back(name);
    }
    // Without a filter all names stay. The marks below start at 0, so running this step with no
    // patterns would drop them all.
    if (!patterns.filter.empty()) {
        std::vector<char> taken(names.size(), 0);
        markMatching(patterns.filter, names, taken, provider, job);
        std::size_t out = 0;
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (taken[i]) {
                // Packs the taken ones to the front in source order: marks 1, 0, 1 keep places 0
                // and 2. `out` does not pass `i`, so nothing unread is overwritten.
                kept[out] = kept[i];
                names[out++] = names[i];
            }
        }
        kept.resize(out);
        names.resize(out);
    }
    // Sized after the filter, so the exclusion sees, and pays for, only the names that are left.
    std::vector<char> excluded(names.size(), 0);
    markMatching(patterns.exclude, names, excluded, provider, job);

    // The override's names: prefix and suffix first, then each rename over every name in turn.
    const Json &override = overrideOf(entry);
    const std::string prefix = textOf(override, "additional-prefix");
    const std::string suffix = textOf(override, "additional-suffix");
    std::vector<std::string> renamed;
    std::vector<std::size_t> from; // the place in `kept` each renamed name stands for
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!excluded[i]) {
            std::string name = prefix;
            name += *names[i];
            name += suffix;
            renamed.push_back(std::move(name));
            from.push_back(i);
        }
    }
    // Long names are marked rather than erased, which keeps the places in `renamed`, `from` and
    // `tooLong` in step.
    std::vector<char> tooLong(renamed.size(), 0);
    const auto markLong = [&](std::size_t i) {
        // The mark is checked first so that a name is logged once, however many renames follow.
        if (!tooLong[i] && renamed[i].size() > pattern::kNameBytes) {
            tooLong[i] = 1;
            job.report.log("[Provider] " + provider.name + ": the override makes the name of " +
                           *names[from[i]] + " longer than " + std::to_string(pattern::kNameBytes) +
                           " bytes; it is left out");
        }
    };
    for (std::size_t i = 0; i < renamed.size(); ++i)
        markLong(i);
    for (const Json *rename : patterns.renames) {
        const std::string target = textOf(*rename, "target");
        // The rename works on a copy, so one that goes past a limit is dropped whole, including
        // names it had already changed.
        std::vector<std::string> next = renamed;
        const bool decided =
            runUse(textOf(*rename, "pattern"), renamed.size(), provider, job,
                   [&](pattern::PatternUse &use, auto &p) {
                       for (std::size_t i = 0; i < renamed.size() && !use.pastLimit(); ++i) {
                           if (!tooLong[i])
                               next[i] = use.replaceAll(p, renamed[i], target, pattern::kNameBytes);
                       }
                   });
        if (!decided)
            continue;
        for (std::size_t i = 0; i < renamed.size(); ++i) {
            if (!tooLong[i]) {
                renamed[i] = std::move(next[i]);
                // A rename can lengthen a name, so the length is checked again before the next one
                // runs.
                markLong(i);
            }
        }
    }
    for (std::size_t i = 0; i < renamed.size(); ++i) {
        if (tooLong[i])
            continue;
        // Places in `from` do not repeat, so an entry is moved out once. The pointers in `names`
        // must not be read from here on.
        Json entryOut = std::move(*kept[from[i]]);
        entryOut["name"] = std::move(renamed[i]);
        provider.proxies.push_back(std::move(entryOut));
    }
    return provider;
}

} // namespace pelmo
