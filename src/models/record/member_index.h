#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

using Json = nlohmann::ordered_json;

namespace record {

// Finds the members of one ordered object while it is being built, so that building an
// object of n members takes time linear in n: the object alone finds a key by going through
// its members, which made a reply or a profile of many keys take minutes. Small objects are
// searched in place; past a few members the keys go into a hash table.
//
// Every member of the object must be set through the same index.
class MemberIndex {
public:
    // Whether `object` (an object built through this index) has a member under `key`.
    bool contains(const Json &object, std::string_view key) const;
    // Sets the member under `key` to `value`. A key set twice keeps its first place and takes
    // the later value, as the tree parser does with a key given twice.
    void set(Json &object, std::string key, Json value);

private:
    // Where `key` stands among the members of `object`, or its size when it is not there.
    std::size_t find(const Json &object, std::string_view key) const;

    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const
        {
            return std::hash<std::string_view>{}(key);
        }
    };
    using Positions = std::unordered_map<std::string, std::size_t, KeyHash, std::equal_to<>>;
    std::unique_ptr<Positions> m_positions; // made once the object has more than a few members
};

} // namespace record
