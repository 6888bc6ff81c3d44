#pragma once

#include "views/settings/settings_page_model.h"

#include <QVariantList>

// The hosts overrides as the map editor takes them: [key, value] pairs in their order. Every
// change the editor reports replaces the whole map.
class HostsModel : public SettingsPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList entries READ entries NOTIFY changed)

public:
    using SettingsPageModel::SettingsPageModel;

    QVariantList entries() const;
    Q_INVOKABLE void setEntries(const QVariantList &entries);

protected:
    QList<StateCell *> watched(SettingsSource &source) const override;
};
