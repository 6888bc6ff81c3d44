// Stand-in for macOS's /usr/sbin/networksetup: the options the application uses, over
// the services kept in the stand-in state.
#include "macos_standins/standin_state.h"

#include <arpa/inet.h>

#include <functional>
#include <map>

namespace {
using standin::Arguments;
using standin::Json;

// Answers one networksetup command line from the services array of the JSON state. Two listing
// options are handled directly; the others are looked up in a table that gives the argument
// counts, whether the option changes the service, and a handler. One shared path checks the
// counts, finds the service and turns away changes it rejects, and only then does the handler edit
// the service in place. The edits stay in memory until standin::run saves the state after the tool
// returns.
const char *kAsteriskNote = "An asterisk (*) denotes that a network service is disabled.\n";

int invalidParameters(std::ostream &err)
{
    err << "** Error: The parameters were not valid.\n";
    return 4;
}

// Sixteen bytes hold an IPv6 address, the larger of the two forms; only the success of the parse
// matters, so the bytes are dropped.
bool isIpAddress(const std::string &text)
{
    unsigned char buffer[16];
    return inet_pton(AF_INET, text.c_str(), buffer) == 1 ||
           inet_pton(AF_INET6, text.c_str(), buffer) == 1;
}

// Takes exactly these two spellings of each word, so "ON" is refused; value is left untouched on
// failure.
bool parseOnOff(const std::string &text, bool &value)
{
    if (text == "on" || text == "On") {
        value = true;
        return true;
    }
    if (text == "off" || text == "Off") {
        value = false;
        return true;
    }
    return false;
}

bool parsePort(const std::string &text, int &port)
{
    // The limit of five digits comes before the conversion so that std::stoi cannot overflow or
    // throw: the largest text let through, "99999", converts and then fails the range check. Signs
    // and spaces are refused as non-digits.
    if (text.empty() || text.size() > 5 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    port = std::stoi(text);
    return port > 0 && port <= 65535;
}

int listAll(Json &state, std::ostream &out)
{
    out << kAsteriskNote;
    for (const auto &service : state["services"])
        out << (service.value("enabled", true) ? "" : "*") << service.value("name", "") << "\n";
    return 0;
}

int listOrder(Json &state, std::ostream &out)
{
    out << kAsteriskNote;
    int number = 0;
    for (const auto &service : state["services"]) {
        // Disabled services still use up a number although they print an asterisk: with the second
        // of three disabled, the labels are (1), (*) and (3).
        ++number;
        const bool enabled = service.value("enabled", true);
        out << "(" << (enabled ? std::to_string(number) : std::string("*")) << ") "
            << service.value("name", "") << "\n"
            << "(Hardware Port: " << service.value("hardwarePort", "")
            << ", Device: " << service.value("device", "") << ")\n\n";
    }
    return 0;
}

// Runs a command on one named service: resolves the service and refuses changes to
// a service marked as rejecting them.
using ServiceCommand =
    std::function<int(Json &service, const Arguments &rest, std::ostream &out, std::ostream &err)>;

struct Command {
    size_t minimumArguments; // after the service name
    size_t maximumArguments;
    // False lets a reading option such as -getdnsservers work on a service marked rejectsChanges.
    bool changes;
    ServiceCommand handler;
};

int onService(Json &state, const Arguments &arguments, const Command &command, std::ostream &out,
              std::ostream &err)
{
    // Both the option and the service name must be present before begin() + 2 is formed below;
    // with fewer, that iterator would lie past the end.
    if (arguments.size() < 2)
        return invalidParameters(err);
    const Arguments rest(arguments.begin() + 2, arguments.end());
    // The handlers index rest without checking its size, so they rely on this test and on the
    // minimum in their table entry.
    if (rest.size() < command.minimumArguments || rest.size() > command.maximumArguments)
        return invalidParameters(err);
    Json *service = standin::findService(state, arguments[1]);
    if (service == nullptr) {
        err << arguments[1] << " is not a recognized network service.\n";
        return invalidParameters(err);
    }
    // This comes before the handler reads its values, so a bad value for a rejecting service gives
    // 14, not 4.
    if (command.changes && (*service).value("rejectsChanges", false)) {
        err << "** Error: Unable to commit changes to network database.\n";
        return 14;
    }
    return command.handler(*service, rest, out, err);
}

Command proxyState(const char *key)
{
    // The lambda keeps only the pointer, and the table it goes into lives until the program ends,
    // so key must be a string literal or live as long.
    return {1, 1, true,
            [key](Json &service, const Arguments &rest, std::ostream &, std::ostream &err) {
                bool on = false;
                if (!parseOnOff(rest[0], on))
                    return invalidParameters(err);
                // Only the flag is written, so switching a proxy off and on again keeps its server
                // and port.
                service[key]["enabled"] = on;
                return 0;
            }};
}

Command proxyServer(const char *key)
{
    return {2, 2, true,
            [key](Json &service, const Arguments &rest, std::ostream &, std::ostream &err) {
                int port = 0;
                // The port is checked before anything is assigned, so a refused command leaves the
                // old proxy setting whole.
                if (rest[0].empty() || !parsePort(rest[1], port))
                    return invalidParameters(err);
                // Setting the server switches the proxy on, as the real tool does.
                service[key] = Json{{"enabled", true}, {"server", rest[0]}, {"port", port}};
                return 0;
            }};
}

const std::map<std::string, Command> &serviceCommands()
{
    // Built on the first call and then reused. The two numbers in each entry count the arguments
    // after the service name: -setwebproxy takes {2, 2}, a server and a port, which makes four
    // arguments with the option and the name.
    static const std::map<std::string, Command> commands{
        {"-setwebproxystate", proxyState("webProxy")},
        {"-setsecurewebproxystate", proxyState("secureWebProxy")},
        {"-setsocksfirewallproxystate", proxyState("socksProxy")},
        {"-setwebproxy", proxyServer("webProxy")},
        {"-setsecurewebproxy", proxyServer("secureWebProxy")},
        {"-setsocksfirewallproxy", proxyServer("socksProxy")},
        {"-setautoproxystate",
         {1, 1, true,
          [](Json &service, const Arguments &rest, std::ostream &, std::ostream &err) {
              bool on = false;
              if (!parseOnOff(rest[0], on))
                  return invalidParameters(err);
              service["autoProxyEnabled"] = on;
              return 0;
          }}},
        {"-setproxybypassdomains",
         {1, 64, true,
          [](Json &service, const Arguments &rest, std::ostream &, std::ostream &) {
              Json domains = Json::array();
              // A lone empty argument or the word "Empty" clears the list; beside other arguments,
              // either is stored as an ordinary domain.
              const bool clear = rest.size() == 1 && (rest[0].empty() || rest[0] == "Empty");
              if (!clear) {
                  for (const auto &domain : rest)
                      domains.push_back(domain);
              }
              service["bypassDomains"] = domains;
              return 0;
          }}},
        {"-getdnsservers",
         {0, 0, false,
          [](Json &service, const Arguments &, std::ostream &out, std::ostream &) {
              const auto &servers = service["dnsServers"];
              if (servers.empty()) {
                  out << "There aren't any DNS Servers set on " << service.value("name", "")
                      << ".\n";
              } else {
                  for (const auto &server : servers)
                      out << server.get<std::string>() << "\n";
              }
              return 0;
          }}},
        {"-setdnsservers",
         {1, 64, true,
          [](Json &service, const Arguments &rest, std::ostream &, std::ostream &err) {
              // The new list is collected apart and stored only once every address has passed, so
              // a bad second address leaves the previous servers in place.
              Json servers = Json::array();
              // "Empty" clears the list only when it stands alone; followed by an address, it is
              // itself checked as an address and refused.
              if (!(rest.size() == 1 && rest[0] == "Empty")) {
                  for (const auto &server : rest) {
                      if (!isIpAddress(server)) {
                          err << server << " is not a valid IP address.\n";
                          return invalidParameters(err);
                      }
                      servers.push_back(server);
                  }
              }
              service["dnsServers"] = servers;
              return 0;
          }}},
    };
    return commands;
}

int networksetup(Json &state, const Arguments &arguments, std::ostream &out, std::ostream &err)
{
    if (arguments.empty()) {
        err << "Usage: networksetup -<command> <args>\n";
        return 1;
    }
    const std::string &option = arguments[0];
    // With extra arguments the listing options miss these tests, are not in the table either, and
    // end as unsupported.
    if (option == "-listallnetworkservices" && arguments.size() == 1)
        return listAll(state, out);
    if (option == "-listnetworkserviceorder" && arguments.size() == 1)
        return listOrder(state, out);
    const auto &commands = serviceCommands();
    if (const auto found = commands.find(option); found != commands.end())
        return onService(state, arguments, found->second, out, err);
    err << "Error: " << option << " is not a supported option.\n";
    return 1;
}
} // namespace

int main(int argc, char **argv)
{
    return standin::run("networksetup", argc, argv, networksetup);
}
