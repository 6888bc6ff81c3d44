/*
 * Sets the two environment variables that lead to a session bus, DBUS_SESSION_BUS_ADDRESS and
 * XDG_RUNTIME_DIR, and checks what SessionBus makes of them. Both belong to the whole process and
 * are not restored afterwards, so each test puts both into a known state before it calls
 * SessionBus.
 */
#include "common/platform/session_bus.h"

#include <QDBusConnection>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// When the application keeps libdbus from starting a bus of its own, and what it sees after.
class TestSessionBus : public QObject {
    Q_OBJECT

private slots:
    void autolaunchIsPreventedOnlyWithoutABus_data()
    {
        QTest::addColumn<QByteArray>("address");
        QTest::addColumn<bool>("runtimeDirHasBus");
        QTest::addColumn<QByteArray>("addressAfter");
        QTest::addColumn<bool>("configuredAfter");

        QTest::newRow("address given") << QByteArray("unix:path=/tmp/some-bus") << false
                                       << QByteArray("unix:path=/tmp/some-bus") << true;
        // A bus entry in the runtime folder counts as configured while the address variable stays
        // unset.
        QTest::newRow("bus socket in the runtime folder")
            << QByteArray() << true << QByteArray() << true;
        // Here the variable ends up non-empty, yet "disabled:" must not count as a configured bus.
        QTest::newRow("no bus at all") << QByteArray() << false << QByteArray("disabled:") << false;
    }

    void autolaunchIsPreventedOnlyWithoutABus()
    {
        QFETCH(QByteArray, address);
        QFETCH(bool, runtimeDirHasBus);
        QFETCH(QByteArray, addressAfter);
        QFETCH(bool, configuredAfter);

        QTemporaryDir runtimeDir;
        QVERIFY(runtimeDir.isValid());
        if (runtimeDirHasBus) {
            // A plain file plays the socket, so a lookup that tested for a real socket would fail
            // this row.
            QFile socket(runtimeDir.filePath(QStringLiteral("bus")));
            QVERIFY(socket.open(QIODevice::WriteOnly));
        }
        qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit());
        if (address.isEmpty())
            qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        else
            qputenv("DBUS_SESSION_BUS_ADDRESS", address);

        SessionBus::preventAutolaunch();
        QCOMPARE(qgetenv("DBUS_SESSION_BUS_ADDRESS"), addressAfter);
        QCOMPARE(SessionBus::isConfigured(), configuredAfter);
        // A second call must change nothing: in the last row it meets the "disabled:" that the
        // first one wrote.
        SessionBus::preventAutolaunch();
        QCOMPARE(qgetenv("DBUS_SESSION_BUS_ADDRESS"), addressAfter);
    }

    // Last: Qt keeps the process's first session bus connection.
    void withoutABusNothingIsOfferedAndNoBusConnects()
    {
        QTemporaryDir runtimeDir;
        qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit());
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        SessionBus::preventAutolaunch();
        QVERIFY(!SessionBus::offers(QStringLiteral("org.freedesktop.secrets")));
        QVERIFY(!QDBusConnection::sessionBus().isConnected());
    }
};

QTEST_GUILESS_MAIN(TestSessionBus)
#include "tst_session_bus.moc"
