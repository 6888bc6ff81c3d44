#include "common/platform/keep_awake.h"
#include "support/private_session_bus.h"
#include "support/run_task.h"

#include <QDBusConnection>
#include <QtTest>

#include <stdexcept>

// The desktop's screen saver service as the test plays it.
class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    QStringList calls;

public slots:
    uint Inhibit(const QString &application, const QString &reason)
    {
        calls << QStringLiteral("Inhibit %1: %2").arg(application, reason);
        return 41;
    }
    void UnInhibit(uint cookie) { calls << QStringLiteral("UnInhibit %1").arg(cookie); }
};

class TestKeepAwake : public QObject {
    Q_OBJECT

    PrivateSessionBus m_bus;

    static bool registerFake(FakeScreenSaver &fake)
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        return bus.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &fake,
                                  QDBusConnection::ExportAllSlots) &&
               bus.registerService(QStringLiteral("org.freedesktop.ScreenSaver"));
    }
    static void unregisterFake()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.unregisterService(QStringLiteral("org.freedesktop.ScreenSaver"));
        bus.unregisterObject(QStringLiteral("/org/freedesktop/ScreenSaver"));
    }

private slots:
    // A private session bus for this test, so nothing of the machine's desktop is touched.
    void initTestCase()
    {
        if (!m_bus.start())
            QSKIP("dbus-daemon is not installed");
        QVERIFY(QDBusConnection::sessionBus().isConnected());
    }

    void cleanupTestCase() { m_bus.stop(); }

    void withoutAServiceItFails()
    {
        KeepAwake keepAwake(QStringLiteral("Tavrix"), QStringLiteral("asked"));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, runTask(keepAwake.enable()));
        QVERIFY(!keepAwake.isEnabled());
    }

    void holdsAndReturnsTheLock()
    {
        FakeScreenSaver fake;
        QVERIFY(registerFake(fake));
        {
            KeepAwake keepAwake(QStringLiteral("Tavrix"), QStringLiteral("asked"));
            runTask(keepAwake.enable());
            QVERIFY(keepAwake.isEnabled());
            runTask(keepAwake.enable());
            runTask(keepAwake.disable());
            QVERIFY(!keepAwake.isEnabled());
            runTask(keepAwake.disable());
            QCOMPARE(fake.calls, (QStringList{"Inhibit Tavrix: asked", "UnInhibit 41"}));

            // A lock still held when the object goes is given back.
            fake.calls.clear();
            runTask(keepAwake.enable());
        }
        QTRY_COMPARE(fake.calls, (QStringList{"Inhibit Tavrix: asked", "UnInhibit 41"}));
        unregisterFake();
    }

    // The lock lives in the screen saver's process: when that service ends or another process
    // takes its place, the lock is gone. The question goes to the bus, not to the flag the
    // object keeps; a lost lock is taken again from the service there now.
    void aLostLockIsNoticedAndTakenAgain()
    {
        FakeScreenSaver first;
        QVERIFY(registerFake(first));
        KeepAwake keepAwake(QStringLiteral("Tavrix"), QStringLiteral("asked"));
        runTask(keepAwake.enable());
        QVERIFY(runTask(keepAwake.isHeld()));

        // The screen saver restarts: a new process owns the name.
        unregisterFake();
        FakeScreenSaver second;
        {
            QDBusConnection other = QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                                                  QStringLiteral("restarted"));
            QVERIFY(other.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &second,
                                         QDBusConnection::ExportAllSlots));
            QVERIFY(other.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
        }
        QVERIFY(!runTask(keepAwake.isHeld()));
        QVERIFY(!keepAwake.isEnabled());
        runTask(keepAwake.enable());
        QCOMPARE(second.calls, QStringList{QStringLiteral("Inhibit Tavrix: asked")});
        QVERIFY(runTask(keepAwake.isHeld()));

        // The service ends and nothing takes its place.
        QDBusConnection::disconnectFromBus(QStringLiteral("restarted"));
        QTRY_VERIFY(!runTask(keepAwake.isHeld()));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, runTask(keepAwake.enable()));
    }
};

QTEST_GUILESS_MAIN(TestKeepAwake)
#include "tst_keep_awake.moc"
