// The application-wide duties over the stored settings: the interface's language follows its
// setting, and an open controller is never left without a secret.

#include "cells/config_cells.h"
#include "l10n/app_localizations.h"
#include "manager/controller_secret.h"
#include "manager/locale_manager.h"
#include "state/state.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

#include <optional>

class TestStoredSettings : public QObject {
    Q_OBJECT

    static void setLocale(ConfigCells &config, std::optional<QString> locale)
    {
        AppSettingProps props = config.appSetting()->value();
        props.locale = std::move(locale);
        config.appSetting()->setValue(props);
    }

private slots:
    void cleanup() { AppLocalizations::load(AppLocale{QStringLiteral("en"), {}, std::nullopt}); }

    void controllerSecret_data()
    {
        QTest::addColumn<bool>("open");
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<bool>("made");
        QTest::newRow("open, none") << true << std::optional<QString>() << true;
        QTest::newRow("open, empty") << true << std::optional<QString>(QString()) << true;
        QTest::newRow("open, kept")
            << true << std::optional<QString>(QStringLiteral("12345678")) << false;
        QTest::newRow("closed, none") << false << std::optional<QString>() << false;
    }

    // A stored configuration with the controller open and no secret gets a fresh eight-digit
    // one; any other is left as it is.
    void controllerSecret()
    {
        QFETCH(bool, open);
        QFETCH(std::optional<QString>, stored);
        QFETCH(bool, made);
        GlobalState state;
        ConfigCells config(state);
        ClashConfig patch = config.patchClashConfig()->value();
        patch.externalController =
            open ? ExternalControllerStatus::open : ExternalControllerStatus::close;
        patch.secret = stored;
        config.patchClashConfig()->setValue(patch);

        QCOMPARE(ensureControllerSecret(config), made);
        const std::optional<QString> secret = config.patchClashConfig()->value().secret;
        if (made) {
            QVERIFY(QRegularExpression(QStringLiteral("^[1-9][0-9]{7}$"))
                        .match(secret.value_or(QString()))
                        .hasMatch());
            // The repair is in the global state, where the saver stores it from.
            QCOMPARE(state.config().patchClashConfig.secret, secret);
        } else {
            QCOMPARE(secret, stored);
        }
        QVERIFY(!ensureControllerSecret(config));
    }

    // The catalogue follows the setting wherever it is changed; other changes of the
    // application settings load nothing.
    void languageFollowsTheSetting()
    {
        AppLocalizations::load(AppLocale{QStringLiteral("en"), {}, std::nullopt});
        GlobalState state;
        ConfigCells config(state);
        setLocale(config, QStringLiteral("en"));
        LocaleManager manager(config);
        QSignalSpy loads(&AppLocalizations::instance(), &AppLocalizations::languageChanged);

        setLocale(config, QStringLiteral("zh_TW"));
        QCOMPARE(AppLocalizations::instance().localeName(), QStringLiteral("zh_TW"));
        QCOMPARE(loads.size(), 1);

        AppSettingProps props = config.appSetting()->value();
        props.developerMode = !props.developerMode;
        config.appSetting()->setValue(props);
        QCOMPARE(loads.size(), 1);

        setLocale(config, QStringLiteral("zh_CN"));
        QCOMPARE(AppLocalizations::instance().localeName(), QStringLiteral("zh_CN"));
        QCOMPARE(loads.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestStoredSettings)
#include "tst_stored_settings.moc"
