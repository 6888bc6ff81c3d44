/*
 * Carries a one-line request over a local socket from a later launch to the instance already
 * running, and a one-line answer back. On the listening side, serve() takes connections once
 * listen() has succeeded and handles them through the event loop, emitting showRequested() unless
 * the quitting callback reports true. On the asking side, requestShow() drives a Request with
 * blocking waits. Both sides compare against the same constants, so a changed word has to change
 * for both.
 */
#include "common/platform/instance_activation.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

namespace {
const QByteArray kShowRequest = QByteArrayLiteral("show\n");
const QByteArray kAnswer = QByteArrayLiteral("ok\n");
const QByteArray kQuitting = QByteArrayLiteral("quitting\n");
// A request is one short line; a peer that sends more or nothing is dropped.
constexpr qsizetype kLongestRequest = 64;
constexpr std::chrono::milliseconds kPeerTimeout{2000};
// sockaddr_un holds 108 bytes with the closing zero on Linux, 104 on macOS.
constexpr qsizetype kLongestSocketPath = 100;
} // namespace

InstanceActivation::InstanceActivation(QObject *parent)
    : QObject(parent)
{
}

InstanceActivation::~InstanceActivation()
{
    if (m_server)
        m_server->close();
}

QString InstanceActivation::socketPathFor(const QString &lockFilePath)
{
    QString beside = lockFilePath + QStringLiteral(".sock");
    // The limit counts encoded bytes, not characters: ".sock" adds 5, so a lock path of 95 bytes
    // still fits and one of 96 moves to the runtime folder.
    if (QFile::encodeName(beside).size() <= kLongestSocketPath)
        return beside;
    const QByteArray digest =
        QCryptographicHash::hash(QFile::encodeName(QFileInfo(lockFilePath).absoluteFilePath()),
                                 QCryptographicHash::Sha256)
            .toHex()
            .left(16);
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return QDir(runtime).filePath(QStringLiteral("tavrix-") + QString::fromLatin1(digest) +
                                  QStringLiteral(".sock"));
}

bool InstanceActivation::listen(const QString &socketPath)
{
    if (m_server)
        return true;
    auto *server = new QLocalServer(this);
    // Only this user may connect.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(socketPath);
    if (!server->listen(socketPath)) {
        delete server;
        return false;
    }
    // Stored only once listening works, so after a failure m_server stays null and a later call
    // tries again.
    m_server = server;
    connect(server, &QLocalServer::newConnection, this, &InstanceActivation::serve);
    return true;
}

void InstanceActivation::serve()
{
    while (QLocalSocket *peer = m_server ? m_server->nextPendingConnection() : nullptr) {
        connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        // The peer is the timer's context, so a peer deleted earlier takes its timer with it.
        QTimer::singleShot(kPeerTimeout, peer, [peer] { peer->abort(); });
        connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
            if (peer->bytesAvailable() > kLongestRequest) {
                peer->abort();
                return;
            }
            // The line may arrive in pieces, such as "sh" and then "ow\n"; the next readyRead
            // looks again.
            if (!peer->canReadLine())
                return;
            const QByteArray line = peer->readLine();
            if (line != kShowRequest) {
                peer->abort();
                return;
            }
            const bool quitting = m_quitting && m_quitting();
            peer->write(quitting ? kQuitting : kAnswer);
            // Unlike abort(), this closes only after the pending answer has been written out.
            peer->disconnectFromServer();
            if (!quitting)
                emit showRequested();
        });
    }
}

InstanceActivation::Answer InstanceActivation::requestShow(const QString &socketPath,
                                                           std::chrono::milliseconds timeout)
{
    // Started before the connection is made, so time spent connecting leaves less for the answer.
    const QDeadlineTimer deadline(timeout);
    Request request(socketPath, timeout);
    std::optional<Answer> answer;
    while (!answer && !deadline.hasExpired())
        answer = request.wait(std::chrono::milliseconds(deadline.remainingTime()));
    return answer.value_or(Answer::none);
}

InstanceActivation::Request::Request(const QString &socketPath,
                                     std::chrono::milliseconds connectLimit)
{
    // Called before the event loop runs: the socket's own blocking waits, no nested loop.
    const int ms = static_cast<int>(connectLimit.count());
    m_socket.connectToServer(socketPath);
    if (!m_socket.waitForConnected(ms)) {
        m_outcome = Answer::none;
        return;
    }
    // A local socket takes a line at once, also while the instance does not read.
    m_socket.write(kShowRequest);
    if (!m_socket.waitForBytesWritten(ms))
        m_outcome = Answer::none;
}

std::optional<InstanceActivation::Answer>
InstanceActivation::Request::wait(std::chrono::milliseconds step)
{
    // Once settled, the outcome is kept and later calls return it without touching the socket.
    if (m_outcome)
        return m_outcome;
    const QDeadlineTimer deadline(step);
    // Buffered bytes are read before the state is checked, because the instance hangs up right
    // after answering and its answer may still be waiting here.
    while (!m_answer.contains('\n') && m_answer.size() <= kLongestRequest) {
        if (m_socket.bytesAvailable()) {
            m_answer += m_socket.readAll();
            continue;
        }
        // Hung up without a whole answer.
        if (m_socket.state() != QLocalSocket::ConnectedState)
            break;
        const qint64 left = deadline.remainingTime();
        const bool ready = left > 0 && m_socket.waitForReadyRead(static_cast<int>(left));
        // Nothing yet (the instance is busy): the launch looks again at its next step.
        if (!ready && m_socket.state() == QLocalSocket::ConnectedState &&
            !m_socket.bytesAvailable())
            return std::nullopt;
    }
    // Only an exact match counts: "ok" cut off before its newline gives none.
    if (m_answer == kAnswer)
        m_outcome = Answer::shown;
    else
        m_outcome = m_answer == kQuitting ? Answer::quitting : Answer::none;
    return m_outcome;
}
