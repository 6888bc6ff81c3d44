// What the panel client remembers: address normalising, secrets kept in the secure store
// (and moved there from an older version's plain preferences), saved credentials.
#include "ostrel_panel/storage/panel_storage.h"
#include "panel_test_support.h"

#include <QTest>

namespace {
QString key(const char *name)
{
    return QString::fromUtf8(name);
}

// A credential store whose service does not answer (a session bus without a secret service).
class UnreadableSecureStore : public PanelSecureStore {
public:
    QCoro::Task<std::optional<QString>> read(QString) override
    {
        throw std::runtime_error("secure credential store read failed: no service");
        co_return std::nullopt;
    }
    QCoro::Task<> write(QString, QString) override { co_return; }
    QCoro::Task<> remove(QString) override { co_return; }
};

// A credential store that writes down what it is asked, in order.
class RecordingSecureStore : public MemorySecureStore {
public:
    QCoro::Task<> write(QString key, QString secret) override
    {
        calls << QStringLiteral("write ") + key + QLatin1Char(' ') + secret;
        co_await MemorySecureStore::write(std::move(key), std::move(secret));
    }
    QCoro::Task<> remove(QString key) override
    {
        calls << QStringLiteral("remove ") + key;
        co_await MemorySecureStore::remove(std::move(key));
    }

    QStringList calls;
};

// A credential store that holds what it is given for this run only (no usable keychain).
class RunOnlySecureStore : public MemorySecureStore {
public:
    QCoro::Task<bool> keep(QString key, QString secret) override
    {
        co_await write(std::move(key), std::move(secret));
        co_return false;
    }
};
} // namespace

class TestPanelStorage : public QObject {
    Q_OBJECT

private slots:
    void baseUrlIsNormalised_data();
    void baseUrlIsNormalised();
    void secretsLiveInTheSecureStore();
    void olderPlainSecretsAreMoved_data();
    void olderPlainSecretsAreMoved();
    void saveCredentials();
    void aPasswordBelongsToItsEmail_data();
    void aPasswordBelongsToItsEmail();
    void clearSavedCredentialsKeepsEmail();
    void unreadableStoreFails();
    void unreadableSecureStoreHoldsNoToken();
};

void TestPanelStorage::baseUrlIsNormalised_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("stored");
    QTest::newRow("blanks and slash") << " https://panel.example.com/api/v1/ \n"
                                      << "https://panel.example.com/api/v1";
    QTest::newRow("two slashes lose one") << "https://p.example.com//"
                                          << "https://p.example.com/";
    QTest::newRow("plain") << "http://127.0.0.1:18480"
                           << "http://127.0.0.1:18480";
    QTest::newRow("empty") << ""
                           << "";
}

void TestPanelStorage::baseUrlIsNormalised()
{
    QFETCH(QString, given);
    QFETCH(QString, stored);
    PanelTestEnvironment env;
    runTask(PanelStorage::instance().setBaseUrl(given));
    QCOMPARE(runTask(PanelStorage::instance().getBaseUrl()), std::optional(stored));
}

void TestPanelStorage::secretsLiveInTheSecureStore()
{
    PanelTestEnvironment env;
    PanelStorage &storage = PanelStorage::instance();
    QCOMPARE(runTask(storage.getToken()), std::optional<QString>());
    runTask(storage.setToken(QStringLiteral(" raw token ")));
    QCOMPARE(env.secure->secrets().at(key(PanelStorage::kTokenKey)), QStringLiteral(" raw token "));
    QVERIFY(!env.preferences->values().contains(key(PanelStorage::kTokenKey)));
    QCOMPARE(runTask(storage.getToken()), std::optional(QStringLiteral(" raw token ")));
    runTask(storage.clearToken());
    runTask(storage.clearToken()); // nothing to clear is no failure
    QCOMPARE(runTask(storage.getToken()), std::optional<QString>());
}

// A secret an older version left in the plain preferences is read from there until it is
// moved; the move (at start-up, awaited by nobody) takes it to the secure store and removes
// the plain copy once the secure store keeps it across runs. The secure store's own secret
// wins over it.
void TestPanelStorage::olderPlainSecretsAreMoved_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("own"); // the secure store's own secret, or none
    QTest::addColumn<bool>("runOnly");
    QTest::addColumn<QString>("read");
    const QString plain = QStringLiteral("from an older version");
    const QString own = QStringLiteral("the store's own");
    QTest::newRow("token") << key(PanelStorage::kTokenKey) << QString() << false << plain;
    QTest::newRow("password") << key(PanelStorage::kPasswordKey) << QString() << false << plain;
    QTest::newRow("token the store has one of")
        << key(PanelStorage::kTokenKey) << own << false << own;
    QTest::newRow("token held for this run only")
        << key(PanelStorage::kTokenKey) << QString() << true << plain;
    QTest::newRow("password held for this run only")
        << key(PanelStorage::kPasswordKey) << QString() << true << plain;
}

