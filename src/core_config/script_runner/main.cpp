// tavrix-script-runner: runs one user script for the application, in a process of its own so
// that whatever the script does (loops, blocking waits, native work that cannot be
// interrupted, unbounded memory) can be ended from outside by ending the process.
//
// Standard input: one line, the request {"script": <text>, "config": <object>, "resultValues":
// <number>, "resultBytes": <number>}; before it, the line {"preload": <object>} may give the
// configuration ahead, and the request then says "preloaded": true instead of "config".
// Standard output: lines. The result's members, each as {"key":value} after a "+", as soon as
// each is written; a long array is written in parts: its member line holds its first
// elements, and each following line "&" and [elements...] adds the next ones to it. Then one
// JSON object: {"result": {}} for the object of those members,
// {"result": null} when `main` returned null or undefined, or {"error": <text>} with what the
// user is shown (members before it are void). The application reads each line as it comes.
// The result is bounded where it is made: it may hold at most "resultValues" JSON values,
// counted in the text the engine writes (a value the result reaches twice counts twice), and
// its text at most "resultBytes" bytes. Past either bound the answer is an error: the
// application never reads the expansion of a small object shared many times, and this process
// writes it only within its own memory limit.
// The application sets this process's CPU and memory limits and ends it at its deadline. It
// may start the runner ahead of the script, which then waits for its request with the engine
// up; with --seconds=N the runner ends itself N + 1 seconds after its request is in.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <JavaScriptCore/JavaScript.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>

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

// Writes the answer, its parts one after the other, and the line break that ends it.
void answer(std::initializer_list<QByteArrayView> parts)
{
    for (const QByteArrayView part : parts)
        std::fwrite(part.data(), 1, static_cast<std::size_t>(part.size()), stdout);
    std::fputc('\n', stdout);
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
    answer({"{\"error\":", view(quoted.get()).toUtf8(), "}"});
    return 0;
}

// Standard input, line by line; a line may be megabytes.
class LineReader {
public:
    // The next line without its break; the rest of the input at its end; nothing after that.
    std::optional<QByteArray> next()
    {
        for (;;) {
            const qsizetype at = m_buffer.indexOf('\n', m_scanned);
            if (at >= 0) {
                QByteArray line;
                if (at + 1 == m_buffer.size()) {
                    line = std::move(m_buffer);
                    line.chop(1);
                    m_buffer = QByteArray();
                } else {
                    line = m_buffer.left(at);
                    m_buffer.remove(0, at + 1);
                }
                m_scanned = 0;
                return line;
            }
            m_scanned = m_buffer.size();
            if (m_ended) {
                if (m_buffer.isEmpty())
                    return std::nullopt;
                m_scanned = 0;
                return std::exchange(m_buffer, QByteArray());
            }
            readMore();
        }
    }

private:
    void readMore()
    {
        constexpr qsizetype kRead = qsizetype(1) << 20;
        const qsizetype used = m_buffer.size();
        m_buffer.resize(used + kRead);
        const ssize_t got = ::read(STDIN_FILENO, m_buffer.data() + used, kRead);
        m_buffer.resize(used + std::max<qsizetype>(got, 0));
        m_ended = got <= 0;
    }

    QByteArray m_buffer;
    qsizetype m_scanned = 0;
    bool m_ended = false;
};

// A JSON text read by the engine. It is handed over as UTF-16, which the engine keeps as it
// is; its UTF-8 reader is its slowest way in.
JSValueRef parsed(JSContextRef context, const QByteArray &text)
{
    const QString wide = QString::fromUtf8(text);
    JsString json(JSStringCreateWithCharacters(reinterpret_cast<const JSChar *>(wide.utf16()),
                                               static_cast<std::size_t>(wide.size())));
    return JSValueMakeFromJSONString(context, json.get());
}

// The JSON values a compact JSON text holds: every member or element of a container is one,
// and the text itself one more. Each comma outside strings parts two values of a container,
// and each container that is not empty holds one value more than its commas.
qint64 valueCount(QStringView text)
{
    qint64 values = 1;
    bool inString = false;
    for (qsizetype i = 0, end = text.size(); i < end; ++i) {
        const char16_t c = text[i].unicode();
        if (inString) {
            if (c == u'\\')
                ++i;
            else if (c == u'"')
                inString = false;
        } else if (c == u'"') {
            inString = true;
        } else {
            const bool opensFilled = (c == u'[' || c == u'{') && i + 1 < end &&
                                     text[i + 1] != u']' && text[i + 1] != u'}';
            if (c == u',' || opensFilled)
                ++values;
        }
    }
    return values;
}

// The global the configuration is handed over in, hidden from enumeration.
const char *const kConfigName = "__tavrixConfig";

