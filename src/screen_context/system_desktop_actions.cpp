/*
 * Passes clipboard text and URLs on to Qt's desktop classes, skipping the clipboard write when Qt
 * returns no clipboard.
 */
#include "screen_context/system_desktop_actions.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

void SystemDesktopActions::setClipboardText(const QString &text)
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

void SystemDesktopActions::openUrl(const QUrl &url)
{
    QDesktopServices::openUrl(url);
}
