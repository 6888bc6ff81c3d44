#pragma once

#include <cstddef>
#include <string>

namespace pelmo {

// What all groups of a configuration together may list (GLOBAL included): members, and bytes
// of their names. A configuration past either is refused: it would only build an answer to
// getProxies no application could read. A setup counts what the groups list in its text before
// it builds a tree of them, and the groups it builds as it builds them.
inline constexpr std::size_t kMostMembers = 2'000'000;
inline constexpr std::size_t kMostMemberBytes = std::size_t(64) << 20;

// Counts members toward the bounds.
class MemberCount {
public:
    void add(std::size_t nameBytes)
    {
        ++m_members;
        m_bytes += nameBytes;
    }
    void remove(std::size_t nameBytes)
    {
        --m_members;
        m_bytes -= nameBytes;
    }
    bool withinBounds() const { return m_members <= kMostMembers && m_bytes <= kMostMemberBytes; }

private:
    std::size_t m_members = 0;
    std::size_t m_bytes = 0;
};

// The refusal of a configuration past the bounds.
std::string membersPastBounds();

} // namespace pelmo
