#pragma once

#include <nlohmann/json.hpp>

#include <ostream>
#include <string>
#include <vector>

// Shared by the stand-ins for the macOS tools networksetup, route, osascript and stat.
// They keep one state file, "macos_standins.json" in the directory named by the
// environment variable TAVRIX_HOME: the network services with their proxy and DNS
// settings, the default route, the answer of the administrator prompt, file
// ownerships granted through it, and a journal of every invocation.
namespace standin {

using Json = nlohmann::ordered_json;
using Arguments = std::vector<std::string>;

// Handles one invocation against the loaded state, writing what the tool prints, and
// returns the exit code.
using Tool = int (*)(Json &state, const Arguments &arguments, std::ostream &out, std::ostream &err);

// The state a fresh home starts with: Wi-Fi (en0, the default route) and Thunderbolt
// Bridge (bridge0), no proxies, no DNS servers set.
Json defaultState();

// Locks the state file, loads it, runs the tool, appends the journal entry and saves.
int run(const char *toolName, int argc, char **argv, Tool tool);

// Finds a service by name; null when there is none.
Json *findService(Json &state, const std::string &name);

} // namespace standin
