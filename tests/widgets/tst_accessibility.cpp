// What a screen reader and a keyboard user get of every page: the gallery's pages (the
// components and every screen of the application over canned state) and the application's
// navigation shell, light and dark, in English and in Chinese.
#include "gallery_pages.h"
#include "gallery_world.h"
#include "l10n/app_localizations.h"
#include "l10n/intl/catalogue_data.h"
#include "pages/app_qml_modules.h"
#include "support/accessibility_walk.h"
#include "support/item_tree.h"
#include "support/qml_item_view.h"
#include "support/qml_warning_guard.h"
#include "widgets/motion.h"
#include "widgets/navigator.h"
#include "widgets/theme.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QHash>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

Q_IMPORT_QML_PLUGIN(Tavrix_GalleryPlugin)

namespace {

const AppLocale kEnglish{QStringLiteral("en"), {}, std::nullopt};
const AppLocale kChinese{QStringLiteral("zh"), {}, QStringLiteral("CN")};

// A gallery window showing one page alone, as a user sees the screen.
struct GalleryView {
    std::unique_ptr<QQmlApplicationEngine> engine;
    QQuickWindow *window = nullptr;

    // In the visual tree, overlays included.
    QQuickItem *find(const char *name) const
    {
        const QList<QQuickItem *> found = itemsNamed(window->contentItem(), name);
        return found.isEmpty() ? nullptr : found.front();
    }
    QQuickItem *page() const
    {
        QQuickItem *loader = find("pageLoader");
        return loader ? qobject_cast<QQuickItem *>(loader->property("item").value<QObject *>())
                      : nullptr;
    }
    QObject *singleton(const char *module, const char *name) const
    {
        return engine->singletonInstance<QObject *>(qmlTypeId(module, 1, 0, name));
    }
};

// The contrast ratio of two opaque colours (1 to 21), as the accessibility guidelines define it.
double contrast(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &colour) {
        const auto channel = [](double value) {
            return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
               0.0722 * channel(colour.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

const AccessibleNode *nodeOf(const QList<AccessibleNode> &nodes, const QObject *object)
{
    for (const AccessibleNode &node : nodes) {
        if (node.object == object)
            return &node;
    }
    return nullptr;
}

// The English texts of the catalogue that Chinese puts otherwise: a name among them that
// stays as it is when the language changes did not come from the catalogue's accessor, or
// does not follow the switch.
const QSet<QString> &translatedEnglish()
{
    static const QSet<QString> texts = [] {
        QHash<QString, QString> chinese;
        for (const CatalogueEntry &entry : catalogueEntries(u"zh_CN"))
            chinese.insert(catalogueText(entry.key), catalogueText(entry.text));
        QSet<QString> english;
        for (const CatalogueEntry &entry : catalogueEntries(u"en")) {
            const QString text = catalogueText(entry.text);
            if (chinese.value(catalogueText(entry.key), text) != text)
                english.insert(text);
        }
        return english;
    }();
    return texts;
}

// Names that are words of the catalogue but stay as they are on purpose: the dashboard's
// sniffer card keeps its English title in every language, and "Auto" is a group of the canned
// world's profile.
bool notLocalised(const QString &name)
{
    return name == QLatin1String("Sniffer") || name == QLatin1String("Auto");
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

    std::unique_ptr<GalleryWorld> m_world;

    static GalleryView load(const QString &page, QSize size)
    {
        GalleryView view;
        view.engine = std::make_unique<QQmlApplicationEngine>();
        view.engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        QmlWarningGuard guard(*view.engine);
        view.engine->setInitialProperties({{QStringLiteral("initialPage"), page},
                                           {QStringLiteral("bare"), true},
                                           {QStringLiteral("width"), size.width()},
                                           {QStringLiteral("height"), size.height()}});
        view.engine->load(QUrl(QStringLiteral("qrc:/qt/qml/Tavrix/Gallery/GalleryWindow.qml")));
        if (view.engine->rootObjects().size() != 1)
            return {};
        view.window = qobject_cast<QQuickWindow *>(view.engine->rootObjects().first());
        if (!view.window || !QTest::qWaitForWindowExposed(view.window))
            return {};
        // Pages fill themselves over a few frames.
        QTest::qWait(150);
        if (!guard.messages().isEmpty()) {
            qWarning() << guard.messages();
            return {};
        }
        return view;
    }

    // The walk's faults for the window as it is now.
    static QStringList unnamed(const GalleryView &view)
    {
        return unnamedControls(accessibleTree(view.window));
    }

    // Names every interactive node in English, switches to Chinese and names them again: a
    // name that stays English did not come from the catalogue or does not follow the switch.
    static QStringList namesFollowTheLanguage(const GalleryView &view)
    {
        std::map<QObject *, QString> english;
        for (const AccessibleNode &node : accessibleTree(view.window)) {
            if (node.interactive())
                english[node.object] = node.name;
        }
        AppLocalizations::load(kChinese);
        QTest::qWait(30);
        QStringList faults;
        for (const AccessibleNode &node : accessibleTree(view.window)) {
            if (!node.interactive())
                continue;
            const auto before = english.find(node.object);
            if (before != english.end() && before->second == node.name &&
                translatedEnglish().contains(node.name) && !notLocalised(node.name))
                faults << QStringLiteral("stays English: ") + node.path;
        }
        faults += unnamedControls(accessibleTree(view.window));
        AppLocalizations::load(kEnglish);
        QTest::qWait(30);
        return faults;
    }

private slots:
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        // As the platform's bridge does when a reader runs.
        QAccessible::setActive(true);
        AppLocalizations::load(kEnglish);
        for (const char *duration :
             {"expand", "press", "switcher", "enter", "scrollToEnd", "pageSlide", "pageFade",
              "dialogEnter", "dialogExit", "sideSheetEnter", "sideSheetExit", "bottomSheetEnter",
              "bottomSheetExit", "popup", "containerTransform"})
            Motion::instance()->setProperty(duration, 1);
        m_world = std::make_unique<GalleryWorld>();
    }

    void cleanupTestCase()
    {
        Theme::instance()->setThemeMode(Theme::Mode::Light);
        m_world.reset();
    }

    // The components name their controls after what they say or do, expose their states and
    // act on the reader's press.
    void componentsNameTheirControls()
    {
        auto view = showQmlItem(R"(
            import QtQuick
            import QtQuick.Controls
            import Tavrix.Widgets
            Column {
                id: root
                width: 480
                property bool allowLan: true
                property string tapped
                ListItem {
                    objectName: "switchRow"; width: 480; title: "Allow LAN"
                    delegate: SwitchDelegate {
                        value: root.allowLan
                        onChanged: value => root.allowLan = value
                    }
                }
                ListItem {
                    objectName: "plainRow"; width: 480; title: "Logs"; interactive: true
                    onClicked: root.tapped = "logs"
                }
                ListItem { objectName: "textRow"; width: 480; title: "Version" }
                ToolbarIconButton {
                    objectName: "iconButton"; iconName: "delete"; ToolTip.text: "Delete"
                }
                CommonCard {
                    objectName: "card"; width: 200; height: 80; interactive: true
                    isSelected: true
                    info: Info { label: "Outbound Mode"; icon: "call_split" }
                }
                GoogleBottomNavBar {
                    width: 480; currentIndex: 1
                    navigationItems: [{ label: "dashboard", icon: "space_dashboard" },
                                      { label: "proxies", icon: "article" }]
                }
            })",
                                QSize(480, 600));
        QVERIFY(view);
        const QList<AccessibleNode> nodes = accessibleTree(view.get());
        QStringList faults = unnamedControls(nodes);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        const auto node = [&](const char *name) {
            const QList<QQuickItem *> found = itemsNamed(view->rootObject(), name);
            return nodeOf(nodes, found.isEmpty() ? nullptr : found.front());
        };

        const AccessibleNode *switchRow = node("switchRow");
        QVERIFY(switchRow);
        QCOMPARE(switchRow->role, QAccessible::CheckBox);
        QCOMPARE(switchRow->name, QStringLiteral("Allow LAN"));
        QVERIFY(switchRow->state.checked);
        switchRow->iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QCOMPARE(view->rootObject()->property("allowLan").toBool(), false);
        QVERIFY(!switchRow->iface->state().checked);
        // The row's switch is the row to a reader, not a second, unnamed control.
        QCOMPARE(
            std::count_if(nodes.cbegin(), nodes.cend(),
                          [](const AccessibleNode &n) { return n.role == QAccessible::CheckBox; }),
            1);

        const AccessibleNode *plainRow = node("plainRow");
        QVERIFY(plainRow);
        QCOMPARE(plainRow->role, QAccessible::Button);
        plainRow->iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(view->rootObject()->property("tapped").toString(), QStringLiteral("logs"));
        QCOMPARE(node("textRow")->role, QAccessible::StaticText);

        QCOMPARE(node("iconButton")->name, QStringLiteral("Delete"));
        QCOMPARE(node("card")->name, QStringLiteral("Outbound Mode"));
        QVERIFY(node("card")->state.selected);

        const AccessibleNode *entry = node("navEntry1");
        QVERIFY(entry);
        QCOMPARE(entry->role, QAccessible::PageTab);
        QCOMPARE(entry->name, QStringLiteral("Proxies"));
        QVERIFY(entry->state.selected);
        QVERIFY(!node("navEntry0")->state.selected);
    }

    // The list and map editors edit the focused entry on Space and Enter, as on a tap.
    void editorsActOnSpaceAndEnter_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("space") << int(Qt::Key_Space);
        QTest::newRow("return") << int(Qt::Key_Return);
        QTest::newRow("enter") << int(Qt::Key_Enter);
    }

    void editorsActOnSpaceAndEnter()
    {
        QFETCH(int, key);
        const GalleryView view = load(QStringLiteral("editors"), {1000, 720});
        QVERIFY(view.window);
        QQuickItem *card = view.find("inputCard");
        QVERIFY(card);
        // From the page's start, Tab alone reaches the first entry.
        for (int i = 0; i < 40 && !card->hasActiveFocus(); ++i)
            QTest::keyClick(view.window, Qt::Key_Tab);
        QVERIFY(card->hasActiveFocus());
        const int depth = Navigator::instance()->depth();
        QTest::keyClick(view.window, Qt::Key(key));
        QTRY_COMPARE(Navigator::instance()->depth(), depth + 1);
        QTest::keyClick(view.window, Qt::Key_Escape);
        QTRY_COMPARE(Navigator::instance()->depth(), depth);
    }

    // The icons of a page's search bar keep 3:1 against it, light and dark.
    void searchIconsKeepTheirContrast_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void searchIconsKeepTheirContrast()
    {
        QFETCH(bool, dark);
        Theme::instance()->setThemeMode(dark ? Theme::Mode::Dark : Theme::Mode::Light);
        auto view = showQmlItem(R"(
            import QtQuick
            import Tavrix.Widgets
            CommonScaffold { width: 400; height: 300; title: "Logs"; searchable: true })",
                                QSize(400, 300));
        QVERIFY(view);
        QMetaObject::invokeMethod(view->rootObject()->findChild<QQuickItem *>("searchButton"),
                                  "clicked");
        QVERIFY(view->rootObject()->property("searching").toBool());
        QQuickItem *back = view->rootObject()->findChild<QQuickItem *>("leadingButton");
        QQuickItem *close = view->rootObject()->findChild<QQuickItem *>("closeButton");
        const QColor bar = back->parentItem()->property("color").value<QColor>();
        for (QQuickItem *button : {back, close}) {
            const QColor icon = button->property("iconColor").value<QColor>();
            QVERIFY2(contrast(icon, bar) >= 3.0, qPrintable(QStringLiteral("%1 on %2: %3")
                                                                .arg(icon.name(), bar.name())
                                                                .arg(contrast(icon, bar))));
        }
        Theme::instance()->setThemeMode(Theme::Mode::Light);
    }

