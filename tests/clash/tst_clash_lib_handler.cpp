// The native-library path against a fake library built in the tree.
#include "clash/clash_lib_handler.h"
#include "common/async/detached_task.h"
#include "support/run_task.h"

#include <QLibrary>
#include <QSignalSpy>
#include <QtTest>

// Drives ClashLibHandler against a fake shared library and checks the ways results come back:
// replies to awaited calls, messages pushed to a port, and options returned directly. Asynchronous
// results need a running event loop, so the tests wait through runTask or the QTRY macros. The
// options test also loads the library itself, to read what the handler's calls left behind in it.
class TestClashLibHandler : public QObject {
    Q_OBJECT
private slots:
    void missingLibraryFailsConstruction()
    {
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 ClashLibHandler(QStringLiteral("/nonexistent/libclash.so")));
    }

    void concurrentCallsGetTheirOwnReplies()
    {
        ClashLibHandler handler(QStringLiteral(FAKE_CLASH_LIB));
        QString slow;
        QString fast;
        // The lambda captures nothing: its closure is gone after this statement, while parameters
        // live in the coroutine frame. The references stay valid because the handler and both
        // strings outlive the wait below.
        startDetached([](ClashLibHandler &h, QString &out) -> QCoro::Task<> {
            auto call = h.invokeAction(QStringLiteral("slow"));
            out = co_await call;
        }(handler, slow));
        startDetached([](ClashLibHandler &h, QString &out) -> QCoro::Task<> {
            auto call = h.invokeAction(QStringLiteral("fast twice"));
            out = co_await call;
        }(handler, fast));
        QTRY_VERIFY(!slow.isEmpty() && !fast.isEmpty());
        QCOMPARE(slow, QStringLiteral("reply:slow"));
        QCOMPARE(fast, QStringLiteral("reply:fast twice")); // the second post is ignored
    }

    void quickStartPassesTheThreeRecords()
    {
        ClashLibHandler handler(QStringLiteral(FAKE_CLASH_LIB));
        const QString reply = runTask(handler.quickStart(InitParams{QStringLiteral("/home"), 14},
                                                         SetupParams{}, CoreState{}));
        QCOMPARE(reply, QString());
    }

    void pushedMessagesArriveOnTheAttachedPort()
    {
        ClashLibHandler handler(QStringLiteral(FAKE_CLASH_LIB));
        auto port = handler.openPort();
        // The spy has to be listening before the listener starts, or a message delivered early
        // would go uncounted.
        QSignalSpy messages(port.get(), &NativeMessagePort::received);
        handler.attachMessagePort(port->number());
        QVERIFY(runTask(handler.startListener()));
        QTRY_COMPARE(messages.size(), 1);
        QCOMPARE(messages.first().first().toString(),
                 QStringLiteral("{\"type\":\"loaded\",\"data\":\"rules\"}"));
    }

    void vpnOptionsAreReadAndTheirStringFreed()
    {
        ClashLibHandler handler(QStringLiteral(FAKE_CLASH_LIB));
        // Loading the same path again yields the library already mapped into the process, so these
        // functions see the state the handler's calls change.
        QLibrary fake(QStringLiteral(FAKE_CLASH_LIB));
        QVERIFY(fake.load());
        const auto freed = reinterpret_cast<int (*)()>(fake.resolve("fakeFreedStrings"));
        // The count may already be above zero, so only the difference matters: one options read
        // must add exactly one.
        const int before = freed();
        const AndroidVpnOptions options = handler.getAndroidVpnOptions();
        QCOMPARE(options.port, 7890);
        QCOMPARE(options.routeMode, QStringLiteral("config")); // absent: the reader's default
        QCOMPARE(freed(), before + 1);

        handler.updateDns(QStringLiteral("1.1.1.1,8.8.8.8"));
        const auto lastDns = reinterpret_cast<const char *(*)()>(fake.resolve("fakeLastDns"));
        QCOMPARE(QString::fromUtf8(lastDns()), QStringLiteral("1.1.1.1,8.8.8.8"));
    }
};

QTEST_GUILESS_MAIN(TestClashLibHandler)
#include "tst_clash_lib_handler.moc"
