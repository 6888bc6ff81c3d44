// tavrix-script-runner: runs one user script for the application, in a process of its own so
// that whatever the script does (loops, blocking waits, native work that cannot be
// interrupted, unbounded memory) can be ended from outside by ending the process.
//
// Standard input: one JSON object {"script": <text>, "config": <object>}.
// Standard output: one JSON object, {"result": <object or null>} with what `main` returned
// (null for null or undefined), or {"error": <text>} with what the user is shown.
// The application sets this process's CPU and memory limits and ends it at its deadline.
#include <QByteArray>
#include <QString>
#include <QStringView>

#include <JavaScriptCore/JavaScript.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

struct StringReleaser {
    void operator()(OpaqueJSString *string) const { JSStringRelease(string); }
};
using JsString = std::unique_ptr<OpaqueJSString, StringReleaser>;

JsString jsString(const char *text)
{
    return JsString(JSStringCreateWithUTF8CString(text));
}

QStringView view(JSStringRef string)
{
    if (!string)
        return {};
    return {reinterpret_cast<const char16_t *>(JSStringGetCharactersPtr(string)),
            static_cast<qsizetype>(JSStringGetLength(string))};
}

// The text form of a value, as String(value) gives it; empty when that fails.
QString valueText(JSContextRef context, JSValueRef value)
{
    JSValueRef ignored = nullptr;
    JsString text(JSValueToStringCopy(context, value, &ignored));
    return view(text.get()).toString();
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

bool isPresent(JSContextRef context, JSValueRef value)
{
    return value && !JSValueIsUndefined(context, value);
}

// "ERROR: <message> \n  at <stack>": what the user sees of an exception the script raised.
QString exceptionText(JSContextRef context, JSValueRef exception)
{
    JSValueRef message = property(context, exception, "message");
    const QString messageText =
        isPresent(context, message) ? valueText(context, message) : valueText(context, exception);
    JSValueRef stack = property(context, exception, "stack");
    const QString stackText = isPresent(context, stack) ? valueText(context, stack) : QString();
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

void write(const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

// {"error": text}, the text escaped by the engine's own JSON writer.
int fail(JSContextRef context, const QString &text)
{
    JsString wide(JSStringCreateWithCharacters(reinterpret_cast<const JSChar *>(text.utf16()),
                                               static_cast<std::size_t>(text.size())));
    JSValueRef ignored = nullptr;
    JsString quoted(
        JSValueCreateJSONString(context, JSValueMakeString(context, wide.get()), 0, &ignored));
    write("{\"error\":" + view(quoted.get()).toUtf8() + "}");
    return 0;
}

QByteArray readAll(std::FILE *input)
{
    QByteArray bytes;
    char chunk[1 << 16];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, input)) > 0;)
        bytes.append(chunk, static_cast<qsizetype>(got));
    return bytes;
}

// The global the configuration is handed over in, hidden from enumeration.
const char *const kConfigName = "__tavrixConfig";

int run(JSGlobalContextRef context)
{
    const char *const notAnObject = "ERROR: main must return the configuration object";
    // Read as UTF-16, which the engine keeps as it is; its UTF-8 reader is its slowest way in.
    const QString input = QString::fromUtf8(readAll(stdin));
    JsString json(JSStringCreateWithCharacters(reinterpret_cast<const JSChar *>(input.utf16()),
                                               static_cast<std::size_t>(input.size())));
    JSValueRef request = JSValueMakeFromJSONString(context, json.get());
    JSValueRef script = property(context, request, "script");
    JSValueRef config = property(context, request, "config");
    if (!script || !JSValueIsString(context, script) || !config ||
        !JSValueIsObject(context, config))
        return fail(context, QStringLiteral("ERROR: the script could not be handed over"));

    // The script defines `main` and is called with the configuration, which goes in as a
    // parsed value rather than as a literal in the source: the engine parses JSON many times
    // faster than a program text of the same size.
    const QString source = QStringLiteral("      ") + valueText(context, script) +
                           QStringLiteral("\n      main(globalThis.") + QLatin1String(kConfigName) +
                           QStringLiteral(")\n    ");
    JSObjectSetProperty(context, JSContextGetGlobalObject(context), jsString(kConfigName).get(),
                        config, kJSPropertyAttributeDontEnum | kJSPropertyAttributeReadOnly,
                        nullptr);
    JsString program(JSStringCreateWithCharacters(reinterpret_cast<const JSChar *>(source.utf16()),
                                                  static_cast<std::size_t>(source.size())));
    JSValueRef exception = nullptr;
    JSValueRef result = JSEvaluateScript(context, program.get(), nullptr, nullptr, 1, &exception);
    if (exception)
        return fail(context, exceptionText(context, exception));
    if (!result || JSValueIsUndefined(context, result) || JSValueIsNull(context, result)) {
        write("{\"result\":null}");
        return 0;
    }
    JSValueRef ignored = nullptr;
    JSObjectRef object =
        JSValueIsObject(context, result) ? JSValueToObject(context, result, &ignored) : nullptr;
    if (!object || JSValueIsArray(context, result) || JSObjectIsFunction(context, object) ||
        isThenable(context, result))
        return fail(context, QString::fromLatin1(notAnObject));
    JsString text(JSValueCreateJSONString(context, result, 0, &exception));
    if (exception)
        return fail(context, exceptionText(context, exception));
    if (!text)
        return fail(context, QString::fromLatin1(notAnObject));
    QByteArray out = "{\"result\":";
    out += view(text.get()).toUtf8();
    out += '}';
    write(out);
    return 0;
}

// The engine reserves gigabytes of address space up front, most of which it never uses.
// Once it stands, what the script may add on top is capped: the address space now in use plus
// `allowance` bytes.
void capMemoryGrowth(unsigned long long allowance)
{
#ifdef __linux__
    std::FILE *statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return;
    unsigned long long pages = 0;
    const bool read = std::fscanf(statm, "%llu", &pages) == 1;
    std::fclose(statm);
    if (!read)
        return;
    const auto inUse = pages * static_cast<unsigned long long>(sysconf(_SC_PAGESIZE));
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0)
        return;
    const rlim_t capped = static_cast<rlim_t>(inUse + allowance);
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < capped)
        return;
    limit.rlim_cur = capped;
    limit.rlim_max = capped;
    setrlimit(RLIMIT_AS, &limit);
#else
    (void)allowance;
#endif
}

const char *const kMemoryOption = "--memory=";

} // namespace

int main(int argc, char *argv[])
{
    JSGlobalContextRef context = JSGlobalContextCreate(nullptr);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kMemoryOption, std::strlen(kMemoryOption)) == 0)
            capMemoryGrowth(std::strtoull(argv[i] + std::strlen(kMemoryOption), nullptr, 10));
    }
    const int code = run(context);
    // The process ends here: the engine's heap goes with it, unreleased.
    std::_Exit(code);
}
