// Stand-in for macOS's osascript: understands only the administrator request that
// gives the core executable to root:admin with the set-user-id bit. Whether the
// "user" accepts the prompt comes from the state ("adminPrompt": "accept" or
// "cancel"); an accepted request records the new ownership for the stat stand-in.
#include "macos_standins/standin_state.h"

#include <sys/stat.h>

#include <algorithm>

namespace {
using standin::Arguments;
using standin::Json;

const Arguments kScript{
    "-e",
    "on run argv",
    "-e",
    "set corePath to quoted form of (item 1 of argv)",
    "-e",
    std::string("do shell script \"chown root:admin \" & corePath & \" && chmod +sx \" & "
                "corePath with administrator privileges"),
    "-e",
    "end run",
};

int osascript(Json &state, const Arguments &arguments, std::ostream &, std::ostream &err)
{
    if (arguments.size() != kScript.size() + 1 ||
        !std::equal(kScript.begin(), kScript.end(), arguments.begin())) {
        err << "0:0: execution error: this stand-in knows only the core authorisation script. "
               "(-2740)\n";
        return 1;
    }
    const std::string &path = arguments.back();
    if (state.value("adminPrompt", "accept") != "accept") {
        err << "0:207: execution error: User canceled. (-128)\n";
        return 1;
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        err << "0:207: execution error: chown: " << path << ": No such file or directory (1)\n";
        return 1;
    }
    state["files"][path] = "root:admin -rwsr-xr-x";
    return 0;
}
} // namespace

int main(int argc, char **argv)
{
    return standin::run("osascript", argc, argv, osascript);
}
