#pragma once

#include "models/config.h"

#include <QObject>

#include <QCoro/QCoroTask>

#include <functional>

class Debouncer;
class GlobalState;

// Keeps the stored configuration up to date: every change of the global state's
// configuration that differs in value from the last one seen leads, folded with the ones
// around it, to one save of the whole configuration a debounce window (tag savePreferences)
// after the last change. Any write counts, through a cell or straight into the record, so no
// setting is left out of the stored file.
class ConfigSaver : public QObject {
    Q_OBJECT
public:
    // Stores the configuration; false when it could not be stored.
    using Save = std::function<QCoro::Task<bool>(Config config)>;

    // `state` and `debouncer` must outlive the saver.
    ConfigSaver(GlobalState &state, Debouncer &debouncer, Save save, QObject *parent = nullptr);

    // Stores the configuration current now (becoming inactive, closing the window, exit).
    QCoro::Task<bool> saveNow();
    // Stores the configuration current when the debounce window after the last call ends.
    void saveDebounced();

signals:
    void saved(bool ok);

private:
    void onConfigChanged();

    GlobalState &m_state;
    Debouncer &m_debouncer;
    Save m_save;
    Config m_seen;
};