void TestPanelStorage::olderPlainSecretsAreMoved()
{
    QFETCH(QString, name);
    QFETCH(QString, own);
    QFETCH(bool, runOnly);
    QFETCH(QString, read);
    PanelTestEnvironment env;
    if (runOnly) {
        env.secure = std::make_shared<RunOnlySecureStore>();
        PanelStorage::instance().setSecureStore(env.secure);
    }
    if (!own.isEmpty())
        env.secure->put(name, own);
    env.preferences->put(name, "from an older version");
    PanelStorage &storage = PanelStorage::instance();
    const auto got = [&] {
        return name == key(PanelStorage::kTokenKey) ? runTask(storage.getToken())
                                                    : runTask(storage.getPassword());
    };
    QCOMPARE(got(), std::optional(read));
    QVERIFY(env.preferences->values().contains(name));

    runTask(storage.movePlainSecrets());
    QCOMPARE(env.secure->secrets().at(name), read);
    QCOMPARE(env.preferences->values().contains(name), runOnly);
    QCOMPARE(got(), std::optional(read));
}

void TestPanelStorage::saveCredentials()
{
    PanelTestEnvironment env;
    PanelStorage &storage = PanelStorage::instance();
    runTask(
        storage.saveCredentials(QStringLiteral("a@example.com"), QStringLiteral("secret1"), true));
    QCOMPARE(runTask(storage.getRememberCredentials()), true);
    QCOMPARE(runTask(storage.getPassword()), std::optional(QStringLiteral("secret1")));

    runTask(
        storage.saveCredentials(QStringLiteral("b@example.com"), QStringLiteral("secret2"), false));
    QCOMPARE(runTask(storage.getEmail()), std::optional(QStringLiteral("b@example.com")));
    QCOMPARE(runTask(storage.getRememberCredentials()), false);
    QCOMPARE(runTask(storage.getPassword()), std::optional<QString>());
    QVERIFY(env.secure->secrets().empty());
}

// A remembered password is kept only beside its own e-mail: logging in as another account
// removes the one remembered before first (so that its removal is carried to the next run
// where the new one cannot be kept), and a new one is stored only once its e-mail is.
void TestPanelStorage::aPasswordBelongsToItsEmail_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<bool>("emailStored"); // whether the e-mail reaches the file at once
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<std::optional<QString>>("password");
    const QString password = key(PanelStorage::kPasswordKey);
    QTest::newRow("another account")
        << "b@example.com" << true
        << QStringList{QStringLiteral("remove ") + password,
                       QStringLiteral("write ") + password + QStringLiteral(" secret2")}
        << std::optional(QStringLiteral("secret2"));
    QTest::newRow("another account, its e-mail not stored yet")
        << "b@example.com" << false << QStringList{QStringLiteral("remove ") + password}
        << std::optional<QString>();
    QTest::newRow("the same account, its e-mail not stored yet")
        << "a@example.com" << false
        << QStringList{QStringLiteral("write ") + password + QStringLiteral(" secret2")}
        << std::optional(QStringLiteral("secret2"));
}

void TestPanelStorage::aPasswordBelongsToItsEmail()
{
    QFETCH(QString, email);
    QFETCH(bool, emailStored);
    QFETCH(QStringList, calls);
    QFETCH(std::optional<QString>, password);
    PanelTestEnvironment env;
    auto secure = std::make_shared<RecordingSecureStore>();
    PanelStorage &storage = PanelStorage::instance();
    storage.setSecureStore(secure);
    // The first login ever removes nothing.
    runTask(
        storage.saveCredentials(QStringLiteral("a@example.com"), QStringLiteral("secret1"), true));
    QCOMPARE(secure->calls, QStringList{QStringLiteral("write ") + key(PanelStorage::kPasswordKey) +
                                        QStringLiteral(" secret1")});
    secure->calls.clear();

    env.preferences->setWritesLag(!emailStored);
    runTask(storage.saveCredentials(email, QStringLiteral("secret2"), true));
    QCOMPARE(secure->calls, calls);
    QCOMPARE(runTask(storage.getEmail()), std::optional(email));
    QCOMPARE(runTask(storage.getPassword()), password);
}

void TestPanelStorage::clearSavedCredentialsKeepsEmail()
{
    PanelTestEnvironment env;
    PanelStorage &storage = PanelStorage::instance();
    QCOMPARE(runTask(storage.getRememberCredentials()), false);
    runTask(storage.saveCredentials(QStringLiteral("a@example.com"), QStringLiteral("pw"), true));
    runTask(storage.clearSavedCredentials());
    QCOMPARE(runTask(storage.getEmail()), std::optional(QStringLiteral("a@example.com")));
    QCOMPARE(runTask(storage.getRememberCredentials()), false);
    QCOMPARE(runTask(storage.getPassword()), std::optional<QString>());
}

void TestPanelStorage::unreadableStoreFails()
{
    PanelTestEnvironment env;
    env.preferences->setFailing(true);
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, runTask(PanelStorage::instance().getBaseUrl()));
    env.preferences->setFailing(false);
    // A stored value of the wrong kind cannot be read either.
    env.preferences->put(key(PanelStorage::kEmailKey), 42);
    QVERIFY_THROWS_EXCEPTION(std::exception, runTask(PanelStorage::instance().getEmail()));
}

// Every panel request reads the token first: a store that cannot be read means no token, so
// the login (which sends none) still goes out.
void TestPanelStorage::unreadableSecureStoreHoldsNoToken()
{
    PanelTestEnvironment env;
    PanelStorage::instance().setSecureStore(std::make_shared<UnreadableSecureStore>());
    QCOMPARE(runTask(PanelStorage::instance().getToken()), std::optional<QString>());
}

QTEST_GUILESS_MAIN(TestPanelStorage)
#include "tst_panel_storage.moc"
