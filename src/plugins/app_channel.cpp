/*
 * Carries the "app" channel in both directions. Calls from native code enter through the handler
 * set in the constructor and are answered by handle(), while the other methods pack their
 * arguments into a map, await the channel and check the type of the answer before using it. An
 * answer of another type becomes nothing or false instead of being converted.
 */
#include "plugins/app_channel.h"

#include <QVariantMap>

AppChannel::AppChannel(PlatformChannel &channel, TextLookup text)
    : m_channel(channel)
    , m_text(std::move(text))
{
    // The handler holds `this`, so native calls reach m_text through this object.
    m_channel.setMethodCallHandler([this](MethodCall call) { return handle(std::move(call)); });
}

QCoro::Task<MethodResult> AppChannel::handle(MethodCall call)
{
    if (call.method == QLatin1String("exit"))
        co_return MethodResult::success();
    if (call.method == QLatin1String("getText")) {
        // Never an error towards native code: anything that goes wrong answers "".
        if (call.arguments.typeId() != QMetaType::QString || !m_text)
            co_return MethodResult::success(QString());
        // Whatever the lookup throws ends here and becomes a successful empty text.
        try {
            co_return MethodResult::success(m_text(call.arguments.toString()));
        } catch (...) {
            co_return MethodResult::success(QString());
        }
    }
    co_return MethodResult::notImplemented();
}

QCoro::Task<std::optional<QByteArray>> AppChannel::getPackageIcon(QString packageName,
                                                                  bool forceRefresh)
{
    const QVariantMap arguments{{QStringLiteral("packageName"), packageName},
                                {QStringLiteral("forceRefresh"), forceRefresh}};
    const QVariant answer =
        co_await m_channel.invokeMethod(QStringLiteral("getPackageIcon"), arguments);
    // An empty byte array still counts as an icon; another type gives nullopt.
    if (answer.typeId() != QMetaType::QByteArray)
        co_return std::nullopt;
    co_return answer.toByteArray();
}

QCoro::Task<bool> AppChannel::setLauncherIcon(bool useLightIcon)
{
    const QVariantMap arguments{{QStringLiteral("useLightIcon"), useLightIcon}};
    const QVariant answer =
        co_await m_channel.invokeMethod(QStringLiteral("setLauncherIcon"), arguments);
    co_return answer.typeId() == QMetaType::Bool &&answer.toBool();
}

QCoro::Task<std::optional<bool>> AppChannel::tip(QString message)
{
    const QVariantMap arguments{{QStringLiteral("message"), message}};
    const QVariant answer = co_await m_channel.invokeMethod(QStringLiteral("tip"), arguments);
    // Keeps "no answer" (nullopt) apart from an answered false, which setLauncherIcon() does not.
    if (answer.typeId() != QMetaType::Bool)
        co_return std::nullopt;
    co_return answer.toBool();
}
