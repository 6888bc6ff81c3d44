#pragma once

#include <QObject>

#include <QCoro/QCoroTask>

#include <functional>

class ConfigCells;
class GlobalState;

// "Clear data": every stored key, the panel's login, the profile files and the configuration
// go; the cells show the defaults at once, so nothing of the old configuration is saved back.
class DataClearing : public QObject {
    Q_OBJECT
public:
    struct Seams {
        // Removes every key of the preferences store (and the WebDAV password).
        std::function<QCoro::Task<bool>()> clearPreferences;
        // Deletes the panel's login token and remembered password.
        std::function<QCoro::Task<>()> clearPanelCredentials;
        // Deletes every stored profile file.
        std::function<void()> deleteProfileFiles;
    };

    // Everything given must outlive this object.
    DataClearing(GlobalState &state, ConfigCells &config, Seams seams, QObject *parent = nullptr);
    // The application gives them once it has built its services.
    void setSeams(Seams seams) { m_seams = std::move(seams); }

    QCoro::Task<> handleClear();

private:
    void resetConfiguration();

    GlobalState &m_state;
    ConfigCells &m_config;
    Seams m_seams;
};
