/*
 * Builds the JSON text of a map from a layout fixed ahead. put() and putGroup() both go through
 * place(), which settles the order, and text() walks that order, joining stored group text with
 * what the two callbacks supply. finish() empties the name index, so putting belongs before it.
 */
#include "proxies_answer.h"

#include "json_text.h"
#include "models/record/json_string.h"

namespace pelmo {

void ProxiesAnswer::place(const std::string &name, Entry entry)
{
    const auto [found, added] = m_places.try_emplace(name, m_entries.size());
    if (added)
        m_entries.push_back(entry);
    else
        m_entries[found->second] = entry;
}

void ProxiesAnswer::put(const std::string &name, Entry entry)
{
    place(name, entry);
}

void ProxiesAnswer::putGroup(const std::string &name, std::uint32_t index, std::string head,
                             std::string tail)
{
    // The list grows to fit the index: group 2 put first leaves empty slots 0 and 1.
    if (m_groups.size() <= index)
        m_groups.resize(index + 1);
    m_groupBytes += head.size() + tail.size();
    m_groups[index] = {std::move(head), std::move(tail)};
    place(name, {Entry::Kind::group, index});
}

std::string ProxiesAnswer::text(const std::function<void(std::string &, const Entry &)> &write,
                                const std::function<const std::string &(std::size_t)> &now) const
{
    std::string out;
    // A built-in's or proxy's entry takes some 70 bytes and its name twice.
    out.reserve(m_groupBytes + m_entries.size() * 96 + 2);
    out += '{';
    for (const Entry &entry : m_entries) {
        // Only the opening brace stands before the first entry, so a size above 1 means a comma is
        // due.
        if (out.size() > 1)
            out += ',';
        if (entry.kind != Entry::Kind::group) {
            write(out, entry);
            continue;
        }
        const GroupText &group = m_groups[entry.index];
        out += group.head;
        record::appendJsonString(out, now(entry.index));
        out += group.tail;
    }
    out += '}';
    return out;
}

} // namespace pelmo
