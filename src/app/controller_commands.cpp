/*
 * Turns the screens' commands into calls on the controller and its parts. Each command that needs
 * the controller asks the accessor for it at the time of the call, so one issued before the
 * controller exists does nothing, or returns false where it has a result. Some commands are
 * awaited by the caller, while others are started detached under a log tag and report nothing
 * back. The subscription import and the crash command work without the controller.
 */
#include "app/controller_commands.h"

#include "common/async/detached_task.h"
#include "common/profiles/panel_subscription.h"
#include "controller/app_controller.h"
#include "controller/data_clearing.h"
#include "controller/delay_tester.h"
#include "controller/mode_operations.h"
#include "controller/provider_operations.h"
#include "controller/proxy_groups.h"
#include "controller/update_check.h"
#include "controller/wakelock_keeper.h"

#include <QPointer>

// `controller` must hold a callable, because the methods call it without testing it; it may return
// null. `panelImport` may be null, and importing then reports a failure.
ControllerCommands::ControllerCommands(ControllerAccess controller, ValueCell<FixedList<Log>> &logs,
                                       PanelSubscriptionImport *panelImport)
    : m_controller(std::move(controller))
    , m_exporter(logs)
    , m_panelImport(panelImport)
{
}

QCoro::Task<bool> ControllerCommands::safeRun(std::function<QCoro::Task<>()> operation)
{
    AppController *c = m_controller();
    if (!c)
        co_return false;
    auto run = c->safeRun<void>(std::move(operation), {.silence = false});
    const std::optional<bool> done = co_await std::move(run);
    // Only the presence of a value counts as success: an operation that returns nothing has no
    // verdict of its own, so an empty optional means it did not complete.
    co_return done.has_value();
}

QCoro::Task<> ControllerCommands::applyProfile(bool silence)
{
    // With no controller the task finishes at once, and the caller cannot tell this from a profile
    // that was applied.
    if (AppController *c = m_controller())
        co_await c->applyProfile(silence);
}

void ControllerCommands::applyProfileDebounce()
{
    if (AppController *c = m_controller())
        c->applyProfileDebounce();
}

void ControllerCommands::updateStatus(bool start)
{
    if (AppController *c = m_controller())
        startDetached(c->updateStatus(start), QStringLiteral("[Start]"));
}

void ControllerCommands::changeMode(Mode mode)
{
    if (AppController *c = m_controller())
        c->modes().changeMode(mode);
}

void ControllerCommands::toggleWakelock()
{
    if (AppController *c = m_controller())
        startDetached(c->wakelock().toggle(), QStringLiteral("[WakeLock]"));
}

QCoro::Task<> ControllerCommands::updateClashConfig()
{
    if (AppController *c = m_controller())
        co_await c->updateClashConfig();
}

void ControllerCommands::updateClashConfigDebounce()
{
    if (AppController *c = m_controller())
        c->updateClashConfigDebounce();
}

QCoro::Task<bool> ControllerCommands::exportLogs(QString path)
{
    AppController *c = m_controller();
    if (!c)
        co_return false;
    // The lambda holds a pointer to this object's exporter but its own copy of the path, so this
    // object must stay alive until the export ends.
    LogExporter *exporter = &m_exporter;
    auto run = c->safeRun<bool>([exporter, path] { return exporter->exportLogs(path); },
                                {.needLoading = true});
    const std::optional<bool> written = co_await std::move(run);
    // Two kinds of failure become false here: an empty optional when the run failed, and a
    // contained false from the exporter. Testing has_value() instead would report the second as
    // success.
    co_return written.value_or(false);
}

QCoro::Task<bool> ControllerCommands::restartCore()
{
    // A QPointer turns null when the controller is destroyed, so the lambda can test it again when
    // it runs instead of using a dangling pointer.
    QPointer<AppController> c = m_controller();
    if (!c)
        co_return false;
    auto run = c->safeRun<void>(
        [c]() -> QCoro::Task<> {
            if (c)
                co_await c->restartCore();
        },
        {.needLoading = true, .silence = true});
    const std::optional<bool> done = co_await std::move(run);
    co_return done.has_value();
}

void ControllerCommands::checkForUpdate()
{
    QPointer<AppController> c = m_controller();
    if (!c)
        return;
    // The check runs detached, so the lambda carries its own guarded pointer and does not rely on
    // this call's locals, which are gone once the method returns.
    startDetached(c->safeRun<void>(
                      [c]() -> QCoro::Task<> {
                          if (c)
                              co_await c->updates().manualCheck();
                      },
                      {.needLoading = true}),
                  QStringLiteral("[Update]"));
}

void ControllerCommands::refreshProvider(const QString &name)
{
    if (AppController *c = m_controller())
        startDetached(c->providers().refresh(name), QStringLiteral("[Providers]"));
}

void ControllerCommands::refreshAllProviders()
{
    if (AppController *c = m_controller())
        startDetached(c->providers().refreshAll(), QStringLiteral("[Providers]"));
}

void ControllerCommands::sideLoadProvider(const QString &name, const QString &filePath)
{
    if (AppController *c = m_controller())
        startDetached(c->providers().sideLoad(name, filePath), QStringLiteral("[Providers]"));
}

void ControllerCommands::changeProxy(const QString &group, const QString &proxy)
{
    if (AppController *c = m_controller())
        c->groups().changeProxyDebounce(group, proxy);
}

QCoro::Task<> ControllerCommands::delayTest(std::vector<QString> names, std::optional<QString> url)
{
    AppController *c = m_controller();
    if (!c)
        co_return;
    // Both arguments are this coroutine's own copies, so they can be moved on to the tester.
    auto task = c->delays().delayTest(std::move(names), std::move(url));
    co_await std::move(task);
}

void ControllerCommands::proxyDelayTest(const QString &name, const std::optional<QString> &url)
{
    if (AppController *c = m_controller())
        startDetached(c->delays().proxyDelayTest(name, url), QStringLiteral("[Delay]"));
}

QCoro::Task<SubscriptionImport>
ControllerCommands::importSubscription(std::shared_ptr<CancelToken> cancel)
{
    // A missing importer is reported as a failure with a text, not as a cancellation, so the
    // caller can tell the two apart.
    if (!m_panelImport)
        co_return SubscriptionImport{.failure = QStringLiteral("no panel import")};
    const PanelSubscriptionImport::Outcome outcome =
        co_await m_panelImport->importSubscription(std::move(cancel));
    // The fields are filled by position, so this order must match the declaration of
    // SubscriptionImport.
    co_return SubscriptionImport{outcome.imported, outcome.cancelled, outcome.failure};
}

void ControllerCommands::clearData()
{
    if (AppController *c = m_controller())
        startDetached(c->clearing().handleClear(), QStringLiteral("[Clear]"));
}

void ControllerCommands::crash(const QString &reason)
{
    // qFatal ends the process after logging the message. Passing the reason through "%s" keeps
    // percent signs in it literal: "50%d" is printed as it stands, not read as a format.
    qFatal("%s", qPrintable(reason));
}
