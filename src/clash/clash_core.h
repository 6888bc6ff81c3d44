#pragma once

#include "clash/clash_handler_interface.h"
#include "models/change_proxy_params.h"
#include "models/core_state.h"
#include "models/delay.h"
#include "models/external_provider.h"
#include "models/group.h"
#include "models/setup_params.h"
#include "models/tracker_info.h"
#include "models/traffic.h"
#include "models/update_geo_data_params.h"
#include "models/update_params.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class ProfileStore;

// The typed face of the core link: one operation per thing the application asks of the
// proxy core. It turns the core's replies into records and decides what an empty or
// unreadable reply means; it keeps no state beyond what it talks through.
class ClashCore : public QObject {
    Q_OBJECT
public:
    // The files the core needs in its home directory, in the order they are checked.
    static const QStringList &geoFileNames();

    ClashCore(ClashHandlerInterface *clashInterface, QString homeDir, QObject *parent = nullptr);

    ClashHandlerInterface *clashInterface() const { return m_interface.data(); }
    // The core's home directory: its working folder, where its files live.
    const QString &homeDir() const { return m_homeDir; }
    // Where getConfig gets the plain copy of a profile from.
    void setProfileStore(const ProfileStore *store) { m_profileStore = store; }

    // Copies each geodata file that is missing from `homeDir` out of `assetDir`, creating the
    // directory first. Existing files are left alone. Runs on a worker thread; a failed copy
    // is logged and thrown.
    static QCoro::Task<> initGeo(QString homeDir,
                                 QString assetDir = QStringLiteral(":/assets/data"));

    QCoro::Task<bool> preload();
    // Prepares the home directory, switches the log stream and initialises the core.
    QCoro::Task<bool> init(bool openLogs, int version);
    QCoro::Task<bool> isInit();
    QCoro::Task<bool> setState(const CoreState &state);
    // Each returns the core's error text, empty when it succeeded.
    QCoro::Task<QString> setupConfig(SetupParams params);
    // The same over shared params: a whole configuration is not copied to be sent.
    QCoro::Task<QString> setupConfig(std::shared_ptr<const SetupParams> params);
    // The same from the params' JSON text (record::toJsonText), when the caller wrote it.
    QCoro::Task<QString> setupConfigText(std::shared_ptr<const std::string> paramsText);
    QCoro::Task<QString> updateConfig(const UpdateParams &params);
    QCoro::Task<QString> validateConfig(const QString &document);
    // The same for a document held as UTF-8 (a downloaded profile): sent without turning
    // its megabytes into text on this thread.
    QCoro::Task<QString> validateConfigUtf8(QByteArray document);
    // The configuration of a profile as the core reads it. Throws when the profile has no
    // file, the core reports an error or does not answer. The plain copy is always deleted.
    QCoro::Task<Json> getConfig(QString profileId);
    // "GLOBAL" first, then the groups among GLOBAL's members in its order. Throws when the
    // core's map cannot be read. A group whose members equal those of its name in `held`
    // gets the held list (see shareUnchangedMembers), worked out with the groups on a worker
    // thread.
    QCoro::Task<std::vector<Group>> getProxiesGroups(std::vector<Group> held = {});
    QCoro::Task<QString> changeProxy(const ChangeProxyParams &params);
    // An empty or unreadable reply gives an empty Traffic.
    QCoro::Task<Traffic> getTraffic();
    QCoro::Task<Traffic> getTotalTraffic();
    void resetTraffic();
    // Throws on an empty or unreadable reply; a test that timed out gives value -1.
    QCoro::Task<Delay> getDelay(const QString &url, const QString &proxyName);
    // An empty or unreadable reply gives an empty list.
    QCoro::Task<std::vector<TrackerInfo>> getConnections();
    void closeConnections();
    void closeConnection(const QString &id);
    // Read on a worker thread; an empty or unreadable reply gives an empty list.
    QCoro::Task<std::vector<ExternalProvider>> getExternalProviders();
    // None for an empty or unreadable reply.
    QCoro::Task<std::optional<ExternalProvider>> getExternalProvider(const QString &name);
    QCoro::Task<QString> updateExternalProvider(const QString &providerName);
    QCoro::Task<QString> sideLoadExternalProvider(const QString &providerName, const QString &data);
    QCoro::Task<QString> updateGeoData(const UpdateGeoDataParams &params);
    QCoro::Task<> startListener();
    QCoro::Task<> stopListener();
    void startLog();
    void stopLog();
    QCoro::Task<> requestGc();
    // The core's memory use in bytes; 0 for an empty reply; throws for one that is no number.
    QCoro::Task<qint64> getMemory();
    QCoro::Task<> flushDnsCache();
    QCoro::Task<> flushFakeIP();
    QCoro::Task<> shutdown();
    QCoro::Task<> destroy();

private:
    static Traffic parseTraffic(const QString &reply, const char *logText);

    QPointer<ClashHandlerInterface> m_interface;
    QString m_homeDir;
    const ProfileStore *m_profileStore = nullptr;
};
