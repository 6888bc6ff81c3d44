#include "core_link.h"

#include "json_text.h"

#include <QCoreApplication>
#include <QPointer>

#include <nlohmann/json.hpp>
#include <sys/socket.h>
#include <sys/un.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <simdjson.h>
#include <unistd.h>

namespace pelmo {
namespace {
// The longest line whose buffers are kept for the next one.
constexpr qsizetype kKeptLineBytes = qsizetype(1) << 20;
} // namespace

CoreLink::CoreLink(QString socketPath, CoreEngine *engine, QObject *parent)
    : QObject(parent)
    , m_socketPath(std::move(socketPath))
    , m_engine(engine)
{
    connect(m_engine, &CoreEngine::message, this, [this](const Json &message) {
        write({{"method", "message"}, {"data", message}});
    });
    connect(m_engine, &CoreEngine::quitRequested, qApp, &QCoreApplication::quit);
}

CoreLink::~CoreLink()
{
    m_readNotifier.reset();
    m_writeNotifier.reset();
    if (m_fd >= 0)
        ::close(m_fd);
}

void CoreLink::start()
{
    const QByteArray path = m_socketPath.toLocal8Bit();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (static_cast<size_t>(path.size()) >= sizeof address.sun_path) {
        fail("path too long");
        return;
    }
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0 ||
        ::connect(m_fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 ||
        ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) | O_NONBLOCK) != 0) {
        fail(std::strerror(errno));
        return;
    }
    m_readNotifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    connect(m_readNotifier.get(), &QSocketNotifier::activated, this, &CoreLink::readAvailable);
    m_writeNotifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Write);
    m_writeNotifier->setEnabled(false);
    connect(m_writeNotifier.get(), &QSocketNotifier::activated, this, &CoreLink::flushOutput);
}

void CoreLink::fail(const char *what)
{
    std::fprintf(stderr, "socket %s: %s\n", qPrintable(m_socketPath), what);
    m_readNotifier.reset();
    m_writeNotifier.reset();
    QCoreApplication::exit(1);
}

void CoreLink::closed()
{
    // Without the application there is nothing to serve.
    m_readNotifier.reset();
    m_writeNotifier.reset();
    QCoreApplication::quit();
}

void CoreLink::readAvailable()
{
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
        if (got == 0 || (got < 0 && errno == ECONNRESET)) {
            closed();
            return;
        }
        if (got < 0) {
            if (errno == EINTR)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                fail(std::strerror(errno));
            return;
        }
        // A whole configuration is one line of megabytes: only the bytes just read can hold
        // its end, so the search does not go over the start of the line again.
        qsizetype searchFrom = m_pending.size();
        m_pending.append(buffer, got);
        qsizetype start = 0;
        qsizetype end;
        QPointer<CoreLink> self(this);
        while ((end = m_pending.indexOf('\n', searchFrom)) >= 0) {
            const auto line = QByteArrayView(m_pending).sliced(start, end - start).trimmed();
            start = end + 1;
            searchFrom = start;
            if (!line.isEmpty())
                handleLine(line);
            if (!self)
                return;
        }
        m_pending.remove(0, start);
        if (m_pending.capacity() > kKeptLineBytes && m_pending.size() < kKeptLineBytes)
            m_pending.squeeze();
        if (static_cast<size_t>(got) < sizeof buffer)
            return; // drained: the next read would only say EAGAIN
    }
}

namespace {
// "data" as the engine takes it. Requests carry null, a plain text or the JSON text of a
// parameter record; anything else is rebuilt from its own text.
Json toEngineJson(simdjson::dom::element element)
{
    using Type = simdjson::dom::element_type;
    switch (element.type()) {
    case Type::NULL_VALUE:
        return Json();
    case Type::STRING:
        return Json(std::string(element.get_string().value_unsafe()));
    case Type::BOOL:
        return Json(element.get_bool().value_unsafe());
    default:
        return parseJsonText(simdjson::minify(element));
    }
}

// Replies are frequent: the common small values are written directly, the rest dumped.
void appendQuoted(std::string &out, std::string_view text)
{
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x20 && byte < 0x80 && c != '"' && c != '\\';
    });
    if (!plain) {
        out += Json(std::string(text)).dump();
        return;
    }
    out += '"';
    out += text;
    out += '"';
}

void appendValue(std::string &out, const Json &value)
{
    if (value.is_null())
        out += "null";
    else if (value.is_boolean())
        out += value.get<bool>() ? "true" : "false";
    else if (value.is_string())
        appendQuoted(out, value.get_ref<const std::string &>());
    else
        out += value.dump();
}
} // namespace

void CoreLink::handleLine(QByteArrayView line)
{
    m_lineBuffer.assign(line.data(), static_cast<size_t>(line.size()));
    m_lineBuffer.append(simdjson::SIMDJSON_PADDING, '\0'); // the parser reads past the end
    simdjson::dom::element action;
    std::string_view methodName;
    if (m_parser.parse(m_lineBuffer.data(), static_cast<size_t>(line.size()), false).get(action) ||
        !action.is_object() || action["method"].get(methodName)) {
        std::fprintf(stderr, "dropped a malformed action line of %lld bytes\n",
                     static_cast<long long>(line.size()));
        return;
    }
    std::string method(methodName);
    // The id goes back exactly as it came; a request without one gets null.
    std::string id = "null";
    simdjson::dom::element idElement;
    if (!action["id"].get(idElement)) {
        std::string_view idText;
        if (idElement.get(idText)) {
            id = simdjson::minify(idElement);
        } else {
            id.clear();
            appendQuoted(id, idText);
        }
    }
    simdjson::dom::element dataElement;
    Json data = action["data"].get(dataElement) ? Json() : toEngineJson(dataElement);
    // A setup's line runs to megabytes: what parsing it took is let go before the setup's job
    // builds its tree, and not kept for the small lines that follow.
    if (line.size() > kKeptLineBytes) {
        m_lineBuffer = std::string();
        m_parser = simdjson::dom::parser();
    }
    QPointer<CoreLink> self(this);
    m_engine->handle(method, std::move(data),
                     [self, method, id = std::move(id)](const CoreEngine::Reply &reply) {
                         if (!self)
                             return;
                         // The envelope is written around the data rather than built as a tree:
                         // replies are frequent and may be large.
                         std::string text = R"({"method":)";
                         appendQuoted(text, method);
                         text += R"(,"data":)";
                         if (reply.dataText)
                             text += *reply.dataText;
                         else
                             appendValue(text, reply.data);
                         text += R"(,"id":)";
                         text += id;
                         text += R"(,"code":)";
                         text += std::to_string(reply.code);
                         text += '}';
                         self->writeText(text);
                     });
}

void CoreLink::write(const Json &object)
{
    writeText(object.dump());
}

void CoreLink::writeText(const std::string &text)
{
    if (m_fd < 0 || !m_readNotifier)
        return;
    m_output.append(text.data(), static_cast<qsizetype>(text.size()));
    m_output += '\n';
    // Written now rather than on the next turn of the event loop: replies are small and the
    // application waits for them.
    if (!m_writeNotifier->isEnabled())
        flushOutput();
}

void CoreLink::flushOutput()
{
    while (!m_output.isEmpty()) {
        const ssize_t sent =
            ::send(m_fd, m_output.constData(), static_cast<size_t>(m_output.size()), MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                break;
            if (errno == EPIPE || errno == ECONNRESET)
                closed();
            else
                fail(std::strerror(errno));
            return;
        }
        m_output.remove(0, sent);
    }
    m_writeNotifier->setEnabled(!m_output.isEmpty());
}

} // namespace pelmo
