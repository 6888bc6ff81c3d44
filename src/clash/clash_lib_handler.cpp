/*
 * Runs core actions inside the application's process by calling the native library and waiting for
 * the text it posts back. Each action opens a port, starts waiting on it, and then passes the
 * port's number to the library with C copies of its arguments. The library answers through the
 * posting function handed over in the constructor, which routes the text to the port with that
 * number.
 */
#include "clash/clash_lib_handler.h"

#include "clash/clash_log.h"
#include "common/base/common_print.h"
#include "models/json_parse.h"

#include <QCoro/QCoroSignal>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace {
// A C copy of a text, owned by the application and freed right after the call.
struct CString {
    // strdup copies the bytes before the temporary UTF-8 array ends with this expression. The copy
    // stops at the first NUL character in the text.
    explicit CString(const QString &text)
        : data(::strdup(text.toUtf8().constData()))
    {
    }
    ~CString() { std::free(data); }
    // Two copies would free the same memory twice.
    CString(const CString &) = delete;
    CString &operator=(const CString &) = delete;
    char *data;
};

// A plain function, so the library can call it through a C pointer. The context is the port
// registry given in the constructor, and the text is copied into a QString before returning.
bool postText(void *context, long long port, const char *text)
{
    auto *ports = static_cast<NativePortRegistry *>(context);
    return ports->post(port, QString::fromUtf8(text));
}
} // namespace

ClashLibHandler::ClashLibHandler(const QString &libraryName, QObject *parent)
    : QObject(parent)
    , m_lib(libraryName)
    , m_clashFFI(m_lib)
{
    if (!m_lib.load()) {
        CommonPrint::log(lcClash(),
                         QStringLiteral("ClashLibHandler: failed to load libclash.so: ") +
                             m_lib.errorString());
        throw std::invalid_argument(
            "The native core library libclash.so is missing: build it with the core library "
            "step of the mobile build before starting the VPN service");
    }
    // Kept in a member because the library receives its address, which has to outlast the
    // constructor.
    m_api = ClashNativeApi{&m_ports, &postText};
    m_clashFFI.initNativeApiBridge(&m_api);
}

ClashLibHandler::~ClashLibHandler() = default;

std::unique_ptr<NativeMessagePort> ClashLibHandler::openPort()
{
    return std::make_unique<NativeMessagePort>(m_ports);
}

// Takes over the port, so it stays open exactly as long as this coroutine. No text within the
// reply limit makes the wait return empty, and the caller gets an exception.
QCoro::Task<QString> ClashLibHandler::awaitReply(std::unique_ptr<NativeMessagePort> port)
{
    // Only the first text counts; the port closes with it, so later posts find nothing.
    auto reply = qCoro(port.get(), &NativeMessagePort::received, m_replyLimit);
    auto text = co_await reply;
    if (!text)
        throw std::runtime_error("the native core did not answer");
    QString answer = *text;
    co_return answer;
}

QCoro::Task<QString> ClashLibHandler::invokeAction(QString action)
{
    auto port = openPort();
    // Read before the port is moved away on the next line.
    const qint64 number = port->number();
    // The task starts at once and is already listening when the library is called, so a reply
    // posted during that call is not missed.
    auto reply = awaitReply(std::move(port));
    {
        // The block frees the C copy before the wait below, which can last up to the reply limit.
        CString text(action);
        m_clashFFI.invokeAction(text.data, number);
    }
    co_return co_await reply;
}

QCoro::Task<QString> ClashLibHandler::quickStart(InitParams initParams, SetupParams setupParams,
                                                 CoreState state)
{
    auto port = openPort();
    const qint64 number = port->number();
    // Listening starts before the call, as in invokeAction().
    auto reply = awaitReply(std::move(port));
    {
        CString init(QString::fromStdString(toJson(initParams).dump()));
        CString setup(QString::fromStdString(toJson(setupParams).dump()));
        CString coreState(QString::fromStdString(toJson(state).dump()));
        m_clashFFI.quickStart(init.data, setup.data, coreState.data, number);
    }
    co_return co_await reply;
}

QCoro::Task<bool> ClashLibHandler::startListener()
{
    m_clashFFI.startListener();
    co_return true;
}

void ClashLibHandler::attachMessagePort(qint64 port)
{
    m_clashFFI.attachMessagePort(port);
}

AndroidVpnOptions ClashLibHandler::getAndroidVpnOptions()
{
    char *raw = m_clashFFI.getAndroidVpnOptions();
    // Copied first, because the library's own free function releases the string below. A null
    // pointer becomes an empty text and is not freed.
    const QString text = raw ? QString::fromUtf8(raw) : QString();
    if (raw)
        m_clashFFI.freeCString(raw);
    return record::readValue<AndroidVpnOptions>(record::JsonValue(parseJson(text.toStdString())));
}

void ClashLibHandler::updateDns(const QString &dns)
{
    CString text(dns);
    m_clashFFI.updateDns(text.data);
}
