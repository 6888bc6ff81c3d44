#pragma once

// The application's defaults for two core-configuration values. The asset configuration
// of the application can change them; until it has been read they are these constants.
struct AppDefaults {
    int mixedPort = 7888;
    int keepAliveInterval = 30;
    bool operator==(const AppDefaults &) const = default;
};
