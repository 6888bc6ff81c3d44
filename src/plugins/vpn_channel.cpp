/*
 * Answers calls that arrive from native and sends start, stop and state queries the other way, all
 * over one PlatformChannel. The constructor installs handle() as the channel's application
 * handler, so inbound calls reach it through callFromNative(). Outbound answers come back as
 * QVariants and count only when they hold a real bool.
 */
#include "plugins/vpn_channel.h"

#include "common/async/detached_task.h"

#include <QVariantMap>

namespace {
// Tests the stored type instead of converting, so the text "true" or the number 1 gives nullopt,
// not true.
std::optional<bool> optionalBool(const QVariant &answer)
{
    if (answer.typeId() != QMetaType::Bool)
        return std::nullopt;
    return answer.toBool();
}
} // namespace

VpnChannel::VpnChannel(PlatformChannel &channel, Core core)
    : m_channel(channel)
    , m_core(std::move(core))
{
    m_channel.setMethodCallHandler([this](MethodCall call) { return handle(std::move(call)); });
}

QCoro::Task<MethodResult> VpnChannel::handle(MethodCall call)
{
    const QString &method = call.method;
    if (method == QLatin1String("gc")) {
        // Started detached, so native gets its empty success without waiting for the collection to
        // finish.
        if (m_core.requestGc)
            startDetached(m_core.requestGc(), QStringLiteral("[Vpn]"));
    } else if (method == QLatin1String("closeConnections")) {
        if (m_core.closeConnections)
            m_core.closeConnections();
    } else if (method == QLatin1String("getStartForegroundParams")) {
        if (!handleGetStartForegroundParams)
            co_return MethodResult::success(QString());
        co_return MethodResult::success(co_await handleGetStartForegroundParams());
    } else if (method == QLatin1String("status")) {
        co_return MethodResult::success(false);
    } else if (method == QLatin1String("dnsChanged")) {
        const QString dns = call.arguments.toString();
        // A copy: a listener may remove itself while being called.
        const QList<VpnListener *> listeners = m_listeners;
        for (VpnListener *listener : listeners)
            listener->onDnsChanged(dns);
    }
    // Unknown methods also end here, so native sees success with an invalid value and not
    // notImplemented.
    co_return MethodResult::success();
}

QCoro::Task<std::optional<bool>> VpnChannel::start(QString options)
{
    const QVariantMap arguments{{QStringLiteral("data"), options}};
    const QVariant answer = co_await m_channel.invokeMethod(QStringLiteral("start"), arguments);
    co_return optionalBool(answer);
}

QCoro::Task<std::optional<bool>> VpnChannel::stop()
{
    co_return optionalBool(co_await m_channel.invokeMethod(QStringLiteral("stop")));
}

QCoro::Task<bool> VpnChannel::isSmartStopped()
{
    const QVariant answer = co_await m_channel.invokeMethod(QStringLiteral("isSmartStopped"));
    // An error or an unimplemented method still throws out of invokeMethod(); only an answer that
    // is not a bool becomes false.
    co_return answer.typeId() == QMetaType::Bool &&answer.toBool();
}
