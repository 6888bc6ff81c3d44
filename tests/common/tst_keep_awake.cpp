#include "common/platform/keep_awake.h"
#include "support/run_task.h"

#include <QDBusConnection>
#include <QProcess>
#include <QStandardPaths>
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

    QProcess m_bus;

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
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            QSKIP("dbus-daemon is not installed");
        m_bus.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                             QStringLiteral("--print-address=1")});
        QVERIFY(m_bus.waitForReadyRead(10000));
        const QByteArray address = m_bus.readLine().trimmed();
        QVERIFY(!address.isEmpty());
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        QVERIFY(QDBusConnection::sessionBus().isConnected());
    }

    void cleanupTestCase()
    {
        if (m_bus.state() == QProcess::NotRunning)
            return;
        m_bus.terminate();
        m_bus.waitForFinished(5000);
    }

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
};

QTEST_GUILESS_MAIN(TestKeepAwake)
#include "tst_keep_awake.moc"
