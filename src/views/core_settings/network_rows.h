#pragma once

#include "views/core_settings/settings_rows.h"

#include <QString>

// The network page: the system proxy with its bypass list, and the TUN options. The VPN
// switch of the mobile service belongs to the same family but is shown only where named.
class NetworkRows : public SettingsRows {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit NetworkRows(QObject *parent = nullptr);

    static constexpr int minMtu = 1280;
    static constexpr int maxMtu = 65535;
    // The error of a custom MTU text, empty when it may be stored.
    static QString mtuError(const QString &text);

protected:
    std::vector<Row> makeRows() override;
    std::vector<StateCell *> watched(CoreSettingsSource &context) const override;
};
