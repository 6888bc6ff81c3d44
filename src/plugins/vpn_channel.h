#pragma once

#include "plugins/platform_channel.h"

#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

// Receives the DNS servers the mobile system reports.
class VpnListener {
public:
    virtual ~VpnListener() = default;
    virtual void onDnsChanged(const QString &dns) = 0;
};

// A listener that hands the DNS text to a callback.
class VpnListenerWithService final : public VpnListener {
public:
    explicit VpnListenerWithService(std::function<void(const QString &)> onDnsChanged)
        : m_onDnsChanged(std::move(onDnsChanged))
    {
    }
    void onDnsChanged(const QString &dns) override
    {
        if (m_onDnsChanged)
            m_onDnsChanged(dns);
    }

private:
    std::function<void(const QString &)> m_onDnsChanged;
};

// The "vpn" channel of the mobile build, where the core runs inside the VPN service's process.
// It exists only in that service (never on the desktop). Calls from native: "gc" asks the core
// to collect garbage, "closeConnections" closes the core's connections,
// "getStartForegroundParams" answers the notification's texts, "status" answers false,
// "dnsChanged" goes to every listener in registration order; anything else answers nothing.
class VpnChannel {
public:
    struct Core {
        std::function<QCoro::Task<>()> requestGc;
        std::function<void()> closeConnections;
    };

    static constexpr const char *kChannelName = "vpn";

    // `channel` must outlive this object.
    VpnChannel(PlatformChannel &channel, Core core);

    // The texts of the foreground notification as JSON {"title", "content"}; unset: "".
    std::function<QCoro::Task<QString>()> handleGetStartForegroundParams;

    // `options` is the service's options as a JSON text.
    QCoro::Task<std::optional<bool>> start(QString options);
    QCoro::Task<std::optional<bool>> stop();
    // No answer counts as false.
    QCoro::Task<bool> isSmartStopped();
    // The listener must outlive this object or be removed first.
    void addListener(VpnListener *listener) { m_listeners.append(listener); }
    void removeListener(VpnListener *listener) { m_listeners.removeAll(listener); }

private:
    QCoro::Task<MethodResult> handle(MethodCall call);

    PlatformChannel &m_channel;
    Core m_core;
    QList<VpnListener *> m_listeners;
};
