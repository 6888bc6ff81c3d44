#pragma once

class QString;
class QUrl;

// What a screen asks of the desktop: the clipboard and the browser.
class DesktopActions {
public:
    DesktopActions() = default;
    virtual ~DesktopActions() = default;
    DesktopActions(const DesktopActions &) = delete;
    DesktopActions &operator=(const DesktopActions &) = delete;

    virtual void setClipboardText(const QString &text) = 0;
    virtual void openUrl(const QUrl &url) = 0;
};
