// The settings screens offscreen, driven as a user would, over a standalone world.
#include "cells/config_cells.h"
#include "l10n/app_localizations.h"
#include "manager/locale_manager.h"
#include "standalone_world.h"
#include "state/state.h"
#include "support/screen_harness.h"
#include "views/settings/settings_source.h"

#include <QAccessible>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <memory>

// Each test loads one page from a scrap of QML, clicks rows and dialog buttons by object name, and
// then reads the config cells to see what was or wasn't written. A fresh world and settings source
// are built before every test, and the source is registered process-wide before a scene loads.
// Pages animate and update from the event loop, so a check after a click mostly polls, and a plain
// check follows only once a polled one has passed. The plugins are named here because statically
// linked QML modules have to be referenced from C++ for their imports to resolve.
Q_IMPORT_QML_PLUGIN(Tavrix_EnumsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_SettingsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_CoreSettingsPlugin)

namespace {

// Goes in front of every scene, since the QML is built in memory and carries its own imports.
const QByteArray kImports = R"(
import QtQuick
import Tavrix.Widgets
import Tavrix.Views.Settings
)";

// The page in a window with the overlay host, so its dialogs and pages open.
QByteArray scene(const char *page)
{
    // scene("HostsPage") gives an Item holding HostsPage { objectName: "page"; anchors.fill:
    // parent } and then OverlayHost {}. The host comes second because later siblings are stacked
    // above earlier ones, so dialogs lie over the page.
    return kImports + "Item {\n" + page + " { objectName: \"page\"; anchors.fill: parent }\n" +
           "OverlayHost {}\n}\n";
}

// A part that isn't found reads as an empty string, so a comparison fails with both texts printed
// instead of crashing on a null item. An empty result therefore doesn't tell a missing part from a
// blank one.
QString textOf(QQuickItem *row, const char *part)
{
    QQuickItem *text = ScreenHarness::findIn(row, QLatin1String(part));
    return text ? text->property("text").toString() : QString();
}

// Clicks an item once it has come to rest inside the window (dialogs and pages move in).
void clickSettled(const ScreenHarness &screen, const QString &name)
{
    // Lives outside the lambda because it carries the centre from one poll to the next. It starts
    // outside the window, so the first sighting can't pass: centres (240, 900), (240, 400), (240,
    // 400) in a 480 by 800 window pass on the third poll.
    QPointF last(-1, -1);
    const auto settled = [&] {
        QQuickItem *item = screen.findVisible(name);
        if (!item)
            return false;
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        const bool still = centre == last;
        last = centre;
        // Being still isn't enough: an item waiting beyond the edge before it slides in is still
        // too, and a click there would miss the window.
        return still && centre.x() >= 0 && centre.y() >= 0 &&
               centre.x() < screen.window()->width() && centre.y() < screen.window()->height();
    };
    // The event loop runs between polls, which lets animations move on. On a timeout the macro
    // returns from this helper, not from the test, so the click is skipped and the caller runs on
    // to its own next check.
    QTRY_VERIFY2(settled(), qPrintable(name));
    screen.click(name);
}

} // namespace

class TestSettingsViews : public QObject {
    Q_OBJECT

    std::unique_ptr<StandaloneWorld> m_world;
    // Built over m_world's context, so it has to go before the world. Declaring it second gives
    // that order on destruction as well.
    std::unique_ptr<SettingsSource> m_source;

    // The cells the tests seed and inspect. Usable only between init() and cleanup(), as it
    // dereferences m_source.
    ConfigCells &cells() const { return m_source->config(); }

private slots:
    void initTestCase()
    {
        // The style has to be chosen before the first Qt Quick Controls type is loaded, hence once
        // here and not per scene.
        QQuickStyle::setStyle(QStringLiteral("Material"));
        // The tests compare English texts such as "Language" and "24 Hours", so the language can't
        // be left to the machine.
        AppLocalizations::load(AppLocale{QStringLiteral("en"), {}, std::nullopt});
    }