    // Every page, and the overlay its demo opens, names every control it shows, light and
    // dark; a screen's names follow a switch to Chinese.
    void everyPageNamesItsControls_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("dark");
        for (const QString &page : GalleryPages::names()) {
            QTest::newRow(qPrintable(page + QStringLiteral(" light"))) << page << false;
            QTest::newRow(qPrintable(page + QStringLiteral(" dark"))) << page << true;
        }
    }

    void everyPageNamesItsControls()
    {
        QFETCH(QString, page);
        QFETCH(bool, dark);
        Theme::instance()->setThemeMode(dark ? Theme::Mode::Dark : Theme::Mode::Light);
        const GalleryView view = load(page, {1000, 720});
        QVERIFY(view.window);
        QStringList faults = unnamed(view);
        // The language switch comes from the settings, with no overlay open. The pages of
        // single components show sample texts of their own.
        if (page.endsWith(QLatin1String("screen")))
            faults += namesFollowTheLanguage(view);

        QQuickItem *shown = view.page();
        QVERIFY(shown);
        if (shown->metaObject()->indexOfMethod("demo()") >= 0) {
            QMetaObject::invokeMethod(shown, "demo");
            QTest::qWait(150);
            faults += unnamed(view);
        }
        faults.removeDuplicates();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The shell shows one navigation page at a time, in the wide and the narrow layout: the
    // others, kept alive, are not read; nor is the shell under a page pushed over it, nor the
    // page once it has left.
    void onlyTheTopPageIsRead_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("wide") << QSize(1000, 720);
        QTest::newRow("narrow") << QSize(480, 800);
    }

    void onlyTheTopPageIsRead()
    {
        QFETCH(QSize, size);
        const GalleryView view = load(QStringLiteral("shellscreen"), size);
        QVERIFY(view.window);
        QObject *home = view.singleton("Tavrix.Pages", "HomeModel");
        QVERIFY(home);
        const int count = home->property("count").toInt();
        QVERIFY(count >= 3);
        QQuickItem *track = view.find("track");
        QVERIFY(track && track->parentItem());
        QStringList faults;
        for (int i = 0; i < count; ++i) {
            QMetaObject::invokeMethod(home, "toPageAt", Q_ARG(int, i));
            QTest::qWait(400);
            // The narrow strip slides: on a busy machine it may still be on its way.
            QTRY_COMPARE(track->x(), -i * track->parentItem()->width());
            const QList<AccessibleNode> nodes = accessibleTree(view.window);
            faults += unnamedControls(nodes);
            const int current = home->property("pageIndex").toInt();
            QCOMPARE(current, i);
            for (QQuickItem *item : view.window->contentItem()->findChildren<QQuickItem *>()) {
                if (item->objectName().startsWith(QLatin1String("page_")) &&
                    item->property("index").toInt() != current)
                    faults += nodesUnder(nodes, item);
            }
        }

        // A page pushed over the whole window.
        QQmlComponent pageComponent(view.engine.get());
        pageComponent.setData("import QtQuick\nimport QtQuick.Controls\n"
                              "Rectangle { color: \"white\"\n"
                              "  Button { objectName: \"pushedButton\"; text: \"Pushed\";"
                              "           Accessible.name: text } }",
                              QUrl(QStringLiteral("qrc:/pushed.qml")));
        Route *route = Navigator::instance()->showExtend(&pageComponent, {}, 0, false, true);
        QCOMPARE(route->kind(), Route::Page);
        QTRY_VERIFY(view.find("pushedButton"));
        QTest::qWait(100);
        // What lies below goes once the page has come in all the way.
        const auto pageCovers = [&view, route] {
            const QList<QQuickItem *> items = itemTree(view.window->contentItem());
            return std::any_of(items.cbegin(), items.cend(), [route](QQuickItem *item) {
                return item->property("route").value<QObject *>() == route &&
                       item->property("covers").toBool();
            });
        };
        QTRY_VERIFY(pageCovers());
        QList<AccessibleNode> nodes = accessibleTree(view.window);
        faults += nodesUnder(nodes, view.find("pages"));
        const auto pushedRead = [&nodes] {
            return std::any_of(nodes.cbegin(), nodes.cend(), [](const AccessibleNode &node) {
                return node.name == QLatin1String("Pushed");
            });
        };
        QVERIFY(pushedRead());
        // Escape leaves the page; the shell is read again, the page no more.
        QTest::keyClick(view.window, Qt::Key_Escape);
        QTRY_VERIFY(!view.find("pushedButton"));
        nodes = accessibleTree(view.window);
        QVERIFY(!pushedRead());
        QVERIFY(!nodesUnder(nodes, view.find("pages")).isEmpty());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
