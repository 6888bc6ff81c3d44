// tavrix-script-runner: runs one user script for the application, in a process of its own so
// that whatever the script does (loops, blocking waits, native work that cannot be
// interrupted, unbounded memory) can be ended from outside by ending the process.
//
// Standard input: one JSON object {"script": <text>, "config": <object>, "resultValues":
// <number>, "resultBytes": <number>}.
// Standard output: one JSON object, {"result": <object or null>} with what `main` returned
// (null for null or undefined), or {"error": <text>} with what the user is shown.
// The result is bounded where it is made: it may hold at most "resultValues" JSON values,
// counted as they are written out (a value the result reaches twice counts twice), and its
// text at most "resultBytes" bytes. Past either bound the answer is an error, so neither this
// process nor the application ever holds the expansion of a small object shared many times.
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

// An error text is cut here already: a script can throw a message of any size, and the
// application shows a few thousand characters of it at most.
constexpr qsizetype kErrorTextLimit = 65536;

// {"error": text}, the text escaped by the engine's own JSON writer.
int fail(JSContextRef context, QString text)
{
    if (text.size() > kErrorTextLimit) {
        qsizetype kept = kErrorTextLimit;
        if (text.at(kept - 1).isHighSurrogate())
            --kept;
        text.truncate(kept);
        text += QStringLiteral("…");
    }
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

// Evaluated before the user's script: JSON.stringify as it is at the start, with a replacer
// that counts every value it is called for and stops the writing past the limit by throwing
// the sentinel. The replacer sees each value as it is written (after getters and toJSON ran),
// so what is counted is what would be written, however the script builds or disguises it.
const char *const kBoundedWriter = R"((function () {
  'use strict';
  const stringify = JSON.stringify;
  const tooMany = Object.freeze({});
  const write = function (value, limit) {
    let count = 0;
    return stringify(value, function (key, item) {
      if (++count > limit) throw tooMany;
      return item;
    });
  };
  return [write, tooMany];
})())";

// The bounded writer, kept out of the script's reach: the script cannot replace or see it.
struct BoundedWriter {
    JSObjectRef write = nullptr;
    JSValueRef tooMany = nullptr;
};

BoundedWriter boundedWriter(JSContextRef context)
{
    JsString source(JSStringCreateWithUTF8CString(kBoundedWriter));
    JSValueRef ignored = nullptr;
    JSValueRef pair = JSEvaluateScript(context, source.get(), nullptr, nullptr, 1, &ignored);
    JSObjectRef list = pair ? JSValueToObject(context, pair, &ignored) : nullptr;
    if (!list)
        return {};
    BoundedWriter writer;
    JSValueRef write = JSObjectGetPropertyAtIndex(context, list, 0, &ignored);
    writer.write = write ? JSValueToObject(context, write, &ignored) : nullptr;
    writer.tooMany = JSObjectGetPropertyAtIndex(context, list, 1, &ignored);
    JSValueProtect(context, write);
    JSValueProtect(context, writer.tooMany);
    return writer;
}

// "64 MiB", or the bytes when the size is no whole number of MiB.
QString sizeText(qint64 bytes)
{
    constexpr qint64 mib = qint64(1) << 20;
    if (bytes >= mib && bytes % mib == 0)
        return QString::number(bytes / mib) + QStringLiteral(" MiB");
    return QString::number(bytes) + QStringLiteral(" bytes");
}

double numberProperty(JSContextRef context, JSValueRef object, const char *name)
{
    JSValueRef value = property(context, object, name);
    if (!value || !JSValueIsNumber(context, value))
        return 0;
    JSValueRef ignored = nullptr;
    return JSValueToNumber(context, value, &ignored);
}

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
    const double valueLimit = numberProperty(context, request, "resultValues");
    const double byteLimit = numberProperty(context, request, "resultBytes");
    const BoundedWriter writer = boundedWriter(context);
    if (!script || !JSValueIsString(context, script) || !config ||
        !JSValueIsObject(context, config) || valueLimit < 1 || byteLimit < 1 || !writer.write)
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
    const JSValueRef arguments[] = {result, JSValueMakeNumber(context, valueLimit)};
    JSValueRef written =
        JSObjectCallAsFunction(context, writer.write, nullptr, 2, arguments, &exception);
    if (exception && JSValueIsStrictEqual(context, exception, writer.tooMany)) {
        return fail(context,
                    QStringLiteral("ERROR: the script's result holds more than %1 values (a value "
                                   "it reaches more than once counts each time); the "
                                   "configuration was not changed")
                        .arg(static_cast<qint64>(valueLimit)));
    }
    if (exception)
        return fail(context, exceptionText(context, exception));
    if (!written || !JSValueIsString(context, written))
        return fail(context, QString::fromLatin1(notAnObject));
    const QByteArray prefix = "{\"result\":";
    QByteArray out = prefix;
    {
        JsString text(JSValueToStringCopy(context, written, &exception));
        out += view(text.get()).toUtf8();
    }
    if (static_cast<double>(out.size() - prefix.size()) > byteLimit) {
        return fail(context, QStringLiteral("ERROR: the script's result is larger than the %1 "
                                            "allowed; the configuration was not changed")
                                 .arg(sizeText(static_cast<qint64>(byteLimit))));
    }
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
