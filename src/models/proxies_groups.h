#pragma once

#include "models/group.h"
#include "models/record/json_value.h"

#include <vector>

// Builds the group list from the core's proxies map (proxy and group name to its object):
// "GLOBAL" first, then the members of GLOBAL that are groups, in GLOBAL's order. Each
// group's member names become the members' records; members without an entry are left
// out. Throws when there is no GLOBAL entry or an object does not read as a group.
// Pure and thread-safe: the core link runs it on a worker thread with a copy of the map.
std::vector<Group> groupsFromProxies(const Json &proxies);
