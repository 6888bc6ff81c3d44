#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace pelmo {

// The layout of the map getProxies answers, written once per configuration by the job that
// loads it: which entry stands where (a name given twice keeps its first place and its last
// entry), and the fixed text of each group's entry, whose member list may be long. What
// changes between jobs (a proxy's last delay, a group's chosen member) is written in at each
// answer, and so are the short entries of proxies, so that a profile of long names is not
// held twice.
class ProxiesAnswer {
public:
    struct Entry {
        enum class Kind : std::uint8_t { builtIn, proxy, group } kind = Kind::builtIn;
        std::uint32_t index = 0; // in its kind's own list
    };

    // Adds the entry of `name`: a built-in's or a proxy's.
    void put(const std::string &name, Entry entry);
    // Adds the entry of group `index`: its text up to its chosen member, and after it.
    void putGroup(const std::string &name, std::uint32_t index, std::string head, std::string tail);
    // Lets go of what only putting needed.
    void finish() { m_places = {}; }

    // The map's text: `write(out, entry)` writes a built-in's or proxy's entry, `now(index)`
    // gives the member group `index` has chosen.
    std::string text(const std::function<void(std::string &, const Entry &)> &write,
                     const std::function<const std::string &(std::size_t)> &now) const;

private:
    struct GroupText {
        std::string head;
        std::string tail;
    };
    void place(const std::string &name, Entry entry);

    std::vector<Entry> m_entries;
    std::vector<GroupText> m_groups; // by group index
    std::size_t m_groupBytes = 0;
    std::unordered_map<std::string, std::size_t> m_places;
};

} // namespace pelmo
