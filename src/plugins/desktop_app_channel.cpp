/*
 * Answers the "app" channel's calls on the desktop. The handler set by install() keeps its own
 * copy of the icon paths, so the caller's may go away, and passes icon switches to
 * applyLauncherIcon().
 */
#include "plugins/desktop_app_channel.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QVariantMap>

DesktopAppChannel::IconPaths DesktopAppChannel::shippedIcons()
{
    return {QStringLiteral(":/assets/images/icon.png"),
            QStringLiteral(":/assets/images/icon_light.png")};
}

bool DesktopAppChannel::applyLauncherIcon(const IconPaths &icons, bool light)
{
    const QString path = light ? icons.light : icons.regular;
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    // Without a GUI application there is no window icon to set, yet the result is still true
    // because the image exists.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::setWindowIcon(QIcon(path));
    return true;
}

void DesktopAppChannel::install(PlatformChannel &channel, const IconPaths &icons)
{
    channel.setNativeHandler([icons](MethodCall call) -> QCoro::Task<MethodResult> {
        if (call.method == QLatin1String("setLauncherIcon")) {
            // A missing argument reads as false and selects the regular icon.
            const bool light =
                call.arguments.toMap().value(QStringLiteral("useLightIcon")).toBool();
            const bool applied = applyLauncherIcon(icons, light);
            co_return MethodResult::success(applied);
        }
        if (call.method == QLatin1String("getPackageIcon") || call.method == QLatin1String("tip"))
            co_return MethodResult::success();
        co_return MethodResult::notImplemented();
    });
}
