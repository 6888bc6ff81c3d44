/*
 * An empty accessor and a null controller both give false without running the operation; otherwise
 * the result tells only whether safeRun returned a value.
 */
#include "app/controller_calls.h"

#include "controller/app_controller.h"

namespace controller_calls {

QCoro::Task<bool> runSafely(ControllerAccess controller, Operation operation)
{
    AppController *c = controller ? controller() : nullptr;
    if (!c)
        co_return false;
    auto run = c->safeRun<void>(std::move(operation), {.silence = false});
    const auto done = co_await std::move(run);
    co_return done.has_value();
}

} // namespace controller_calls
