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

// Gives each group of `loaded` whose members equal those of the first group of its name in
// `held` the held member list, so that what was built from the held groups keeps sharing one
// copy. Pure and thread-safe over copies: the core link runs it with the reload, on the worker
// thread, where the comparison of every member and the release of the replaced lists cost the
// interface thread nothing.
void shareUnchangedMembers(std::vector<Group> &loaded, const std::vector<Group> &held);
