/*
 * Loads the shared JSON state, hands it to one tool function, and saves it again with a journal
 * entry. An exclusive lock covers the whole cycle from reading to replacing the file, so one
 * invocation cannot overwrite the changes of another. The tool's output is held back until the
 * save has succeeded.
 */
#include "macos_standins/standin_state.h"

#include <sys/file.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <unistd.h>

namespace standin {
namespace {

Json proxySetting()
{
    return Json{{"enabled", false}, {"server", ""}, {"port", 0}};
}

Json service(const std::string &name, const std::string &device)
{
    return Json{{"name", name},
                {"hardwarePort", name},
                {"device", device},
                {"enabled", true},
                {"rejectsChanges", false},
                {"autoProxyEnabled", false},
                {"webProxy", proxySetting()},
                {"secureWebProxy", proxySetting()},
                {"socksProxy", proxySetting()},
                {"bypassDomains", Json::array()},
                {"dnsServers", Json::array()}};
}

// Holds an exclusive lock on the sidecar lock file for as long as it lives, so that
// stand-ins started at the same moment take their turns.
class FileLock {
public:
    // Waits until any other holder lets go. A failed open or lock leaves the descriptor at -1, so
    // callers must ask held() before relying on the lock.
    explicit FileLock(const std::filesystem::path &path)
        : m_fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        if (m_fd >= 0 && ::flock(m_fd, LOCK_EX) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~FileLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // A copy would close the same descriptor twice and could release the lock early.
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;
    bool held() const { return m_fd >= 0; }

private:
    int m_fd;
};

} // namespace

Json defaultState()
{
    return Json{{"defaultInterface", "en0"},
                {"gateway", "192.168.1.1"},
                {"adminPrompt", "accept"},
                {"services",
                 Json::array({service("Wi-Fi", "en0"), service("Thunderbolt Bridge", "bridge0")})},
                {"files", Json::object()},
                {"journal", Json::array()}};
}

Json *findService(Json &state, const std::string &name)
{
    // Returns the first match when names repeat. The pointer leads into the state's own array, so
    // edits through it are saved, but adding or removing services would invalidate it.
    for (auto &candidate : state["services"]) {
        if (candidate.value("name", "") == name)
            return &candidate;
    }
    return nullptr;
}

int run(const char *toolName, int argc, char **argv, Tool tool)
{
    const char *home = std::getenv("TAVRIX_HOME");
    if (home == nullptr || *home == '\0') {
        std::cerr << toolName << ": TAVRIX_HOME is not set\n";
        return 2;
    }
    const std::filesystem::path directory(home);
    std::error_code error;
    // The error is not tested here: without the directory, opening the lock file fails and is
    // reported below.
    std::filesystem::create_directories(directory, error);
    const auto statePath = directory / "macos_standins.json";

    // The lock sits on its own file because the state file is replaced by rename; a lock on that
    // would stay with the old file.
    FileLock lock(directory / "macos_standins.lock");
    if (!lock.held()) {
        std::cerr << toolName << ": cannot lock the state in " << directory << "\n";
        return 2;
    }

    // The defaults stand when the file is missing or empty.
    Json state = defaultState();
    if (std::ifstream in(statePath); in) {
        std::stringstream content;
        content << in.rdbuf();
        if (!content.str().empty()) {
            // With exceptions turned off, broken text yields a discarded value, which is not an
            // object and so is caught by the same test as a valid but wrong kind of document.
            state = Json::parse(content.str(), nullptr, false);
            if (!state.is_object()) {
                std::cerr << toolName << ": the state file " << statePath << " is damaged\n";
                return 2;
            }
        }
    }

    Arguments arguments(argv + 1, argv + argc);
    std::ostringstream out;
    std::ostringstream err;
    // A failing tool is journaled and its state saved too.
    const int exitCode = tool(state, arguments, out, err);

    if (!state.contains("journal") || !state["journal"].is_array())
        state["journal"] = Json::array();
    state["journal"].push_back(
        Json{{"tool", toolName}, {"args", arguments}, {"exitCode", exitCode}});

    // Replace the file whole so that a reader never sees half of it.
    const auto scratch = directory / "macos_standins.json.tmp";
    {
        std::ofstream file(scratch, std::ios::trunc);
        file << state.dump(2) << '\n';
        if (!file) {
            std::cerr << toolName << ": cannot write " << scratch << "\n";
            return 2;
        }
    }
    std::filesystem::rename(scratch, statePath, error);
    if (error) {
        std::cerr << toolName << ": cannot replace " << statePath << ": " << error.message()
                  << "\n";
        return 2;
    }

    std::cout << out.str();
    std::cerr << err.str();
    return exitCode;
}

} // namespace standin
