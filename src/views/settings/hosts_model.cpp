/*
 * Translates the hosts map of the core-configuration overrides into a list of pairs and back. A
 * write goes through the watched cell, whose change signal makes the page read the entries again.
 */
#include "views/settings/hosts_model.h"

#include "cells/config_cells.h"
#include "views/settings/settings_source.h"

QList<StateCell *> HostsModel::watched(SettingsSource &source) const
{
    return {source.config().patchClashConfig()};
}

QVariantList HostsModel::entries() const
{
    QVariantList entries;
    if (!source())
        return entries;
    for (const auto &[key, value] : source()->config().patchClashConfig()->value().hosts)
        entries << QVariant(QVariantList{key, value});
    return entries;
}

void HostsModel::setEntries(const QVariantList &entries)
{
    if (!source())
        return;
    OrderedMap<QString> hosts;
    for (const QVariant &entry : entries) {
        const QVariantList pair = entry.toList();
        // An entry without exactly two items is dropped: [a, 1], [b] stores only a.
        if (pair.size() == 2)
            hosts.insert(pair[0].toString(), pair[1].toString());
    }
    ValueCell<ClashConfig> &cell = *source()->config().patchClashConfig();
    // The copy keeps the other overrides as they are.
    ClashConfig next = cell.value();
    next.hosts = hosts;
    cell.setValue(next);
}
