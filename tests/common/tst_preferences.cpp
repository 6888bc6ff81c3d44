/*
 * Checks that settings survive being saved, reopened, migrated and damaged, using a real file in a
 * temporary folder and a fake credential store. A Preferences object stands for one run of the
 * program; building a second one on the same path and the same fake plays the next start and shows
 * what really reached the disk. The configuration sits in the file as JSON text inside a JSON
 * string, under the key "config", while the WebDAV password goes to the credential store. Failures
 * are staged by writing bad content first or by switching flags on the fake.
 */
#include "common/config/app_config.h"
#include "common/config/current_app_defaults.h"
#include "common/config/preferences.h"
#include "fake_secure_store.h"
#include "support/test_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>

#include <nlohmann/json.hpp>

namespace {

// A store file holding the given keys with their JSON values.
QByteArray storeWith(const Json &values)
{
    return QByteArray::fromStdString(values.dump());
}

// An empty password gives the form the file has when the credential store holds the real one.
Config configWithDav(const QString &password)
{
    Config config;
    config.dav = DAV{.uri = QStringLiteral("https://dav.example/"),
                     .user = QStringLiteral("me"),
                     .password = password,
                     .fileName = QStringLiteral("backup.zip")};
    return config;
}

// Copies are named after the store file and the key they came from, such as
// shared_preferences.config.unreadable-….json, so this pattern finds those of any key.
QStringList keptCopies(const QString &dir)
{
    return QDir(dir).entryList({QStringLiteral("*.unreadable-*.json")}, QDir::Files);
}

// Readable and writable by the owner, nothing for the group and others.
bool isOwnerOnly(const QString &path)
{
    // One bit from this mask is enough to fail: mode 0600 passes, 0644 does not because group and
    // others may read. The owner's execute bit is not looked at.
    constexpr auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    const auto permissions = QFile::permissions(path);
    return permissions.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
           !(permissions & others);
}
} // namespace

