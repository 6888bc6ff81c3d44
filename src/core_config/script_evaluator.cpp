#include "core_config/script_evaluator.h"

#include "core_config/jsc_library.h"
#include "models/json_parse.h"

#include <QScopeGuard>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

#include <nlohmann/json.hpp>

#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace {

// The library, once evaluate() has loaded it.
const JscLibrary &jsc()
{
    return *JscLibrary::get();
}

// The global the configuration is handed over in, hidden from enumeration.
const char *const kConfigName = "__tavrixConfig";

struct StringReleaser {
    void operator()(OpaqueJSString *string) const { jsc().JSStringRelease(string); }
};
using JsString = std::unique_ptr<OpaqueJSString, StringReleaser>;

JsString jsString(const char *text)
{
    return JsString(jsc().JSStringCreateWithUTF8CString(text));
}

QString toQString(JSStringRef string)
{
    if (!string)
        return {};
    return QString::fromUtf16(
        reinterpret_cast<const char16_t *>(jsc().JSStringGetCharactersPtr(string)),
        static_cast<qsizetype>(jsc().JSStringGetLength(string)));
}

// The text as UTF-8. Read as UTF-16 and converted here: the engine's own conversion to
// UTF-8 is a plain loop, several times slower on a configuration's megabytes.
QByteArray utf8(JSStringRef string)
{
    const QStringView text(
        reinterpret_cast<const char16_t *>(jsc().JSStringGetCharactersPtr(string)),
        static_cast<qsizetype>(jsc().JSStringGetLength(string)));
    return text.toUtf8();
}

// The text form of a value, as String(value) gives it; empty when that fails.
QString valueText(JSContextRef context, JSValueRef value)
{
    JSValueRef ignored = nullptr;
    JsString text(jsc().JSValueToStringCopy(context, value, &ignored));
    return toQString(text.get());
}

JSValueRef property(JSContextRef context, JSValueRef object, const char *name)
{
    if (!object || !jsc().JSValueIsObject(context, object))
        return nullptr;
    JSValueRef ignored = nullptr;
    JSObjectRef target = jsc().JSValueToObject(context, object, &ignored);
    if (!target)
        return nullptr;
    JSValueRef value = jsc().JSObjectGetProperty(context, target, jsString(name).get(), &ignored);
    return ignored ? nullptr : value;
}

// "ERROR: <message> \n  at <stack>": what the user sees of an exception the script raised.
QString exceptionText(JSContextRef context, JSValueRef exception)
{
    JSValueRef message = property(context, exception, "message");
    const QString messageText = message && !jsc().JSValueIsUndefined(context, message)
                                    ? valueText(context, message)
                                    : valueText(context, exception);
    JSValueRef stack = property(context, exception, "stack");
    const QString stackText =
        stack && !jsc().JSValueIsUndefined(context, stack) ? valueText(context, stack) : QString();
    return QStringLiteral("ERROR: ") + messageText + QStringLiteral(" \n  at ") + stackText;
}