// Evaluated before the user's script, over the built-ins as they are then: writes the result
// member by member, as JSON.stringify(result) would write it, handing each member's text
// {"key":value} to `emit`; an array of more than `kPart` elements goes as its first elements,
// then its next ones as [elements...] to `emitMore`, so that the application reads one part
// while the next is written. Gives false when the result, after its toJSON, is no object to
// write members of.
const char *const kMemberWriter = R"((function () {
  'use strict';
  const kPart = 128;
  const keys = Object.keys;
  const stringify = JSON.stringify;
  const create = Object.create;
  const isArray = Array.isArray;
  const slice = Function.prototype.call.bind(Array.prototype.slice);
  const tagOf = Function.prototype.call.bind(Object.prototype.toString);
  const boxed = ['[object Number]', '[object String]', '[object Boolean]', '[object BigInt]'];
  return function (result, emit, emitMore) {
    if (typeof result.toJSON === 'function')
      result = result.toJSON('');
    if (result === null || typeof result !== 'object' || isArray(result) ||
        boxed.indexOf(tagOf(result)) >= 0)
      return false;
    const names = keys(result);
    for (let i = 0; i < names.length; i++) {
      const holder = create(null);
      const value = result[names[i]];
      const length = isArray(value) && typeof value.toJSON !== 'function' ? value.length : 0;
      if (length <= kPart) {
        holder[names[i]] = value;
        const text = stringify(holder);
        if (text !== '{}')
          emit(text);
        continue;
      }
      holder[names[i]] = slice(value, 0, kPart);
      emit(stringify(holder));
      for (let at = kPart; at < length; at += kPart)
        emitMore(stringify(slice(value, at, at + kPart)));
    }
    return true;
  };
})())";

// What the result's members add up to while they are written, against its bounds.
struct ResultBounds {
    double valueLimit = 0;
    double byteLimit = 0;
    qint64 values = 1; // the result itself
    qint64 bytes = 2;  // its braces
    qint64 members = 0;
    bool tooMany = false;
    bool tooLarge = false;
};
ResultBounds g_bounds;

// Counts one part of the result's text against the bounds and writes it as a line of its own,
// `mark` and the text; past a bound it throws, which ends the writing. A member's part
// {"key":value} adds its value; a further part [elements...] of an array adds its elements,
// and a comma before them.
JSValueRef emitPart(JSContextRef context, size_t count, const JSValueRef arguments[],
                    JSValueRef *exception, char mark)
{
    JsString text(count > 0 ? JSValueToStringCopy(context, arguments[0], exception) : nullptr);
    if (!text)
        return JSValueMakeUndefined(context);
    const QStringView part = view(text.get());
    const QByteArray line = part.toUtf8();
    const bool member = mark == '+';
    g_bounds.values += valueCount(part) - 1;
    g_bounds.bytes += line.size() - 2 + (!member || g_bounds.members > 0 ? 1 : 0);
    if (member)
        ++g_bounds.members;
    g_bounds.tooMany = static_cast<double>(g_bounds.values) > g_bounds.valueLimit;
    g_bounds.tooLarge = static_cast<double>(g_bounds.bytes) > g_bounds.byteLimit;
    if (g_bounds.tooMany || g_bounds.tooLarge) {
        *exception = JSValueMakeNull(context);
        return JSValueMakeUndefined(context);
    }
    std::fputc(mark, stdout);
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    return JSValueMakeUndefined(context);
}

// emit(text): a member, {"key":value}.
JSValueRef emitMember(JSContextRef context, JSObjectRef, JSObjectRef, size_t count,
                      const JSValueRef arguments[], JSValueRef *exception)
{
    return emitPart(context, count, arguments, exception, '+');
}

// emitMore(text): the next elements of the last member's array, [elements...].
JSValueRef emitElements(JSContextRef context, JSObjectRef, JSObjectRef, size_t count,
                        const JSValueRef arguments[], JSValueRef *exception)
{
    return emitPart(context, count, arguments, exception, '&');
}

