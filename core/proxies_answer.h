#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pelmo {

// The text of a map from names to entries that a job writes once and that is answered many
// times (getProxies): each entry's fixed text is kept, and what changes between jobs (a
// proxy's last delay, a group's chosen member) is written in at each answer, so an answer
// costs the copying of its text and no more.
class ProxiesAnswer {
public:
    // What an entry leaves to the answer: nothing, the delay of proxy `index`, or the chosen
    // member of group `index`.
    struct Slot {
        enum class Kind { none, delay, now } kind = Kind::none;
        std::size_t index = 0;
    };

    // Adds the entry of `name`: its text up to its slot, and after it. A name given twice
    // keeps its first place and its last entry.
    void put(const std::string &name, std::string head, Slot slot, std::string tail);
    // Lets go of what only putting needed.
    void finish();
    // The bytes of the entries' fixed texts.
    std::size_t size() const { return m_size; }
    // The map's text, with `write(out, slot)` writing each slot in.
    std::string text(const std::function<void(std::string &, const Slot &)> &write) const;

private:
    struct Entry {
        std::string head;
        Slot slot;
        std::string tail;
    };
    std::vector<Entry> m_entries;
    std::unordered_map<std::string, std::size_t> m_places;
    std::size_t m_size = 0;
};

} // namespace pelmo
