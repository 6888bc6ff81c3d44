/*
 * Fallbacks for a platform that does not override these calls.
 */
#include "controller/controller_platform.h"

#include "common/net/network_interface_ext.h"

#include <QTimer>

#include <stdexcept>

QCoro::Task<> ControllerPlatform::setWakelockEnabled(bool)
{
    // The co_return below is never reached but makes this a coroutine, so the exception is stored
    // in the task and thrown where it is awaited.
    throw std::runtime_error("keeping the screen awake is not available here");
    co_return;
}

void ControllerPlatform::setClipboardText(const QString &) {}

Brightness ControllerPlatform::platformBrightness() const
{
    return Brightness::light;
}

void ControllerPlatform::afterNextFrame(std::function<void()> callback)
{
    QTimer::singleShot(0, std::move(callback));
}

QString ControllerPlatform::localIpAddress() const
{
    return NetworkInterfaceExt::getLocalIpAddress();
}
