/*
 * Reads and writes the VPN settings behind the enhanced tools, and edits the hosts overrides for
 * two of the switches. Getters go through vpn(), which falls back to defaults while no source is
 * set. Setters go through writeVpn() and writeHost(), which copy a cell's value, change the copy
 * and set it back in one update, or do nothing without a source.
 */
#include "views/settings/other_settings_model.h"

#include "cells/config_cells.h"
#include "l10n/app_localizations.h"
#include "views/settings/settings_source.h"

QList<StateCell *> OtherSettingsModel::watched(SettingsSource &source) const
{
    // The hosts cell is not watched, since the switches show the VPN flags and not the hosts
    // entries.
    return {source.config().vpnSetting()};
}

const VpnProps &OtherSettingsModel::vpn() const
{
    // Static because the function returns a reference, which must stay valid after the call.
    static const VpnProps kDefaults;
    return source() ? source()->config().vpnSetting()->value() : kDefaults;
}

void OtherSettingsModel::writeVpn(const std::function<void(VpnProps &)> &change)
{
    if (!source())
        return;
    ValueCell<VpnProps> &cell = *source()->config().vpnSetting();
    VpnProps next = cell.value();
    change(next);
    cell.setValue(next);
}

void OtherSettingsModel::writeHost(const QString &key, const QString &value, bool on)
{
    if (!source())
        return;
    ValueCell<ClashConfig> &cell = *source()->config().patchClashConfig();
    ClashConfig next = cell.value();
    next.hosts = hostsWith(next.hosts, key, value, on);
    cell.setValue(next);
}

bool OtherSettingsModel::smartAutoStop() const
{
    return vpn().smartAutoStop;
}

QString OtherSettingsModel::networks() const
{
    return vpn().smartAutoStopNetworks;
}

QString OtherSettingsModel::networksText() const
{
    const QString stored = networks();
    return stored.isEmpty() ? AppLocalizations::instance().networkMatchHint() : stored;
}

bool OtherSettingsModel::fcmOptimization() const
{
    return vpn().fcmOptimization;
}

bool OtherSettingsModel::storeFix() const
{
    return vpn().storeFix;
}

OrderedMap<QString> OtherSettingsModel::hostsWith(OrderedMap<QString> hosts, const QString &key,
                                                  const QString &value, bool on)
{
    // Removal goes by key alone, so the entry disappears whatever value it holds by then.
    if (on)
        hosts.insert(key, value);
    else
        hosts.remove(key);
    return hosts;
}

void OtherSettingsModel::setSmartAutoStop(bool on)
{
    writeVpn([on](VpnProps &props) {
        props.smartAutoStop = on;
        // Turning this on clears quickResponse in the same update; turning it off does not bring
        // the old value back.
        if (on)
            props.quickResponse = false;
    });
}

void OtherSettingsModel::setNetworks(const QString &networks)
{
    writeVpn([&networks](VpnProps &props) { props.smartAutoStopNetworks = networks; });
}

void OtherSettingsModel::setFcmOptimization(bool on)
{
    writeVpn([on](VpnProps &props) { props.fcmOptimization = on; });
    writeHost(QLatin1String(kFcmHost), QLatin1String(kFcmAddresses), on);
}

void OtherSettingsModel::setStoreFix(bool on)
{
    writeVpn([on](VpnProps &props) { props.storeFix = on; });
    writeHost(QLatin1String(kStoreHost), QLatin1String(kStoreTarget), on);
}
