/*
 * Forwards desktop requests to Qt's clipboard and URL opener, and the launcher icon switch to the
 * channel, whose awaited answer becomes the result.
 */
#include "app/app_desktop_actions.h"

#include "plugins/app_channel.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

AppDesktopActions::AppDesktopActions(AppChannel *channel)
    : m_channel(channel)
{
}

void AppDesktopActions::setClipboardText(const QString &text)
{
    // Without a clipboard object the text is dropped silently.
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

void AppDesktopActions::openUrl(const QUrl &url)
{
    QDesktopServices::openUrl(url);
}

QCoro::Task<bool> AppDesktopActions::setLauncherIcon(bool useLightIcon)
{
    if (!m_channel)
        co_return false;
    co_return co_await m_channel->setLauncherIcon(useLightIcon);
}
