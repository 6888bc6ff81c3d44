#pragma once

#include <QString>
#include <QVariant>

#include <QCoro/QCoroTask>

#include <functional>
#include <stdexcept>

// One call over a platform channel: a method name and its arguments (a map with text keys, a
// text, or nothing).
struct MethodCall {
    QString method;
    QVariant arguments;
};

// How the receiving side answered a call.
struct MethodResult {
    enum class Kind { success, notImplemented, error };

    Kind kind = Kind::success;
    QVariant value;       // success: the answer (invalid: nothing)
    QString errorMessage; // error

    static MethodResult success(QVariant value = {})
    {
        return {Kind::success, std::move(value), {}};
    }
    static MethodResult notImplemented() { return {Kind::notImplemented, {}, {}}; }
    static MethodResult error(QString message) { return {Kind::error, {}, std::move(message)}; }
    bool operator==(const MethodResult &) const = default;
};

// The native side answered a call with an error, or does not implement the method.
class PlatformChannelError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A named channel between the application and the native half of a platform plug-in. Calls to
// native go to the native handler; calls from native go to the application's handler. Without a
// handler on the receiving side a call is answered as not implemented.
class PlatformChannel {
public:
    using Handler = std::function<QCoro::Task<MethodResult>(MethodCall call)>;

    explicit PlatformChannel(QString name)
        : m_name(std::move(name))
    {
    }

    const QString &name() const { return m_name; }

    // The native half (set by the platform's implementation of the plug-in).
    void setNativeHandler(Handler handler) { m_native = std::move(handler); }
    // The application's half.
    void setMethodCallHandler(Handler handler) { m_application = std::move(handler); }
    bool hasMethodCallHandler() const { return bool(m_application); }

    // A call to native: its answer (invalid for nothing). Throws PlatformChannelError when the
    // native half answers with an error or does not implement the method.
    QCoro::Task<QVariant> invokeMethod(QString method, QVariant arguments = {});
    // A call from native, answered by the application's handler.
    QCoro::Task<MethodResult> callFromNative(MethodCall call);

private:
    QString m_name;
    Handler m_native;
    Handler m_application;
};
