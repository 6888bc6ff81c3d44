#pragma once

#include <QCoro/QCoroTask>

#include <functional>

class AppController;

// How the screens' sources reach the controller, which is made only after the first frame:
// `controller` gives it once it exists, else null.
namespace controller_calls {

using ControllerAccess = std::function<AppController *()>;
using Operation = std::function<QCoro::Task<>()>;

// The controller; throws while the application is still starting.
AppController &require(const ControllerAccess &controller);

// Runs the operation through the controller's safeRun, its failures shown; false when it
// failed or when there is no controller yet.
QCoro::Task<bool> runSafely(ControllerAccess controller, Operation operation);

// runSafely for a source that is handed a function.
std::function<QCoro::Task<bool>(Operation)> safeRun(ControllerAccess controller);

} // namespace controller_calls
