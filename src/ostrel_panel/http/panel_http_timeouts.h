#pragma once

#include <chrono>

// Per-request time limits. Connect covers everything until the request starts going
// out, send until it is written, receive the longest silence while the reply arrives.
struct PanelHttpTimeouts {
    std::chrono::milliseconds connect{45000};
    std::chrono::milliseconds send{45000};
    std::chrono::milliseconds receive{90000};

    bool operator==(const PanelHttpTimeouts &) const = default;
};

// Every duration of the panel's HTTP layer, in one place so tests can shorten them.
struct PanelHttpTimings {
    PanelHttpTimeouts timeouts;
    // The least time between two calls of the base-address resolver.
    std::chrono::milliseconds resolveSpacing{60000};

    bool operator==(const PanelHttpTimings &) const = default;
};
