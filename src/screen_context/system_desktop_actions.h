#pragma once

#include "screen_context/desktop_actions.h"

// The system's clipboard and browser.
class SystemDesktopActions final : public DesktopActions {
public:
    void setClipboardText(const QString &text) override;
    void openUrl(const QUrl &url) override;
};
