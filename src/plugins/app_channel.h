#pragma once

#include "plugins/platform_channel.h"

#include <QByteArray>

#include <functional>
#include <optional>

// The "app" channel: the launcher icon, per-process icons, a start tip, and the texts that
// native code asks for in the user's language. Its handler for native calls is registered when
// it is made ("exit" does nothing; "getText" gives the text of a message key, "" on any error;
// anything else is not implemented).
class AppChannel {
public:
    // The text of a message key in the current language (the key itself when it has none).
    using TextLookup = std::function<QString(const QString &key)>;

    static constexpr const char *kChannelName = "app";

    // `channel` must outlive this object.
    AppChannel(PlatformChannel &channel, TextLookup text);

    // Image bytes of a package's (process's) icon, or nothing.
    QCoro::Task<std::optional<QByteArray>> getPackageIcon(QString packageName,
                                                          bool forceRefresh = false);
    // Switches the launcher icon; no answer counts as false.
    QCoro::Task<bool> setLauncherIcon(bool useLightIcon);
    QCoro::Task<std::optional<bool>> tip(QString message);

private:
    QCoro::Task<MethodResult> handle(MethodCall call);

    PlatformChannel &m_channel;
    TextLookup m_text;
};