    void init()
    {
        // Set before a page is built; toolsLayout() expects it back as "v2.11.22".
        QCoreApplication::setApplicationVersion(QStringLiteral("2.11.22"));
        m_world = std::make_unique<StandaloneWorld>();
        m_source = std::make_unique<SettingsSource>(m_world->context);
        // Registered as a raw pointer: m_source keeps ownership, and cleanup() has to take the
        // registration back.
        SettingsSource::setProcessInstance(m_source.get());
    }

    void cleanup()
    {
        // Unregistered first, so that the process-wide pointer never refers to a deleted source.
        SettingsSource::setProcessInstance(nullptr);
        m_source.reset();
        m_world.reset();
        // The loaded language outlives the world. Without this, the Chinese from languageSwitch()
        // would leak into the tests after it.
        AppLocalizations::load(AppLocale{QStringLiteral("en"), {}, std::nullopt});
    }

    // Two rows per line from a width of 600 on, one below; the developer row only in
    // developer mode; the More rows of the navigation first.
    void toolsLayout()
    {
        ScreenHarness screen;
        QVERIFY(screen.showText(scene("ToolsView"), {600, 800}));
        QQuickItem *locale = screen.findVisible(QStringLiteral("localeRow"));
        QQuickItem *hosts = screen.findVisible(QStringLiteral("remoteHostsRow"));
        QVERIFY(locale && hosts);
        // Equal y means the two rows share a line. It is polled because the layout may not have
        // run yet when the scene appears.
        QTRY_COMPARE(hosts->y(), locale->y());
        QVERIFY(hosts->x() > locale->x());
        QVERIFY(screen.findVisible(QStringLiteral("moreRow_LogsView")));
        QVERIFY(screen.findVisible(QStringLiteral("pageRow_ConfigView")));
        QCOMPARE(textOf(screen.findVisible(QStringLiteral("versionRow")), "rowSubtitle"),
                 QStringLiteral("v2.11.22"));
        QVERIFY(!screen.findVisible(QStringLiteral("developerRow")));

        // One pixel under the limit, so together with the 600 above both sides of the boundary are
        // covered. The second row must drop below the first and line up with its left edge.
        screen.resize(599, 800);
        QTRY_VERIFY(hosts->y() > locale->y());
        QCOMPARE(hosts->x(), locale->x());

        // This is a copy; nothing changes until the whole value is written back. The page is
        // already open, so the row appearing below shows that it follows the cell.
        AppSettingProps props = cells().appSetting()->value();
        props.developerMode = true;
        cells().appSetting()->setValue(props);
        QTRY_VERIFY(screen.findVisible(QStringLiteral("developerRow")));
        QVERIFY(screen.findVisible(QStringLiteral("otherSection")));
        QVERIFY(screen.clean());
    }

    // Choosing a language re-translates the page that is open, at once.
    void languageSwitch()
    {
        // The application's language manager, as over the application's cells.
        LocaleManager languages(cells());
        // Declared after the language manager, so the window is torn down before the manager goes.
        ScreenHarness screen;
        QVERIFY(screen.showText(scene("ToolsView"), {1280, 800}));
        QQuickItem *locale = screen.findVisible(QStringLiteral("localeRow"));
        QCOMPARE(textOf(locale, "rowTitle"), QStringLiteral("Language"));
        clickSettled(screen, QStringLiteral("localeRow"));
        QTRY_VERIFY(screen.findVisible(QStringLiteral("option2")));
        clickSettled(screen, QStringLiteral("option2"));
        QTRY_COMPARE(cells().appSetting()->value().locale,
                     std::optional<QString>(QStringLiteral("zh_CN")));
        // Checked without polling: by the time the cell shows the new locale, its texts must be
        // loaded.
        QCOMPARE(AppLocalizations::instance().localeName(), QStringLiteral("zh_CN"));
        const QString chinese = AppLocalizations::instance().language();
        // Guards the next check, which would pass without any re-translation if both languages
        // used the same word.
        QVERIFY(chinese != QStringLiteral("Language"));
        // Reads through the pointer taken before the switch, so the row has to be updated in place
        // and not rebuilt.
        QTRY_COMPARE(textOf(locale, "rowTitle"), chinese);
        // The subtitle is the chosen language's own label, looked up with the locale code as the
        // message key.
        QCOMPARE(textOf(locale, "rowSubtitle"),
                 AppLocalizations::instance().messageForKey(QStringLiteral("zh_CN")));
        QCOMPARE(textOf(screen.findVisible(QStringLiteral("pageRow_ConfigView")), "rowTitle"),
                 AppLocalizations::instance().basicConfig());
        QVERIFY(screen.clean());
    }

