#pragma once

#include "views/settings/settings_page_model.h"

#include <QVariantList>

// The core-configuration hub: one row per section of the overrides, each
// { name, title, subtitle, icon, source, reset }, where `source` is the section page's QML
// file (empty while the application has none) and `reset` the section that the page's Reset
// action restores ("" for none).
class ConfigHubModel : public SettingsPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)

public:
    using SettingsPageModel::SettingsPageModel;

    QVariantList rows() const;

protected:
    QList<StateCell *> watched(SettingsSource &source) const override;
};
