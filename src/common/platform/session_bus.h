#pragma once

#include <QString>

// What the desktop's session bus offers, asked of the bus itself.
class SessionBus {
public:
    // Whether a session bus can be reached without starting one: its address is given, or
    // the user's runtime directory holds its socket.
    static bool isConfigured();
    // Whether `name` answers on the session bus now or the bus can start it on demand.
    // False without a session bus, or when the bus does not answer in a short time.
    static bool offers(const QString &name);
};
