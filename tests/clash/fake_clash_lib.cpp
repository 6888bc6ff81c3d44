// A stand-in for the native core library: the same C functions, with behaviour the tests can
// steer through the action text.
#include "clash/clash_native_api.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {
ClashNativeApi *api = nullptr;
long long messagePort = 0;
// Atomic, so that strings may be freed on one thread while a test reads the count on another.
std::atomic<int> freedStrings{0};
std::string lastDns;

void post(long long port, const std::string &text)
{
    // Text posted before initNativeApiBridge() has run is dropped. The pointer passed on is valid
    // only as long as `text` lives.
    if (api)
        api->postText(api->context, port, text.c_str());
}
} // namespace

extern "C" {
__attribute__((visibility("default"))) void initNativeApiBridge(void *apiData)
{
    api = static_cast<ClashNativeApi *>(apiData);
}

__attribute__((visibility("default"))) void attachMessagePort(long long port)
{
    messagePort = port;
}

__attribute__((visibility("default"))) void freeCString(char *text)
{
    // Pairs with the strdup() in getAndroidVpnOptions(): both use the C heap. Each call is
    // counted, even one with null.
    std::free(text);
    ++freedStrings;
}

// "slow" answers from another thread after the others; "twice" answers two times.
__attribute__((visibility("default"))) void invokeAction(char *action, long long port)
{
    // Copied at once, because the "slow" thread works on after this call has returned and must not
    // depend on the caller's buffer.
    const std::string text(action);
    const std::string reply = "reply:" + text;
    if (text.find("slow") != std::string::npos) {
        std::thread([port, reply] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            post(port, reply);
        }).detach();
        // An action that holds both words is answered once, since "slow" leaves before the check
        // for "twice".
        return;
    }
    post(port, reply);
    if (text.find("twice") != std::string::npos)
        post(port, "second " + reply);
}

__attribute__((visibility("default"))) void startListener()
{
    post(messagePort, R"({"type":"loaded","data":"rules"})");
}

__attribute__((visibility("default"))) void quickStart(char *initParams, char *setupParams,
                                                       char *state, long long port)
{
    // Empty text reports success. Both parameter texts must hold their expected key and the state
    // must begin like a JSON object; otherwise the port gets "incomplete parameters".
    const bool complete = std::strstr(initParams, "home-dir") &&
                          std::strstr(setupParams, "selected-map") && state[0] == '{';
    post(port, complete ? "" : "incomplete parameters");
}

__attribute__((visibility("default"))) char *getAndroidVpnOptions()
{
    return ::strdup(R"({"enable":true,"port":7890,"allowBypass":false,"systemProxy":true,)"
                    R"("bypassDomain":[],"ipv4Address":"172.19.0.1/30","ipv6Address":"",)"
                    R"("dnsServerAddress":"172.19.0.2"})");
}

__attribute__((visibility("default"))) void updateDns(char *dns)
{
    lastDns = dns;
}

// Inspection for the tests.
__attribute__((visibility("default"))) int fakeFreedStrings()
{
    return freedStrings;
}

__attribute__((visibility("default"))) const char *fakeLastDns()
{
    // The pointer stays valid only until the next updateDns() changes the string.
    return lastDns.c_str();
}
}
