#pragma once

#include "models/ordered_map.h"
#include "models/vpn_props.h"
#include "views/settings/settings_page_model.h"

#include <QString>

#include <functional>

// The enhanced tools: smart auto-stop and its networks, and two switches that each keep a
// fixed entry in the user's hosts overrides (push messaging, app store downloads).
class OtherSettingsModel : public SettingsPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool smartAutoStop READ smartAutoStop NOTIFY changed)
    Q_PROPERTY(QString networks READ networks NOTIFY changed)
    Q_PROPERTY(QString networksText READ networksText NOTIFY changed)
    Q_PROPERTY(bool fcmOptimization READ fcmOptimization NOTIFY changed)
    Q_PROPERTY(bool storeFix READ storeFix NOTIFY changed)

public:
    using SettingsPageModel::SettingsPageModel;

    // The push-messaging service's connection host and two of its addresses.
    static constexpr const char *kFcmHost = "mtalk.google.com";
    static constexpr const char *kFcmAddresses = "142.250.157.188, 142.251.175.188";
    // The app store's service host under the regional domain, mapped to the global one.
    static constexpr const char *kStoreHost = "services.googleapis.cn";
    static constexpr const char *kStoreTarget = "services.googleapis.com";

    bool smartAutoStop() const;
    QString networks() const;
    QString networksText() const;
    bool fcmOptimization() const;
    bool storeFix() const;

    // The hosts with `key` set to `value` (in its place when present, else last) when `on`,
    // without it otherwise.
    static OrderedMap<QString> hostsWith(OrderedMap<QString> hosts, const QString &key,
                                         const QString &value, bool on);

    Q_INVOKABLE void setSmartAutoStop(bool on);
    // A text the network dialog accepted, stored as typed.
    Q_INVOKABLE void setNetworks(const QString &networks);
    Q_INVOKABLE void setFcmOptimization(bool on);
    Q_INVOKABLE void setStoreFix(bool on);

protected:
    QList<StateCell *> watched(SettingsSource &source) const override;

private:
    const VpnProps &vpn() const;
    void writeVpn(const std::function<void(VpnProps &)> &change);
    void writeHost(const QString &key, const QString &value, bool on);
};
