#pragma once

// Receives the window events of the "window_ext" channel.
class WindowExtListener {
public:
    virtual ~WindowExtListener() = default;

    // The system asks the application to end (quit from the menu bar or the dock,
    // log-out, a termination signal turned into a quit request).
    virtual void onShouldTerminate() = 0;
    // The task bar came back; nothing needs it on the desktop platforms built here.
    virtual void onTaskbarCreated() {}
};
