#include "app/controller_commands.h"

#include "common/async/detached_task.h"
#include "controller/app_controller.h"
#include "controller/data_clearing.h"
#include "controller/update_check.h"

#include <QPointer>

ControllerCommands::ControllerCommands(controller_calls::ControllerAccess controller)
    : m_controller(std::move(controller))
{
}

QCoro::Task<> ControllerCommands::applyProfile(bool silence)
{
    if (AppController *c = m_controller())
        co_await c->applyProfile(silence);
}

void ControllerCommands::applyProfileDebounce()
{
    if (AppController *c = m_controller())
        c->applyProfileDebounce();
}

QCoro::Task<> ControllerCommands::updateClashConfig()
{
    if (AppController *c = m_controller())
        co_await c->updateClashConfig();
}

QCoro::Task<bool> ControllerCommands::restartCore()
{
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
    startDetached(c->safeRun<void>(
                      [c]() -> QCoro::Task<> {
                          if (c)
                              co_await c->updates().manualCheck();
                      },
                      {.needLoading = true}),
                  QStringLiteral("[Update]"));
}

void ControllerCommands::clearData()
{
    if (AppController *c = m_controller())
        startDetached(c->clearing().handleClear(), QStringLiteral("[Clear]"));
}

void ControllerCommands::crash(const QString &reason)
{
    qFatal("%s", qPrintable(reason));
}
