#include "plugins/desktop_app_channel.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QVariantMap>

void DesktopAppChannel::install(PlatformChannel &channel, IconPaths icons)
{
    channel.setNativeHandler([icons](MethodCall call) -> QCoro::Task<MethodResult> {
        if (call.method == QLatin1String("setLauncherIcon")) {
            const bool light =
                call.arguments.toMap().value(QStringLiteral("useLightIcon")).toBool();
            const QString path = light ? icons.light : icons.regular;
            if (path.isEmpty() || !QFileInfo::exists(path))
                co_return MethodResult::success(false);
            if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
                QGuiApplication::setWindowIcon(QIcon(path));
            co_return MethodResult::success(true);
        }
        if (call.method == QLatin1String("getPackageIcon") || call.method == QLatin1String("tip"))
            co_return MethodResult::success();
        co_return MethodResult::notImplemented();
    });
}
