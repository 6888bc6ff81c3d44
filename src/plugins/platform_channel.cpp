/*
 * Carries calls over a named channel in both directions by awaiting the handler stored for the
 * receiving side. Failed outbound answers become exceptions at the caller's co_await, while
 * inbound results go back unchanged.
 */
#include "plugins/platform_channel.h"

QCoro::Task<QVariant> PlatformChannel::invokeMethod(QString method, QVariant arguments)
{
    if (!m_native)
        throw PlatformChannelError(
            ("no native implementation of " + m_name + "." + method).toStdString());
    MethodCall call{method, std::move(arguments)};
    const MethodResult result = co_await m_native(std::move(call));
    switch (result.kind) {
    case MethodResult::Kind::success:
        co_return result.value;
    case MethodResult::Kind::notImplemented:
        throw PlatformChannelError((m_name + "." + method + " is not implemented").toStdString());
    case MethodResult::Kind::error:
        // Leaves the switch so that the throw below carries the native side's own text.
        break;
    }
    throw PlatformChannelError(result.errorMessage.toStdString());
}

QCoro::Task<MethodResult> PlatformChannel::callFromNative(MethodCall call)
{
    if (!m_application)
        co_return MethodResult::notImplemented();
    co_return co_await m_application(std::move(call));
}
