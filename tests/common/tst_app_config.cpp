/*
 * Checks how AppConfig reads its JSON: which odd values are converted, which fall back to defaults
 * and which are refused. The table-driven tests parse text with nlohmann::json and pass the result
 * to AppConfig::fromJson(); the last test goes through load() with real files and the process-wide
 * instance.
 */
#include "common/config/app_config.h"

#include <QTemporaryDir>
#include <QtTest>

#include <nlohmann/json.hpp>

#include <stdexcept>

using Json = nlohmann::ordered_json;

// Qt Test runs the private slots as tests; a slot ending in _data fills the table whose rows are
// fed one by one to the slot of the same name.
class TestAppConfig : public QObject {
    Q_OBJECT
private slots:
    void readsFieldsWithTheirRules_data();
    void readsFieldsWithTheirRules();
    void refusesWrongKinds_data();
    void refusesWrongKinds();
    void loadsTheShippedAssetAndFailsOnAMissingFile();
};

void TestAppConfig::readsFieldsWithTheirRules_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<AppConfig>("expected");

    QTest::newRow("empty object: defaults") << QByteArray("{}") << AppConfig{};

    // In lists the empty string is dropped, " b " keeps its spaces and the number 5 becomes "5".
    // The port is read from the text "7890", 15.7 is cut to 15, and the null logo leaves that
    // field at its default.
    AppConfig full;
    full.apiBaseUrls = {QStringLiteral("https://a.example"), QStringLiteral(" b ")};
    full.appName = QStringLiteral("Tavrix");
    full.websiteUrl = QStringLiteral("https://w.example");
    full.remoteConfigUrls = {QStringLiteral("cfg.example.com"), QStringLiteral("5")};
    full.defaultMixedPort = 7890;
    full.defaultKeepAliveInterval = 15;
    QTest::newRow("lists keep text forms, drop empty ones")
        << QByteArray(R"({"apiBaseUrls": ["https://a.example", "", " b "], "appName": "Tavrix",
                          "websiteUrl": "https://w.example", "appLogoAsset": null,
                          "remoteConfigUrls": ["cfg.example.com", 5],
                          "defaultMixedPort": "7890", "defaultKeepAliveInterval": 15.7})")
        << full;

    // Untouched defaults: a plain string is not taken as a one-element list, and "port" and null
    // give no number.
    AppConfig fallbacks;
    QTest::newRow("unparsable numbers and non-list lists fall back")
        << QByteArray(R"({"apiBaseUrls": "https://a.example", "defaultMixedPort": "port",
                          "defaultKeepAliveInterval": null})")
        << fallbacks;

    AppConfig truncated;
    truncated.defaultMixedPort = 7890;
    // 7890.9 becomes 7890; rounding would give 7891.
    QTest::newRow("number truncated") << QByteArray(R"({"defaultMixedPort": 7890.9})") << truncated;
}

void TestAppConfig::readsFieldsWithTheirRules()
{
    QFETCH(QByteArray, json);
    QFETCH(AppConfig, expected);
    const AppConfig config = AppConfig::fromJson(Json::parse(json.toStdString()));
    QVERIFY2(config == expected, qPrintable(config.toString()));
}

void TestAppConfig::refusesWrongKinds_data()
{
    // These texts are all valid JSON, so the exception has to come from fromJson() and not from
    // the parser.
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("not an object") << QByteArray("[]");
    QTest::newRow("appName number") << QByteArray(R"({"appName": 3})");
    QTest::newRow("appLogoAsset list") << QByteArray(R"({"appLogoAsset": []})");
    QTest::newRow("websiteUrl bool") << QByteArray(R"({"websiteUrl": true})");
}

void TestAppConfig::refusesWrongKinds()
{
    QFETCH(QByteArray, json);
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             AppConfig::fromJson(Json::parse(json.toStdString())));
}

void TestAppConfig::loadsTheShippedAssetAndFailsOnAMissingFile()
{
    // Cleared first, so that the instance found below must come from load().
    AppConfig::setInstance(std::nullopt);
    AppConfig::load();
    QVERIFY(AppConfig::instance().has_value());
    QVERIFY(!AppConfig::instance()->appName.isEmpty());

    QTemporaryDir dir;
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, AppConfig::load(dir.filePath("missing.json")));
    QFile broken(dir.filePath("broken.json"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    // Cut off in the middle of an object. Broken content gives invalid_argument and a missing file
    // runtime_error; neither type derives from the other, so the checks tell the two apart.
    broken.write("{\"appName\": ");
    broken.close();
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, AppConfig::load(broken.fileName()));
}

QTEST_GUILESS_MAIN(TestAppConfig)
#include "tst_app_config.moc"
