#include "common/config/app_config.h"
#include "common/config/current_app_defaults.h"
#include "common/config/preferences.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <QCoro/QCoroTask>

namespace {
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A store file holding the given keys with their JSON values.
QByteArray storeWith(const Json &values)
{
    return QByteArray::fromStdString(values.dump());
}

QStringList keptCopies(const QString &dir)
{
    return QDir(dir).entryList({QStringLiteral("*.unreadable-*.json")}, QDir::Files);
}

// Readable and writable by the owner, nothing for the group and others.
bool isOwnerOnly(const QString &path)
{
    constexpr auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    const auto permissions = QFile::permissions(path);
    return permissions.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
           !(permissions & others);
}
} // namespace

class TestPreferences : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("shared_preferences.json"));
        QFile::remove(m_path);
        for (const auto &copy : keptCopies(m_dir.path()))
            QFile::remove(m_dir.filePath(copy));
    }

    void firstStartHasAnEmptyStore()
    {
        Preferences preferences(m_path);
        QVERIFY(preferences.isInit());
        QVERIFY(!preferences.getConfig());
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
            Preferences preferences(m_path);
            QVERIFY(QCoro::waitFor(preferences.saveConfig(config)));
            QCOMPARE(*preferences.getConfig(), config);
        }
        QVERIFY(isOwnerOnly(m_path));
        Preferences reopened(m_path);
        QCOMPARE(*reopened.getConfig(), config);
        const Json stored = Json::parse(readFile(m_path).toStdString());
        QVERIFY(stored.at("config").is_string());
    }

    void storeThatFailsToLoadChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not json") << QByteArray("{\"config\": ");
        QTest::newRow("array") << QByteArray("[1, 2]");
    }
    void storeThatFailsToLoadChangesNothing()
    {
        QFETCH(QByteArray, content);
        writeFile(m_path, content);
        Preferences preferences(m_path);
        QVERIFY(!preferences.isInit());
        QVERIFY(!preferences.store());
        QVERIFY(!QCoro::waitFor(preferences.saveConfig(Config())));
        QVERIFY(!QCoro::waitFor(preferences.clearPreferences()));
        QVERIFY(!preferences.getConfig());
        QCOMPARE(readFile(m_path), content);
    }

    void emptyFileIsAnEmptyStore()
    {
        writeFile(m_path, QByteArray());
        Preferences preferences(m_path);
        QVERIFY(preferences.isInit());
        QVERIFY(!preferences.getConfig());
    }

    void unreadableConfigIsKeptBesideTheStore_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("array") << QByteArray("[1]");
        QTest::newRow("not json") << QByteArray("{\"profiles\": [");
        QTest::newRow("wrong kind") << QByteArray(R"({"healthCheckTimeout":"3000"})");
        QTest::newRow("no text") << QByteArray();
    }
    void unreadableConfigIsKeptBesideTheStore()
    {
        QFETCH(QByteArray, text);
        const Json stored = text.isEmpty() ? Json(42) : Json(text.toStdString());
        writeFile(m_path, storeWith(Json{{"config", stored}}));
        Preferences preferences(m_path);
        QVERIFY(!preferences.getConfig());

        const QStringList copies = keptCopies(m_dir.path());
        QCOMPARE(copies.size(), 1);
        QVERIFY(copies[0].startsWith(QStringLiteral("shared_preferences.config.unreadable-")));
        const QString copy = m_dir.filePath(copies[0]);
        QCOMPARE(readFile(copy), text.isEmpty() ? QByteArray("42") : text);
        QVERIFY(isOwnerOnly(copy));
        QVERIFY(*preferences.store()->value(QStringLiteral("config")) == stored);
    }

    void olderOverridesAreCarriedOver()
    {
        writeFile(m_path, storeWith(Json{{"clash_config", R"({"mixed-port":7890})"},
                                         {"is_tun_running", true}}));
        Preferences preferences(m_path, [] { return AppDefaults{9000, 45}; });
        Config current;
        current.overrideDns = true;
        const Config migrated = QCoro::waitFor(preferences.migrateOldData(current));
        QCOMPARE(migrated.patchClashConfig.mixedPort, 7890);
        QCOMPARE(migrated.patchClashConfig.keepAliveInterval, 45);
        QVERIFY(migrated.overrideDns);

        Preferences reopened(m_path);
        QVERIFY(!reopened.store()->contains(QStringLiteral("clash_config")));
        QCOMPARE(*reopened.getConfig(), migrated);
        QCOMPARE(reopened.store()->getBool(QStringLiteral("is_tun_running")), true);
    }

    void appDefaultsFollowTheAssetConfiguration()
    {
        AppConfig::setInstance(std::nullopt);
        QCOMPARE(currentAppDefaults(), AppDefaults());
        AppConfig asset;
        asset.defaultMixedPort = 7999;
        asset.defaultKeepAliveInterval = 15;
        AppConfig::setInstance(asset);
        QCOMPARE(currentAppDefaults(), (AppDefaults{7999, 15}));

        writeFile(m_path, storeWith(Json{{"clash_config", R"({"allow-lan":true})"},
                                         {"config", R"({"patchClashConfig":{"port":8080}})"}}));
        Preferences preferences(m_path);
        QCOMPARE(preferences.getConfig()->patchClashConfig.mixedPort, 7999);
        QCOMPARE(preferences.getClashConfig()->keepAliveInterval, 15);
        AppConfig::setInstance(std::nullopt);
        QCOMPARE(preferences.getConfig()->patchClashConfig.mixedPort, 7888);
    }

    void unreadableOlderOverridesAreKeptAndDropped()
    {
        writeFile(m_path, storeWith(Json{{"clash_config", R"({"tun":"on"})"}}));
        Preferences preferences(m_path);
        const Config config = QCoro::waitFor(preferences.migrateOldData(Config()));
        QCOMPARE(config, Config());
        QCOMPARE(keptCopies(m_dir.path()).size(), 1);
        QVERIFY(keptCopies(m_dir.path())[0].startsWith(
            QStringLiteral("shared_preferences.clash_config.unreadable-")));
        QCoro::waitFor(preferences.store()->flush());
        QVERIFY(!Preferences(m_path).store()->contains(QStringLiteral("clash_config")));
    }

    void otherKeysByName()
    {
        Preferences preferences(m_path);
        PreferencesStore *store = preferences.store();
        QVERIFY(QCoro::waitFor(store->setBool(QStringLiteral("is_vpn_running"), true)));
        QVERIFY(
            QCoro::waitFor(store->setInt(QStringLiteral("last_check_update_time"), 1714557600000)));
        QVERIFY(QCoro::waitFor(
            store->setString(QStringLiteral("custom_dashboard_title"), QStringLiteral("标题"))));
        QCOMPARE(store->getInt(QStringLiteral("last_check_update_time")), 1714557600000);
        QCOMPARE(store->getString(QStringLiteral("is_vpn_running")), std::nullopt);
        QCOMPARE(store->getInt(QStringLiteral("missing")), std::nullopt);

        Preferences reopened(m_path);
        QCOMPARE(reopened.store()->getBool(QStringLiteral("is_vpn_running")), true);
        QCOMPARE(reopened.store()->getString(QStringLiteral("custom_dashboard_title")),
                 QStringLiteral("标题"));
    }

    void writesLandInCallOrder()
    {
        Preferences preferences(m_path);
        std::vector<QCoro::Task<bool>> writes;
        for (int i = 0; i < 50; ++i)
            writes.push_back(preferences.store()->setInt(QStringLiteral("n"), i));
        writes.push_back(preferences.saveConfig(Config()));
        for (auto &write : writes)
            QVERIFY(QCoro::waitFor(std::move(write)));
        Preferences reopened(m_path);
        QCOMPARE(reopened.store()->getInt(QStringLiteral("n")), 49);
        QVERIFY(reopened.getConfig());
    }

    void clearRemovesEveryKey()
    {
        Preferences preferences(m_path);
        QCoro::waitFor(preferences.saveConfig(Config()));
        QCoro::waitFor(preferences.store()->setBool(QStringLiteral("is_tun_running"), true));
        QVERIFY(QCoro::waitFor(preferences.clearPreferences()));
        QVERIFY(preferences.store()->keys().isEmpty());
        QVERIFY(Preferences(m_path).store()->keys().isEmpty());
    }

    void failedWriteReportsFalse()
    {
        const QString blocked = m_dir.filePath(QStringLiteral("blocked"));
        writeFile(blocked, "file in the way of a folder");
        Preferences preferences(blocked + QStringLiteral("/shared_preferences.json"));
        QVERIFY(preferences.isInit());
        QVERIFY(!QCoro::waitFor(preferences.saveConfig(Config())));
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

QTEST_GUILESS_MAIN(TestPreferences)
#include "tst_preferences.moc"