// The member writer, kept out of the script's reach.
JSObjectRef memberWriter(JSContextRef context)
{
    JsString source(JSStringCreateWithUTF8CString(kMemberWriter));
    JSValueRef ignored = nullptr;
    JSValueRef writer = JSEvaluateScript(context, source.get(), nullptr, nullptr, 1, &ignored);
    JSObjectRef function = writer ? JSValueToObject(context, writer, &ignored) : nullptr;
    if (function)
        JSValueProtect(context, function);
    return function;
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

// Runs the request in `line`. Its configuration is the one given ahead when it says so.
int run(JSGlobalContextRef context, JSObjectRef writer, const QByteArray &line,
        JSValueRef givenAhead)
{
    const char *const notAnObject = "ERROR: main must return the configuration object";
    JSValueRef request = parsed(context, line);
    JSValueRef script = property(context, request, "script");
    JSValueRef preloaded = property(context, request, "preloaded");
    JSValueRef config =
        preloaded && JSValueIsBoolean(context, preloaded) && JSValueToBoolean(context, preloaded)
            ? givenAhead
            : property(context, request, "config");
    const double valueLimit = numberProperty(context, request, "resultValues");
    const double byteLimit = numberProperty(context, request, "resultBytes");
    if (!script || !JSValueIsString(context, script) || !config ||
        !JSValueIsObject(context, config) || valueLimit < 1 || byteLimit < 1 || !writer)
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
        answer({"{\"result\":null}"});
        return 0;
    }
    JSValueRef ignored = nullptr;
    JSObjectRef object =
        JSValueIsObject(context, result) ? JSValueToObject(context, result, &ignored) : nullptr;
    if (!object || JSValueIsArray(context, result) || JSObjectIsFunction(context, object) ||
        isThenable(context, result))
        return fail(context, QString::fromLatin1(notAnObject));
    // The result is written member by member, each as soon as it is ready, so that the
    // application reads one while the next is written. The writer is the engine's own, which
    // the script cannot replace: it writes what getters and toJSON give, and every place the
    // result reaches a shared value, each time.
    g_bounds = ResultBounds{valueLimit, byteLimit};
    const JSValueRef arguments[] = {
        result, JSObjectMakeFunctionWithCallback(context, nullptr, emitMember),
        JSObjectMakeFunctionWithCallback(context, nullptr, emitElements)};
    JSValueRef written = JSObjectCallAsFunction(context, writer, nullptr, 3, arguments, &exception);
    if (g_bounds.tooMany) {
        return fail(context,
                    QStringLiteral("ERROR: the script's result holds more than %1 values (a value "
                                   "it reaches more than once counts each time); the "
                                   "configuration was not changed")
                        .arg(static_cast<qint64>(valueLimit)));
    }
    if (g_bounds.tooLarge) {
        return fail(context, QStringLiteral("ERROR: the script's result is larger than the %1 "
                                            "allowed; the configuration was not changed")
                                 .arg(sizeText(static_cast<qint64>(byteLimit))));
    }
    if (exception)
        return fail(context, exceptionText(context, exception));
    if (!written || !JSValueToBoolean(context, written))
        return fail(context, QString::fromLatin1(notAnObject));
    answer({"{\"result\":{}}"});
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

// The request and the result are megabytes; through pipes of the default 64 KiB each would
// take dozens of turns of the application's event loop, which a busy machine makes slow.
void widenPipes()
{
#ifdef F_SETPIPE_SZ
    constexpr int kPipeSize = 1 << 20;
    fcntl(STDIN_FILENO, F_SETPIPE_SZ, kPipeSize);
    fcntl(STDOUT_FILENO, F_SETPIPE_SZ, kPipeSize);
#endif
}

const char *const kMemoryOption = "--memory=";
const char *const kPreloadStart = "{\"preload\":";
const char *const kDeadlineOption = "--seconds=";

// The number after `option` when `argument` starts with it.
std::optional<unsigned long long> optionValue(const char *argument, const char *option)
{
    const std::size_t length = std::strlen(option);
    if (std::strncmp(argument, option, length) != 0)
        return std::nullopt;
    return std::strtoull(argument + length, nullptr, 10);
}

// The CPU limit the application set covers the engine's start and a configuration given
// ahead; the script's own time starts with its request: from here it may use its deadline and
// a second more, and no more than the limit already set.
void limitCpuFromNow(unsigned deadlineSeconds)
{
    rusage used{};
    rlimit cpu{};
    if (getrusage(RUSAGE_SELF, &used) != 0 || getrlimit(RLIMIT_CPU, &cpu) != 0)
        return;
    const rlim_t spent = static_cast<rlim_t>(used.ru_utime.tv_sec + used.ru_stime.tv_sec) + 1;
    const rlim_t soft = std::min<rlim_t>(cpu.rlim_max, spent + deadlineSeconds + 1);
    cpu.rlim_cur = soft;
    cpu.rlim_max = std::min<rlim_t>(cpu.rlim_max, soft + 1);
    setrlimit(RLIMIT_CPU, &cpu);
}

} // namespace

// Everything up to reading the request is done first, so that a runner started ahead of its
// script has the engine standing when the request comes.
int main(int argc, char *argv[])
{
    widenPipes();
    JSGlobalContextRef context = JSGlobalContextCreate(nullptr);
    unsigned deadlineSeconds = 0;
    for (int i = 1; i < argc; ++i) {
        if (const auto allowance = optionValue(argv[i], kMemoryOption))
            capMemoryGrowth(*allowance);
        else if (const auto seconds = optionValue(argv[i], kDeadlineOption))
            deadlineSeconds = static_cast<unsigned>(*seconds);
    }
    const JSObjectRef writer = memberWriter(context);
    LineReader input;
    std::optional<QByteArray> line = input.next();
    // A configuration given ahead is read while the runner waits for its script.
    JSValueRef givenAhead = nullptr;
    if (line && line->startsWith(kPreloadStart)) {
        givenAhead = property(context, parsed(context, *line), "preload");
        if (givenAhead)
            JSValueProtect(context, givenAhead);
        line = input.next();
    }
    if (deadlineSeconds > 0) {
        alarm(deadlineSeconds + 1);
        limitCpuFromNow(deadlineSeconds);
    }
    const int code =
        line ? run(context, writer, *line, givenAhead)
             : fail(context, QStringLiteral("ERROR: the script could not be handed over"));
    // The process ends here: the engine's heap goes with it, unreleased.
    std::_Exit(code);
}
