#pragma once

#include <QString>

// What the desktop's session bus offers, asked of the bus itself.
class SessionBus {
public:
    // Whether a session bus can be reached without starting one: its address is given, or
    // the user's runtime directory holds its socket.
    static bool isConfigured();
    // Without a configured bus, libdbus starts a private bus daemon of its own (X11
    // autolaunch) the first time anything asks for the session bus, and the asking thread
    // waits for it. Points the session bus at an address that fails at once instead. Call
    // before anything asks for the bus (before the application object exists).
    static void preventAutolaunch();
    // Whether `name` answers on the session bus now or the bus can start it on demand.
    // False without a session bus, or when the bus does not answer in a short time.
    static bool offers(const QString &name);
};
