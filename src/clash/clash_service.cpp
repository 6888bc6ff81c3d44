#include "clash/clash_service.h"

#include "common/common_print.h"
#include "common/detached_task.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QStringDecoder>

#include <stdexcept>

ClashService::ClashService(Settings settings, Notifier notifier, QObject *parent)
    : QObject(parent)
    , m_settings(std::move(settings))
    , m_notifier(std::move(notifier))
    , m_connection(std::make_shared<ConnectionSlot>())
{
    connect(&m_server, &QLocalServer::newConnection, this, &ClashService::acceptConnections);
}

ClashService::~ClashService() = default;

void ClashService::startAll()
{
    initServer();
    startDetached(reStart(), QStringLiteral("[ClashService] start"));
}

void ClashService::initServer()
{
    if (m_serverReady)
        return;
    deleteSocketFile();
    // Only this user may connect: the socket carries the whole configuration.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server.listen(m_settings.socketPath)) {
        m_bindError = m_server.errorString();
        reportError(m_bindError, false);
        return;
    }
    m_serverReady = true;
}

QCoro::Task<bool> ClashService::preload()
{
    if (!m_serverReady)
        throw std::runtime_error("core socket is not bound: " + m_bindError.toStdString());
    co_return true;
}

QCoro::Task<> ClashService::reStart()
{
    if (m_isRestarting)
        co_return;
    m_isRestarting = true;
    struct Reset {
        bool &flag;
        ~Reset() { flag = false; }
    } reset{m_isRestarting};

    // Messages sent from now on wait for the new core's connection.
    m_connection = std::make_shared<ConnectionSlot>();
    if (m_process)
        co_await shutdown();
    co_await preload();

    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("SAFE_PATHS"), m_settings.homeDir);
    auto process = std::make_unique<ChildProcess>();
    process->start(m_settings.corePath, {m_server.fullServerName()}, environment);
    connect(process.get(), &ChildProcess::standardErrorChunk, this, [](const QByteArray &chunk) {
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString text = decoder.decode(chunk);
        if (!decoder.hasError() && !text.isEmpty())
            CommonPrint::log(text);
    });
    m_process = std::move(process);
}

void ClashService::sendMessage(const QByteArray &text)
{
    const auto slot = m_connection;
    if (slot->socket && slot->socket->state() == QLocalSocket::ConnectedState) {
        slot->socket->write(text + '\n');
        return;
    }
    slot->queued << text;
}

QCoro::Task<bool> ClashService::shutdown()
{
    destroySocket();
    if (m_process) {
        m_process->terminate();
        m_process.reset();
    }
    co_return true;
}

QCoro::Task<bool> ClashService::destroy()
{
    if (m_serverReady) {
        m_server.close();
        m_serverReady = false;
    }
    deleteSocketFile();
    co_return true;
}

bool ClashService::isConnected() const
{
    return m_connection->socket && m_connection->socket->state() == QLocalSocket::ConnectedState;
}

void ClashService::acceptConnections()
{
    while (QLocalSocket *socket = m_server.nextPendingConnection()) {
        destroySocket();
        // The newest connection is the one in use; what was queued for it goes out now.
        auto slot = m_connection;
        slot->socket = socket;
        auto *framer = new LineFramer;
        connect(socket, &QObject::destroyed, [framer] { delete framer; });
        connect(socket, &QLocalSocket::readyRead, this,
                [this, socket, framer] { readFrom(socket, framer); });
        connect(socket, &QLocalSocket::errorOccurred, this, [this, socket] {
            if (socket->error() != QLocalSocket::PeerClosedError)
                reportError(socket->errorString(), true);
        });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        for (const auto &text : std::as_const(slot->queued))
            socket->write(text + '\n');
        slot->queued.clear();
        emit coreConnected();
    }
}

void ClashService::destroySocket()
{
    if (!m_connection->socket)
        return;
    QPointer<QLocalSocket> socket = m_connection->socket;
    m_connection = std::make_shared<ConnectionSlot>();
    socket->disconnectFromServer();
    if (socket)
        socket->deleteLater();
}

void ClashService::deleteSocketFile()
{
    if (QFile::exists(m_settings.socketPath))
        QFile::remove(m_settings.socketPath);
}

void ClashService::readFrom(QLocalSocket *socket, LineFramer *framer)
{
    for (const auto &line : framer->feed(socket->readAll()))
        handleLine(line);
}

void ClashService::handleLine(const QByteArray &line)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(line);
    if (decoder.hasError()) {
        reportError(QStringLiteral("FormatException: invalid UTF-8 in a core message"), false);
        return;
    }
    const auto object = nlohmann::ordered_json::parse(text.toStdString(), nullptr, false);
    if (object.is_discarded() || !object.is_object()) {
        reportError(QStringLiteral("FormatException: a core message of %1 bytes is not a JSON "
                                   "object")
                        .arg(line.size()),
                    false);
        return;
    }
    emit objectReceived(object);
}

void ClashService::reportError(const QString &text, bool socketError)
{
    CommonPrint::log(text);
    if (socketError && m_notifier && !text.isEmpty())
        m_notifier(text);
}