    // The hub opens a section over the whole window; its Reset asks first and only Confirm
    // writes the defaults.
    void hubAndReset()
    {
        // Reset turns DNS on, so it starts off here. Otherwise cancelling and confirming would
        // leave the same value and the test couldn't tell them apart.
        ClashConfig patch = cells().patchClashConfig()->value();
        patch.dns.enable = false;
        cells().patchClashConfig()->setValue(patch);
        ScreenHarness screen;
        QVERIFY(screen.showText(scene("ToolsView"), {1280, 800}));
        clickSettled(screen, QStringLiteral("pageRow_ConfigView"));
        QTRY_VERIFY(screen.findVisible(QStringLiteral("configView")));
        QTRY_VERIFY(screen.findVisible(QStringLiteral("sectionRow_DnsListView")));
        // The hub itself has no Reset, so the button showing up later proves that the section is
        // open.
        QVERIFY(!screen.findVisible(QStringLiteral("sectionResetButton")));
        clickSettled(screen, QStringLiteral("sectionRow_DnsListView"));
        QTRY_VERIFY(screen.findVisible(QStringLiteral("sectionResetButton")));

        clickSettled(screen, QStringLiteral("sectionResetButton"));
        QTRY_VERIFY(screen.findVisible(QStringLiteral("cancelButton")));
        clickSettled(screen, QStringLiteral("cancelButton"));
        // Wait for the dialog to go before reading the cell, so a write made while closing would
        // be caught as well.
        QTRY_VERIFY(!screen.findVisible(QStringLiteral("cancelButton")));
        QVERIFY(!cells().patchClashConfig()->value().dns.enable);

        clickSettled(screen, QStringLiteral("sectionResetButton"));
        QTRY_VERIFY(screen.findVisible(QStringLiteral("confirmButton")));
        clickSettled(screen, QStringLiteral("confirmButton"));
        QTRY_VERIFY(cells().patchClashConfig()->value().dns.enable);
        // Resetting leaves the user in the section; only the dialog closes.
        QVERIFY(screen.findVisible(QStringLiteral("sectionResetButton")));
        QVERIFY(screen.clean());
    }

