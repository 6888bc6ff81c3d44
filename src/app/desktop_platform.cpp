/*
 * Carries out the controller's requests to the desktop by passing them to helpers for the system
 * proxy, DNS, launch at login, keep-awake, core authorisation and the core link. The constructor
 * builds the helpers around one command runner, while the window, the tray and the tray callback
 * are handed in later and may be absent, so their users check for them. Failures of authorisation,
 * launch at login and proxy removal are logged here. The exit steps are separate calls, with
 * exitProcess ending the run.
 */
#include "app/desktop_platform.h"

#include "clash/clash_core.h"
#include "clash/clash_service.h"
#include "common/async/timings.h"
#include "common/base/app_path.h"
#include "common/base/common_print.h"
#include "common/desktop/app_window.h"
#include "common/desktop/system_tray.h"
#include "common/platform/auto_launch.h"
#include "common/platform/keep_awake.h"
#include "common/platform/launch_at_startup.h"
#include "common/platform/macos_tool_paths.h"
#include "common/platform/process_command_runner.h"
#include "controller/app_secure_store.h"
#include "proxy/core_authorisation.h"
#include "proxy/mac_dns.h"
#include "proxy/serial_proxy_platform.h"
#include "proxy/system_proxy.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPalette>
#include <QQuickWindow>
#include <QTimer>

// The runner's environment is taken from m_settings, because the parameter has already been moved
// from. This relies on m_settings being declared before m_runner. The helpers hold the runner by
// reference and are declared after it, so they are destroyed first.
DesktopPlatform::DesktopPlatform(Settings settings, ClashCore &core,
                                 std::shared_ptr<AppSecureStore> secrets)
    : m_settings(std::move(settings))
    , m_core(core)
    , m_secrets(std::move(secrets))
    , m_runner(std::make_unique<ProcessCommandRunner>(
          MacosToolPaths::environmentFor(m_settings.homeDir)))
{
    const MacosToolPaths tools = MacosToolPaths::platformDefault();
    m_macDns = std::make_unique<MacDns>(
        *m_runner, tools, QDir(m_settings.homeDir).filePath(QStringLiteral("dns.json")));
    m_systemProxy = std::make_unique<SystemProxy>(*m_runner, tools.networksetup);
    m_serialProxy = std::make_unique<SerialProxyPlatform>(*m_systemProxy);
    m_launchAtStartup = LaunchAtStartup::platformDefault(m_settings.appName,
                                                         QCoreApplication::applicationFilePath());
    // launchAtStartup can be null; then there is no AutoLaunch either, hasAutoLaunch() answers
    // false and the launch calls do nothing.
    if (m_launchAtStartup)
        m_autoLaunch = std::make_unique<AutoLaunch>(*m_launchAtStartup);
    m_authorisation =
        std::make_unique<CoreAuthorisation>(*m_runner, tools, AppPath::instance().corePath());
    m_keepAwake = std::make_unique<KeepAwake>(
        m_settings.appName.isEmpty() ? QStringLiteral("App") : m_settings.appName,
        QStringLiteral("The user asked to keep the screen awake"));
}

QCoro::Task<AuthorizeCode> DesktopPlatform::authorizeCore()
{
    // A thrown std::exception becomes the error code, so the caller handles it like any other
    // failed authorisation.
    try {
        co_return co_await m_authorisation->authorizeCore();
    } catch (const std::exception &error) {
        CommonPrint::log(QStringLiteral("[TUN] the core cannot be authorised: ") +
                         QString::fromUtf8(error.what()));
        co_return AuthorizeCode::error;
    }
}

QCoro::Task<> DesktopPlatform::restartCoreProcess()
{
    // Only a ClashService can be restarted; with any other core interface the task finishes
    // without doing anything.
    if (auto *service = dynamic_cast<ClashService *>(m_core.clashInterface()))
        co_await service->reStart();
}

bool DesktopPlatform::coreProcessEnded() const
{
    const auto *service = dynamic_cast<const ClashService *>(m_core.clashInterface());
    return service && service->hasEnded();
}

// Defaulted here and not in the header, since the unique_ptr members need the complete types that
// only this file includes.
DesktopPlatform::~DesktopPlatform() = default;

void DesktopPlatform::setWindow(AppWindow *window)
{
    // Not owned: the QPointer turns null when the window is destroyed, which the window methods
    // below take as having none.
    m_window = window;
}

ProxyPlatform *DesktopPlatform::systemProxy() const
{
    return m_serialProxy.get();
}

void DesktopPlatform::setTray(SystemTray *tray)
{
    m_tray = tray;
}

QCoro::Task<bool> DesktopPlatform::isWakelockEnabled()
{
    const bool held = co_await m_keepAwake->isHeld();
    co_return held;
}

QCoro::Task<> DesktopPlatform::setWakelockEnabled(bool enabled)
{
    if (enabled)
        co_await m_keepAwake->enable();
    else
        co_await m_keepAwake->disable();
}

