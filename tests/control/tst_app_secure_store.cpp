// Which credential store the process takes: the system's only where its secret service
// answers on the session bus (or the bus can start it), else one in memory for the run.
#include "common/base/common_print.h"
#include "controller/app_secure_store.h"
#include "support/private_session_bus.h"
#include "support/run_task.h"

#include <QDBusConnection>
#include <QtTest>

class TestAppSecureStore : public QObject {
    Q_OBJECT

    PrivateSessionBus m_bus;

private slots:
    void initTestCase()
    {
        if (!m_bus.start())
            QSKIP("dbus-daemon is not installed");
    }

    void cleanupTestCase() { m_bus.stop(); }

    // A session bus without a secret service (a desktop without a keyring): the secrets stay
    // in memory, readable and writable, and the log says why once.
    void aBusWithoutASecretServiceKeepsSecretsInMemory()
    {
        QStringList lines;
        CommonPrint::setSink([&lines](const QString &line) { lines << line; });
        const std::shared_ptr<AppSecureStore> store = AppSecureStore::forPlatform();
        CommonPrint::setSink({});
        QVERIFY(!store->isPersistent());
        QCOMPARE(lines.filter(QStringLiteral("[SecureStore]")).size(), 1);
        QCOMPARE(runTask(store->read(QStringLiteral("ostrel_panel_token"))),
                 std::optional<QString>());
        runTask(store->write(QStringLiteral("ostrel_panel_token"), QStringLiteral("t")));
        QCOMPARE(runTask(store->read(QStringLiteral("ostrel_panel_token"))),
                 std::optional(QStringLiteral("t")));
    }

    // With the secret service on the bus the system's store is taken.
    void aBusWithASecretServiceUsesIt()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        QVERIFY(bus.registerService(QStringLiteral("org.freedesktop.secrets")));
        QVERIFY(AppSecureStore::forPlatform()->isPersistent());
        QVERIFY(bus.unregisterService(QStringLiteral("org.freedesktop.secrets")));
        QVERIFY(!AppSecureStore::forPlatform()->isPersistent());
    }
};

QTEST_GUILESS_MAIN(TestAppSecureStore)
#include "tst_app_secure_store.moc"
