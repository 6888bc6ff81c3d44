/*
 * Checks the texts the interface gets for a chosen language: AppLocalizations::load switches the
 * language, and the slots then read texts through accessors, Qt properties, lookup by key, Qt's
 * own translations and QML bindings. The catalogues behind MessageLookup serve as the reference
 * for the plain accessors, and literal texts for the rest. The language is shared by the whole
 * process and outlives a slot, so each slot after the first loads the locale it needs. The first
 * slot depends on no load having happened and must stay first.
 */
#include "l10n/app_localizations.h"
#include "l10n/intl/catalogue_data.h"
#include "l10n/intl/message_lookup.h"
#include "l10n/locale_resolver.h"
#include "support/qml_warning_guard.h"

#include <QCoreApplication>
#include <QMetaProperty>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

// Pulls the statically linked QML module into the test program; the import of Tavrix.L10n in the
// binding test needs it.
Q_IMPORT_QML_PLUGIN(Tavrix_L10nPlugin)

namespace {
// The resolver's answer is dereferenced unchecked, so a setting passed here must be one that it
// can resolve.
AppLocale localeOf(const QString &setting)
{
    return *LocaleResolver::localeForString(setting);
}

// Looks a text up among Qt's own translations. When no installed translator knows it, translate
// returns the source text, which is why "Save" is expected for English.
QString qtText(const char *source)
{
    return QCoreApplication::translate("QPlatformTheme", source);
}
} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the slot of the same name.
class TestAppLocalizations : public QObject {
    Q_OBJECT
private slots:
    // Runs first: nothing has been loaded in this process yet.
    void answersEnglishDefaultsBeforeTheFirstLoad()
    {
        auto &l10n = appLocalizations();
        // Must come before any text is read: the name is empty here, yet "en_US" by the end of
        // this slot without a call to load.
        QCOMPARE(l10n.localeName(), QString());
        const auto *english = MessageLookup::forLocale("en");
        int checked = 0;
        for (const auto &key : catalogueKeys()) {
            // Keys with a placeholder are methods that take an argument, not properties, so they
            // cannot be read by name below.
            if (key.reader != MessageReader::Accessor || !key.firstPlaceholder.empty())
                continue;
            // The property is found by name at run time, so a catalogue key whose accessor is not
            // declared as a property gives an invalid value and fails here.
            const auto value = l10n.property(catalogueText(key.accessorName).toUtf8().constData());
            QVERIFY2(value.isValid(), qPrintable(catalogueText(key.accessorName)));
            QCOMPARE(value.toString(), english->message(catalogueText(key.key))->format({}));
            ++checked;
        }
        // Proves that the loop did not pass by skipping keys: 448 accessors less the 29 that take
        // an argument leave 419. Adding or removing a plain accessor changes this number.
        QCOMPARE(checked, 419);
        QCOMPARE(l10n.nullTip(l10n.proxies()), QStringLiteral("No Proxies"));
        // Lookup by key gives the key itself at this point, though the accessors already answer in
        // English; once "en" is loaded the same key gives "Global".
        QCOMPARE(l10n.messageForKey("global"), QStringLiteral("global"));
        QCOMPARE(l10n.localeName(), QStringLiteral("en_US"));
    }

