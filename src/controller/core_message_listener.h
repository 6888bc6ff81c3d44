#pragma once

#include "clash/app_message_listener.h"

class AppStateCells;

// Turns what the core pushes into the runtime state cells: log lines and connection records
// join their lists (the pages show them at their next rebuild), delay results go into the
// delay map under their test URL.
class CoreMessageListener : public AppMessageListener {
public:
    // `cells` must outlive this object.
    explicit CoreMessageListener(AppStateCells &cells);

    void onLog(const Log &log) override;
    void onDelay(const Delay &delay) override;
    void onRequest(const TrackerInfo &request) override;
    void onLoaded(const QString &providerName) override;

private:
    AppStateCells &m_cells;
};
