#include "views/connections/tracker_info_filter.h"

#include <algorithm>

TrackerInfoFilter::TrackerInfoFilter(const QString &query, const QStringList &keywords)
    : m_untrimmed(query.toLower())
    , m_trimmed(m_untrimmed.trimmed())
    , m_keywords(keywords)
{
}

bool TrackerInfoFilter::operator()(const TrackerInfo &info) const
{
    const Metadata &m = info.metadata;
    const bool keywordsMatch =
        std::all_of(m_keywords.begin(), m_keywords.end(),
                    [&](const QString &k) { return k == m.process || info.chains.contains(k); });
    if (!keywordsMatch)
        return false;
    // An empty text is in every network.
    if (m_trimmed.isEmpty())
        return true;
    const auto has = [](const QString &field, const QString &text) {
        return field.contains(text, Qt::CaseInsensitive);
    };
    if (has(m.network, m_trimmed) || has(m.host, m_trimmed) || has(m.destinationIP, m_untrimmed) ||
        has(m.process, m_trimmed))
        return true;
    // The chains are searched as one text, so a search may run across two of them; a single
    // chain that holds it is enough.
    if (std::any_of(info.chains.begin(), info.chains.end(),
                    [&](const QString &chain) { return has(chain, m_trimmed); }))
        return true;
    return info.chains.size() > 1 && has(info.chains.join(QString()), m_trimmed);
}
