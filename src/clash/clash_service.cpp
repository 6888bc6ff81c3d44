#include "clash/clash_service.h"

#include "clash/clash_log.h"
#include "common/async/detached_task.h"
#include "common/base/common_print.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QStringDecoder>

#include <sys/socket.h>
#ifdef __APPLE__
#include <sys/un.h>
#endif

#include <stdexcept>
#include <unistd.h>
#include <utility>

ClashService::ClashService(Settings settings, Notifier notifier, QObject *parent)
    : ClashHandlerInterface(parent)
    , m_settings(std::move(settings))
    , m_notifier(std::move(notifier))
    , m_decoder([this](std::vector<DecodedLine> decoded) { handleDecoded(std::move(decoded)); })
    , m_connection(std::make_shared<ConnectionSlot>())
{
    connect(&m_server, &CoreSocketServer::accepted, this, &ClashService::acceptConnection);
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

    // The link to the core this replaces closes now: that core ends even if the signal below
    // does not reach it, and nothing it still sends is taken for the new core's.
    destroySocket();
    // Messages sent from now on wait for the new core's connection. First: the callers of
    // the requests ended below go on at once, and what they ask next is for the new core.
    m_connection = std::make_shared<ConnectionSlot>();
    // What was sent to the core this restart replaces is never answered.
    if (m_process || m_ended)
        expirePending();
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
            CommonPrint::log(lcClash(), text);
    });
    connect(process.get(), &ChildProcess::ended, this, [this, ended = process.get()] {
        // A core stopped by shutdown() or replaced by a restart is no longer m_process.
        if (m_process.get() == ended) {
            CommonPrint::log(lcClash(), QStringLiteral("[ClashService] the core process ended"));
            m_ended = true;
            // Nothing it was asked is answered any more: the waiting requests end now.
            expirePending();
            emit coreEnded();
        }
    });
    m_process = std::move(process);
    m_ended = false;
}

void ClashService::sendMessage(const QByteArray &text)
{
    const auto slot = m_connection;
    if (slot->connection && slot->connection->isOpen()) {
        slot->connection->writeLine(text);
        return;
    }
    slot->queued << text;
}

QCoro::Task<bool> ClashService::shutdown()
{
    destroySocket();
    m_ended = false;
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
    return m_connection->connection && m_connection->connection->isOpen();
}

void ClashService::acceptConnection(int descriptor)
{
    if (!isTrustedPeer(descriptor)) {
        reportError(QStringLiteral("[ClashService] refused a connection from a process other than "
                                   "the core"),
                    false);
        ::close(descriptor);
        return;
    }
    destroySocket();
    // The newest connection is the one in use; what was queued for it goes out now.
    auto slot = m_connection;
    auto *connection = new CoreConnection(descriptor, this);
    slot->connection = connection;
    connect(connection, &CoreConnection::linesReceived, &m_decoder, &ReplyDecoder::feed);
    connect(connection, &CoreConnection::closed, this, [this, connection](const QString &error) {
        if (!error.isEmpty())
            reportError(error, true);
        connection->deleteLater();
    });
    for (const auto &text : std::as_const(slot->queued))
        connection->writeLine(text);
    slot->queued.clear();
    emit coreConnected();
}

bool ClashService::isTrustedPeer(int fd) const
{
    // The socket carries the whole configuration and drives the core: only the core we
    // started may speak on it, not any other process of this user (nor of anyone else).
#ifdef SO_PEERCRED
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return false;
    const qint64 expected = expectedPeerPid();
    return credentials.uid == ::geteuid() && expected > 0 && credentials.pid == expected;
#else
    uid_t uid = 0;
    gid_t gid = 0;
    if (::getpeereid(fd, &uid, &gid) != 0 || uid != ::geteuid())
        return false;
#ifdef LOCAL_PEERPID
    pid_t pid = 0;
    socklen_t size = sizeof pid;
    const qint64 expected = expectedPeerPid();
    return ::getsockopt(fd, SOL_LOCAL, LOCAL_PEERPID, &pid, &size) == 0 && expected > 0 &&
           pid == expected;
#else
    return true;
#endif
#endif
}

void ClashService::destroySocket()
{
    if (!m_connection->connection)
        return;
    QPointer<CoreConnection> connection = m_connection->connection;
    m_connection = std::make_shared<ConnectionSlot>();
    // What it sent and was not handled yet goes with it.
    m_decoder.discard();
    // Deleted later: this may run while the connection is handing over its lines.
    connection->close();
    connection->deleteLater();
}

void ClashService::deleteSocketFile()
{
    if (QFile::exists(m_settings.socketPath))
        QFile::remove(m_settings.socketPath);
}

void ClashService::handleDecoded(std::vector<DecodedLine> decoded)
{
    const ResumeQueue::Batch batch(resumeQueue());
    for (DecodedLine &line : decoded) {
        if (auto *result = std::get_if<ActionResult>(&line))
            handleResult(std::move(*result));
        else
            reportError(std::get<QString>(line), false);
    }
}

void ClashService::reportError(const QString &text, bool socketError)
{
    CommonPrint::log(lcClash(), text);
    if (socketError && m_notifier && !text.isEmpty())
        m_notifier(text);
}