    void loadsTheLanguageOfALocale_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("localeName");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("remoteHostsMapping");
        QTest::newRow("en") << "en"
                            << "en"
                            << "Confirm"
                            << "DNS Bypass";
        QTest::newRow("zh_CN") << "zh_CN"
                               << "zh_CN"
                               << "确定"
                               << "DNS穿透";
        // The Traditional catalogue is used for "confirm" but has no entry for remoteHostsMapping,
        // so that one accessor falls back to the English text.
        QTest::newRow("zh_TC") << "zh_TC"
                               << "zh_TC"
                               << "確定"
                               << "DNS Bypass";
        QTest::newRow("en_US") << "en_US"
                               << "en_US"
                               << "Confirm"
                               << "DNS Bypass";
        // A region without its own catalogue is not served by another Chinese one: the texts are
        // English, while localeName still reports zh_HK.
        QTest::newRow("zh_HK") << "zh_HK"
                               << "zh_HK"
                               << "Confirm"
                               << "DNS Bypass";
        QTest::newRow("zh_Hant_TW") << "zh_Hant_TW"
                                    << "zh_Hant_TW"
                                    << "Confirm"
                                    << "DNS Bypass";
        QTest::newRow("fr") << "fr"
                            << "fr"
                            << "Confirm"
                            << "DNS Bypass";
    }

    void loadsTheLanguageOfALocale()
    {
        QFETCH(QString, setting);
        QFETCH(QString, localeName);
        QFETCH(QString, confirm);
        QFETCH(QString, remoteHostsMapping);
        auto &loaded = AppLocalizations::load(localeOf(setting));
        // load returns the one process-wide object, so a reference taken earlier stays valid and
        // reads the new language. Later slots rely on this when they keep l10n across several
        // loads.
        QCOMPARE(&loaded, &appLocalizations());
        QCOMPARE(loaded.localeName(), localeName);
        QCOMPARE(loaded.confirm(), confirm);
        QCOMPARE(loaded.remoteHostsMapping(), remoteHostsMapping);
    }

    void everyAccessorReadsItsCatalogue_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("zh_CN") << "zh_CN";
        QTest::newRow("zh_TC") << "zh_TC";
    }

    void everyAccessorReadsItsCatalogue()
    {
        QFETCH(QString, locale);
        auto &l10n = AppLocalizations::load(localeOf(locale));
        const auto *catalogue = MessageLookup::forLocale(locale);
        const auto *english = MessageLookup::forLocale("en");
        for (const auto &key : catalogueKeys()) {
            if (key.reader != MessageReader::Accessor || !key.firstPlaceholder.empty())
                continue;
            // A null message marks a gap in the catalogue, and the accessor is then expected to
            // give the English text. For zh_TC this happens with remoteHostsMapping.
            const auto *message = catalogue->message(catalogueText(key.key));
            const auto expected =
                (message ? message : english->message(catalogueText(key.key)))->format({});
            QCOMPARE(l10n.property(catalogueText(key.accessorName).toUtf8().constData()).toString(),
                     expected);
        }
    }

    void insertsTheArgumentOfParametrisedTexts()
    {
        auto &l10n = AppLocalizations::load(localeOf("en"));
        // The argument is itself a translated text: proxies() is read in the current language and
        // then set into the outer one.
        QCOMPARE(l10n.nullTip(l10n.proxies()), QStringLiteral("No Proxies"));
        QCOMPARE(l10n.portTip("MTU"), QStringLiteral("MTU must be between 1024 and 49151"));
        // An argument that looks like a placeholder must come out unchanged, not be filled in or
        // dropped.
        QCOMPARE(l10n.emptyTip("{label}"), QStringLiteral("{label} cannot be empty"));
        AppLocalizations::load(localeOf("zh_CN"));
        QCOMPARE(l10n.nullTip(l10n.proxies()), QStringLiteral("暂无代理"));
        QCOMPARE(l10n.existsTip(l10n.name()), QStringLiteral("名称当前已存在"));
        QCOMPARE(l10n.emptyTip("{label}"), QStringLiteral("{label}不能为空"));
        AppLocalizations::load(localeOf("zh_TC"));
        QCOMPARE(l10n.nullTip(l10n.proxies()), QStringLiteral("暫無 代理"));
        QCOMPARE(l10n.deleteTip(l10n.script()), QStringLiteral("確定刪除目前的 腳本 嗎？"));
        // This form finds a text by its key and fills in one argument. "details" takes one;
        // "confirm" takes none, and the mismatch gives an empty string.
        QCOMPARE(l10n.argumentMessage("details", "A"), QStringLiteral("A詳情"));
        QCOMPARE(l10n.argumentMessage("confirm", "A"), QString());
    }

    // Lookup by key differs from the accessors in its fallback: a key missing from the loaded
    // catalogue gives its own name and not the English text. With zh_TC the accessor
    // remoteHostsMapping() gives "DNS Bypass", while messageForKey gives "remoteHostsMapping".
    void messageForKeyFallsBackToTheName()
    {
        auto &l10n = AppLocalizations::load(localeOf("en"));
        QCOMPARE(l10n.messageForKey("global"), QStringLiteral("Global"));
        QCOMPARE(l10n.messageForKey("zh_TC"), QStringLiteral("Traditional Chinese"));
        AppLocalizations::load(localeOf("zh_TC"));
        QCOMPARE(l10n.messageForKey("global"), QStringLiteral("全域"));
        QCOMPARE(l10n.messageForKey("action_tun"), QStringLiteral("虛擬網卡"));
        QCOMPARE(l10n.messageForKey("noSuchPage"), QStringLiteral("noSuchPage"));
        // The Traditional catalogue lacks this key; the name stands for itself.
        QCOMPARE(l10n.messageForKey("remoteHostsMapping"), QStringLiteral("remoteHostsMapping"));
        // A parametrised text asked for without its argument gives nothing, and no exception.
        QCOMPARE(l10n.messageForKey("deleteTip"), QString());
        QCOMPARE(l10n.keyMessage("tools"), QStringLiteral("設置"));
    }

    void announcesEveryLoadToAllInstances()
    {
        // A second instance that is never loaded itself. The static load must reach it too, with
        // exactly one signal for each load.
        AppLocalizations other;
        QSignalSpy processSpy(&appLocalizations(), &AppLocalizations::languageChanged);
        QSignalSpy otherSpy(&other, &AppLocalizations::languageChanged);
        AppLocalizations::load(localeOf("zh_CN"));
        QCOMPARE(processSpy.count(), 1);
        QCOMPARE(otherSpy.count(), 1);
        // Instances hold no texts of their own.
        QCOMPARE(other.confirm(), QStringLiteral("确定"));
    }

    void qtTextsFollowTheLanguage()
    {
        AppLocalizations::load(localeOf("zh_CN"));
        QCOMPARE(qtText("Cancel"), QStringLiteral("取消"));
        QCOMPARE(qtText("Save"), QStringLiteral("保存"));
        AppLocalizations::load(localeOf("zh_TC"));
        QCOMPARE(qtText("Save"), QStringLiteral("儲存"));
        // Going back to English must also take Qt's Chinese texts away, or "Save" would stay
        // translated.
        AppLocalizations::load(localeOf("en"));
        QCOMPARE(qtText("Save"), QStringLiteral("Save"));
        // A Chinese locale without a catalogue shows English, Qt's texts included.
        AppLocalizations::load(localeOf("zh_HK"));
        QCOMPARE(qtText("Save"), QStringLiteral("Save"));
    }

    void qmlBindingsFollowALanguageSwitch()
    {
        AppLocalizations::load(localeOf("en"));
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        // Attached before the component is created, so that warnings from creation and from both
        // later language switches are collected for the check at the end.
        QmlWarningGuard guard(engine);
        QQmlComponent component(&engine);
        // The bindings cover plain properties, a call whose argument is a property, and calls with
        // a constant argument. portOfMtu and globalMode name no text property, so they show that
        // method calls are evaluated again on a switch as well. The property is deleteText because
        // delete is a reserved word.
        component.setData(R"(
            import QtQml
            import Tavrix.L10n
            QtObject {
                property string confirm: AppLocalizations.confirm
                property string deleteLabel: AppLocalizations.deleteText
                property string nullProxies: AppLocalizations.nullTip(AppLocalizations.proxies)
                property string portOfMtu: AppLocalizations.portTip("MTU")
                property string globalMode: AppLocalizations.messageForKey("global")
                property string locale: AppLocalizations.localeName
            })",
                          QUrl(QStringLiteral("file:///l10n_binding.qml")));
        // create() hands the object to the caller. Declared after the engine, it is destroyed
        // before it.
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        const auto read = [&](const char *name) { return object->property(name).toString(); };
        QCOMPARE(read("confirm"), QStringLiteral("Confirm"));
        QCOMPARE(read("deleteLabel"), QStringLiteral("Delete"));
        QCOMPARE(read("nullProxies"), QStringLiteral("No Proxies"));
        QCOMPARE(read("portOfMtu"), QStringLiteral("MTU must be between 1024 and 49151"));
        QCOMPARE(read("globalMode"), QStringLiteral("Global"));

        // The object is not created again between loads, so a new text can only come from its
        // bindings being evaluated anew.
        AppLocalizations::load(localeOf("zh_CN"));
        QCOMPARE(read("confirm"), QStringLiteral("确定"));
        QCOMPARE(read("deleteLabel"), QStringLiteral("删除"));
        QCOMPARE(read("nullProxies"), QStringLiteral("暂无代理"));
        QCOMPARE(read("portOfMtu"), QStringLiteral("MTU 必须在 1024 到 49151 之间"));
        QCOMPARE(read("globalMode"), QStringLiteral("全局"));
        QCOMPARE(read("locale"), QStringLiteral("zh_CN"));

        AppLocalizations::load(localeOf("zh_TC"));
        QCOMPARE(read("portOfMtu"), QStringLiteral("MTU 必須在 1024 到 49151 之間"));
        QCOMPARE(read("globalMode"), QStringLiteral("全域"));
        QVERIFY2(guard.messages().isEmpty(), qPrintable(guard.messages().join('\n')));
    }
};

// The test needs an application object for the translators and the QML engine, so the variant of
// this macro without one will not do.
QTEST_MAIN(TestAppLocalizations)
#include "tst_app_localizations.moc"
