#pragma once

#include "screen_context/desktop_actions.h"

class AppChannel;

// The system's clipboard and browser, and the launcher icon through the "app" channel.
class AppDesktopActions final : public DesktopActions {
public:
    // `channel` must outlive this; null where the platform has no such channel (the switch
    // is then refused).
    explicit AppDesktopActions(AppChannel *channel);

    void setClipboardText(const QString &text) override;
    void openUrl(const QUrl &url) override;
    QCoro::Task<bool> setLauncherIcon(bool useLightIcon) override;

private:
    AppChannel *m_channel;
};
