#pragma once

#include <array>
#include <string_view>

namespace pelmo {

// The kinds of proxy group the core runs, in one table: the name a profile gives ("type"), the
// name the core reports, and whether the group chooses its member by the delays tested. A new
// kind is a row here, and its behaviour where ProxyRegistry chooses a group's member.
struct GroupKind {
    std::string_view profileType;
    std::string_view coreType;
    bool automatic;
};

inline constexpr std::array<GroupKind, 5> kGroupKinds{{
    {"select", "Selector", false},
    {"url-test", "URLTest", true},
    {"fallback", "Fallback", true},
    {"load-balance", "LoadBalance", false},
    {"relay", "Relay", false},
}};

// The kind a profile's "type" names; null for a type the core does not run.
constexpr const GroupKind *groupKindOf(std::string_view profileType)
{
    for (const GroupKind &kind : kGroupKinds) {
        if (kind.profileType == profileType)
            return &kind;
    }
    return nullptr;
}

// Whether a group of the core's type `coreType` chooses its member by the delays tested.
constexpr bool isAutomatic(std::string_view coreType)
{
    for (const GroupKind &kind : kGroupKinds) {
        if (kind.coreType == coreType)
            return kind.automatic;
    }
    return false;
}

} // namespace pelmo
