/*
 * Declares the adapter that lets screens use the core through the CoreLink interface without
 * depending on ClashCore, which is only forward-declared here.
 */
#pragma once

#include "screen_context/core_link.h"

class ClashCore;

// The screens' calls on the application's core link.
class ClashCoreLink final : public CoreLink {
public:
    // `core` must outlive the link.
    explicit ClashCoreLink(ClashCore &core);

    QCoro::Task<std::vector<TrackerInfo>> getConnections() override;
    void closeConnection(const QString &id) override;
    void closeConnections() override;
    QCoro::Task<qint64> getMemory() override;
    QCoro::Task<> requestGc() override;
    QCoro::Task<> flushFakeIp() override;
    QCoro::Task<> flushDnsCache() override;
    QString homeDir() const override;
    // Takes the parameters by value, so the caller's copy need not outlive the call.
    QCoro::Task<QString> updateGeoData(UpdateGeoDataParams params) override;

private:
    ClashCore &m_core;
};
