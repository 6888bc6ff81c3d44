#pragma once

#include "clash/child_process.h"
#include "clash/clash_handler_interface.h"
#include "clash/core_connection.h"
#include "clash/core_socket_server.h"
#include "clash/reply_decoder.h"

#include <QObject>
#include <QPointer>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

// The desktop transport to the proxy core: a Unix-domain server socket that the core connects
// back to, and the core process itself. Requests are written one JSON text per line; every
// line the core sends is decoded (strict UTF-8, one JSON object, read as an ActionResult) and
// handed to the request matcher. Nothing restarts the core by itself: when it dies, the
// requests waiting on it yield their defaults at once, and later ones at their limits until
// someone calls reStart; coreEnded() tells so. Long lines are read on a worker thread; replies
// are still handled in the order the core sent them.
class ClashService : public ClashHandlerInterface {
    Q_OBJECT
public:
    struct Settings {
        QString socketPath;
        QString corePath;
        QString homeDir; // passed to the core as SAFE_PATHS
    };
    // Shows a socket error to the user (a transient notice); may be empty.
    using Notifier = std::function<void(const QString &)>;

    ClashService(Settings settings, Notifier notifier = {}, QObject *parent = nullptr);
    ~ClashService() override;

    // Binds the server socket (removing a stale file first), then starts the core without
    // waiting for it. Start-up calls this once, before any screen exists.
    void startAll();

    // True once the server socket is bound; throws when binding failed, so that start-up can
    // report the error instead of waiting for ever.
    QCoro::Task<bool> preload() override;
    // (Re)starts the core process. A second call while one runs returns at once.
    QCoro::Task<> reStart();
    // Writes one line on the connection that is current now, once the core has connected.
    void sendMessage(const QByteArray &text) override;
    // Closes the current connection and sends SIGTERM to the core; does not wait for it.
    QCoro::Task<bool> shutdown() override;
    // Closes the server socket and deletes its file.
    QCoro::Task<bool> destroy() override;

    bool isRestarting() const { return m_isRestarting; }
    bool hasProcess() const { return m_process != nullptr; }
    // The core this service started last ended without being asked to, and no restart
    // replaced it yet.
    bool hasEnded() const { return m_ended; }
    qint64 processId() const { return m_process ? m_process->pid() : -1; }
    bool isConnected() const;
    const Settings &settings() const { return m_settings; }

signals:
    void coreConnected();
    // The core this service started last ended without being asked to (killed, crashed).
    void coreEnded();

protected:
    // The process allowed to connect: the core this service started last (-1: none).
    virtual qint64 expectedPeerPid() const { return processId(); }

private:
    struct ConnectionSlot {
        QPointer<CoreConnection> connection;
        QList<QByteArray> queued;
    };

    void initServer();
    void acceptConnection(int descriptor);
    bool isTrustedPeer(int descriptor) const;
    void destroySocket();
    void deleteSocketFile();
    void handleDecoded(std::vector<DecodedLine> decoded);
    void reportError(const QString &text, bool socketError);

    Settings m_settings;
    Notifier m_notifier;
    CoreSocketServer m_server;
    ReplyDecoder m_decoder;
    QString m_bindError;
    bool m_serverReady = false;
    bool m_isRestarting = false;
    bool m_ended = false;
    std::shared_ptr<ConnectionSlot> m_connection;
    std::unique_ptr<ChildProcess> m_process;
};
