#include "http_base/network_reply_deleter.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

// Both HTTP stacks let go of their replies through this deleter; these are the promises a
// request relies on when it ends, early or late.
class TestNetworkReplyDeleter : public QObject {
    Q_OBJECT
private slots:
    void releasesAReply_data()
    {
        QTest::addColumn<bool>("answered");
        QTest::newRow("still running") << false;
        QTest::newRow("finished") << true;
    }

    void releasesAReply()
    {
        QFETCH(bool, answered);
        // Declared before the objects whose signals write them.
        bool requestSeen = false;
        bool peerClosed = false;
        int emitted = 0;
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        connect(&server, &QTcpServer::newConnection, this, [&] {
            QTcpSocket *peer = server.nextPendingConnection();
            connect(peer, &QTcpSocket::disconnected, this, [&] { peerClosed = true; });
            connect(peer, &QTcpSocket::readyRead, peer, [&, peer] {
                peer->readAll();
                requestSeen = true;
                if (answered)
                    peer->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
            });
        });
        QNetworkAccessManager manager;
        NetworkReplyPtr reply(manager.get(QNetworkRequest(
            QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort())))));
        connect(reply.get(), &QNetworkReply::finished, this, [&] { ++emitted; });
        connect(reply.get(), &QNetworkReply::errorOccurred, this, [&] { ++emitted; });
        QTRY_VERIFY(requestSeen);
        if (answered)
            QTRY_VERIFY(reply->isFinished());
        const int emittedBefore = emitted;
        QPointer<QNetworkReply> released(reply.get());

        reply.reset();
        // Released at once: finished (aborted when it was running) and silent.
        QVERIFY(released);
        QVERIFY(released->isFinished());
        QCOMPARE(released->error(),
                 answered ? QNetworkReply::NoError : QNetworkReply::OperationCanceledError);
        QCOMPARE(emitted, emittedBefore);
        // The connection of a running reply closes without waiting for the reply to die.
        if (!answered)
            QTRY_VERIFY(peerClosed);
        // The object itself goes through the event loop.
        QTRY_VERIFY(!released);
        QCOMPARE(emitted, emittedBefore);
    }
};

QTEST_GUILESS_MAIN(TestNetworkReplyDeleter)
#include "tst_network_reply_deleter.moc"