// QtTest calls the private slots one after another on a single object, so state left in the fields
// would carry over if init() did not reset it.
class TestPreferences : public QObject {
    Q_OBJECT

signals:
    // The slow keychain of a test answers.
    void keychainAnswered();

private slots:
    // Runs before each test function and each data row. The folder is shared by the whole run, so
    // the store file and the kept copies have to go: a copy left by an earlier row would break the
    // tests that expect exactly one.
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("shared_preferences.json"));
        QFile::remove(m_path);
        m_secrets = std::make_shared<FakeSecureStore>();
        for (const auto &copy : keptCopies(m_dir.path()))
            QFile::remove(m_dir.filePath(copy));
    }

    void firstStartHasAnEmptyStore()
    {
        // A missing file is an empty store, not a failed load, so isInit() is true.
        Preferences preferences(m_path, m_secrets);
        QVERIFY(preferences.isInit());
        QVERIFY(!QCoro::waitFor(preferences.getConfig()));
        QVERIFY(!preferences.getClashConfig());
        const Config config = QCoro::waitFor(preferences.migrateOldData(Config()));
        QCOMPARE(config, Config());
        QVERIFY(!QFile::exists(m_path)); // nothing stored, nothing written
    }

    void savedConfigReadsBackEqual()
    {
        Config config;
        config.currentProfileId = QStringLiteral("p1");
        config.profiles = {Profile{.id = QStringLiteral("p1"), .url = QStringLiteral("https://s")}};
        config.patchClashConfig.mixedPort = 7999;
        config.themeProps.primaryColor = std::nullopt;
        {
            Preferences preferences(m_path, m_secrets);
            QVERIFY(QCoro::waitFor(preferences.saveConfig(config)));
            // This read may be served from memory; the reopened object below has to get the same
            // value from the file.
            QCOMPARE(*QCoro::waitFor(preferences.getConfig()), config);
        }
        QVERIFY(isOwnerOnly(m_path));
        Preferences reopened(m_path, m_secrets);
        QCOMPARE(*QCoro::waitFor(reopened.getConfig()), config);
        const Json stored = Json::parse(readFile(m_path).toStdString());
        QVERIFY(stored.at("config").is_string());
        // The stored text is, byte for byte, what the configuration's tree dumps.
        QCOMPARE(stored.at("config").get<std::string>(), toJson(config).dump());
    }

    void storeThatFailsToLoadChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not json") << QByteArray("{\"config\": ");
        QTest::newRow("array") << QByteArray("[1, 2]");
    }
    // A failed load leaves store() null, and saving or clearing then returns false without
    // touching the file, so content that might still be rescued is not overwritten. "[1, 2]" is
    // valid JSON but fails too, because the top level has to be an object.
    void storeThatFailsToLoadChangesNothing()
    {
        QFETCH(QByteArray, content);
        writeFile(m_path, content);
        Preferences preferences(m_path, m_secrets);
        QVERIFY(!preferences.isInit());
        QVERIFY(!preferences.store());
        QVERIFY(!QCoro::waitFor(preferences.saveConfig(Config())));
        QVERIFY(!QCoro::waitFor(preferences.clearPreferences()));
        QVERIFY(!QCoro::waitFor(preferences.getConfig()));
        QCOMPARE(readFile(m_path), content);
    }

    // Zero bytes are not valid JSON either, yet they count as an empty store, unlike the broken
    // contents above.
    void emptyFileIsAnEmptyStore()
    {
        writeFile(m_path, QByteArray());
        Preferences preferences(m_path, m_secrets);
        QVERIFY(preferences.isInit());
        QVERIFY(!QCoro::waitFor(preferences.getConfig()));
    }

    void unreadableConfigIsKeptBesideTheStore_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("array") << QByteArray("[1]");
        QTest::newRow("not json") << QByteArray("{\"profiles\": [");
        QTest::newRow("wrong kind") << QByteArray(R"({"healthCheckTimeout":"3000"})");
        // An empty text marks the case where the value under "config" is no string at all; the
        // test stores the number 42 instead.
        QTest::newRow("no text") << QByteArray();
    }
    void unreadableConfigIsKeptBesideTheStore()
    {
        QFETCH(QByteArray, text);
        const Json stored = text.isEmpty() ? Json(42) : Json(text.toStdString());
        writeFile(m_path, storeWith(Json{{"config", stored}}));
        Preferences preferences(m_path, m_secrets);
        QVERIFY(!QCoro::waitFor(preferences.getConfig()));

        const QStringList copies = keptCopies(m_dir.path());
        QCOMPARE(copies.size(), 1);
        QVERIFY(copies[0].startsWith(QStringLiteral("shared_preferences.config.unreadable-")));
        const QString copy = m_dir.filePath(copies[0]);
        // The copy holds the configuration text itself, without the quoting it has inside the
        // store file; a value that is not a string is written as its JSON, here 42.
        QCOMPARE(readFile(copy), text.isEmpty() ? QByteArray("42") : text);
        QVERIFY(isOwnerOnly(copy));
        // The entry stays in the store as it was; the copy is an addition, not a move.
        QVERIFY(*preferences.store()->value(QStringLiteral("config")) == stored);
    }

    // Three sources meet in the result. The port 7890 comes from the old overrides and beats the
    // default 9000; the interval 45 comes from the defaults, as the overrides do not mention it;
    // overrideDns comes from the configuration passed in.
    void olderOverridesAreCarriedOver()
    {
        writeFile(m_path, storeWith(Json{{"clash_config", R"({"mixed-port":7890})"},
                                         {"is_tun_running", true}}));
        Preferences preferences(m_path, m_secrets, [] { return AppDefaults{9000, 45}; });
        Config current;
        current.overrideDns = true;
        const Config migrated = QCoro::waitFor(preferences.migrateOldData(current));
        QCOMPARE(migrated.patchClashConfig.mixedPort, 7890);
        QCOMPARE(migrated.patchClashConfig.keepAliveInterval, 45);
        QVERIFY(migrated.overrideDns);

        // No save was called, so the migration itself must have written the merged configuration
        // and dropped the old key, leaving unrelated keys such as is_tun_running alone.
        Preferences reopened(m_path, m_secrets);
        QVERIFY(!reopened.store()->contains(QStringLiteral("clash_config")));
        QCOMPARE(*QCoro::waitFor(reopened.getConfig()), migrated);
        QCOMPARE(reopened.store()->getBool(QStringLiteral("is_tun_running")), true);
    }

    void appDefaultsFollowTheAssetConfiguration()
    {
        // The instance is shared by the whole process, so it is cleared before the test and again
        // at its end.
        AppConfig::setInstance(std::nullopt);
        QCOMPARE(currentAppDefaults(), AppDefaults());
        AppConfig asset;
        asset.defaultMixedPort = 7999;
        asset.defaultKeepAliveInterval = 15;
        AppConfig::setInstance(asset);
        QCOMPARE(currentAppDefaults(), (AppDefaults{7999, 15}));

        // Neither text names the field that is checked: "port" is not the mixed port and
        // "allow-lan" is not the interval. Both values must therefore come from the defaults, 7999
        // and 15.
        writeFile(m_path, storeWith(Json{{"clash_config", R"({"allow-lan":true})"},
                                         {"config", R"({"patchClashConfig":{"port":8080}})"}}));
        Preferences preferences(m_path, m_secrets);
        QCOMPARE(QCoro::waitFor(preferences.getConfig())->patchClashConfig.mixedPort, 7999);
        QCOMPARE(preferences.getClashConfig()->keepAliveInterval, 15);
        AppConfig::setInstance(std::nullopt);
        // The same object now gives 7888, so defaults are looked up at the time of reading, not
        // fixed when Preferences is built.
        QCOMPARE(QCoro::waitFor(preferences.getConfig())->patchClashConfig.mixedPort, 7888);
    }

    // Unlike an unreadable "config", which stays in the store, unreadable old overrides are
    // removed once their copy is kept, and the configuration passed in comes back unchanged.
    void unreadableOlderOverridesAreKeptAndDropped()
    {
        writeFile(m_path, storeWith(Json{{"clash_config", R"({"tun":"on"})"}}));
        Preferences preferences(m_path, m_secrets);
        const Config config = QCoro::waitFor(preferences.migrateOldData(Config()));
        QCOMPARE(config, Config());
        QCOMPARE(keptCopies(m_dir.path()).size(), 1);
        QVERIFY(keptCopies(m_dir.path())[0].startsWith(
            QStringLiteral("shared_preferences.clash_config.unreadable-")));
        // The second object reads the file, so pending writes have to be finished first.
        QCoro::waitFor(preferences.store()->flush());
        QVERIFY(!Preferences(m_path, m_secrets).store()->contains(QStringLiteral("clash_config")));
    }

    void otherKeysByName()
    {
        Preferences preferences(m_path, m_secrets);
        PreferencesStore *store = preferences.store();
        QVERIFY(QCoro::waitFor(store->setBool(QStringLiteral("is_vpn_running"), true)));
        // The value needs more than 32 bits, so it shows that integers are not narrowed on the
        // way.
        QVERIFY(
            QCoro::waitFor(store->setInt(QStringLiteral("last_check_update_time"), 1714557600000)));
        QVERIFY(QCoro::waitFor(
            store->setString(QStringLiteral("custom_dashboard_title"), QStringLiteral("标题"))));
        QCOMPARE(store->getInt(QStringLiteral("last_check_update_time")), 1714557600000);
        // Asking for a key with the wrong type gives nothing, the same as a missing key; the bool
        // is not converted to text.
        QCOMPARE(store->getString(QStringLiteral("is_vpn_running")), std::nullopt);
        QCOMPARE(store->getInt(QStringLiteral("missing")), std::nullopt);

        Preferences reopened(m_path, m_secrets);
        QCOMPARE(reopened.store()->getBool(QStringLiteral("is_vpn_running")), true);
        QCOMPARE(reopened.store()->getString(QStringLiteral("custom_dashboard_title")),
                 QStringLiteral("标题"));
    }

    // QCoro tasks start when called, so 51 writes are under way before the first is awaited. If
    // one could overtake another, the file might end with some n other than 49, or without the
    // configuration.
    void writesLandInCallOrder()
    {
        Preferences preferences(m_path, m_secrets);
        std::vector<QCoro::Task<bool>> writes;
        for (int i = 0; i < 50; ++i)
            writes.push_back(preferences.store()->setInt(QStringLiteral("n"), i));
        writes.push_back(preferences.saveConfig(Config()));
        for (auto &write : writes)
            QVERIFY(QCoro::waitFor(std::move(write)));
        Preferences reopened(m_path, m_secrets);
        QCOMPARE(reopened.store()->getInt(QStringLiteral("n")), 49);
        QVERIFY(QCoro::waitFor(reopened.getConfig()));
    }

    void clearRemovesEveryKey()
    {
        Preferences preferences(m_path, m_secrets);
        QCoro::waitFor(preferences.saveConfig(Config()));
        QCoro::waitFor(preferences.store()->setBool(QStringLiteral("is_tun_running"), true));
        // The saved configuration has no WebDAV part, so the secret is planted directly. Clearing
        // has to empty the credential store as well as the file.
        m_secrets->secrets[QStringLiteral("dav_password")] = QStringLiteral("s3cret");
        QVERIFY(QCoro::waitFor(preferences.clearPreferences()));
        QVERIFY(preferences.store()->keys().isEmpty());
        QVERIFY(m_secrets->secrets.empty());
        QVERIFY(Preferences(m_path, m_secrets).store()->keys().isEmpty());
    }

    // The WebDAV password lives in the credential store, never in the file; it comes back
    // with the configuration after a save and after a fresh start, and a configuration
    // without it removes it.
    void davPasswordLivesInTheCredentialStore()
    {
        const Config config = configWithDav(QStringLiteral("s3cret"));
        {
            Preferences preferences(m_path, m_secrets);
            QVERIFY(QCoro::waitFor(preferences.saveConfig(config)));
        }
        // The second round checks what the first one saved: writing back a configuration that was
        // read with its password must not put the password into the file.
        for (int start = 0; start < 2; ++start) {
            QVERIFY(!readFile(m_path).contains("s3cret"));
            QCOMPARE(m_secrets->secrets.at(QStringLiteral("dav_password")),
                     QStringLiteral("s3cret"));
            Preferences preferences(m_path, m_secrets);
            const std::optional<Config> read = QCoro::waitFor(preferences.getConfig());
            QVERIFY(read);
            QCOMPARE(*read, config);
            QVERIFY(QCoro::waitFor(preferences.saveConfig(*read)));
        }
        Preferences preferences(m_path, m_secrets);
        Config without = *QCoro::waitFor(preferences.getConfig());
        // Dropping the whole WebDAV part counts as removing the password, so the save deletes the
        // secret too.
        without.dav.reset();
        QVERIFY(QCoro::waitFor(preferences.saveConfig(without)));
        QVERIFY(m_secrets->secrets.empty());
    }

    // A password that an older file holds in clear moves into the credential store and out
    // of the file; while the credential store fails, or holds it for this run only, the file
    // keeps it through the saves of the run, so nothing is lost.
    void olderClearPasswordMovesToTheCredentialStore_data()
    {
        QTest::addColumn<bool>("broken");
        QTest::addColumn<bool>("runOnly");
        QTest::newRow("store works") << false << false;
        QTest::newRow("store fails") << true << false;
        QTest::newRow("store holds it for this run only") << false << true;
    }
    void olderClearPasswordMovesToTheCredentialStore()
    {
        QFETCH(bool, broken);
        QFETCH(bool, runOnly);
        const char *older =
            R"({"dav":{"uri":"https://dav.example/","user":"me","password":"0ld-pass"}})";
        writeFile(m_path, storeWith(Json{{"config", older}}));
        m_secrets->broken = broken;
        m_secrets->runOnly = runOnly;
        {
            Preferences preferences(m_path, m_secrets);
            std::optional<Config> read = QCoro::waitFor(preferences.getConfig());
            QVERIFY(read && read->dav);
            QCOMPARE(read->dav->password, QStringLiteral("0ld-pass"));
            read->overrideDns = true; // a setting changed later in the run
            QCoro::waitFor(preferences.saveConfig(*read));
            QCoro::waitFor(preferences.store()->flush());
        }
        // In both of these cases the credential store will not have the password at the next
        // start, so the clear copy in the file is the one that lasts.
        const bool left = broken || runOnly;
        QCOMPARE(readFile(m_path).contains("0ld-pass"), left);
        if (runOnly)
            m_secrets->secrets.clear(); // held in memory: gone with the run
        QCOMPARE(m_secrets->secrets.size(), std::size_t(left ? 0 : 1));
        // The next start finds a working credential store. The password then comes from there in
        // the first row and from the file in the other two, while overrideDns shows that the later
        // setting was saved as well.
        m_secrets->broken = false;
        m_secrets->runOnly = false;
        Preferences reopened(m_path, m_secrets);
        const std::optional<Config> next = QCoro::waitFor(reopened.getConfig());
        QCOMPARE(next->dav->password, QStringLiteral("0ld-pass"));
        QVERIFY(next->overrideDns);
    }

    // Moving an older plain password never holds the start: the configuration is read while
    // the credential store still takes its time, and the plain copy leaves the file once the
    // store keeps it.
    void movingThePlainPasswordDoesNotWait()
    {
        const char *older =
            R"({"dav":{"uri":"https://dav.example/","user":"me","password":"0ld-pass"}})";
        writeFile(m_path, storeWith(Json{{"config", older}}));
        // Holds the fake's storing of a secret until the signal fires, which plays a slow
        // keychain.
        m_secrets->keepGate = [this]() -> QCoro::Task<> {
            co_await qCoro(this, &TestPreferences::keychainAnswered);
        };
        Preferences preferences(m_path, m_secrets);
        const std::optional<Config> read = QCoro::waitFor(preferences.getConfig());
        QVERIFY(read && read->dav);
        QCOMPARE(read->dav->password, QStringLiteral("0ld-pass"));
        // Still empty after getConfig() has returned, which proves that the read did not wait for
        // the move.
        QVERIFY(m_secrets->secrets.empty());
        // A signal is not remembered, so it has to be sent after the move has begun to wait at the
        // gate. The rest of the move runs through the event loop, hence the retrying check that
        // follows.
        emit keychainAnswered();
        QTRY_VERIFY(!readFile(m_path).contains("0ld-pass"));
        QCOMPARE(m_secrets->secrets.at(QStringLiteral("dav_password")), QStringLiteral("0ld-pass"));
        m_secrets->keepGate = {};
    }

    // A credential store that cannot be read leaves the password empty, and the save that
    // follows does not remove the kept one; one that cannot be written fails the save, which
    // still stores the rest of the configuration, without the password.
    void credentialStoreFailuresLoseNothing()
    {
        m_secrets->secrets[QStringLiteral("dav_password")] = QStringLiteral("s3cret");
        writeFile(m_path, storeWith(Json{{"config", toJson(configWithDav({})).dump()}}));
        m_secrets->broken = true;
        Preferences preferences(m_path, m_secrets);
        Config read = *QCoro::waitFor(preferences.getConfig());
        QCOMPARE(read.dav->password, QString());
        m_secrets->broken = false;
        // The same object must remember that its read failed: the empty password here means "could
        // not be read", not "removed". The store works again by now, so a plain write of the empty
        // value would destroy the kept secret.
        QVERIFY(QCoro::waitFor(preferences.saveConfig(read)));
        QCOMPARE(m_secrets->secrets.at(QStringLiteral("dav_password")), QStringLiteral("s3cret"));

        m_secrets->broken = true;
        read.dav->password = QStringLiteral("n3w-pass");
        read.overrideDns = true;
        // False reports the password that was not stored, although the other settings did reach
        // the file, as the fresh object below shows with overrideDns.
        QVERIFY(!QCoro::waitFor(preferences.saveConfig(read)));
        QVERIFY(!readFile(m_path).contains("n3w-pass"));
        m_secrets->broken = false;
        QVERIFY(QCoro::waitFor(Preferences(m_path, m_secrets).getConfig())->overrideDns);
    }

    void failedWriteReportsFalse()
    {
        // A plain file stands where the store's folder would have to be, so the path can neither
        // be read nor created. Loading treats that as a first start, and the failure shows up as
        // false from the save.
        const QString blocked = m_dir.filePath(QStringLiteral("blocked"));
        writeFile(blocked, "file in the way of a folder");
        Preferences preferences(blocked + QStringLiteral("/shared_preferences.json"), m_secrets);
        QVERIFY(preferences.isInit());
        QVERIFY(!QCoro::waitFor(preferences.saveConfig(Config())));
    }

private:
    // Removed from disk together with the test object.
    QTemporaryDir m_dir;
    QString m_path;
    // Shared by the Preferences objects of one test, so secrets outlive a simulated restart;
    // init() replaces it for the next test.
    std::shared_ptr<FakeSecureStore> m_secrets;
};

// Sets up a QCoreApplication without a GUI; waitFor and the retrying checks need its event loop.
QTEST_GUILESS_MAIN(TestPreferences)
#include "tst_preferences.moc"