    // Every row of the general page, the secret row only while the controller is open.
    void generalPage()
    {
        ScreenHarness screen;
        QVERIFY(screen.showText(scene("GeneralSettingsPage"), {480, 1200}));
        // Listed in the order expected on screen, top to bottom; the loop below relies on it.
        const char *rows[]{"logLevelRow",      "uaRow",
                           "keepAliveRow",     "testUrlRow",
                           "portRow",          "ipv6Row",
                           "allowLanRow",      "unifiedDelayRow",
                           "findProcessRow",   "tcpConcurrentRow",
                           "geodataLoaderRow", "externalControllerRow"};
        // Below zero so that a first row at y 0 passes.
        qreal last = -1;
        for (const char *name : rows) {
            QQuickItem *row = screen.find(QLatin1String(name));
            QVERIFY2(row && row->isVisible(), name);
            // y is relative to the parent item, so this comparison means something only while the
            // rows share one parent.
            QTRY_VERIFY2(row->y() > last, name);
            last = row->y();
        }
        QVERIFY(!screen.findVisible(QStringLiteral("controlSecretRow")));

        // Dismissing the user-agent dialog keeps a stored user agent; "Default" clears it.
        ClashConfig withUa = cells().patchClashConfig()->value();
        // Stored before the dialog opens, so that dismissing has something to lose.
        withUa.globalUa = QStringLiteral("custom/1.0");
        cells().patchClashConfig()->setValue(withUa);
        clickSettled(screen, QStringLiteral("uaRow"));
        QTRY_VERIFY(screen.findVisible(QStringLiteral("option0")));
        screen.key(Qt::Key_Escape);
        // The dialog must be gone before it is opened again, or the next option0 could belong to
        // the old one.
        QTRY_VERIFY(!screen.findVisible(QStringLiteral("option0")));
        QCOMPARE(cells().patchClashConfig()->value().globalUa,
                 std::optional<QString>(QStringLiteral("custom/1.0")));
        clickSettled(screen, QStringLiteral("uaRow"));
        clickSettled(screen, QStringLiteral("option0"));
        // "Default" stores no value at all, which is different from an empty string.
        QTRY_COMPARE(cells().patchClashConfig()->value().globalUa, std::nullopt);
        QTRY_VERIFY(!screen.findVisible(QStringLiteral("option0")));

        clickSettled(screen, QStringLiteral("externalControllerRow"));
        QTRY_VERIFY(screen.findVisible(QStringLiteral("controlSecretRow")));
        // The list has to match exactly: opening the controller makes one apply with false, and
        // the user-agent edits above have added none.
        QCOMPARE(m_world->commands.applies, QList<bool>{false});
        QQuickItem *secretRow = screen.findVisible(QStringLiteral("controlSecretRow"));
        // Turning the controller on has to have made a secret. If it hasn't, the empty fallback
        // fails the length check below.
        const QString secret = cells().patchClashConfig()->value().secret.value_or(QString());
        QCOMPARE(secret.size(), 8);
        QCOMPARE(textOf(secretRow, "rowSubtitle"), QString(8, QChar(0x2022)));
        // The eye is named for a reader by what it does.
        const auto eyeName = [&screen] {
            // The button is looked up on each call, so the name is read as it stands after the
            // toggle.
            return QAccessible::queryAccessibleInterface(
                       screen.findVisible(QStringLiteral("revealSecretButton")))
                ->text(QAccessible::Name);
        };
        QCOMPARE(eyeName(), QStringLiteral("Show Password"));
        clickSettled(screen, QStringLiteral("revealSecretButton"));
        QTRY_COMPARE(textOf(secretRow, "rowSubtitle"), secret);
        QCOMPARE(eyeName(), QStringLiteral("Hide Password"));
        QVERIFY(screen.findVisible(QStringLiteral("openDashboardButton")));

        clickSettled(screen, QStringLiteral("externalControllerRow"));
        QTRY_VERIFY(!screen.findVisible(QStringLiteral("controlSecretRow")));
        // Closing the controller hides the row but keeps the secret.
        QCOMPARE(cells().patchClashConfig()->value().secret, std::optional<QString>(secret));
        QVERIFY(screen.clean());
    }