void DesktopPlatform::updateTray()
{
    if (m_trayUpdate)
        m_trayUpdate();
}

bool DesktopPlatform::hasAutoLaunch() const
{
    return m_autoLaunch != nullptr;
}

void DesktopPlatform::setLightLauncherIcon(bool light)
{
    if (m_launchAtStartup)
        m_launchAtStartup->setLightIcon(light);
}

void DesktopPlatform::updateAutoLaunch(bool enabled)
{
    if (!m_autoLaunch)
        return;
    // A failure is logged and goes no further, so the caller cannot tell from this call that the
    // change did not take effect.
    try {
        m_autoLaunch->updateStatus(enabled);
    } catch (const std::exception &error) {
        CommonPrint::log(QStringLiteral("[AutoLaunch] ") + QString::fromUtf8(error.what()));
    }
}

std::optional<bool> DesktopPlatform::isWindowVisible() const
{
    // No value means there is no window at all, which differs from false for a window that is
    // hidden.
    if (!m_window)
        return std::nullopt;
    return m_window->isVisible();
}

void DesktopPlatform::showWindow()
{
    if (m_window)
        m_window->show();
}

void DesktopPlatform::hideWindow()
{
    if (m_window)
        m_window->hide();
}

QCoro::Task<> DesktopPlatform::restoreDns()
{
    co_await m_macDns->updateDns(true);
}

QCoro::Task<> DesktopPlatform::updateDns(bool restore)
{
    co_await m_macDns->updateDns(restore);
}

QCoro::Task<> DesktopPlatform::stopSystemProxy()
{
    // Goes through the same serial wrapper that systemProxy() hands out, so this removal cannot
    // overlap a run started there.
    const bool stopped = co_await m_serialProxy->stopProxy();
    if (!stopped)
        CommonPrint::log(
            QStringLiteral("[Proxy] the system proxy could not be removed everywhere"));
}

QCoro::Task<> DesktopPlatform::destroyCoreLink()
{
    // The link ends first because rmdir removes only an empty folder.
    co_await m_core.destroy();
    // The socket's folder is private to this process: it goes with the socket.
    const QString folder = QFileInfo(m_settings.socketPath).absolutePath();
    // The name check keeps the removal to folders made for the socket:
    // "/tmp/TavrixSocket_1/core.sock" gives "/tmp/TavrixSocket_1", which qualifies, while
    // "/tmp/core.sock" gives "/tmp", which is left alone.
    if (!m_settings.socketPath.isEmpty() &&
        QFileInfo(folder).fileName().startsWith(QStringLiteral("TavrixSocket_")))
        QDir().rmdir(folder);
}

QCoro::Task<> DesktopPlatform::settleSecrets()
{
    // The local shared_ptr keeps the store alive while the coroutine is suspended.
    if (auto secrets = m_secrets)
        co_await secrets->settle(Timings::current().keychainQuit);
}

void DesktopPlatform::exitProcess()
{
    if (m_exited)
        return;
    // Set before the window or tray is touched, so a second call, even one made from within
    // close(), returns at once.
    m_exited = true;
    // The system is back as it was: the next start has nothing to put back.
    if (!m_settings.runMarker.isEmpty())
        QFile::remove(m_settings.runMarker);
    // With a window, closing it is the last step here; the tray and the event loop are ended
    // directly only without one.
    if (m_window) {
        m_window->close();
        return;
    }
    if (m_tray)
        m_tray->destroy();
    QCoreApplication::exit(0);
}

void DesktopPlatform::deletePreferencesFile()
{
    if (QFile::exists(m_settings.preferencesFile))
        QFile::remove(m_settings.preferencesFile);
}

void DesktopPlatform::setClipboardText(const QString &text)
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

Brightness DesktopPlatform::platformBrightness() const
{
    // The desktop's palette follows its light or dark appearance.
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    // Lightness runs from 0 to 255 and the split is at the middle: a window colour of #202020 has
    // 32 and counts as dark, #f0f0f0 has 240 and counts as light, and exactly 128 is light.
    return window.lightness() < 128 ? Brightness::dark : Brightness::light;
}

void DesktopPlatform::afterNextFrame(std::function<void()> callback)
{
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        auto *quick = qobject_cast<QQuickWindow *>(window);
        if (!quick || !quick->isVisible())
            continue;
        // The window is also the receiver, so the callback runs in the window's thread even if the
        // render thread emits the signal, and it is dropped if the window is destroyed first. The
        // connection ends after one frame. Moving the callback inside the loop is sound because
        // the loop returns right after.
        QObject::connect(quick, &QQuickWindow::frameSwapped, quick, std::move(callback),
                         Qt::SingleShotConnection);
        // An idle window may not draw again by itself, so a frame is requested to make the signal
        // come.
        quick->update();
        return;
    }
    // Nothing is drawn while the window is hidden: the callback runs at once.
    QTimer::singleShot(0, std::move(callback));
}
