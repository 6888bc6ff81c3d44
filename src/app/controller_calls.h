#pragma once

#include <QCoro/QCoroTask>

#include <functional>

class AppController;

// How the screens' sources reach the controller, which is made only after the first frame:
// `controller` gives it once it exists, else null.
namespace controller_calls {

using ControllerAccess = std::function<AppController *()>;
using Operation = std::function<QCoro::Task<>()>;

// Runs the operation through the controller's safeRun, its failures shown; false when it
// failed or when there is no controller yet.
QCoro::Task<bool> runSafely(ControllerAccess controller, Operation operation);

} // namespace controller_calls
