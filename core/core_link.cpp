#include "core_link.h"

#include "action_line.h"
#include "json_text.h"
#include "models/record/json_string.h"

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
#include <utility>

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
    constexpr qsizetype kChunk = 65536;
    QPointer<CoreLink> self(this);
    for (;;) {
        // Read straight onto the end of what is pending: a line of megabytes is not copied on
        // its way in.
        const qsizetype had = m_pending.size();
        m_pending.resize(had + kChunk);
        const ssize_t got = ::read(m_fd, m_pending.data() + had, kChunk);
        m_pending.resize(had + std::max<qsizetype>(got, 0));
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
        qsizetype searchFrom = had;
        qsizetype start = 0;
        qsizetype end;
        while ((end = m_pending.indexOf('\n', searchFrom)) >= 0) {
            if (end - start > kKeptLineBytes) {
                // A setup's line: the engine takes it apart on its job thread, in its turn, so
                // that this thread goes on answering. It gets the buffer as it lies.
                QByteArray rest = m_pending.sliced(end + 1);
                QByteArray line = std::exchange(m_pending, std::move(rest));
                line.truncate(end);
                line.remove(0, start);
                start = 0;
                searchFrom = 0;
                m_engine->handleLine(
                    std::move(line), [self](const std::string &method, const std::string &id) {
                        return self ? self->respondTo(method, id)
                                    : CoreEngine::Respond([](const CoreEngine::Reply &) {});
                    });
                if (!self)
                    return;
                continue;
            }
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
        if (got < kChunk)
            return; // drained: the next read would only say EAGAIN
    }
}

namespace {
void appendValue(std::string &out, const Json &value)
{
    if (value.is_null())
        out += "null";
    else if (value.is_boolean())
        out += value.get<bool>() ? "true" : "false";
    else if (value.is_string())
        record::appendJsonString(out, value.get_ref<const std::string &>());
    else
        out += value.dump();
}
} // namespace

CoreEngine::Respond CoreLink::respondTo(std::string method, std::string id)
{
    QPointer<CoreLink> self(this);
    return [self, method = std::move(method), id = std::move(id)](const CoreEngine::Reply &reply) {
        if (!self)
            return;
        // The envelope is written around the data rather than built as a tree: replies are
        // frequent and may be large.
        std::string text = R"({"method":)";
        record::appendJsonString(text, method);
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
    };
}

void CoreLink::handleLine(QByteArrayView line)
{
    m_lineBuffer.assign(line.data(), static_cast<size_t>(line.size()));
    std::optional<ActionLine> action = readActionLine(m_lineBuffer, m_parser);
    if (!action) {
        std::fprintf(stderr, "dropped a malformed action line of %lld bytes\n",
                     static_cast<long long>(line.size()));
        return;
    }
    CoreEngine::Respond respond = respondTo(action->method, std::move(action->id));
    m_engine->handle(action->method, std::move(action->data), std::move(respond));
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
    while (m_sent < m_output.size()) {
        const ssize_t sent = ::send(m_fd, m_output.constData() + m_sent,
                                    static_cast<size_t>(m_output.size() - m_sent), MSG_NOSIGNAL);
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
        m_sent += sent;
    }
    // What was sent goes once it is most of the buffer: a large reply is not moved up after
    // every part the socket takes.
    if (m_sent == m_output.size()) {
        m_output.clear();
        m_sent = 0;
    } else if (m_sent > m_output.size() / 2) {
        m_output.remove(0, m_sent);
        m_sent = 0;
    }
    if (m_output.capacity() > kKeptLineBytes && m_output.size() < kKeptLineBytes)
        m_output.squeeze();
    m_writeNotifier->setEnabled(!m_output.isEmpty());
}

} // namespace pelmo