bool isThenable(JSContextRef context, JSValueRef value)
{
    JSValueRef then = property(context, value, "then");
    if (!then || !jsc().JSValueIsObject(context, then))
        return false;
    JSValueRef ignored = nullptr;
    JSObjectRef function = jsc().JSValueToObject(context, then, &ignored);
    return function && jsc().JSObjectIsFunction(context, function);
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

struct ScriptEvaluator::Engine {
    std::mutex mutex;
    JSContextGroupRef group = nullptr;
    Deadline deadline;

    Engine() = default;
    Engine(const Engine &) = delete;
    Engine &operator=(const Engine &) = delete;
    ~Engine()
    {
        if (group)
            jsc().JSContextGroupRelease(group);
    }
};

ScriptEvaluator::ScriptEvaluator()
    : m_engine(std::make_shared<Engine>())
{
}

ScriptEvaluator::~ScriptEvaluator() = default;

Json ScriptEvaluator::evaluate(const QString &content, Json config, std::chrono::milliseconds limit)
{
    // The script defines `main` and is called with the configuration. The configuration goes
    // in as a parsed value rather than as a literal in the source: the engine parses JSON
    // many times faster than a program text of the same size.
    std::string source = "      ";
    source += content.toStdString();
    source += "\n      main(globalThis.";
    source += kConfigName;
    source += ")\n    ";

    QString unavailable;
    if (!JscLibrary::get(&unavailable))
        throw Error(
            ("ERROR: the JavaScript engine could not be loaded: " + unavailable).toStdString());

    // Scripts take the engine in turn: its time limit belongs to the one running.
    Engine &engine = *m_engine;
    std::unique_lock turn(engine.mutex);
    if (!engine.group)
        engine.group = jsc().JSContextGroupCreate();
    JSContextGroupRef group = engine.group;
    Deadline &deadline = engine.deadline;
    deadline.reached = false;
    jsc().JSContextGroupSetExecutionTimeLimit(group, static_cast<double>(limit.count()) / 1000.0,
                                              &stopAtDeadline, &deadline);
    JSGlobalContextRef context = jsc().JSGlobalContextCreateInGroup(group, nullptr);
    // The configuration handed in, once the script's result has taken its place.
    auto spent = std::make_shared<Json>();
    const auto release = qScopeGuard([&] {
        jsc().JSContextGroupClearExecutionTimeLimit(group);
        // An engine that stopped a script is left behind whole.
        JSContextGroupRef retired = nullptr;
        if (deadline.reached) {
            retired = group;
            engine.group = nullptr;
        }
        // Dropping the script's context and freeing the old configuration take about as
        // long as the script itself: they go on after the result has been handed back.
        QThreadPool::globalInstance()->start([context, retired, spent] {
            jsc().JSGlobalContextRelease(context);
            if (retired)
                jsc().JSContextGroupRelease(retired);
            *spent = Json();
        });
    });

    // Handed over as UTF-16, which the engine keeps as it is; converting from UTF-8 is the
    // engine's slowest way in.
    const QString wide =
        QString::fromStdString(config.dump(-1, ' ', false, Json::error_handler_t::replace));
    JsString json(jsc().JSStringCreateWithCharacters(reinterpret_cast<const JSChar *>(wide.utf16()),
                                                     static_cast<std::size_t>(wide.size())));
    JSValueRef exception = nullptr;
    JSValueRef argument = jsc().JSValueMakeFromJSONString(context, json.get());
    if (!argument)
        throw Error("ERROR: the configuration could not be handed to the script");
    jsc().JSObjectSetProperty(context, jsc().JSContextGetGlobalObject(context),
                              jsString(kConfigName).get(), argument,
                              kJSPropertyAttributeDontEnum | kJSPropertyAttributeReadOnly, nullptr);
    JSValueRef result = jsc().JSEvaluateScript(context, jsString(source.c_str()).get(), nullptr,
                                               nullptr, 1, &exception);
    if (deadline.reached)
        throw Error(QStringLiteral("ERROR: the script did not finish within %1 and was stopped")
                        .arg(limitText(limit))
                        .toStdString());
    if (exception)
        throw Error(exceptionText(context, exception).toStdString());
    if (!result || jsc().JSValueIsUndefined(context, result) ||
        jsc().JSValueIsNull(context, result))
        return config;

    JSValueRef ignored = nullptr;
    JSObjectRef object = jsc().JSValueIsObject(context, result)
                             ? jsc().JSValueToObject(context, result, &ignored)
                             : nullptr;
    if (!object || jsc().JSValueIsArray(context, result) ||
        jsc().JSObjectIsFunction(context, object) || isThenable(context, result))
        throw Error("ERROR: main must return the configuration object");

    JsString text(jsc().JSValueCreateJSONString(context, result, 0, &exception));
    if (exception)
        throw Error(exceptionText(context, exception).toStdString());
    if (!text)
        throw Error("ERROR: main must return the configuration object");
    const QByteArray returned = utf8(text.get());
    Json parsed = parseJson(std::string_view(returned.constData(), returned.size()));
    if (!parsed.is_object())
        throw Error("ERROR: main must return the configuration object");
    *spent = std::move(config);
    return parsed;
}

QCoro::Task<Json> ScriptEvaluator::evaluateAsync(std::shared_ptr<ScriptEvaluator> evaluator,
                                                 QString content, Json config,
                                                 std::chrono::milliseconds limit)
{
    // The future hands its result out by copy: the configuration travels behind a pointer.
    struct Outcome {
        std::shared_ptr<Json> value;
        std::exception_ptr failure;
    };
    auto running =
        QtConcurrent::run([evaluator = std::move(evaluator), content = std::move(content),
                           config = std::move(config), limit]() mutable -> Outcome {
            Outcome outcome;
            try {
                outcome.value =
                    std::make_shared<Json>(evaluator->evaluate(content, std::move(config), limit));
            } catch (...) {
                outcome.failure = std::current_exception();
            }
            return outcome;
        });
    Outcome outcome = co_await std::move(running);
    if (outcome.failure)
        std::rethrow_exception(outcome.failure);
    co_return std::move(*outcome.value);
}
