/*
 * Runs the mobile VPN service from launch to a started core. run() loads the state, hooks itself
 * into the VPN channel, then either serves the interface or goes through startSequence() to
 * quickStart(). Each step awaits the one before, except quickStart(), which is detached.
 */
#include "plugins/mobile_service.h"

#include "common/async/detached_task.h"
#include "plugins/vpn_channel.h"

#include <nlohmann/json.hpp>

MobileService::MobileService(MobileServiceHost &host, VpnChannel &vpn)
    : m_host(host)
    , m_vpn(vpn)
{
}

MobileService::~MobileService()
{
    // Null when run() never got as far as adding the listener. It is removed before the member is
    // freed, so the channel keeps no dangling pointer.
    if (m_listener)
        m_vpn.removeListener(m_listener.get());
}

MobileService::Launch MobileService::launchOf(const QStringList &arguments)
{
    // Tested first, so "quick" wins when both words are given, and the autoRun check is then
    // skipped.
    if (arguments.contains(QStringLiteral("quick")))
        return Launch::quick;
    if (arguments.contains(QStringLiteral("boot")))
        return Launch::boot;
    return Launch::serve;
}

QString MobileService::foregroundParams(bool smartStopped,
                                        const std::function<QString(const QString &)> &text)
{
    const QString title =
        text(smartStopped ? QStringLiteral("coreSuspended") : QStringLiteral("coreConnected"));
    const QString content = text(smartStopped ? QStringLiteral("smartAutoStopServiceRunning")
                                              : QStringLiteral("serviceRunning"));
    // The ordered type keeps "title" ahead of "content" in the text; plain json would sort the
    // keys.
    const nlohmann::ordered_json params{{"title", title.toStdString()},
                                        {"content", content.toStdString()}};
    return QString::fromStdString(params.dump());
}

QCoro::Task<> MobileService::run(QStringList arguments)
{
    const Launch launch = launchOf(arguments);
    co_await m_host.initState();
    // Set after initState() because the texts it looks up are loaded there. The smart-stop state
    // is asked anew at each call.
    m_vpn.handleGetStartForegroundParams = [this]() -> QCoro::Task<QString> {
        const bool stopped = co_await m_vpn.isSmartStopped();
        co_return foregroundParams(stopped,
                                   [this](const QString &key) { return m_host.text(key); });
    };
    m_listener = std::make_unique<VpnListenerWithService>(
        [this](const QString &dns) { m_host.updateDns(dns); });
    m_vpn.addListener(m_listener.get());

    if (launch == Launch::serve) {
        m_host.serveInterface();
        co_return;
    }
    // Only a boot launch depends on autoRun; a quick start goes ahead regardless.
    if (launch == Launch::boot && !m_host.autoRun()) {
        m_host.log(QStringLiteral("Silent boot detected, but autoRun is disabled. Staying idle."));
        m_host.serveInterface();
        co_return;
    }
    co_await startSequence(launch);
}

QCoro::Task<> MobileService::startSequence(Launch launch)
{
    m_host.log(QStringLiteral("Executing ") +
               (launch == Launch::boot ? QStringLiteral("boot") : QStringLiteral("quick")) +
               QStringLiteral(" start sequence"));
    co_await m_host.initGeo();
    co_await m_host.tip(m_host.text(QStringLiteral("startVpn")));
    startDetached(quickStart(), QStringLiteral("[Service]"));
}

QCoro::Task<> MobileService::quickStart()
{
    if (!m_host.hasCurrentProfile())
        co_return;
    const QString answer = co_await m_host.quickStart();
    m_host.log(answer);
    // A non-empty answer is the core's error: the VPN is stopped, and neither logging nor the
    // listener is started.
    if (!answer.isEmpty()) {
        co_await m_host.stopVpn();
        co_return;
    }
    co_await m_host.startVpn();
    const bool logs = m_host.openLogs();
    co_await m_host.invokeAction(
        logs ? QStringLiteral(R"({"id":"quickStartLog","method":"startLog"})")
             : QStringLiteral(R"({"id":"quickStopLog","method":"stopLog"})"));
    co_await m_host.startListener();
}
