#include "app/controller_calls.h"

#include "controller/app_controller.h"

#include <stdexcept>

namespace controller_calls {

AppController &require(const ControllerAccess &controller)
{
    AppController *c = controller ? controller() : nullptr;
    if (!c)
        throw std::runtime_error("the application is still starting");
    return *c;
}

QCoro::Task<bool> runSafely(ControllerAccess controller, Operation operation)
{
    AppController *c = controller ? controller() : nullptr;
    if (!c)
        co_return false;
    auto run = c->safeRun<void>(std::move(operation), {.silence = false});
    const auto done = co_await std::move(run);
    co_return done.has_value();
}

std::function<QCoro::Task<bool>(Operation)> safeRun(ControllerAccess controller)
{
    return [controller = std::move(controller)](Operation operation) {
        return runSafely(controller, std::move(operation));
    };
}

} // namespace controller_calls
