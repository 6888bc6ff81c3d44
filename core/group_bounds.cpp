/*
 * Builds the refusal text from the limits; shifting by 20 turns bytes into 64 MiB.
 */
#include "group_bounds.h"

namespace pelmo {

std::string membersPastBounds()
{
    return "proxy groups: more than " + std::to_string(kMostMembers) + " members or " +
           std::to_string(kMostMemberBytes >> 20) + " MiB of member names in all groups";
}

} // namespace pelmo
