#pragma once

#include "models/script_props.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>

class ConfigCells;
class GlobalState;

// The user's scripts: store, delete, choose and sync from where they were downloaded. A
// synced script that is in use and came back changed is stored only after the user agreed,
// so downloaded code never starts running unseen.
class ScriptOperations : public QObject {
    Q_OBJECT
public:
    // Downloads a URL's body; fails with the download's error.
    using Download = std::function<QCoro::Task<QByteArray>(QString url)>;

    // Everything given must outlive this object.
    ScriptOperations(GlobalState &state, ConfigCells &config, Download download,
                     QObject *parent = nullptr);
    void setDownload(Download download) { m_download = std::move(download); }

    // Replaces the script with the same id, or appends it; the choice stays.
    void setScript(const Script &script);
    // Removes the first script with that label; removing the chosen one leaves none chosen.
    void del(const QString &label);
    bool isExits(const QString &label) const;
    // Chooses the script; choosing the chosen one again leaves none chosen.
    void setId(const QString &id);
    // The text of a script at `url`: only https, only valid UTF-8; fails otherwise. Nothing
    // is stored and nothing runs.
    QCoro::Task<QString> fetchScript(QString url) const;
    // Downloads the script again from its URL (nothing without one). Fails when no script
    // has the id or the download fails; then nothing changes. False when the user declined
    // to replace the script in use, so that nothing was synced.
    QCoro::Task<bool> syncScript(QString id);

private:
    GlobalState &m_state;
    ConfigCells &m_config;
    Download m_download;
};
