#pragma once

#include "models/tracker_info.h"
#include "models/update_geo_data_params.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <vector>

// What a screen asks of the running proxy core directly. The application's goes over its
// socket to the core (ClashCoreLink, src/app/); the gallery and the screen tests give ones
// that answer from memory.
class CoreLink {
public:
    CoreLink() = default;
    virtual ~CoreLink() = default;
    CoreLink(const CoreLink &) = delete;
    CoreLink &operator=(const CoreLink &) = delete;

    // The core's live connections; throws when the core cannot be read.
    virtual QCoro::Task<std::vector<TrackerInfo>> getConnections() = 0;
    // Both are sent without waiting for the core's reply.
    virtual void closeConnection(const QString &id) = 0;
    virtual void closeConnections() = 0;
    // The core's memory use in bytes; throws when the core cannot be asked.
    virtual QCoro::Task<qint64> getMemory() = 0;
    // Has the core collect its garbage.
    virtual QCoro::Task<> requestGc() = 0;
    // Empty the core's fake-IP pool and its DNS cache; a failed request throws.
    virtual QCoro::Task<> flushFakeIp() = 0;
    virtual QCoro::Task<> flushDnsCache() = 0;
    // The folder the core reads its files from (the geodata files among them).
    virtual QString homeDir() const = 0;
    // Has the core download one geodata file; the core's error text, empty on success.
    virtual QCoro::Task<QString> updateGeoData(UpdateGeoDataParams params) = 0;
};
