#pragma once

#include "enum/enums.h"

#include <QString>

#include <functional>

class ConfigCells;

// The outbound mode and the switches of the tray, the hot keys and the dashboard: each only
// writes the configuration cells; the core, the system proxy and launch at login follow
// from the cells through their managers.
class ModeOperations {
public:
    struct Seams {
        // Makes a group the current one of the current profile.
        std::function<void(const QString &groupName)> selectCurrentGroup;
        // Asks for a new public IP check after the debounce.
        std::function<void()> recheckIp;
    };

    // `config` must outlive this object.
    ModeOperations(ConfigCells &config, Seams seams);

    // The user chose a mode: stored, global mode also makes "GLOBAL" the current group, and
    // the public IP is checked again.
    void changeMode(Mode mode);
    // The hot key's cycle rule, global, direct, rule; stores the mode only.
    void updateMode();
    // Toggles the system proxy; switching it on switches TUN off.
    void updateSystemProxy();
    // Toggles TUN; switching it on switches the system proxy off.
    void updateTun();
    // Toggles launch at login.
    void updateAutoLaunch();

    // The mode after `mode` in the hot key's cycle.
    static Mode nextMode(Mode mode);

private:
    void setTunEnabled(bool enabled);
    void setSystemProxy(bool enabled);

    ConfigCells &m_config;
    Seams m_seams;
};
