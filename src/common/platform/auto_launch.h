#pragma once

class LaunchAtStartup;

// Keeps the system's launch-at-login setting in line with the application's. Errors of
// the system setting reach the caller as std::runtime_error.
class AutoLaunch {
public:
    explicit AutoLaunch(LaunchAtStartup &system);

    bool isEnable() const;
    // Turn it on or off when it is not so already; true once it is.
    bool enable();
    bool disable();
    // Changes the system setting only when it differs from wanted.
    void updateStatus(bool wanted);

private:
    LaunchAtStartup &m_system;
};
