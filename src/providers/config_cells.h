/*
 * Offers configuration fields as cells, typed for C++ callers and as plain StateCell pointers for
 * Qt's property system. Both routes lead to the same object, so a value written through one is
 * what the other reads. The properties are CONSTANT because the constructor sets each pointer
 * once; it is the cell's value that changes, not the cell. GlobalState::setConfig() only stores
 * the record and notifies nobody, so a change that watchers should hear of has to go through a
 * cell.
 */
#pragma once

#include "models/config.h"
#include "providers/state_cell.h"
#include "providers/value_cell.h"

#include <QObject>
#include <QString>

#include <optional>
#include <vector>

// Named only as a reference parameter below, so code that constructs the cells must include the
// full definition itself.
class GlobalState;

// The cells that mirror the configuration: each starts from its field of the global state's
// Config and writes every new value back into it before its watchers hear of it.
class ConfigCells : public QObject {
    Q_OBJECT
    Q_PROPERTY(StateCell *appSetting READ appSetting CONSTANT)
    Q_PROPERTY(StateCell *profiles READ profiles CONSTANT)
    Q_PROPERTY(StateCell *hotKeyActions READ hotKeyActions CONSTANT)
    Q_PROPERTY(StateCell *currentProfileId READ currentProfileId CONSTANT)
    Q_PROPERTY(StateCell *overrideDns READ overrideDns CONSTANT)
    Q_PROPERTY(StateCell *overrideNtp READ overrideNtp CONSTANT)
    Q_PROPERTY(StateCell *overrideSniffer READ overrideSniffer CONSTANT)
    Q_PROPERTY(StateCell *overrideExperimental READ overrideExperimental CONSTANT)
    Q_PROPERTY(StateCell *overrideTestUrl READ overrideTestUrl CONSTANT)
    Q_PROPERTY(StateCell *appDAVSetting READ appDAVSetting CONSTANT)
    Q_PROPERTY(StateCell *networkSetting READ networkSetting CONSTANT)
    Q_PROPERTY(StateCell *vpnSetting READ vpnSetting CONSTANT)
    Q_PROPERTY(StateCell *themeSetting READ themeSetting CONSTANT)
    Q_PROPERTY(StateCell *proxiesStyleSetting READ proxiesStyleSetting CONSTANT)
    Q_PROPERTY(StateCell *windowSetting READ windowSetting CONSTANT)
    Q_PROPERTY(StateCell *patchClashConfig READ patchClashConfig CONSTANT)
    Q_PROPERTY(StateCell *scriptState READ scriptState CONSTANT)
    Q_PROPERTY(StateCell *nodeExcludeFilter READ nodeExcludeFilter CONSTANT)

public:
    // `state` must outlive the cells.
    explicit ConfigCells(GlobalState &state, QObject *parent = nullptr);

    // Const covers the pointer and not the cell behind it, so a caller with a const ConfigCells
    // can still change the configuration.
    ValueCell<AppSettingProps> *appSetting() const { return m_appSetting; }
    // The mirrored field is the whole vector, so editing one profile means storing a replaced
    // list.
    ValueCell<std::vector<Profile>> *profiles() const { return m_profiles; }
    ValueCell<std::vector<HotKeyAction>> *hotKeyActions() const { return m_hotKeyActions; }
    // Holds an id and not a position, so reordering the profiles leaves it valid. It may be empty,
    // and this class does not check that it matches an entry of profiles().
    ValueCell<std::optional<QString>> *currentProfileId() const { return m_currentProfileId; }
    // Each of the five override flags mirrors a field of its own, so writing one leaves the other
    // four as they were.
    ValueCell<bool> *overrideDns() const { return m_overrideDns; }
    ValueCell<bool> *overrideNtp() const { return m_overrideNtp; }
    ValueCell<bool> *overrideSniffer() const { return m_overrideSniffer; }
    ValueCell<bool> *overrideExperimental() const { return m_overrideExperimental; }
    ValueCell<bool> *overrideTestUrl() const { return m_overrideTestUrl; }
    // May hold nothing, so callers must test for a value before reading the settings inside.
    ValueCell<std::optional<DAV>> *appDAVSetting() const { return m_appDAVSetting; }
    ValueCell<NetworkProps> *networkSetting() const { return m_networkSetting; }
    ValueCell<VpnProps> *vpnSetting() const { return m_vpnSetting; }
    ValueCell<ThemeProps> *themeSetting() const { return m_themeSetting; }
    ValueCell<ProxiesStyle> *proxiesStyleSetting() const { return m_proxiesStyleSetting; }
    ValueCell<WindowProps> *windowSetting() const { return m_windowSetting; }
    ValueCell<ClashConfig> *patchClashConfig() const { return m_patchClashConfig; }
    ValueCell<ScriptProps> *scriptState() const { return m_scriptState; }
    ValueCell<QString> *nodeExcludeFilter() const { return m_nodeExcludeFilter; }

private:
    // A cell added here needs three more pieces to be complete: an accessor, a property if Qt code
    // is to reach it, and an entry in the constructor's initialiser list. Without that entry the
    // raw pointer stays indeterminate.
    ValueCell<AppSettingProps> *m_appSetting;
    ValueCell<std::vector<Profile>> *m_profiles;
    ValueCell<std::vector<HotKeyAction>> *m_hotKeyActions;
    ValueCell<std::optional<QString>> *m_currentProfileId;
    ValueCell<bool> *m_overrideDns;
    ValueCell<bool> *m_overrideNtp;
    ValueCell<bool> *m_overrideSniffer;
    ValueCell<bool> *m_overrideExperimental;
    ValueCell<bool> *m_overrideTestUrl;
    ValueCell<std::optional<DAV>> *m_appDAVSetting;
    ValueCell<NetworkProps> *m_networkSetting;
    ValueCell<VpnProps> *m_vpnSetting;
    ValueCell<ThemeProps> *m_themeSetting;
    ValueCell<ProxiesStyle> *m_proxiesStyleSetting;
    ValueCell<WindowProps> *m_windowSetting;
    ValueCell<ClashConfig> *m_patchClashConfig;
    ValueCell<ScriptProps> *m_scriptState;
    ValueCell<QString> *m_nodeExcludeFilter;
};
