#pragma once

#include <QObject>
#include <QString>

class ConfigCells;

// Keeps the interface's language in step with the language setting, wherever it is changed:
// the catalogue of a newly chosen language is loaded before its change is announced, so every
// visible text follows at once. The language the setting names when this is made counts as
// loaded already (start-up loads it before the first text is shown).
class LocaleManager : public QObject {
    Q_OBJECT
public:
    // `config` must outlive the manager.
    explicit LocaleManager(ConfigCells &config, QObject *parent = nullptr);

private:
    void follow();

    ConfigCells &m_config;
    QString m_loadedLocale;
};
