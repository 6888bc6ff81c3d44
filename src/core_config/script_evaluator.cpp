#include "core_config/script_evaluator.h"

#include "models/json_parse.h"

#include <QScopeGuard>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

#include <JavaScriptCore/JavaScript.h>

#include <exception>
#include <memory>
#include <string>
#include <utility>

// The execution time limit of a context group. The library exports it, but its public headers
// leave it out.
extern "C" {
typedef bool (*JSShouldTerminateCallback)(JSContextRef ctx, void *context);
JS_EXPORT void JSContextGroupSetExecutionTimeLimit(JSContextGroupRef group, double limit,
                                                   JSShouldTerminateCallback callback,
                                                   void *context);
}

namespace {

struct StringReleaser {
    void operator()(OpaqueJSString *string) const { JSStringRelease(string); }
};
using JsString = std::unique_ptr<OpaqueJSString, StringReleaser>;

JsString jsString(const char *text)
{
    return JsString(JSStringCreateWithUTF8CString(text));
}

QString toQString(JSStringRef string)
{
    if (!string)
        return {};
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(JSStringGetCharactersPtr(string)),
                              static_cast<qsizetype>(JSStringGetLength(string)));
}

// The text form of a value, as String(value) gives it; empty when that fails.
QString valueText(JSContextRef context, JSValueRef value)
{
    JSValueRef ignored = nullptr;
    JsString text(JSValueToStringCopy(context, value, &ignored));
    return toQString(text.get());
}

JSValueRef property(JSContextRef context, JSValueRef object, const char *name)
{
    if (!object || !JSValueIsObject(context, object))
        return nullptr;
    JSValueRef ignored = nullptr;
    JSObjectRef target = JSValueToObject(context, object, &ignored);
    if (!target)
        return nullptr;
    JSValueRef value = JSObjectGetProperty(context, target, jsString(name).get(), &ignored);
    return ignored ? nullptr : value;
}

// "ERROR: <message> \n  at <stack>": what the user sees of an exception the script raised.
QString exceptionText(JSContextRef context, JSValueRef exception)
{
    JSValueRef message = property(context, exception, "message");
    const QString messageText = message && !JSValueIsUndefined(context, message)
                                    ? valueText(context, message)
                                    : valueText(context, exception);
    JSValueRef stack = property(context, exception, "stack");
    const QString stackText =
        stack && !JSValueIsUndefined(context, stack) ? valueText(context, stack) : QString();
    return QStringLiteral("ERROR: ") + messageText + QStringLiteral(" \n  at ") + stackText;
}

bool isThenable(JSContextRef context, JSValueRef value)
{
    JSValueRef then = property(context, value, "then");
    if (!then || !JSValueIsObject(context, then))
        return false;
    JSValueRef ignored = nullptr;
    JSObjectRef function = JSValueToObject(context, then, &ignored);
    return function && JSObjectIsFunction(context, function);
}

struct Deadline {
    bool reached = false;
};

bool stopAtDeadline(JSContextRef, void *data)
{
    static_cast<Deadline *>(data)->reached = true;
    return true;
}

QString limitText(std::chrono::milliseconds limit)
{
    return QString::number(static_cast<double>(limit.count()) / 1000.0) + QStringLiteral(" s");
}

} // namespace

std::optional<Json> ScriptEvaluator::evaluate(const QString &content, const Json &config,
                                              std::chrono::milliseconds limit)
{
    // The script defines `main`; the configuration is handed to it as an object literal.
    std::string source = "      ";
    source += content.toStdString();
    source += "\n      main(";
    source += config.dump(-1, ' ', false, Json::error_handler_t::replace);
    source += ")\n    ";

    Deadline deadline;
    JSContextGroupRef group = JSContextGroupCreate();
    JSContextGroupSetExecutionTimeLimit(group, static_cast<double>(limit.count()) / 1000.0,
                                        &stopAtDeadline, &deadline);
    JSGlobalContextRef context = JSGlobalContextCreateInGroup(group, nullptr);
    const auto release = qScopeGuard([&] {
        JSGlobalContextRelease(context);
        JSContextGroupRelease(group);
    });

    JSValueRef exception = nullptr;
    JSValueRef result =
        JSEvaluateScript(context, jsString(source.c_str()).get(), nullptr, nullptr, 1, &exception);
    if (deadline.reached)
        throw Error(QStringLiteral("ERROR: the script did not finish within %1 and was stopped")
                        .arg(limitText(limit))
                        .toStdString());
    if (exception)
        throw Error(exceptionText(context, exception).toStdString());
    if (!result || JSValueIsUndefined(context, result) || JSValueIsNull(context, result))
        return std::nullopt;

    JSValueRef ignored = nullptr;
    JSObjectRef object =
        JSValueIsObject(context, result) ? JSValueToObject(context, result, &ignored) : nullptr;
    if (!object || JSValueIsArray(context, result) || JSObjectIsFunction(context, object) ||
        isThenable(context, result))
        throw Error("ERROR: main must return the configuration object");

    JsString text(JSValueCreateJSONString(context, result, 0, &exception));
    if (exception)
        throw Error(exceptionText(context, exception).toStdString());
    if (!text)
        throw Error("ERROR: main must return the configuration object");
    Json parsed = parseJson(toQString(text.get()).toStdString());
    if (!parsed.is_object())
        throw Error("ERROR: main must return the configuration object");
    return parsed;
}

QCoro::Task<std::optional<Json>> ScriptEvaluator::evaluateAsync(QString content, Json config,
                                                                std::chrono::milliseconds limit)
{
    struct Outcome {
        std::optional<Json> value;
        std::exception_ptr failure;
    };
    auto running = QtConcurrent::run(
        [content = std::move(content), config = std::move(config), limit]() -> Outcome {
            Outcome outcome;
            try {
                outcome.value = evaluate(content, config, limit);
            } catch (...) {
                outcome.failure = std::current_exception();
            }
            return outcome;
        });
    Outcome outcome = co_await std::move(running);
    if (outcome.failure)
        std::rethrow_exception(outcome.failure);
    co_return std::move(outcome.value);
}
