#include "proxies_answer.h"

namespace pelmo {

void ProxiesAnswer::put(const std::string &name, std::string head, Slot slot, std::string tail)
{
    const std::size_t size = head.size() + tail.size() + 1;
    const auto [found, added] = m_places.try_emplace(name, m_entries.size());
    if (added) {
        m_entries.push_back({std::move(head), slot, std::move(tail)});
    } else {
        Entry &entry = m_entries[found->second];
        m_size -= entry.head.size() + entry.tail.size() + 1;
        entry = {std::move(head), slot, std::move(tail)};
    }
    m_size += size;
}

void ProxiesAnswer::finish()
{
    m_places = {};
}

std::string ProxiesAnswer::text(const std::function<void(std::string &, const Slot &)> &write) const
{
    std::string out;
    // The slots add a little: a delay, a member's name.
    out.reserve(m_size + m_entries.size() * 16 + 2);
    out += '{';
    for (const Entry &entry : m_entries) {
        if (out.size() > 1)
            out += ',';
        out += entry.head;
        if (entry.slot.kind != Slot::Kind::none)
            write(out, entry.slot);
        out += entry.tail;
    }
    out += '}';
    return out;
}

} // namespace pelmo
