#include "models/record/member_index.h"

#include <nlohmann/json.hpp>

namespace record {

namespace {
// Up to this many members a key is looked for by going through them.
constexpr std::size_t kSearchedInPlace = 16;
} // namespace

std::size_t MemberIndex::find(const Json &object, std::string_view key) const
{
    const auto &members = object.get_ref<const Json::object_t &>();
    if (members.size() <= kSearchedInPlace) {
        std::size_t position = 0;
        for (const auto &member : members) {
            if (member.first == key)
                return position;
            ++position;
        }
        return position;
    }
    const auto found = m_positions->find(key);
    return found == m_positions->end() ? members.size() : found->second;
}

bool MemberIndex::contains(const Json &object, std::string_view key) const
{
    return find(object, key) < object.size();
}

void MemberIndex::set(Json &object, std::string key, Json value)
{
    auto &members = object.get_ref<Json::object_t &>();
    const std::size_t position = find(object, key);
    if (position < members.size()) {
        (members.begin() + static_cast<std::ptrdiff_t>(position))->second = std::move(value);
        return;
    }
    // Appended in place of operator[], which searches again, copies the key and makes a null
    // value first.
    static_cast<Json::object_t::Container &>(members).emplace_back(std::move(key),
                                                                   std::move(value));
    if (members.size() == kSearchedInPlace + 1) {
        m_positions = std::make_unique<Positions>(2 * members.size());
        std::size_t index = 0;
        for (const auto &member : members)
            m_positions->emplace(member.first, index++);
    } else if (members.size() > kSearchedInPlace + 1) {
        m_positions->emplace(members.back().first, members.size() - 1);
    }
}

} // namespace record
