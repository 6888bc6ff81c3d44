#pragma once

#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class VpnChannel;
class VpnListenerWithService;

// What the mobile VPN service's entry point works through: its own copy of the application
// state, the core loaded as a library, the "app" tip and the "vpn" channel. The desktop has
// none of this and never starts the service.
class MobileServiceHost {
public:
    virtual ~MobileServiceHost() = default;

    // Loads the configuration and the texts into the service's state.
    virtual QCoro::Task<> initState() = 0;
    virtual bool autoRun() const = 0;
    virtual bool openLogs() const = 0;
    virtual bool hasCurrentProfile() const = 0;
    // A message text in the current language (the key itself when it has none).
    virtual QString text(const QString &key) const = 0;
    virtual void log(const QString &line) = 0;

    virtual QCoro::Task<> initGeo() = 0;
    virtual QCoro::Task<std::optional<bool>> tip(QString message) = 0;
    // Hands the core its init parameters, the setup parameters (TUN off) and the core state;
    // "" on success, else the error.
    virtual QCoro::Task<QString> quickStart() = 0;
    // Starts the VPN service with the core's options.
    virtual QCoro::Task<std::optional<bool>> startVpn() = 0;
    virtual QCoro::Task<std::optional<bool>> stopVpn() = 0;
    virtual QCoro::Task<QString> invokeAction(QString action) = 0;
    virtual QCoro::Task<bool> startListener() = 0;
    // Passes new DNS servers to the core.
    virtual void updateDns(const QString &dns) = 0;
    // Serves the interface's actions and forwards the core's messages to it.
    virtual void serveInterface() = 0;
};

// The entry point of the mobile VPN service. Launched with "quick" (the quick-start tile) or
// "boot" (after the device started, only when auto run is on) it starts the core at once;
// otherwise it only serves the interface.
class MobileService {
public:
    enum class Launch { serve, quick, boot };

    // `host` and `vpn` must outlive this object.
    MobileService(MobileServiceHost &host, VpnChannel &vpn);
    ~MobileService();

    static Launch launchOf(const QStringList &arguments);
    // The foreground notification's texts as the JSON text {"title", "content"}.
    static QString foregroundParams(bool smartStopped,
                                    const std::function<QString(const QString &)> &text);

    QCoro::Task<> run(QStringList arguments);

private:
    QCoro::Task<> startSequence(Launch launch);
    QCoro::Task<> quickStart();

    MobileServiceHost &m_host;
    VpnChannel &m_vpn;
    std::unique_ptr<VpnListenerWithService> m_listener;
};
