#pragma once

#include <QCoro/QCoroTask>

class QString;
class QUrl;

// What a screen asks of the desktop: the clipboard, the browser and the launcher icon.
class DesktopActions {
public:
    DesktopActions() = default;
    virtual ~DesktopActions() = default;
    DesktopActions(const DesktopActions &) = delete;
    DesktopActions &operator=(const DesktopActions &) = delete;

    virtual void setClipboardText(const QString &text) = 0;
    virtual void openUrl(const QUrl &url) = 0;
    // Switches the launcher icon to the light one or back; no answer counts as false. A
    // platform that cannot switch it throws.
    virtual QCoro::Task<bool> setLauncherIcon(bool useLightIcon) = 0;
};
