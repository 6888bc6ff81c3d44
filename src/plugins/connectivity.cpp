/*
 * Gives each connection kind a fixed lower-case name.
 */
#include "plugins/connectivity.h"

QString connectivityName(ConnectivityResult result)
{
    switch (result) {
    case ConnectivityResult::bluetooth:
        return QStringLiteral("bluetooth");
    case ConnectivityResult::wifi:
        return QStringLiteral("wifi");
    case ConnectivityResult::ethernet:
        return QStringLiteral("ethernet");
    case ConnectivityResult::mobile:
        return QStringLiteral("mobile");
    case ConnectivityResult::none:
        return QStringLiteral("none");
    case ConnectivityResult::vpn:
        return QStringLiteral("vpn");
    // Leaves the switch to share the last return, so a value outside the enum is also named
    // "other" and every path returns a text.
    case ConnectivityResult::other:
        break;
    }
    return QStringLiteral("other");
}
