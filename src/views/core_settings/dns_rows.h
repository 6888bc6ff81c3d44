#pragma once

#include "models/dns.h"
#include "views/core_settings/settings_rows.h"

#include <functional>

// The DNS page: the override switch, then the options and the fallback filter of the DNS
// section of the overrides, one row per field.
class DnsRows : public SettingsRows {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit DnsRows(QObject *parent = nullptr);

protected:
    std::vector<Row> makeRows() override;
    std::vector<StateCell *> watched(CoreSettingsSource &context) const override;

private:
    const Dns &dns() const;
    // Replaces the DNS record by a copy changed by `change`, every other field kept.
    void updateDns(const std::function<void(Dns &)> &change) const;
};