    // The ports dialog: one field until expanded; Enter in a field submits; dismissing
    // writes nothing.
    void portsDialog()
    {
        ScreenHarness screen;
        QVERIFY(screen.showText(scene("GeneralSettingsPage"), {480, 1200}));
        clickSettled(screen, QStringLiteral("portRow"));
        QTRY_VERIFY(screen.findVisible(QStringLiteral("portField0")));
        QVERIFY(!screen.findVisible(QStringLiteral("portField2")));
        QCOMPARE(screen.find(QStringLiteral("portField0"))->property("text").toString(),
                 QStringLiteral("7888"));
        clickSettled(screen, QStringLiteral("expandButton"));
        QTRY_VERIFY(screen.findVisible(QStringLiteral("portField2")));

        // Every port field wraps an inner item called textField, so the search starts from the
        // wanted field and not from the window.
        QQuickItem *socks = ScreenHarness::findIn(screen.find(QStringLiteral("portField2")),
                                                  QStringLiteral("textField"));
        socks->forceActiveFocus();
        // Selects the old number, so that typing replaces it instead of adding to it.
        QTest::keyClick(screen.window(), Qt::Key_A, Qt::ControlModifier);
        // The same number as in portField0, which makes it a duplicate.
        screen.type(QStringLiteral("7888"));
        QTRY_COMPARE(ScreenHarness::findIn(screen.find(QStringLiteral("portField2")),
                                           QStringLiteral("fieldError"))
                         ->property("text")
                         .toString(),
                     QStringLiteral("Please enter a different port"));
        // "7888" loses two digits to become "78", and "91" then makes "7891". That is no longer a
        // duplicate, so Enter is accepted.
        screen.key(Qt::Key_Backspace);
        screen.key(Qt::Key_Backspace);
        screen.type(QStringLiteral("91"));
        screen.key(Qt::Key_Return);
        QTRY_COMPARE(cells().patchClashConfig()->value().socksPort, 7891);
        QTRY_VERIFY(!screen.findVisible(QStringLiteral("portField0")));

        clickSettled(screen, QStringLiteral("portRow"));
        QTRY_VERIFY(screen.findVisible(QStringLiteral("portField0")));
        screen.key(Qt::Key_Escape);
        QTRY_VERIFY(!screen.findVisible(QStringLiteral("portField0")));
        // Still the port submitted earlier, not a default.
        QCOMPARE(cells().patchClashConfig()->value().socksPort, 7891);
        QVERIFY(screen.clean());
    }

    // A preset is picked at once; the custom address is asked for after the dialog closes,
    // and cancelling it keeps the stored address.
    void testUrlDialog()
    {
        ScreenHarness screen;
        QVERIFY(screen.showText(scene("GeneralSettingsPage"), {480, 1200}));
        clickSettled(screen, QStringLiteral("testUrlRow"));
        QTRY_VERIFY(screen.findVisible(QStringLiteral("presetOption1")));
        // The switch writes its cell at once and leaves the dialog open, whereas picking a preset
        // below closes it.
        clickSettled(screen, QStringLiteral("overrideSwitch"));
        QTRY_VERIFY(!cells().overrideTestUrl()->value());
        QVERIFY(screen.findVisible(QStringLiteral("presetOption1")));
        clickSettled(screen, QStringLiteral("presetOption1"));
        QTRY_COMPARE(cells().appSetting()->value().testUrl,
                     QStringLiteral("https://cp.cloudflare.com/generate_204"));
        QTRY_VERIFY(!screen.findVisible(QStringLiteral("presetOption1")));

        clickSettled(screen, QStringLiteral("testUrlRow"));
        QTRY_VERIFY(screen.findVisible(QStringLiteral("customUrlOption")));
        clickSettled(screen, QStringLiteral("customUrlOption"));
        QTRY_VERIFY(screen.findVisible(QStringLiteral("submitButton")));
        QVERIFY(screen.findVisible(QStringLiteral("resetButton")));
        // Escape leaves the address input. The stored preset must survive, and the list of presets
        // must not come back.
        screen.key(Qt::Key_Escape);
        QTRY_VERIFY(!screen.findVisible(QStringLiteral("submitButton")));
        QCOMPARE(cells().appSetting()->value().testUrl,
                 QStringLiteral("https://cp.cloudflare.com/generate_204"));
        QTRY_VERIFY(!screen.findVisible(QStringLiteral("customUrlOption")));

        clickSettled(screen, QStringLiteral("testUrlRow"));
        QTRY_VERIFY(screen.findVisible(QStringLiteral("customUrlOption")));
        clickSettled(screen, QStringLiteral("customUrlOption"));
        QTRY_VERIFY(screen.findVisible(QStringLiteral("submitButton")));
        screen.type(QStringLiteral("HTTP://x.test"));
        clickSettled(screen, QStringLiteral("submitButton"));
        QTRY_VERIFY(screen.findVisible(QStringLiteral("fieldError")));
        // The click on Submit may have moved the focus, so it is put back before the rejected text
        // is selected and replaced.
        screen.findVisible(QStringLiteral("textField"))->forceActiveFocus();
        QTest::keyClick(screen.window(), Qt::Key_A, Qt::ControlModifier);
        // A scheme other than http is accepted here, and the address is stored as typed.
        screen.type(QStringLiteral("ftp://x.test/ok"));
        screen.key(Qt::Key_Return);
        QTRY_COMPARE(cells().appSetting()->value().testUrl, QStringLiteral("ftp://x.test/ok"));
        QVERIFY(screen.clean());
    }

