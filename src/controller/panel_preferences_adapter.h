#pragma once

#include "ostrel_panel/storage/panel_preferences_store.h"

class PreferencesStore;

// The panel's plain keys in the application's preferences store. Without a store (it could
// not be opened) every operation fails; a value the file cannot take yet is kept in the store,
// which writes it again until the file has it. Removing a key that is not there writes nothing.
class PanelPreferencesAdapter : public PanelPreferencesStore {
public:
    // `store` may be null; when given it must outlive this object.
    explicit PanelPreferencesAdapter(PreferencesStore *store);

    QCoro::Task<std::optional<nlohmann::ordered_json>> value(QString key) override;
    QCoro::Task<bool> setValue(QString key, nlohmann::ordered_json value) override;
    QCoro::Task<> remove(QString key) override;

private:
    PreferencesStore &store() const;

    PreferencesStore *m_store;
};
