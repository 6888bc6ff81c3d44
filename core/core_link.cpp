#include "core_link.h"

#include <QCoreApplication>
#include <QPointer>

#include <cstdio>

namespace pelmo {

CoreLink::CoreLink(QString socketPath, CoreEngine *engine, QObject *parent)
    : QObject(parent)
    , m_socketPath(std::move(socketPath))
    , m_engine(engine)
{
    connect(&m_socket, &QLocalSocket::readyRead, this, &CoreLink::readLines);
    // Without the application there is nothing to serve.
    connect(&m_socket, &QLocalSocket::disconnected, qApp, &QCoreApplication::quit);
    connect(&m_socket, &QLocalSocket::errorOccurred, this, [this](QLocalSocket::LocalSocketError) {
        std::fprintf(stderr, "socket %s: %s\n", qPrintable(m_socketPath),
                     qPrintable(m_socket.errorString()));
        QCoreApplication::exit(1);
    });
    connect(m_engine, &CoreEngine::message, this, [this](const Json &message) {
        write({{"method", "message"}, {"data", message}});
    });
    connect(m_engine, &CoreEngine::quitRequested, qApp, &QCoreApplication::quit);
}

void CoreLink::start()
{
    m_socket.connectToServer(m_socketPath);
}

void CoreLink::readLines()
{
    m_pending += m_socket.readAll();
    qsizetype start = 0;
    qsizetype end;
    while ((end = m_pending.indexOf('\n', start)) >= 0) {
        const QByteArray line = m_pending.mid(start, end - start).trimmed();
        start = end + 1;
        if (!line.isEmpty())
            handleLine(line);
    }
    m_pending.remove(0, start);
}

void CoreLink::handleLine(const QByteArray &line)
{
    const auto action = Json::parse(line.toStdString(), nullptr, false);
    if (action.is_discarded() || !action.is_object() || !action.contains("method") ||
        !action["method"].is_string()) {
        std::fprintf(stderr, "dropped a malformed action line of %lld bytes\n",
                     static_cast<long long>(line.size()));
        return;
    }
    const auto method = action["method"].get<std::string>();
    const Json id = action.value("id", Json());
    QPointer<CoreLink> self(this);
    m_engine->handle(method, action.value("data", Json()),
                     [self, method, id](CoreEngine::Reply reply) {
                         if (!self)
                             return;
                         self->write({{"method", method},
                                      {"data", std::move(reply.data)},
                                      {"id", id},
                                      {"code", reply.code}});
                     });
}

void CoreLink::write(const Json &object)
{
    if (m_socket.state() != QLocalSocket::ConnectedState)
        return;
    m_socket.write(QByteArray::fromStdString(object.dump() + "\n"));
    // Written now rather than on the next turn of the event loop: replies are small and the
    // application waits for them.
    m_socket.flush();
}

} // namespace pelmo