    // The enhanced tools show the network row with smart auto-stop; the application page
    // shows its ten rows; the hosts page adds an entry.
    void otherPages()
    {
        {
            // Each page gets its own scope, so its window is gone before the next opens. The world
            // is shared by all three, so settings changed in one block carry over.
            ScreenHarness screen;
            QVERIFY(screen.showText(scene("OtherSettingView"), {480, 800}));
            QVERIFY(!screen.findVisible(QStringLiteral("networkMatchRow")));
            clickSettled(screen, QStringLiteral("smartAutoStopRow"));
            QTRY_VERIFY(screen.findVisible(QStringLiteral("networkMatchRow")));
            QVERIFY(screen.clean());
        }
        {
            ScreenHarness screen;
            QVERIFY(screen.showText(scene("ApplicationSettingView"), {480, 800}));
            for (const char *name : {"autoLaunchRow", "enableCrashReportRow", "autoUpdateRow",
                                     "autoUpdateIntervalRow", "autoCheckUpdateRow"})
                QVERIFY2(screen.findVisible(QLatin1String(name)), name);
            QCOMPARE(
                textOf(screen.findVisible(QStringLiteral("autoUpdateIntervalRow")), "rowSubtitle"),
                QStringLiteral("24 Hours"));
            clickSettled(screen, QStringLiteral("closeConnectionsRow"));
            QTRY_VERIFY(!cells().appSetting()->value().closeConnections);
            QVERIFY(screen.clean());
        }
        {
            ScreenHarness screen;
            QVERIFY(screen.showText(scene("HostsPage"), {480, 800}));
            // The placeholder shows that the list starts empty, so the entry found at the end
            // comes from this dialog.
            QTRY_VERIFY(screen.findVisible(QStringLiteral("noData")));
            clickSettled(screen, QStringLiteral("addButton"));
            QTRY_VERIFY(screen.findVisible(QStringLiteral("keyField")));
            // Both fields hold an inner textField, so each is focused by hand before typing.
            ScreenHarness::findIn(screen.find(QStringLiteral("keyField")),
                                  QStringLiteral("textField"))
                ->forceActiveFocus();
            screen.type(QStringLiteral("a.test"));
            ScreenHarness::findIn(screen.find(QStringLiteral("valueField")),
                                  QStringLiteral("textField"))
                ->forceActiveFocus();
            screen.type(QStringLiteral("1.1.1.1, 2.2.2.2"));
            clickSettled(screen, QStringLiteral("confirmButton"));
            // Several addresses stay one string, comma and space included.
            QTRY_COMPARE(cells().patchClashConfig()->value().hosts.value(QStringLiteral("a.test")),
                         QStringLiteral("1.1.1.1, 2.2.2.2"));
            QVERIFY(screen.clean());
        }
    }
};

QTEST_MAIN(TestSettingsViews)
#include "tst_settings_views.moc"
