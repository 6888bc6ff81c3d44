// Stand-in for macOS's route: answers "route -n get default" from the stand-in state.
#include "macos_standins/standin_state.h"

namespace {
using standin::Arguments;
using standin::Json;

// Prints a fixed routing report for the default route, filling in the gateway and interface from
// the state. Only the exact arguments "-n get default" are accepted, and the state's values are
// left as they are.
int route(Json &state, const Arguments &arguments, std::ostream &out, std::ostream &err)
{
    if (arguments != Arguments{"-n", "get", "default"}) {
        err << "usage: route [-dnqtv] command [[modifiers] args]\n";
        return 64;
    }
    // A missing, null or otherwise non-string interface becomes empty text, which the next test
    // reports as having no default route; setting the state's value to null therefore simulates
    // being offline.
    const auto interfaceName = state.value("defaultInterface", Json()).is_string()
                                   ? state["defaultInterface"].get<std::string>()
                                   : std::string();
    if (interfaceName.empty()) {
        err << "route: writing to routing socket: not in table\n";
        return 1;
    }
    out << "   route to: default\n"
        << "destination: default\n"
        << "       mask: default\n"
        << "    gateway: " << state.value("gateway", "192.168.1.1") << "\n"
        << "  interface: " << interfaceName << "\n"
        << "      flags: <UP,GATEWAY,DONE,STATIC,PRCLONING,GLOBAL>\n"
        << " recvpipe  sendpipe  ssthresh  rtt,msec    rttvar  hopcount      mtu     expire\n"
        << "       0         0         0         0         0         0      1500         0 \n";
    return 0;
}
} // namespace

int main(int argc, char **argv)
{
    return standin::run("route", argc, argv, route);
}
