// What a screen reader and a keyboard user get of every page: the gallery's pages (the
// components and every screen of the application over canned state) and the application's
// navigation shell, light and dark, in English and in Chinese.
#include "cells/app_state_cells.h"
#include "cells/config_cells.h"
#include "common/desktop/app_navigator.h"
#include "gallery_pages.h"
#include "gallery_world.h"
#include "l10n/app_localizations.h"
#include "l10n/intl/catalogue_data.h"
#include "pages/app_qml_modules.h"
#include "screen_context/screen_context.h"
#include "state/state.h"
#include "support/accessibility_walk.h"
#include "support/focus_pixels.h"
#include "support/item_tree.h"
#include "support/press_keys.h"
#include "support/qml_item_view.h"
#include "support/qml_warning_guard.h"
#include "views/dashboard/dashboard_context.h"
#include "widgets/navigation/app_navigator_foreign.h"
#include "widgets/navigation/navigator.h"
#include "widgets/navigation/page_table.h"
#include "widgets/style/clip_area.h"
#include "widgets/style/motion.h"
#include "widgets/style/theme.h"

#include <QAccessible>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QMetaEnum>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string_view>

Q_IMPORT_QML_PLUGIN(Tavrix_GalleryPlugin)

namespace {

const AppLocale kEnglish{QStringLiteral("en"), {}, std::nullopt};
const AppLocale kChinese{QStringLiteral("zh"), {}, QStringLiteral("CN")};

// A gallery window showing one page alone, as a user sees the screen.
struct GalleryView {
    // Set when the window has an engine of its own; else the engine outlives the window.
    std::unique_ptr<QQmlApplicationEngine> ownEngine;
    QQmlEngine *engine = nullptr;
    std::unique_ptr<QObject> root;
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
// sniffer card keeps its English title in every language and "Auto" is a group of the canned
// world's profile.
bool notLocalised(const QString &name)
{
    return name == QLatin1String("Sniffer") || name == QLatin1String("Auto");
}

// Screens whose Chinese texts are kept the same by design: the provider panel's own pages, and
// the lists of the user's own names (proxies, providers, scripts, log lines). On other screens
// the panel's cards (the plan and the node selection on the dashboard) are by design too.
const QSet<QString> &chineseByDesign()
{
    static const QSet<QString> pages{
        QStringLiteral("accounthostscreen"),  QStringLiteral("accountscreen"),
        QStringLiteral("invitesscreen"),      QStringLiteral("loginscreen"),
        QStringLiteral("newticketscreen"),    QStringLiteral("nodesscreen"),
        QStringLiteral("orderdetailscreen"),  QStringLiteral("ordersscreen"),
        QStringLiteral("purchasescreen"),     QStringLiteral("registerscreen"),
        QStringLiteral("resetscreen"),        QStringLiteral("shopscreen"),
        QStringLiteral("ticketdetailscreen"), QStringLiteral("ticketsscreen"),
        QStringLiteral("trafficscreen"),      QStringLiteral("logsscreen"),
        QStringLiteral("providersscreen"),    QStringLiteral("proxiesscreen"),
        QStringLiteral("scriptsscreen")};
    return pages;
}

// An item for messages: its QML type and objectName.
QString describe(const QQuickItem *item)
{
    QString type = QString::fromLatin1(item->metaObject()->className());
    if (const qsizetype at = type.indexOf(QLatin1String("_QML")); at > 0)
        type.truncate(at);
    return QLatin1Char('<') + type + QLatin1Char('>') +
           (item->objectName().isEmpty() ? QString() : QStringLiteral(" #") + item->objectName());
}

// Where an item lies in the layout of its page: scrolled content counts from its own start (the
// view's origin), so the place does not change as a view follows the keyboard.
QRectF layoutRect(const QQuickItem *item)
{
    QPointF at;
    for (const QQuickItem *step = item; step; step = step->parentItem()) {
        const QQuickItem *parent = step->parentItem();
        const bool scrolledContent = parent && parent->inherits("QQuickFlickable") &&
                                     parent->property("contentItem").value<QQuickItem *>() == step;
        // The content starts at the view's origin (above 0 in a list laid out from the bottom).
        if (scrolledContent)
            at -=
                QPointF(parent->property("originX").toReal(), parent->property("originY").toReal());
        else
            at += step->position();
    }
    return {at, QSizeF(item->width(), item->height())};
}

// Where a stop of the Tab order lay in its page, kept for when a list has let its row go.
struct StopPlace {
    QString item;
    QRectF place;
};

// A control is reached by the keyboard when a stop of the Tab order is the control, lies in
// it or holds it, or is the view it is an entry of (the arrows move between the entries). A
// row a list made again after the walk passed it was reached where its stop lay.
bool reached(const QList<QPointer<QQuickItem>> &stops, const QList<StopPlace> &places,
             const QQuickItem *control)
{
    const bool live = std::any_of(stops.cbegin(), stops.cend(), [control](const QQuickItem *stop) {
        return stop &&
               (stop == control || stop->isAncestorOf(control) || control->isAncestorOf(stop) ||
                (stop->parentItem() && stop->parentItem()->parentItem() &&
                 stop->parentItem()->parentItem()->inherits("QQuickItemView") &&
                 stop->parentItem()->parentItem()->isAncestorOf(control)));
    });
    const QRectF at = layoutRect(control);
    return live || std::any_of(places.cbegin(), places.cend(), [&](const StopPlace &stop) {
               return stop.place.contains(at) ||
                      (stop.item == describe(control) && stop.place == at);
           });
}

// Every route on the window has come in all the way (or gone).
bool routesSettled(QQuickWindow *window)
{
    const QList<QQuickItem *> items = itemTree(window->contentItem());
    return std::none_of(items.cbegin(), items.cend(), [](QQuickItem *item) {
        const QVariant progress = item->property("progress");
        return item->property("route").isValid() && progress.isValid() && progress.toReal() < 1;
    });
}

// The item at `path` in the window: objectNames from the window down, "name#n" the n-th shown
// item of that name, "prefix*" any name that starts so; null while there is none.
QQuickItem *shownAt(QQuickWindow *window, const QString &path)
{
    QQuickItem *at = window->contentItem();
    for (const QString &step : path.split(QLatin1Char('/'))) {
        const QStringList parts = step.split(QLatin1Char('#'));
        QString name = parts.front();
        const bool prefix = name.endsWith(QLatin1Char('*'));
        if (prefix)
            name.chop(1);
        QList<QQuickItem *> shown;
        for (QQuickItem *candidate : itemTree(at)) {
            const QString own = candidate->objectName();
            if (candidate != at && candidate->isVisible() &&
                (prefix ? own.startsWith(name) : own == name))
                shown << candidate;
        }
        at = shown.value(parts.size() > 1 ? parts.at(1).toInt() : 0);
        if (!at)
            return nullptr;
    }
    return at;
}

qsizetype interactiveCount(QQuickWindow *window)
{
    const QList<AccessibleNode> nodes = accessibleTree(window);
    return std::count_if(nodes.cbegin(), nodes.cend(),
                         [](const AccessibleNode &node) { return node.interactive(); });
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

    std::unique_ptr<GalleryWorld> m_world;

    // One engine per walk over the pages, each page loaded once in it: its compiled
    // components are kept from one page to the next, while every window, and the page in it,
    // is made afresh and torn down after its row.
    std::map<QString, std::unique_ptr<QQmlApplicationEngine>> m_engines;

    // The window that rows of readerHearsWhatIsDrawn share, and what it shows.
    GalleryView m_readerView;
    QString m_readerKey;

    static std::unique_ptr<QQmlApplicationEngine> newEngine()
    {
        auto engine = std::make_unique<QQmlApplicationEngine>();
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        return engine;
    }

    QQmlEngine *engineOf(const QString &walk)
    {
        std::unique_ptr<QQmlApplicationEngine> &engine = m_engines[walk];
        if (!engine)
            engine = newEngine();
        return engine.get();
    }

    // `page` in a window of an engine of its own, or of `shared` (from engineOf()).
    static GalleryView load(const QString &page, QSize size, QQmlEngine *shared = nullptr)
    {
        GalleryView view;
        if (shared) {
            view.engine = shared;
        } else {
            view.ownEngine = newEngine();
            view.engine = view.ownEngine.get();
        }
        QmlWarningGuard guard(*view.engine);
        QQmlComponent component(
            view.engine, QUrl(QStringLiteral("qrc:/qt/qml/Tavrix/Gallery/GalleryWindow.qml")));
        view.root.reset(
            component.createWithInitialProperties({{QStringLiteral("initialPage"), page},
                                                   {QStringLiteral("bare"), true},
                                                   {QStringLiteral("width"), size.width()},
                                                   {QStringLiteral("height"), size.height()}}));
        if (!view.root) {
            qWarning() << component.errors();
            return {};
        }
        view.window = qobject_cast<QQuickWindow *>(view.root.get());
        if (!view.window || !QTest::qWaitForWindowExposed(view.window))
            return {};
        // Pages fill themselves over a few frames, more of them on a busy machine: the page is
        // read once its controls stop changing.
        QTest::qWait(150);
        for (qsizetype shown = interactiveCount(view.window), i = 0; i < 40; ++i) {
            QTest::qWait(50);
            const qsizetype now = interactiveCount(view.window);
            if (now == shown)
                break;
            shown = now;
        }
        if (!guard.messages().isEmpty()) {
            qWarning() << guard.messages();
            return {};
        }
        return view;
    }

    static void setProxiesType(ProxiesType type)
    {
        ConfigCells &config = ScreenContext::processInstance()->config();
        ProxiesStyle style = config.proxiesStyleSetting()->value();
        style.type = type;
        config.proxiesStyleSetting()->setValue(style);
    }

    // The walk's faults for the window as it is now.
    static QStringList unnamed(const GalleryView &view)
    {
        return unnamedControls(accessibleTree(view.window));
    }

    // The texts shown in Chinese characters on an English screen, as messages; the panel's
    // cards are the panel's own.
    static QStringList chineseTexts(const GalleryView &view)
    {
        static const QRegularExpression han(QStringLiteral("\\p{Han}"));
        QStringList faults;
        const QList<QQuickItem *> items = itemTree(view.window->contentItem());
        for (QQuickItem *item : items) {
            if (!item->isVisible() || !item->property("text").toString().contains(han))
                continue;
            bool panelCard = false;
            for (const QQuickItem *above = item; above && !panelCard; above = above->parentItem())
                panelCard = above->objectName() == QLatin1String("planInfoCard") ||
                            above->objectName() == QLatin1String("nodeSelectionCard");
            if (!panelCard)
                faults << QStringLiteral("Chinese in English: ") + describe(item) +
                              QStringLiteral(" \"") + item->property("text").toString() +
                              QLatin1Char('"');
        }
        return faults;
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

    // The window shared by the rows of readerHearsWhatIsDrawn goes with them.
    void init()
    {
        if (m_readerView.window &&
            qstrcmp(QTest::currentTestFunction(), "readerHearsWhatIsDrawn") != 0) {
            m_readerView = {};
            setProxiesType(ProxiesType::tab);
        }
    }

    void cleanupTestCase()
    {
        m_readerView = {};
        setProxiesType(ProxiesType::tab);
        Theme::instance()->setThemeMode(Theme::Mode::Light);
        m_engines.clear();
        m_world.reset();
    }

    // Every view opened by name is a file of the application's modules (this test links them
    // all); an unknown name gives no file.
    void pageTableNamesFilesThatExist()
    {
        const QStringList names = PageTable::names();
        QVERIFY(names.contains(QStringLiteral("NetworkRowsSheet")));
        for (const QString &name : names) {
            const QUrl url = Navigator::pageUrl(name);
            QVERIFY2(QFile::exists(QLatin1Char(':') + url.path()), qPrintable(url.toString()));
        }
        QVERIFY(Navigator::pageUrl(QStringLiteral("NoSuchView")).isEmpty());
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

    // A container's closed view is a button to a reader, named by the screen or "Open" in
    // the reader's language, and the reader's press opens the page as a tap does.
    void containerIsOpenedByAReader()
    {
        auto view = showQmlItem(R"(
            import QtQuick
            import Tavrix.Widgets
            Item {
                width: 400; height: 600
                OpenContainer {
                    objectName: "container"
                    width: 300; height: 60
                    closedView: Component { Rectangle {} }
                    openView: Component { Item { objectName: "openPage"; signal done(var value) } }
                }
                OpenContainer {
                    objectName: "named"; y: 100; width: 300; height: 60
                    accessibleName: "Providers"
                    closedView: Component { Rectangle {} }
                }
                OverlayHost {}
            })",
                                QSize(400, 600));
        QVERIFY(view);
        QList<AccessibleNode> nodes = accessibleTree(view.get());
        const auto area = [&](const char *name) {
            return nodeOf(
                nodes,
                itemsNamed(itemsNamed(view->rootObject(), name).front(), "openArea").value(0));
        };
        QVERIFY(area("container"));
        QCOMPARE(area("container")->role, QAccessible::Button);
        QCOMPARE(area("container")->name, QStringLiteral("Open"));
        QCOMPARE(area("named")->name, QStringLiteral("Providers"));
        AppLocalizations::load(kChinese);
        nodes = accessibleTree(view.get());
        QCOMPARE(area("container")->name, QStringLiteral("打开"));
        AppLocalizations::load(kEnglish);

        area("container")
            ->iface->actionInterface()
            ->doAction(QAccessibleActionInterface::pressAction());
        QTRY_VERIFY(!itemsNamed(view->contentItem(), "openPage").isEmpty());
        QVERIFY(itemsNamed(view->rootObject(), "container").front()->property("isOpen").toBool());
        QMetaObject::invokeMethod(itemsNamed(view->contentItem(), "openPage").front(), "done",
                                  Q_ARG(QVariant, QVariant()));
        QTRY_VERIFY(itemsNamed(view->contentItem(), "openPage").isEmpty());
    }

    // The proxies screen's group tabs are tabs to a reader, the current one selected; the picked
    // proxy's card is a checked radio button, as every drawn choice is; Tab reaches the current
    // tab, which shows its focus, the arrows move between tabs and Space or Enter picks the focused
    // one.
    void proxyTabsAndCardsExposeTheirChoice()
    {
        const GalleryView view = load(QStringLiteral("proxiesscreen"), {1000, 720});
        QVERIFY(view.window);
        QObject *screen = view.page()->property("viewModel").value<QObject *>();
        QVERIFY(screen);
        const auto tabNodes = [&view] {
            QList<AccessibleNode> tabs;
            for (const AccessibleNode &node : accessibleTree(view.window)) {
                if (node.item() && node.item()->objectName().startsWith(QLatin1String("tab_")))
                    tabs << node;
            }
            return tabs;
        };
        const auto selectedTab = [&tabNodes] {
            QStringList selected;
            for (const AccessibleNode &node : tabNodes()) {
                if (node.state.selected)
                    selected << node.name;
            }
            return selected;
        };
        // The strip makes its tabs over several frames.
        QTRY_VERIFY(tabNodes().size() > 2);
        const QList<AccessibleNode> tabs = tabNodes();
        for (const AccessibleNode &node : tabs)
            QCOMPARE(node.role, QAccessible::PageTab);
        const QString first = screen->property("currentTab").toString();
        QCOMPARE(selectedTab(), QStringList{first});

        // The card of the group's choice, and it alone, is checked.
        const auto shownCards = [&view] {
            QList<QQuickItem *> shown;
            for (QQuickItem *card : itemsNamed(view.window->contentItem(), "proxyCard")) {
                if (card->isVisible())
                    shown << card;
            }
            return shown;
        };
        QTRY_VERIFY(shownCards().size() > 1);
        QStringList selectedCards;
        int cards = 0;
        for (QQuickItem *card : shownCards()) {
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(card);
            QVERIFY(iface);
            ++cards;
            QCOMPARE(iface->role(), QAccessible::RadioButton);
            QCOMPARE(iface->state().checked, card->property("selected").toBool());
            if (iface->state().checked)
                selectedCards << iface->text(QAccessible::Name);
        }
        QVERIFY2(cards > 1, qPrintable(QString::number(cards)));
        QCOMPARE(selectedCards.size(), 1);

        QQuickItem *strip = view.find("proxiesTabStrip");
        QVERIFY(strip);
        QSignalSpy picked(strip, SIGNAL(tabClicked(int)));
        const auto focusedTab = [&view]() -> QQuickItem * {
            QQuickItem *item = view.window->activeFocusItem();
            return item && item->objectName().startsWith(QLatin1String("tab_")) ? item : nullptr;
        };
        view.window->contentItem()->forceActiveFocus();
        for (int i = 0; i < 30 && !focusedTab(); ++i)
            QTest::keyClick(view.window, Qt::Key_Tab);
        QQuickItem *tab = focusedTab();
        QVERIFY(tab);
        QCOMPARE(tab->property("name").toString(), first);
        QQuickItem *indicator = view.find("focusIndicator");
        QVERIFY(indicator);
        const auto ringedItem = [indicator] {
            return indicator->property("target").value<QQuickItem *>();
        };
        QCOMPARE(ringedItem(), tab);

        QTest::keyClick(view.window, Qt::Key_Right);
        QCOMPARE(picked.size(), 1);
        const QString second = screen->property("currentTab").toString();
        QVERIFY(second != first);
        QVERIFY(focusedTab());
        QCOMPARE(focusedTab()->property("name").toString(), second);
        // The view hands its focus to the new current tab: it still shows the keyboard's focus.
        QCOMPARE(ringedItem(), focusedTab());
        QCOMPARE(selectedTab(), QStringList{second});
        for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
            picked.clear();
            QTest::keyClick(view.window, key);
            QCOMPARE(picked.size(), 1);
            QCOMPARE(picked.first().first().toInt(), screen->property("currentIndex").toInt());
        }
        // The strip is one stop: Tab leaves it for what follows it.
        QTest::keyClick(view.window, Qt::Key_Tab);
        QVERIFY(!focusedTab());
    }

    // The plan card's quota bar is read with the quota it shows.
    void planUsageBarIsNamed()
    {
        const GalleryView view = load(QStringLiteral("dashboardscreen"), {1000, 720});
        QVERIFY(view.window);
        QTRY_VERIFY(view.find("planUsage") && view.find("planUsage")->isVisible());
        QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(view.find("planUsage"));
        QVERIFY(bar);
        QCOMPARE(bar->role(), QAccessible::ProgressBar);
        const QString usage = view.find("planUsageText")->property("text").toString();
        QVERIFY(!usage.isEmpty());
        QCOMPARE(bar->text(QAccessible::Name), usage);
    }

    // The dashboard's status cards are read with the values they show, not just their titles,
    // and a reader gets the new value when it changes.
    void statusCardValuesAreRead()
    {
        const GalleryView view = load(QStringLiteral("dashboardscreen"), {1000, 720});
        QVERIFY(view.window);
        const auto readAs = [&view](const char *name) {
            QQuickItem *text = view.find(name);
            QAccessibleInterface *node =
                text ? QAccessible::queryAccessibleInterface(text) : nullptr;
            return node && node->role() == QAccessible::StaticText ? node->text(QAccessible::Name)
                                                                   : QStringLiteral("<not read>");
        };
        for (const char *name : {"startText", "speedText", "value"}) {
            QTRY_VERIFY2(view.find(name) && view.find(name)->isVisible(), name);
            const QString shown = view.find(name)->property("text").toString();
            QVERIFY2(!shown.isEmpty(), name);
            QVERIFY2(readAs(name).contains(shown), qPrintable(readAs(name)));
        }
        QCOMPARE(readAs("value"), QStringLiteral("Upload 46.00 MB"));
        // The intranet address is still being looked for: the busy ring says so.
        QTRY_VERIFY(view.find("intranetSpinner") && view.find("intranetSpinner")->isVisible());
        QAccessibleInterface *spinner =
            QAccessible::queryAccessibleInterface(view.find("intranetSpinner"));
        QVERIFY(spinner);
        QCOMPARE(spinner->text(QAccessible::Name), QStringLiteral("Loading"));
        // The uptime moves on: what is read follows it.
        const QString before = view.find("startText")->property("text").toString();
        auto *context = qobject_cast<DashboardContext *>(
            view.singleton("Tavrix.Views.Dashboard", "DashboardContext"));
        QVERIFY(context);
        context->app().runTime()->setValue(INT64_C(5026000));
        QTRY_VERIFY(view.find("startText")->property("text").toString() != before);
        QCOMPARE(readAs("startText"), view.find("startText")->property("text").toString());
    }

    // What a page shows is read: each item of the name that can be seen is in the reader's tree
    // with its role and the text it shows. Entries of the logs, connections and requests; the
    // login and reset pages' errors after a refused attempt; the ticket's status line and its
    // messages; the detection card's title and address. (Before the keyboard walk, whose
    // presses close the canned connections.)
    void shownTextIsRead_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("demo");
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("role");
        // The item's property whose text the reader gets as the name.
        QTest::addColumn<QString>("nameFrom");
        const auto row = [](const char *name, const char *page, bool demo, const char *item,
                            QAccessible::Role role, const char *nameFrom) {
            QTest::newRow(name) << QString::fromLatin1(page) << demo << QString::fromLatin1(item)
                                << int(role) << QString::fromLatin1(nameFrom);
        };
        row("log entries", "logsscreen", false, "logEntry", QAccessible::ListItem, "payload");
        row("connections", "connectionsscreen", false, "trackerEntry", QAccessible::ListItem,
            "summary");
        row("requests", "requestsscreen", false, "trackerEntry", QAccessible::ListItem, "summary");
        row("login error", "loginscreen", true, "errorText", QAccessible::AlertMessage, "text");
        row("reset error", "resetscreen", true, "reset_error", QAccessible::AlertMessage, "text");
        row("ticket status", "ticketdetailscreen", false, "statusLine", QAccessible::StaticText,
            "text");
        row("ticket messages", "ticketdetailscreen", false, "message", QAccessible::StaticText,
            "text");
        row("detection title", "dashboardscreen", false, "detectionTitle", QAccessible::StaticText,
            "text");
        row("detection address", "dashboardscreen", false, "ipText", QAccessible::StaticText,
            "text");
        row("node choice", "dashboardscreen", false, "nodeText", QAccessible::StaticText, "text");
    }

    void shownTextIsRead()
    {
        QFETCH(QString, page);
        QFETCH(bool, demo);
        QFETCH(QString, item);
        QFETCH(int, role);
        QFETCH(QString, nameFrom);
        const GalleryView view = load(page, {1000, 720}, engineOf(QStringLiteral("light")));
        QVERIFY(view.window);
        if (demo)
            QMetaObject::invokeMethod(view.page(), "demo");
        const auto shown = [&view, &item] {
            QList<QQuickItem *> out;
            for (QQuickItem *candidate : itemsNamed(view.window->contentItem(), item.toLatin1())) {
                if (!ClipArea::visibleRect(candidate).isEmpty())
                    out << candidate;
            }
            return out;
        };
        QTRY_VERIFY(!shown().isEmpty());
        // What shows is read once the page has settled.
        QTest::qWait(50);
        const QList<AccessibleNode> nodes = accessibleTree(view.window);
        for (QQuickItem *candidate : shown()) {
            const QString text = candidate->property(nameFrom.toLatin1()).toString();
            QVERIFY2(!text.isEmpty(), qPrintable(describe(candidate)));
            const AccessibleNode *node = nodeOf(nodes, candidate);
            QVERIFY2(node,
                     qPrintable(describe(candidate) + QStringLiteral(" is not read: ") + text));
            QCOMPARE(node->role, QAccessible::Role(role));
            QCOMPARE(node->name, text);
        }
    }

    // What a reader must hear where a sighted user tells controls apart by what is drawn beside
    // them, or reads a choice, a sum, a status or a heading: each row an item of a page, as the
    // page shows it or after something opens over it, with the role, name and state it is read
    // with. Rows of one page and opening share its window. The role NoRole: the item is not read
    // at all (it lies under a modal).
    void readerHearsWhatIsDrawn_data()
    {
        // One row a line: label | page | opens | item | role | name | state | description.
        // - opens: what is opened first: "demo" (the page's demo), "call:<method>[:<argument>]" (a
        //   method of the page), "click:<objectName>" (a control of the page, pressed), "list"
        //   (the proxies screen in its list layout), or nothing;
        // - item: objectNames from the window down, "name#n" the n-th shown item of that name;
        // - role: a QAccessible::Role; NoRole: the item is not read at all;
        // - name, description: what is read; a pattern when it starts with "^"; no description:
        //   not looked at;
        // - state: "checked", "selected", "off" (neither), "disabled", "" (not looked at);
        //   "+named": every node under the item is named too.
        QTest::addColumn<QStringList>("cells");
        // The shop: each Buy button names the plan and the offer it buys; the plan's name,
        // price, badges and features are read; the filter's choice is checked. The purchase:
        // the plan, the periods with their choice, every line of the bill. Chips are buttons
        // named for what they act on, and what they act on is read; a connection's chain only
        // shows it (text, not buttons that do nothing). Side sheets are named by their titles,
        // the style sheet's options lie in their sections, the fold button says what it does.
        // Fields are read whole, with no unnamed part. A modal hides what lies under it.
        static const char rows[] = R"(
shop: first Buy | shopscreen | | planCard#0/buyButton | Button | 购买 标准版 ¥19.90 / 月付
shop: second Buy | shopscreen | | planCard#1/buyButton | Button | 购买 入门版 ¥9.90 / 月付
shop: plan name | shopscreen | | planCard#1/planName | StaticText | 入门版
shop: plan price | shopscreen | | planCard#1/planPrice | StaticText | ¥9.90 / 月付
shop: plan badge | shopscreen | | planCard#1/planBadge#0 | StaticText | 100GB
shop: plan feature | shopscreen | | planCard#1/planFeature#0 | StaticText | 全球 40+ 节点 | | 包含
shop: chosen filter | shopscreen | | querySegment0 | RadioButton | 全部 | checked
shop: other filter | shopscreen | | querySegment1 | RadioButton | 周期 | off
purchase: plan | purchasescreen | | planName | Heading | 标准版
purchase: chosen period | purchasescreen | | periodTile#0 | RadioButton | 每月 ¥19.90 | checked
purchase: other period | purchasescreen | | periodTile#1 | RadioButton | 每季 ¥54.90 | off
purchase: period line | purchasescreen | | periodLine | StaticText | 套餐周期 每月
purchase: price line | purchasescreen | | priceLine | StaticText | 原价 ¥19.90
purchase: payable line | purchasescreen | | payableLine | StaticText | 应付金额 ¥19.90
resources: Edit chip | resourcesscreen | | editChip#0 | Button | Edit GeoIp
resources: Sync chip | resourcesscreen | | syncChip#0 | Button | Sync GeoIp
resources: name | resourcesscreen | | geoLabel#0 | StaticText | GeoIp
resources: size | resourcesscreen | | fileDesc#0 | StaticText | ^1\.17 MB  ·  \S
resources: address | resourcesscreen | | url#0 | StaticText | https://testingcf.jsdelivr.net/gh/MetaCubeX/meta-rules-dat@release/geoip-only-cn-private.dat
providers: Sync chip | providersscreen | | syncChip#0 | Button | Sync Airport 机场
providers: Upload chip | providersscreen | | uploadChip#0 | Button | Upload Airport 机场
providers: name | providersscreen | | providerName#0 | StaticText | Airport 机场
providers: usage bar | providersscreen | | usageBar#0 | ProgressBar | Traffic Usage
connection: chain | connectionsscreen | demo | detailChainChip#0 | StaticText | HK 01
proxies: Settings sheet | proxiesscreen | call:openMenuEntry:settings | routeView | Dialog | Settings
proxies: Settings heading | proxiesscreen | call:openMenuEntry:settings | section_layout/headerTitle | Heading | Layout
proxies: Settings section | proxiesscreen | call:openMenuEntry:settings | section_layout | Grouping | Layout
proxies: Advanced Settings sheet | proxiesscreen | call:openMenuEntry:advancedSettings | routeView | Dialog | Advanced Settings
proxies: fold button | proxiesscreen | list | pinnedHeader/foldButton | Button | Unfold Proxy
new ticket: priority | newticketscreen | | levelBox | ComboBox | 优先级 | +named
new ticket: description | newticketscreen | | descriptionField | NoRole | | +named
under the ports dialog | coresettingsscreen | demo | portRow | NoRole | (not read)
under the ports dialog: the hub | coresettingsscreen | demo | configView | NoRole | (not read)
under the Settings sheet | proxiesscreen | call:openMenuEntry:settings | proxiesView | NoRole | (not read)
tickets: row | ticketsscreen | | ticketCard#0 | Button | 香港节点无法连接 | | ^已开启 · 高 · \S+ 14:22$
tickets: count | ticketsscreen | | listHeader | StaticText | 工单数 2
account: name | accountscreen | | displayName | StaticText | demo
account: e-mail | accountscreen | | email | StaticText | demo@tavrix.local
account: balance | accountscreen | | balance | StaticText | 余额 ¥123.45
order: title | orderdetailscreen | | title | Heading | 订单支付
order: number | orderdetailscreen | | orderNumber | StaticText | 订单号 2026121409301200042
order: status | orderdetailscreen | | orderStatus | StaticText | 状态 待支付
order: time | orderdetailscreen | | orderFact#0 | StaticText | ^下单时间 \d{4}-\d\d-\d\d \d\d:\d\d$
order: plan | orderdetailscreen | | orderFact#1 | StaticText | 套餐名称 标准版
order: period | orderdetailscreen | | orderFact#2 | StaticText | 套餐周期 月付
order: traffic | orderdetailscreen | | orderFact#3 | StaticText | 套餐流量 300GB
order: note | orderdetailscreen | | payNote | StaticText | 请在30分钟内完成支付，超时订单自动取消
order: method heading | orderdetailscreen | | methodChooser/methodHeading | Heading | 选择支付方式
order: chosen method | orderdetailscreen | | paymentMethod#0 | RadioButton | 支付宝 | checked
order: pay in the browser | orderdetailscreen | demo | paymentWait | Dialog | 请在浏览器中完成支付 | | 支付完成后返回本页，点「支付完成」更新状态。
orders: first row | ordersscreen | | orderCard#0 | Button | ^标准版 \S+ · 月付 · \S+ ¥\S+$
orders: second row | ordersscreen | | orderCard#1 | Button | ^标准版 \S+ · \S+ · \S+ ¥\S+$
nodes: title | nodesscreen | | title | Heading | 节点状态
nodes: count | nodesscreen | | nodeCount#1 | StaticText | ^在线 \d+$
nodes: card | nodesscreen | | nodeCard#0 | StaticText | ^香港 01 在线 倍率: x1.5 IEPL 专线 最后更新时间: \S
traffic: title | trafficscreen | | title | Heading | 流量明细
traffic: note | trafficscreen | | trafficNote | StaticText | 说明：合计流量 = (上行流量 + 下行流量) * 节点倍率
traffic: row | trafficscreen | | trafficRow#0 | StaticText | ^\S+ \S
invites: heading | invitesscreen | | overviewCard/inviteHeading | Heading | 我的邀请
invites: figure | invitesscreen | | statTile#0 | StaticText | ^\S+ \S
invites: rebate | invitesscreen | | rebateRow#0 | StaticText | ^\S+ \S+ \S
proxies: card | proxiesscreen | | proxyCard#0 | RadioButton | ^\S | | ^\S
connection: time | connectionsscreen | demo | detailRow#0 | StaticText | ^Creation Time \d{4}-
connection: process | connectionsscreen | demo | detailRow#1 | StaticText | Progress curl
connection: rule | connectionsscreen | demo | detailRow#3 | StaticText | Rule Match
connection: host | connectionsscreen | demo | detailRow#4 | StaticText | Host www.example.com
connection: upload | connectionsscreen | demo | detailRow#7 | StaticText | Upload 1.50 KB
connection: chain row | connectionsscreen | demo | detailRow#9 | Grouping | Proxy Chains
detection: choices | dashboardscreen | click:detectionSettings | choice_domestic | ListItem | Switch to Domestic IP
dashboard: delete | dashboardscreen | demo | deleteBadge#0 | Button | ^Delete \S
dashboard: plan card | dashboardscreen | | planInfoCard | Button | 套餐信息 | | ^\S
login: heading | loginscreen | | loginHeading | Heading | ^\S
reset: heading | resetscreen | | shellTitle | Heading | 忘记密码
ticket: who wrote | ticketdetailscreen | | message#0 | StaticText | ^\S | | ^我 \d{4}-
ticket: who answered | ticketdetailscreen | | message#1 | StaticText | ^\S | | ^客服 \d{4}-
theme: text scaling off | themescreen | | textScaleSlider | NoRole | (not read)
)";
        for (const QString &line : QString::fromUtf8(rows).split(QLatin1Char('\n'))) {
            if (line.isEmpty())
                continue;
            QStringList cells = line.split(QLatin1Char('|'));
            for (QString &cell : cells)
                cell = cell.trimmed();
            while (cells.size() < 8)
                cells << QString();
            QTest::newRow(qPrintable(cells.takeFirst())) << cells;
        }
    }

    void readerHearsWhatIsDrawn()
    {
        QFETCH(QStringList, cells);
        const QString &page = cells.at(0);
        const QString &opens = cells.at(1);
        const QString &item = cells.at(2);
        bool known = false;
        const int role = QMetaEnum::fromType<QAccessible::Role>().keyToValue(
            cells.at(3).toLatin1().constData(), &known);
        QVERIFY2(known, qPrintable(cells.at(3)));
        const QString &name = cells.at(4);
        const QString &state = cells.at(5);
        const QString &description = cells.at(6);
        // The window of the row before, when it showed the same page with the same opening.
        const QString key = page + QLatin1Char('|') + opens;
        if (m_readerKey != key || !m_readerView.window) {
            m_readerView = {};
            // The proxies screen in its list layout, or in the tabs the canned world has.
            setProxiesType(opens == QLatin1String("list") ? ProxiesType::list : ProxiesType::tab);
            m_readerView = load(page, {1000, 720}, engineOf(QStringLiteral("light")));
            m_readerKey = key;
            QVERIFY(m_readerView.window);
            if (opens == QLatin1String("demo")) {
                QMetaObject::invokeMethod(m_readerView.page(), "demo");
            } else if (opens.startsWith(QLatin1String("call:"))) {
                const QStringList call = opens.split(QLatin1Char(':'));
                QVERIFY(
                    call.size() > 2
                        ? QMetaObject::invokeMethod(m_readerView.page(), qPrintable(call.at(1)),
                                                    Q_ARG(QVariant, call.at(2)))
                        : QMetaObject::invokeMethod(m_readerView.page(), qPrintable(call.at(1))));
            } else if (opens.startsWith(QLatin1String("click:"))) {
                QQuickItem *control = m_readerView.find(qPrintable(opens.mid(6)));
                QVERIFY2(control, qPrintable(opens));
                QMetaObject::invokeMethod(control, "clicked");
            }
        }
        const GalleryView &view = m_readerView;
        // An item a modal hides is looked for among the hidden ones too.
        const bool hidden = role == QAccessible::NoRole && !name.isEmpty();
        const auto find = [&view, &item, hidden]() -> QQuickItem * {
            QQuickItem *at = view.window->contentItem();
            for (const QString &step : item.split(QLatin1Char('/'))) {
                const QStringList parts = step.split(QLatin1Char('#'));
                QList<QQuickItem *> shown;
                for (QQuickItem *candidate : itemsNamed(at, parts.front().toLatin1())) {
                    if (hidden || candidate->isVisible())
                        shown << candidate;
                }
                at = shown.value(parts.size() > 1 ? parts.at(1).toInt() : 0);
                if (!at)
                    return nullptr;
            }
            return at;
        };
        QQuickItem *found = nullptr;
        QTRY_VERIFY2((found = find()), qPrintable(item));
        QTRY_VERIFY(routesSettled(view.window));
        const QList<AccessibleNode> nodes = accessibleTree(view.window);
        if (qEnvironmentVariableIsSet("TAVRIX_A11Y_DUMP")) {
            for (const AccessibleNode &node : nodes)
                qInfo().noquote() << node.path;
        }
        const AccessibleNode *node = nodeOf(nodes, found);
        if (state.contains(QLatin1String("+named"))) {
            const QStringList faults = unnamedControls([&] {
                QList<AccessibleNode> under;
                for (const AccessibleNode &n : nodes) {
                    if (n.item() && found->isAncestorOf(n.item()))
                        under << n;
                }
                return under;
            }());
            QStringList alsoUnnamed;
            for (const AccessibleNode &n : nodes) {
                if (n.item() && found->isAncestorOf(n.item()) && n.name.trimmed().isEmpty() &&
                    n.role != QAccessible::Client && n.role != QAccessible::Pane)
                    alsoUnnamed << QStringLiteral("unnamed: ") + n.path;
            }
            QVERIFY2(faults.isEmpty() && alsoUnnamed.isEmpty(),
                     qPrintable((faults + alsoUnnamed).join(QLatin1Char('\n'))));
        }
        if (role == QAccessible::NoRole) {
            // Hidden once the modal has come in.
            if (hidden) {
                QTRY_VERIFY2(
                    nodesUnder(accessibleTree(view.window), found).isEmpty(),
                    qPrintable(
                        nodesUnder(accessibleTree(view.window), found).join(QLatin1Char('\n'))));
            }
            return;
        }
        QVERIFY2(node, qPrintable(describe(found) + QStringLiteral(" is not read")));
        QCOMPARE(accessibleRoleName(node->role), accessibleRoleName(QAccessible::Role(role)));
        if (name.startsWith(QLatin1Char('^')))
            QVERIFY2(QRegularExpression(name).match(node->name).hasMatch(), qPrintable(node->name));
        else
            QCOMPARE(node->name, name);
        if (state.startsWith(QLatin1String("checked")))
            QVERIFY2(node->state.checked, qPrintable(node->path));
        if (state.startsWith(QLatin1String("selected")))
            QVERIFY2(node->state.selected, qPrintable(node->path));
        if (state.startsWith(QLatin1String("off")))
            QVERIFY2(!node->state.checked && !node->state.selected, qPrintable(node->path));
        if (state.startsWith(QLatin1String("disabled")))
            QVERIFY2(node->state.disabled, qPrintable(node->path));
        const QString described = node->iface->text(QAccessible::Description);
        if (description.startsWith(QLatin1Char('^')))
            QVERIFY2(QRegularExpression(description).match(described).hasMatch(),
                     qPrintable(described));
        else if (!description.isEmpty())
            QCOMPARE(described, description);
    }

    // Each connection's close button is named after the connection it closes, so that a
    // reader tells them apart.
    void closeButtonsNameTheirConnection()
    {
        const GalleryView view = load(QStringLiteral("connectionsscreen"), {1000, 720},
                                      engineOf(QStringLiteral("light")));
        QVERIFY(view.window);
        QTRY_VERIFY(!itemsNamed(view.window->contentItem(), "closeConnectionButton").isEmpty());
        const QList<AccessibleNode> nodes = accessibleTree(view.window);
        QStringList names;
        for (QQuickItem *entry : itemsNamed(view.window->contentItem(), "trackerEntry")) {
            QQuickItem *button = itemsNamed(entry, "closeConnectionButton").value(0);
            const AccessibleNode *node = button ? nodeOf(nodes, button) : nullptr;
            if (!node)
                continue;
            QCOMPARE(node->name, QStringLiteral("Close ") + entry->property("summary").toString());
            names << node->name;
        }
        QVERIFY(names.size() > 1);
        QStringList distinct = names;
        distinct.removeDuplicates();
        QCOMPARE(distinct, names);
    }

    // A dialog is read by its title, and a question by its text: the dialog itself, its title
    // and what it asks are in the reader's tree (the question over the ports dialog too).
    void dialogTextsAreRead_data()
    {
        QTest::addColumn<QString>("page");
        // The page's button that opens a question over the demo's dialog, if any.
        QTest::addColumn<QString>("asks");
        QTest::newRow("ports") << QStringLiteral("coresettingsscreen") << QString();
        QTest::newRow("question over the ports")
            << QStringLiteral("coresettingsscreen") << QStringLiteral("resetButton");
        QTest::newRow("node exclusion") << QStringLiteral("proxiesadvancedscreen") << QString();
        QTest::newRow("input") << QStringLiteral("dialogs") << QString();
        QTest::newRow("download address") << QStringLiteral("resourcesscreen") << QString();
    }

    void dialogTextsAreRead()
    {
        QFETCH(QString, page);
        QFETCH(QString, asks);
        const GalleryView view = load(page, {1000, 720}, engineOf(QStringLiteral("light")));
        QVERIFY(view.window);
        const auto titles = [&view] {
            QList<QQuickItem *> shown;
            for (QQuickItem *title : itemsNamed(view.window->contentItem(), "dialogTitle")) {
                if (!ClipArea::visibleRect(title).isEmpty() &&
                    !title->property("text").toString().isEmpty())
                    shown << title;
            }
            return shown;
        };
        QMetaObject::invokeMethod(view.page(), "demo");
        QTRY_VERIFY(!titles().isEmpty());
        if (!asks.isEmpty()) {
            QQuickItem *button = nullptr;
            QTRY_VERIFY((button = view.find(asks.toLatin1())) && button->isVisible());
            QMetaObject::invokeMethod(button, "clicked");
            QTRY_VERIFY(view.find("messageText") && view.find("messageText")->isVisible());
        }
        QTRY_VERIFY(routesSettled(view.window));
        // The dialog on top is the last one made.
        QQuickItem *title = titles().constLast();
        const QList<AccessibleNode> nodes = accessibleTree(view.window);
        const QString text = title->property("text").toString();
        const AccessibleNode *titleNode = nodeOf(nodes, title);
        QVERIFY2(titleNode, qPrintable(text + QStringLiteral(" is not read")));
        QCOMPARE(titleNode->role, QAccessible::StaticText);
        QCOMPARE(titleNode->name, text);
        const AccessibleNode *dialog = nullptr;
        for (QQuickItem *above = title->parentItem(); above && !dialog;
             above = above->parentItem()) {
            const AccessibleNode *node = nodeOf(nodes, above);
            if (node && node->role == QAccessible::Dialog)
                dialog = node;
        }
        QVERIFY2(dialog, "no dialog above the title");
        QCOMPARE(dialog->name, text);
        if (!asks.isEmpty()) {
            QQuickItem *message = itemsNamed(dialog->item(), "messageText").value(0);
            QVERIFY(message);
            const QString question = message->property("text").toString();
            QVERIFY(!question.isEmpty());
            const AccessibleNode *messageNode = nodeOf(nodes, message);
            QVERIFY2(messageNode, qPrintable(question + QStringLiteral(" is not read")));
            QCOMPARE(messageNode->role, QAccessible::StaticText);
            QCOMPARE(messageNode->name, question);
            QCOMPARE(dialog->iface->text(QAccessible::Description), question);
        }
    }

    // The message under a dialog's field that refused what was typed is read as an alert.
    void fieldErrorsAreRead_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::newRow("port") << QStringLiteral("coresettingsscreen")
                              << QStringLiteral("portField0") << QStringLiteral("x");
        QTest::newRow("node exclusion") << QStringLiteral("proxiesadvancedscreen")
                                        << QStringLiteral("filterField") << QStringLiteral("(\r");
    }

    void fieldErrorsAreRead()
    {
        QFETCH(QString, page);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        const GalleryView view = load(page, {1000, 720}, engineOf(QStringLiteral("light")));
        QVERIFY(view.window);
        QMetaObject::invokeMethod(view.page(), "demo");
        QQuickItem *holder = nullptr;
        QTRY_VERIFY((holder = view.find(field.toLatin1())) && holder->isVisible());
        QQuickItem *input = itemsNamed(holder, "textField").value(0);
        QVERIFY(input);
        QTRY_VERIFY(input->hasActiveFocus());
        QTest::keyClick(view.window, Qt::Key_A, Qt::ControlModifier);
        for (const QChar c : typed) {
            if (c == QLatin1Char('\r'))
                QTest::keyClick(view.window, Qt::Key_Return);
            else
                QTest::keyClick(view.window, c.toLatin1());
        }
        QQuickItem *error = itemsNamed(holder, "fieldError").value(0);
        QVERIFY(error);
        QTRY_VERIFY(error->isVisible());
        const QString text = error->property("text").toString();
        QVERIFY(!text.isEmpty());
        const QList<AccessibleNode> nodes = accessibleTree(view.window);
        const AccessibleNode *node = nodeOf(nodes, error);
        QVERIFY2(node, qPrintable(text + QStringLiteral(" is not read")));
        QCOMPARE(node->role, QAccessible::AlertMessage);
        QCOMPARE(node->name, text);
    }

    // The text of a multi-line field starts inside the field, clear of its edge and of the
    // focus ring round it, while typed into and once the keyboard has left it.
    void multiLineTextStartsInside_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("demo");
        QTest::addColumn<QString>("field");
        QTest::newRow("ticket description") << QStringLiteral("newticketscreen") << false
                                            << QStringLiteral("descriptionField/area");
        QTest::newRow("download address")
            << QStringLiteral("resourcesscreen") << true << QStringLiteral("urlField");
        QTest::newRow("dialog field")
            << QStringLiteral("dialogs") << false << QStringLiteral("textField");
    }

    void multiLineTextStartsInside()
    {
        QFETCH(QString, page);
        QFETCH(bool, demo);
        QFETCH(QString, field);
        const GalleryView view = load(page, {1000, 720}, engineOf(QStringLiteral("light")));
        QVERIFY(view.window);
        if (demo)
            QMetaObject::invokeMethod(view.page(), "demo");
        // A field named "holder/field" is the field of that name in that holder.
        const auto find = [&view, &field] {
            QQuickItem *item = view.window->contentItem();
            for (const QString &name : field.split(QLatin1Char('/')))
                item = item ? itemsNamed(item, name.toLatin1()).value(0) : nullptr;
            return item;
        };
        QQuickItem *input = nullptr;
        QTRY_VERIFY((input = find()) && input->isVisible());
        // Settled where it shows (a dialog grows in).
        for (QPointF last(-1, -1); input->mapToScene({0, 0}) != last;) {
            last = input->mapToScene({0, 0});
            QTest::qWait(60);
        }
        input->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(view.window, Qt::Key_A, Qt::ControlModifier);
        // As a user types a few lines, each ending in a space the line cannot hold.
        for (int i = 0; i < 4; ++i) {
            for (const char c : std::string_view("it is slow at night when the line wraps round "))
                QTest::keyClick(view.window, c);
        }
        QTest::qWait(50);
        const auto firstLetter = [input] {
            QRectF at;
            QMetaObject::invokeMethod(input, "positionToRectangle", Q_RETURN_ARG(QRectF, at),
                                      Q_ARG(int, 0));
            return input->mapToScene(at.topLeft()).x();
        };
        const qreal edge = ClipArea::drawableRect(input).left();
        QQuickItem *indicator = view.find("focusIndicator");
        QVERIFY(indicator);
        QCOMPARE(indicator->property("target").value<QQuickItem *>() != nullptr, true);
        const QRectF ring = indicator->mapRectToScene(indicator->property("ring").toRectF());
        const qreal ringInside = ring.left() + indicator->property("thickness").toReal() + 1;
        QVERIFY2(firstLetter() >= edge && firstLetter() >= ringInside,
                 qPrintable(QStringLiteral("typing: first letter at %1, edge %2, ring to %3")
                                .arg(firstLetter())
                                .arg(edge)
                                .arg(ringInside)));
        view.window->contentItem()->forceActiveFocus();
        QTest::qWait(50);
        QVERIFY2(
            firstLetter() >= edge,
            qPrintable(
                QStringLiteral("left: first letter at %1, edge %2").arg(firstLetter()).arg(edge)));
    }

    // A route that opens takes the pointer from what lies below it: a button under the sheet
    // or under a dialog's barrier is no longer hovered and its tooltip goes, though the
    // pointer has not moved (the sheet opened by a click, the dialog by the keyboard).
    void routeTakesThePointerFromBelow_data()
    {
        QTest::addColumn<bool>("sheet");
        QTest::newRow("side sheet, clicked") << true;
        QTest::newRow("dialog, by the keyboard") << false;
    }

    void routeTakesThePointerFromBelow()
    {
        QFETCH(bool, sheet);
        auto view = showQmlItem(R"(
            import QtQuick
            import QtQuick.Controls
            import Tavrix.Widgets
            Item {
                id: root
                width: 1000; height: 600
                property bool sheet: true
                readonly property bool tipShown: opener.ToolTip.toolTip.visible
                ToolbarIconButton {
                    id: opener
                    objectName: "opener"
                    x: 900; y: 20
                    hoverEnabled: true
                    iconName: "tune"
                    ToolTip.text: "Settings"
                    onClicked: root.sheet ? Navigator.showExtend(sheetView)
                                          : Navigator.showDialog(dialogView)
                }
                Component { id: sheetView; Rectangle { implicitWidth: 360; color: "white" } }
                Component { id: dialogView; CommonDialog { title: "Ports" } }
                OverlayHost {}
            })",
                                QSize(1000, 600));
        QVERIFY(view);
        QObject *root = view->rootObject();
        root->setProperty("sheet", sheet);
        QQuickItem *opener = itemsNamed(view->contentItem(), "opener").value(0);
        QVERIFY(opener);
        const QPoint centre =
            opener->mapToScene({opener->width() / 2, opener->height() / 2}).toPoint();
        QTest::mouseMove(view.get(), {10, 10});
        QTest::mouseMove(view.get(), centre);
        QTRY_VERIFY(opener->property("hovered").toBool());
        QTRY_VERIFY(root->property("tipShown").toBool());
        const int depth = Navigator::instance()->depth();
        if (sheet) {
            QTest::mouseClick(view.get(), Qt::LeftButton, {}, centre);
        } else {
            opener->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(view.get(), Qt::Key_Space);
        }
        QTRY_COMPARE(Navigator::instance()->depth(), depth + 1);
        QTRY_VERIFY(!opener->property("hovered").toBool());
        QTRY_VERIFY(!root->property("tipShown").toBool());
        QTest::keyClick(view.get(), Qt::Key_Escape);
        QTRY_COMPARE(Navigator::instance()->depth(), depth);
    }

    // A dialog over a page blurs the page it lies over, not the shell that the page hides.
    void dialogOverAPageBlursThePage()
    {
        auto view = showQmlItem(R"(
            import QtQuick
            import Tavrix.Widgets
            Item {
                width: 1000; height: 700
                function openPage() { return Navigator.showExtend(page, {}, 0, false, true) }
                function openDialog() { return Navigator.showDialog(dialog) }
                Rectangle { id: shell; objectName: "shell"; anchors.fill: parent }
                Component { id: page; CommonScaffold { objectName: "general"; title: "General" } }
                Component { id: dialog; CommonDialog { title: "Port" } }
                OverlayHost { backdrop: shell }
            })",
                                QSize(1000, 700));
        QVERIFY(view);
        const auto open = [&view](const char *method) {
            QVariant route;
            QMetaObject::invokeMethod(view->rootObject(), method, Q_RETURN_ARG(QVariant, route));
            return route.value<QObject *>();
        };
        const auto frameOf = [&view](const QObject *route) -> QQuickItem * {
            for (QQuickItem *item : itemTree(view->contentItem())) {
                if (item->property("route").value<QObject *>() == route &&
                    item->metaObject()->indexOfProperty("backdrop") >= 0)
                    return item;
            }
            return nullptr;
        };
        const int depth = Navigator::instance()->depth();
        QObject *page = open("openPage");
        QVERIFY(page);
        QTRY_VERIFY(frameOf(page) && frameOf(page)->property("covers").toBool());
        QQuickItem *general = itemsNamed(view->contentItem(), "general").value(0);
        QVERIFY(general);
        QTRY_VERIFY(!itemsNamed(view->contentItem(), "shell").front()->isVisible());
        QObject *dialog = open("openDialog");
        QVERIFY(dialog);
        QTRY_VERIFY(frameOf(dialog));
        auto *blurred = frameOf(dialog)->property("backdrop").value<QQuickItem *>();
        QVERIFY(blurred);
        // (The page itself is hidden from a reader once the dialog is in: the dialog's frame
        // draws it.)
        QVERIFY2(blurred == general || blurred->isAncestorOf(general),
                 qPrintable(describe(blurred)));
        QTest::keyClick(view.get(), Qt::Key_Escape);
        QTRY_COMPARE(Navigator::instance()->depth(), depth + 1);
        QTest::keyClick(view.get(), Qt::Key_Escape);
        QTRY_COMPARE(Navigator::instance()->depth(), depth);
    }

    // A reader reads a list's rows in the order they are drawn, top to bottom (left to right in
    // a row of cards): also in lists laid out from the bottom, and after scrolling, which moves
    // rows that are used again.
    void readingOrderIsDrawnOrder_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("entry");
        QTest::newRow("requests") << QStringLiteral("requestsscreen")
                                  << QStringLiteral("requestList")
                                  << QStringLiteral("trackerEntry");
        QTest::newRow("logs") << QStringLiteral("logsscreen") << QStringLiteral("logList")
                              << QStringLiteral("logEntry");
        QTest::newRow("proxies list")
            << QStringLiteral("proxiesscreen") << QStringLiteral("proxiesList")
            << QStringLiteral("listHeaderCard");
    }

    void readingOrderIsDrawnOrder()
    {
        QFETCH(QString, page);
        QFETCH(QString, list);
        QFETCH(QString, entry);
        setProxiesType(ProxiesType::list);
        const auto tabs = qScopeGuard([] { setProxiesType(ProxiesType::tab); });
        const GalleryView view = load(page, {1000, 720}, engineOf(QStringLiteral("light")));
        QVERIFY(view.window);
        QQuickItem *flick = nullptr;
        QTRY_VERIFY2((flick = shownAt(view.window, list)), qPrintable(list));
        const auto drawnInOrder = [&] {
            QStringList faults;
            QPointF last(-1e9, -1e9);
            int read = 0;
            for (const AccessibleNode &node : accessibleTree(view.window)) {
                QQuickItem *item = node.item();
                if (!item || item->objectName() != entry || !flick->isAncestorOf(item))
                    continue;
                ++read;
                const QPointF at = item->mapToScene(QPointF(0, 0));
                const bool sameRow = std::abs(at.y() - last.y()) < 1;
                if (sameRow ? at.x() < last.x() : at.y() < last.y())
                    faults << node.path;
                last = at;
            }
            if (read < 2)
                faults << QStringLiteral("%1 rows read").arg(read);
            return faults;
        };
        QTRY_VERIFY2(drawnInOrder().isEmpty(), qPrintable(drawnInOrder().join(QLatin1Char('\n'))));
        // Scrolled to the other end and back: rows are used again in other places.
        const qreal start = flick->property("contentY").toReal();
        QMetaObject::invokeMethod(flick, "positionViewAtBeginning");
        QMetaObject::invokeMethod(flick, "positionViewAtEnd");
        QTest::qWait(50);
        QMetaObject::invokeMethod(flick, "positionViewAtBeginning");
        flick->setProperty("contentY", start);
        QTRY_VERIFY2(drawnInOrder().isEmpty(), qPrintable(drawnInOrder().join(QLatin1Char('\n'))));
    }

    // Every kind of control that acts takes Return, the keypad's Enter and Space alike: the
    // control, given the keyboard's focus as Tab gives it, is clicked once by each key (press
    // and release). One row a control and a key.
    void everyButtonTakesEnterAndSpace_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("width");
        // objectNames from the window down, "name#n" the n-th shown, "prefix*" any name that
        // starts so.
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        struct Control {
            const char *kind;
            const char *page;
            int width;
            const char *path;
        };
        const Control controls[] = {
            {"rail entry", "shellscreen", 1000, "navigationRail/rail_*#1"},
            {"bottom bar entry", "shellscreen", 500, "navEntry1"},
            {"coupon check", "purchasescreen", 1000, "couponButton"},
            {"period tile", "purchasescreen", 1000, "periodTile#1"},
            {"floating add", "ticketsscreen", 1000, "addTicket/addButton"},
            {"ticket row", "ticketsscreen", 1000, "ticketCard#0"},
            {"recharge", "accountscreen", 1000, "rechargeButton"},
            {"log out", "accountscreen", 1000, "logoutButton"},
            {"toolbar icon", "orderdetailscreen", 1000, "refreshButton"},
            {"payment method", "orderdetailscreen", 1000, "paymentMethod#1"},
            {"order row", "ordersscreen", 1000, "orderCard#0"},
            {"dashboard card", "dashboardscreen", 1000, "planInfoCard"},
            {"action chip", "resourcesscreen", 1000, "syncChip#0"},
            {"connection row", "connectionsscreen", 1000, "trackerEntry#0"},
        };
        for (const Control &control : controls) {
            for (const PressKey &key : kPressKeys) {
                QTest::newRow(qPrintable(pressRowName(control.kind, key)))
                    << QString::fromLatin1(control.page) << control.width
                    << QString::fromLatin1(control.path) << int(key.key)
                    << int(key.modifiers.toInt());
            }
        }
    }

    void everyButtonTakesEnterAndSpace()
    {
        QFETCH(QString, page);
        QFETCH(int, width);
        QFETCH(QString, control);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        const GalleryView view = load(page, {width, 720}, engineOf(QStringLiteral("keys")));
        QVERIFY(view.window);
        const auto closeAll = qScopeGuard([] { Navigator::instance()->dismissAll(); });
        QQuickItem *target = nullptr;
        QTRY_VERIFY2((target = shownAt(view.window, control)), qPrintable(control));
        QCOMPARE(clicksFromKey(view.window, target,
                               {"", Qt::Key(key), Qt::KeyboardModifiers(modifiers)}),
                 1);
    }

    // The keyboard's focus never drops to nothing: a tile chosen with Space keeps it, and a
    // dialog or page that closes, whichever way, gives it back to the control that opened it.
    // Each row: the control the keyboard is on (after pressing `first`, when given), the key
    // that opens (or chooses) and the keys that close; where the focus is then.
    void focusStaysOnAVisibleControl_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("control");
        // Keys after the first: "Escape", "Return" (on what has the focus then).
        QTest::addColumn<QStringList>("closing");
        QTest::newRow("period tile chosen with Space")
            << QStringLiteral("purchasescreen") << QString() << QStringLiteral("periodTile#1")
            << QStringList();
        QTest::newRow("payment method chosen with Space")
            << QStringLiteral("orderdetailscreen") << QString() << QStringLiteral("paymentMethod#1")
            << QStringList();
        QTest::newRow("dialog closed by Escape")
            << QStringLiteral("dashboardscreen") << QString() << QStringLiteral("detectionSettings")
            << QStringList{QStringLiteral("Escape")};
        QTest::newRow("dialog closed by its choice")
            << QStringLiteral("dashboardscreen") << QString() << QStringLiteral("detectionSettings")
            << QStringList{QStringLiteral("Return")};
        QTest::newRow("sheet closed by Escape")
            << QStringLiteral("connectionsscreen") << QString() << QStringLiteral("trackerEntry#0")
            << QStringList{QStringLiteral("Escape")};
        QTest::newRow("page closed by Escape")
            << QStringLiteral("shellscreen") << QStringLiteral("rail_tools")
            << QStringLiteral("pageRow_*#0") << QStringList{QStringLiteral("Escape")};
        QTest::newRow("page closed by its Back button")
            << QStringLiteral("shellscreen") << QStringLiteral("rail_tools")
            << QStringLiteral("pageRow_*#0") << QStringList{QStringLiteral("Back")};
    }

    void focusStaysOnAVisibleControl()
    {
        QFETCH(QString, page);
        QFETCH(QString, first);
        QFETCH(QString, control);
        QFETCH(QStringList, closing);
        const GalleryView view = load(page, {1000, 720}, engineOf(QStringLiteral("keys")));
        QVERIFY(view.window);
        const auto closeAll = qScopeGuard([] { Navigator::instance()->dismissAll(); });
        if (!first.isEmpty()) {
            QQuickItem *before = nullptr;
            QTRY_VERIFY2((before = shownAt(view.window, first)), qPrintable(first));
            QMetaObject::invokeMethod(before, "clicked");
        }
        QQuickItem *target = nullptr;
        QTRY_VERIFY2((target = shownAt(view.window, control)), qPrintable(control));
        const QString name = target->objectName();
        const int depth = Navigator::instance()->depth();
        target->forceActiveFocus(Qt::TabFocusReason);
        const auto focusedName = [&view] {
            QQuickItem *focused = view.window->activeFocusItem();
            return focused ? describe(focused) : QStringLiteral("nothing");
        };
        if (closing.isEmpty()) {
            // A choice: Space on the tile.
            QTest::keyClick(view.window, Qt::Key_Space);
            QTest::qWait(50);
            QQuickItem *focused = view.window->activeFocusItem();
            QVERIFY2(focused && focused->objectName() == name && focused->isVisible(),
                     qPrintable(focusedName()));
            QVERIFY2(focused->property("checked").toBool(), qPrintable(focusedName()));
            return;
        }
        QTest::keyClick(view.window, Qt::Key_Return);
        QTRY_COMPARE(Navigator::instance()->depth(), depth + 1);
        QTRY_VERIFY(routesSettled(view.window));
        for (const QString &step : std::as_const(closing)) {
            if (step == QLatin1String("Back")) {
                QQuickItem *back = nullptr;
                QTRY_VERIFY(
                    (back = shownAt(view.window, QStringLiteral("routeView/leadingButton"))));
                back->forceActiveFocus(Qt::TabFocusReason);
                QTest::keyClick(view.window, Qt::Key_Return);
            } else {
                QTest::keyClick(view.window,
                                step == QLatin1String("Escape") ? Qt::Key_Escape : Qt::Key_Return);
            }
        }
        QTRY_COMPARE(Navigator::instance()->depth(), depth);
        QTRY_VERIFY(routesSettled(view.window));
        QTRY_VERIFY2(view.window->activeFocusItem() &&
                         view.window->activeFocusItem()->objectName() == name &&
                         view.window->activeFocusItem()->isVisible(),
                     qPrintable(focusedName()));
    }

    // The rows of the connections and the requests take the keyboard: Down moves to the row
    // drawn below, Up back to the one above (the requests are laid out from the bottom), and
    // Enter on a row opens its details.
    void trackerRowsTakeTheArrows_data()
    {
        QTest::addColumn<QString>("page");
        QTest::newRow("connections") << QStringLiteral("connectionsscreen");
        QTest::newRow("requests") << QStringLiteral("requestsscreen");
    }

    void trackerRowsTakeTheArrows()
    {
        QFETCH(QString, page);
        const GalleryView view = load(page, {1000, 720}, engineOf(QStringLiteral("keys")));
        QVERIFY(view.window);
        const auto closeAll = qScopeGuard([] { Navigator::instance()->dismissAll(); });
        QQuickItem *first = nullptr;
        QTRY_VERIFY((first = shownAt(view.window, QStringLiteral("trackerEntry#0"))));
        // The row drawn at the top.
        for (QQuickItem *row : itemsNamed(view.window->contentItem(), "trackerEntry")) {
            if (row->isVisible() && row->mapToScene({0, 0}).y() < first->mapToScene({0, 0}).y())
                first = row;
        }
        first->forceActiveFocus(Qt::TabFocusReason);
        const auto focusedRow = [&view]() -> QQuickItem * {
            QQuickItem *focused = view.window->activeFocusItem();
            return focused && focused->objectName() == QLatin1String("trackerEntry") ? focused
                                                                                     : nullptr;
        };
        QCOMPARE(focusedRow(), first);
        QTest::keyClick(view.window, Qt::Key_Down);
        QTRY_VERIFY(focusedRow() && focusedRow() != first);
        QVERIFY(focusedRow()->mapToScene({0, 0}).y() > first->mapToScene({0, 0}).y());
        QTest::keyClick(view.window, Qt::Key_Up);
        QTRY_COMPARE(focusedRow(), first);
        const int depth = Navigator::instance()->depth();
        QTest::keyClick(view.window, Qt::Key_Return);
        QTRY_COMPARE(Navigator::instance()->depth(), depth + 1);
    }

    // Each screen as a keyboard user gets it: Tab alone, from the start, reaches every control
    // a reader is offered, in reading order, and comes back round; every stop shows its
    // focus, and Space or Enter acts on it.
    void keyboardReachesEveryControl_data()
    {
        QTest::addColumn<QString>("page");
        for (const QString &page : GalleryPages::names()) {
            if (page.endsWith(QLatin1String("screen")))
                QTest::newRow(qPrintable(page)) << page;
        }
    }

    void keyboardReachesEveryControl()
    {
        QFETCH(QString, page);
        const GalleryView view = load(page, {1000, 720}, engineOf(QStringLiteral("keyboard")));
        QVERIFY(view.window);
        QStringList faults;
        // Rows a list scrolls out of view may go (and come again as new items).
        QList<QPointer<QQuickItem>> stops;
        QList<StopPlace> places;
        // The keyboard starts where the screen puts it (a first field), else at the window.
        view.window->contentItem()->forceActiveFocus();
        if (QQuickItem *start = view.window->activeFocusItem();
            start && start != view.window->contentItem() && start->activeFocusOnTab()) {
            stops << start;
            places << StopPlace{describe(start), layoutRect(start)};
        }
        const bool placedStart = !stops.isEmpty();
        bool round = false;
        for (int i = 0; i < 300 && !round; ++i) {
            QQuickItem *from = view.window->activeFocusItem();
            QTest::keyClick(view.window, Qt::Key_Tab);
            QQuickItem *focused = view.window->activeFocusItem();
            // A code area keeps Tab for indentation: Control-Tab leaves it, as in the
            // platform's text editors.
            if (focused && focused == from && focused->inherits("QQuickTextEdit")) {
                QTest::keyClick(view.window, Qt::Key_Tab, Qt::ControlModifier);
                focused = view.window->activeFocusItem();
            }
            // A screen with nothing to act on has no Tab order.
            round = (!stops.isEmpty() && focused == stops.front()) ||
                    (stops.isEmpty() && (!focused || focused == view.window->contentItem()));
            if (round)
                break;
            if (!focused || focused == view.window->contentItem() ||
                (!stops.isEmpty() && focused == stops.back())) {
                faults << QStringLiteral("Tab stops after %1 stops, at ").arg(stops.size()) +
                              (focused ? describe(focused) : QStringLiteral("nothing"));
                break;
            }
            if (stops.contains(focused)) {
                faults << QStringLiteral("Tab goes round without the first stop");
                break;
            }
            // Where the screen puts the keyboard at its last stop (the script editor's code),
            // Tab comes round to the top from there.
            if (!stops.isEmpty() && stops.back() && !(placedStart && stops.size() == 1)) {
                const QRectF before = layoutRect(stops.back());
                const QRectF now = layoutRect(focused);
                const bool sameColumn = now.left() < before.right() && before.left() < now.right();
                if (sameColumn && now.bottom() <= before.top())
                    faults << QStringLiteral("Tab goes back up: ") + describe(stops.back()) +
                                  QStringLiteral(" then ") + describe(focused);
            }
            stops << focused;
            places << StopPlace{describe(focused), layoutRect(focused)};
        }
        if (!round && faults.isEmpty())
            faults << QStringLiteral("Tab does not come back round");

        for (const AccessibleNode &node : accessibleTree(view.window)) {
            if (node.interactive() && node.item() && !reached(stops, places, node.item()))
                faults << QStringLiteral("not reached by Tab: ") + node.path;
        }

        // Every stop shows where the keyboard is: the pixels round it change, between focused
        // and not, by 3:1 or more.
        // (Showing a stop may scroll a list, which builds its rows afresh.)
        const QList<QPointer<QQuickItem>> &guarded = stops;
        UnfocusedPicture unfocused;
        for (const QPointer<QQuickItem> &stop : guarded) {
            // A row a list let go, waiting in its pool to be used again, is no stop.
            if (!stop || !stop->isVisible())
                continue;
            const FocusPixels pixels = focusShownBy(view.window, stop, &unfocused);
            if (!pixels.shown())
                faults << QStringLiteral("no visible focus: %1 (%2 of %3 pixels change by 3:1, "
                                         "at most %4:1)")
                              .arg(describe(stop))
                              .arg(pixels.changed)
                              .arg(pixels.needed)
                              .arg(pixels.strongest, 0, 'f', 1);
        }

        // Space, else Enter, on each stop acts on it: the key is taken. What it opens is
        // closed again before the next; the stops are taken from the last, so that one that
        // changes the page (an edit mode) comes after those it changes. The system's file
        // picker cannot open on the offscreen platform.
        const int depth = Navigator::instance()->depth();
        for (auto at = guarded.crbegin(); at != guarded.crend(); ++at) {
            QQuickItem *stop = *at;
            if (!stop || !stop->isVisible() || !stop->isEnabled() ||
                stop->objectName() == QLatin1String("uploadChip"))
                continue;
            stop->forceActiveFocus(Qt::TabFocusReason);
            bool taken = false;
            // A slider moves on the arrows: it has no press.
            for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Right}) {
                const QString text = key == Qt::Key_Space    ? QStringLiteral(" ")
                                     : key == Qt::Key_Return ? QStringLiteral("\r")
                                                             : QString();
                QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
                QCoreApplication::sendEvent(view.window, &press);
                QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
                QCoreApplication::sendEvent(view.window, &release);
                taken = press.isAccepted() || release.isAccepted();
                if (taken)
                    break;
            }
            if (!taken)
                faults << QStringLiteral("Space and Enter do nothing: ") + describe(stop);
            QTest::qWait(20);
            for (int i = 0; i < 5 && Navigator::instance()->depth() > depth; ++i) {
                QTest::keyClick(view.window, Qt::Key_Escape);
                QTest::qWait(20);
            }
        }
        faults.removeDuplicates();
        if (!faults.isEmpty()) {
            QStringList order;
            for (const QPointer<QQuickItem> &stop : guarded)
                order << (stop ? describe(stop) : QStringLiteral("(gone)"));
            faults << QStringLiteral("Tab order: ") + order.join(QStringLiteral(", "));
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The ring follows the keyboard: Tab draws it round the control it reaches, a press of the
    // pointer takes it away (the control keeps its focus) and the next key brings it back; a
    // control the keyboard reaches in a scrolled list comes into view with its ring inside the
    // list, not over what lies round it.
    void focusRingFollowsTheKeyboard()
    {
        auto view = showQmlItem(R"(
            import QtQuick
            import QtQuick.Controls
            import Tavrix.Widgets
            Rectangle {
                width: 400; height: 300
                color: "white"
                Button { objectName: "first"; x: 20; y: 20; text: "First"; Accessible.name: text }
                Flickable {
                    objectName: "list"
                    x: 20; y: 100; width: 200; height: 120
                    clip: true
                    contentHeight: 400
                    Button {
                        objectName: "below"; y: 300; width: 200; text: "Below"
                        Accessible.name: text
                    }
                }
                FocusIndicator {}
            })",
                                QSize(400, 300));
        QVERIFY(view);
        const auto named = [&view](const char *name) {
            return itemsNamed(view->contentItem(), name).value(0);
        };
        QQuickItem *indicator = named("focusIndicator");
        QVERIFY(indicator);
        const auto ringed = [indicator] {
            return indicator->property("target").value<QQuickItem *>();
        };
        QQuickItem *first = named("first");
        QQuickItem *below = named("below");
        QQuickItem *list = named("list");

        QTest::keyClick(view.get(), Qt::Key_Tab);
        QVERIFY(first->hasActiveFocus());
        QCOMPARE(ringed(), first);
        const QImage ringShown = view->grabWindow().copy();

        QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(390, 290));
        QVERIFY(first->hasActiveFocus());
        QCOMPARE(ringed(), nullptr);
        const QImage ringGone = view->grabWindow();
        const FocusPixels pixels =
            compareFocus(ringShown, sceneRectOf(first), ringGone, sceneRectOf(first));
        QVERIFY2(pixels.shown(), qPrintable(QString::number(pixels.changed)));
        QTest::keyClick(view.get(), Qt::Key_Shift);
        QCOMPARE(ringed(), nullptr);

        QTest::keyClick(view.get(), Qt::Key_Tab);
        QVERIFY(below->hasActiveFocus());
        QCOMPARE(ringed(), below);
        const QRectF shown = list->mapRectFromItem(below, {0, 0, below->width(), below->height()});
        QVERIFY2(shown.top() >= 0 && shown.bottom() <= list->height(),
                 qPrintable(QStringLiteral("%1..%2").arg(shown.top()).arg(shown.bottom())));
        const QRectF ring = indicator->mapRectToScene(indicator->property("ring").toRectF());
        const QRectF viewport = list->mapRectToScene({0, 0, list->width(), list->height()});
        QVERIFY(viewport.contains(ring));
        QVERIFY(focusShownBy(view.get(), below).shown());
    }

    // The controls that showed nothing for the keyboard's focus, or too little (a faint
    // circle, a slight darkening), show it with 3:1 against what lies round them, light and
    // dark: reached with Tab as a user does.
    void focusShowsOnEveryKindOfControl_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("controls");
        QTest::addColumn<bool>("dark");
        // A control named "card/control" is the control of that name in that card.
        const QStringList dashboard{
            QStringLiteral("switchCard_8/cardSwitch"), QStringLiteral("switchCard_6/cardSwitch"),
            QStringLiteral("editButton"), QStringLiteral("detectionSettings"),
            QStringLiteral("planAction")};
        const QStringList back{QStringLiteral("leadingButton")};
        const QStringList editor{QStringLiteral("moreButton"), QStringLiteral("codeEdit")};
        for (bool dark : {false, true}) {
            const char *theme = dark ? " dark" : " light";
            QTest::newRow(qPrintable(QStringLiteral("dashboard") + theme))
                << QStringLiteral("dashboardscreen") << dashboard << dark;
            QTest::newRow(qPrintable(QStringLiteral("back") + theme))
                << QStringLiteral("iconconfigscreen") << back << dark;
            QTest::newRow(qPrintable(QStringLiteral("script editor") + theme))
                << QStringLiteral("scripteditorscreen") << editor << dark;
        }
    }

    void focusShowsOnEveryKindOfControl()
    {
        QFETCH(QString, page);
        QFETCH(QStringList, controls);
        QFETCH(bool, dark);
        Theme::instance()->setThemeMode(dark ? Theme::Mode::Dark : Theme::Mode::Light);
        const GalleryView view = load(
            page, {1000, 720}, engineOf(dark ? QStringLiteral("dark") : QStringLiteral("light")));
        QVERIFY(view.window);
        QStringList faults;
        for (const QString &path : std::as_const(controls)) {
            QQuickItem *control = view.window->contentItem();
            for (const QString &name : path.split(QLatin1Char('/')))
                control = control ? itemsNamed(control, name.toLatin1()).value(0) : nullptr;
            QVERIFY2(control, qPrintable(path));
            unfocus(view.window);
            for (int i = 0; i < 60 && !control->hasActiveFocus(); ++i)
                QTest::keyClick(view.window, Qt::Key_Tab);
            QVERIFY2(control->hasActiveFocus(), qPrintable(path + QStringLiteral(": not reached")));
            const FocusPixels pixels = focusShownBy(view.window, control);
            if (!pixels.shown())
                faults << QStringLiteral("%1: %2 of %3 pixels change by 3:1")
                              .arg(path)
                              .arg(pixels.changed)
                              .arg(pixels.needed);
        }
        Theme::instance()->setThemeMode(Theme::Mode::Light);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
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
        const GalleryView view = load(
            page, {1000, 720}, engineOf(dark ? QStringLiteral("dark") : QStringLiteral("light")));
        QVERIFY(view.window);
        QStringList faults = unnamed(view);
        // The language switch comes from the settings, with no overlay open. The pages of
        // single components show sample texts of their own. In English a screen shows no
        // Chinese but what is kept the same by design.
        if (page.endsWith(QLatin1String("screen"))) {
            if (!dark && !chineseByDesign().contains(page))
                faults += chineseTexts(view);
            faults += namesFollowTheLanguage(view);
        }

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

    // A control is told apart from its neighbours and says what it is: the delete button of a
    // swatch marked with a long press, each card of the dashboard's add sheet, the account
    // page's switches.
    void markedSwatchOffersDelete()
    {
        const GalleryView view =
            load(QStringLiteral("themescreen"), {1000, 720}, engineOf(QStringLiteral("light")));
        QVERIFY(view.window);
        QQuickItem *swatch = view.find("swatch0");
        QVERIFY(swatch);
        const QPoint centre =
            swatch->mapToScene({swatch->width() / 2, swatch->height() / 2}).toPoint();
        // The swatch's own delete button (each swatch has one, shown while it is marked).
        QQuickItem *remove = itemsNamed(swatch, "deleteSwatchButton").value(0);
        QVERIFY(remove && !remove->isVisible());
        QTest::mousePress(view.window, Qt::LeftButton, {}, centre);
        QTRY_VERIFY(remove->isVisible());
        QTest::mouseRelease(view.window, Qt::LeftButton, {}, centre);
        const QList<AccessibleNode> nodes = accessibleTree(view.window);
        const AccessibleNode *button = nodeOf(nodes, remove);
        QVERIFY(button);
        QCOMPARE(button->role, QAccessible::Button);
        // Named for what it deletes: the first of the user's colours.
        QCOMPARE(button->name, QStringLiteral("Delete Theme Color 1"));
    }

    void addSheetNamesEachCard()
    {
        const GalleryView view =
            load(QStringLiteral("dashboardscreen"), {1000, 720}, engineOf(QStringLiteral("light")));
        QVERIFY(view.window);
        QMetaObject::invokeMethod(view.page(), "demo");
        QTRY_VERIFY(view.find("addCardButton") && view.find("addCardButton")->isVisible());
        QTest::keyClick(view.window, Qt::Key_Tab);
        view.find("addCardButton")->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(view.window, Qt::Key_Space);
        QTRY_VERIFY(!itemsNamed(view.window->contentItem(), "addCard").isEmpty());
        QTest::qWait(100);
        QStringList names;
        const QList<AccessibleNode> nodes = accessibleTree(view.window);
        for (QQuickItem *button : itemsNamed(view.window->contentItem(), "addCard")) {
            const AccessibleNode *node = nodeOf(nodes, button);
            if (!node)
                continue;
            const int kind = button->parentItem()->parentItem()->property("kind").toInt();
            QCOMPARE(node->name, QStringLiteral("Add ") + DashboardContext::cardLabel(kind));
            names << node->name;
        }
        QVERIFY(names.size() > 1);
        names.removeDuplicates();
        QCOMPARE(names.size(), itemsNamed(view.window->contentItem(), "addCard").size());
        QTest::keyClick(view.window, Qt::Key_Escape);
    }

    void accountSwitchesAreSwitches()
    {
        const GalleryView view =
            load(QStringLiteral("accountscreen"), {1000, 720}, engineOf(QStringLiteral("light")));
        QVERIFY(view.window);
        const QList<AccessibleNode> nodes = accessibleTree(view.window);
        const QList<QQuickItem *> switches = itemsNamed(view.window->contentItem(), "switch");
        QCOMPARE(switches.size(), 3);
        for (QQuickItem *item : switches) {
            const AccessibleNode *node = nodeOf(nodes, item);
            QVERIFY(node);
            QVERIFY2(node->role == QAccessible::CheckBox, qPrintable(node->path));
            QVERIFY(node->state.checkable);
            QCOMPARE(bool(node->state.checked), item->property("checked").toBool());
        }
    }

    // In the narrow window the rows of the tools page that lie under the bottom bar (scrolled
    // out of the page's list) are not read as shown; those in the list are.
    void rowsUnderTheBottomBarAreNotRead()
    {
        const GalleryView view = load(QStringLiteral("shellscreen"), {480, 800});
        QVERIFY(view.window);
        QObject *home = view.singleton("Tavrix.Pages", "HomeModel");
        QVERIFY(home);
        QMetaObject::invokeMethod(home, "toPage", Q_ARG(int, int(PageLabel::tools)));
        QTRY_VERIFY(view.find("toolsList") && view.find("toolsList")->isVisible());
        QQuickItem *bar = view.find("bottomBar");
        QVERIFY(bar && bar->isVisible());
        const qreal barTop = bar->mapToScene({0, 0}).y();
        QTest::qWait(100);
        const QList<AccessibleNode> nodes = accessibleTree(view.window);
        int underBar = 0;
        int inList = 0;
        for (QQuickItem *row : itemTree(view.find("toolsList"))) {
            if (!row->property("settingsRow").toBool() || !row->isVisible())
                continue;
            const QRectF at = row->mapRectToScene({0, 0, row->width(), row->height()});
            if (at.top() >= barTop && at.top() < view.window->height()) {
                ++underBar;
                QVERIFY2(!nodeOf(nodes, row),
                         qPrintable(describe(row) + QStringLiteral(" is read")));
            } else if (at.bottom() <= barTop) {
                ++inList;
                QVERIFY2(nodeOf(nodes, row),
                         qPrintable(describe(row) + QStringLiteral(" is not read")));
            }
        }
        QVERIFY(underBar > 0);
        QVERIFY(inList > 0);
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
        QQmlComponent pageComponent(view.engine);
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

    // The message of a refused hotkey, dismissed with Enter or Escape, gives the focus back to
    // the row the recorder was opened from, as the recorder would have.
    void hotKeyMessageGivesTheFocusBack()
    {
        // Messages are shown as the application shows them: a window of its own engine asks its
        // overlay for them.
        AppNavigator messages;
        AppNavigatorForeign::setInstance(&messages);
        GlobalState &state = ScreenContext::processInstance()->state();
        state.setNavigator(&messages);
        const auto restore = qScopeGuard([&state] {
            state.setNavigator(nullptr);
            AppNavigatorForeign::setInstance(nullptr);
        });
        const GalleryView view = load(QStringLiteral("hotkeysscreen"), {1000, 720});
        QVERIFY(view.window);
        QQuickItem *row = nullptr;
        QTRY_VERIFY((row = view.find("hotKeyRow1")) && row->isVisible());
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
            row->forceActiveFocus(Qt::TabFocusReason);
            const int depth = Navigator::instance()->depth();
            QTest::keyClick(view.window, Qt::Key_Return);
            QQuickItem *confirm = nullptr;
            QTRY_VERIFY((confirm = view.find("confirmButton")) && confirm->isVisible());
            QTRY_VERIFY(view.find("hotKeyRecorder")->hasActiveFocus());
            QTest::keyClick(view.window, Qt::Key_A);
            const QPointF centre =
                confirm->mapToScene({confirm->width() / 2, confirm->height() / 2});
            QTest::mouseClick(view.window, Qt::LeftButton, {}, centre.toPoint());
            QQuickItem *message = nullptr;
            QTRY_VERIFY((message = view.find("messageText")) && message->isVisible());
            QCOMPARE(message->property("text").toString(), QStringLiteral("Enter a valid hotkey"));
            QTRY_COMPARE(Navigator::instance()->depth(), depth + 1);
            QTest::keyClick(view.window, Qt::Key(key));
            QTRY_COMPARE(Navigator::instance()->depth(), depth);
            QTRY_VERIFY(!view.find("messageText"));
            QQuickItem *focused = view.window->activeFocusItem();
            QVERIFY2(focused && (focused == row || row->isAncestorOf(focused)),
                     qPrintable(focused ? describe(focused) : QStringLiteral("nothing")));
        }
    }

    // A snack bar, which the toolkit gives a reader as a dialog, is named a tip; its message in
    // it is an alert.
    void snackBarIsNamed()
    {
        auto view = showQmlItem(R"(
            import QtQuick
            import Tavrix.Widgets
            Item {
                width: 480; height: 300
                SnackBar { objectName: "snackBar" }
            })",
                                QSize(480, 300));
        QVERIFY(view);
        QObject *bar = view->rootObject()->findChild<QObject *>(QStringLiteral("snackBar"));
        QVERIFY(bar);
        QMetaObject::invokeMethod(bar, "show", Q_ARG(QVariant, QStringLiteral("Profile saved")),
                                  Q_ARG(QVariant, 60000));
        QTRY_VERIFY(bar->property("opened").toBool());
        const QList<AccessibleNode> nodes = accessibleTree(view.get());
        const auto alert = std::find_if(nodes.cbegin(), nodes.cend(), [](const AccessibleNode &n) {
            return n.role == QAccessible::AlertMessage && n.name == QLatin1String("Profile saved");
        });
        QVERIFY(alert != nodes.cend());
        QAccessibleInterface *dialog = alert->iface->parent();
        QVERIFY(dialog);
        QCOMPARE(dialog->role(), QAccessible::Dialog);
        QCOMPARE(dialog->text(QAccessible::Name), QStringLiteral("Tip"));
        QMetaObject::invokeMethod(bar, "close");
    }

    // A dialog that is open keeps the page below it from a reader and the keyboard, and shows
    // it as it is, live, dimmed; closed, the page is read again.
    void modalKeepsThePageLiveAndOutOfReach()
    {
        auto view = showQmlItem(R"(
            import QtQuick
            import QtQuick.Controls
            import Tavrix.Widgets
            Item {
                property color pageColor: "#c03020"
                width: 600; height: 400
                function openDialog() { return Navigator.showDialog(dialog) }
                Rectangle {
                    id: page
                    objectName: "page"
                    anchors.fill: parent
                    color: parent.pageColor
                    Button { objectName: "below"; text: "Below"; Accessible.name: text }
                    // What draws through a layer of its own (a switch's handle, say).
                    Rectangle {
                        x: 500; y: 300; width: 60; height: 60
                        color: "#2040c0"
                        layer.enabled: true
                    }
                }
                Component {
                    id: dialog
                    CommonDialog {
                        title: "Port"
                        Button { objectName: "inside"; text: "Inside"; Accessible.name: text }
                        actions: [ DialogButton { objectName: "ok"; text: "OK" } ]
                    }
                }
                OverlayHost { backdrop: page }
            })",
                                QSize(600, 400));
        QVERIFY(view);
        QQuickItem *page = itemsNamed(view->contentItem(), "page").value(0);
        QVERIFY(page);
        const auto read = [&view](const QString &name) {
            const QList<AccessibleNode> nodes = accessibleTree(view.get());
            return std::any_of(nodes.cbegin(), nodes.cend(),
                               [&name](const AccessibleNode &node) { return node.name == name; });
        };
        const auto near = [](QColor shown, QColor expected) {
            return std::abs(shown.red() - expected.red()) <= 3 &&
                   std::abs(shown.green() - expected.green()) <= 3 &&
                   std::abs(shown.blue() - expected.blue()) <= 3;
        };
        const auto dimmed = [](QColor color) {
            return QColor::fromRgbF(color.redF() * 0.62, color.greenF() * 0.62,
                                    color.blueF() * 0.62);
        };
        QVERIFY(read(QStringLiteral("Below")));
        const int depth = Navigator::instance()->depth();
        QMetaObject::invokeMethod(view->rootObject(), "openDialog");
        QTRY_VERIFY(routesSettled(view.get()) && Navigator::instance()->depth() > depth);
        QTRY_VERIFY(!read(QStringLiteral("Below")) && read(QStringLiteral("Inside")));
        QVERIFY(nodesUnder(accessibleTree(view.get()), page).isEmpty());
        // Drawn as it is, under the barrier's dimming (and, where shaders draw, the blur of a
        // page of one colour is that colour).
        QVERIFY(page->isVisible());
        QColor shown = view->grabWindow().pixelColor(20, 380);
        QVERIFY2(near(shown, dimmed(QColor(0xc0, 0x30, 0x20))), qPrintable(shown.name()));
        const QColor layered = view->grabWindow().pixelColor(530, 330);
        QVERIFY2(layered.blue() > layered.red(), qPrintable(layered.name()));
        // The page changes while the dialog is open: the change shows at once.
        view->rootObject()->setProperty("pageColor", QColor(0x20, 0xa0, 0x40));
        QTRY_VERIFY2(
            near(shown = view->grabWindow().pixelColor(20, 380), dimmed(QColor(0x20, 0xa0, 0x40))),
            qPrintable(shown.name()));
        // Tab and Shift+Tab go round the dialog, never to the page.
        QQuickItem *dialogView = itemsNamed(view->contentItem(), "routeView").value(0);
        QVERIFY(dialogView);
        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Backtab,
                                  Qt::Key_Backtab, Qt::Key_Backtab}) {
            QTest::keyClick(view.get(), key);
            QQuickItem *focused = view->activeFocusItem();
            QVERIFY2(focused && dialogView->isAncestorOf(focused), qPrintable(describe(focused)));
        }
        QTest::keyClick(view.get(), Qt::Key_Escape);
        QTRY_COMPARE(Navigator::instance()->depth(), depth);
        QTRY_VERIFY(read(QStringLiteral("Below")));
    }

    // A question over a dialog keeps the dialog from a reader as the dialog keeps the page, and
    // both stay drawn under it; answered, the dialog is read again and has the focus back.
    void questionKeepsTheDialogOutOfReach()
    {
        auto view = showQmlItem(R"(
            import QtQuick
            import QtQuick.Controls
            import Tavrix.Widgets
            Item {
                width: 600; height: 400
                function openDialog() { return Navigator.showDialog(dialog) }
                function ask() { return Navigator.showDialog(question) }
                Rectangle {
                    id: page
                    anchors.fill: parent
                    color: "#c03020"
                    Button { text: "Below"; Accessible.name: text }
                }
                Component {
                    id: dialog
                    CommonDialog {
                        title: "Port"
                        Column {
                            Button { objectName: "inside"; text: "Inside"; Accessible.name: text }
                            Rectangle { objectName: "band"; width: 300; height: 200; color: "#2040c0" }
                        }
                    }
                }
                Component { id: question; MessageDialog { message: "Reset the ports?" } }
                OverlayHost { backdrop: page }
            })",
                                QSize(600, 400));
        QVERIFY(view);
        const auto read = [&view](const QString &name) {
            const QList<AccessibleNode> nodes = accessibleTree(view.get());
            return std::any_of(nodes.cbegin(), nodes.cend(),
                               [&name](const AccessibleNode &node) { return node.name == name; });
        };
        const int depth = Navigator::instance()->depth();
        QMetaObject::invokeMethod(view->rootObject(), "openDialog");
        QQuickItem *inside = nullptr;
        QTRY_VERIFY((inside = itemsNamed(view->contentItem(), "inside").value(0)));
        QTRY_VERIFY(routesSettled(view.get()));
        QTRY_VERIFY(!read(QStringLiteral("Below")) && read(QStringLiteral("Inside")));
        inside->forceActiveFocus();
        // A point of the dialog's band that the question's box leaves free.
        QQuickItem *band = itemsNamed(view->contentItem(), "band").value(0);
        QVERIFY(band);
        const QPoint beside = band->mapToScene(QPointF(8, band->height() - 8)).toPoint();
        const QColor besideBefore = view->grabWindow().pixelColor(beside);
        QVERIFY2(besideBefore.blue() > besideBefore.red(), qPrintable(besideBefore.name()));

        QMetaObject::invokeMethod(view->rootObject(), "ask");
        QTRY_VERIFY(Navigator::instance()->depth() == depth + 2 && routesSettled(view.get()));
        QTRY_VERIFY(!read(QStringLiteral("Inside")));
        QVERIFY(!read(QStringLiteral("Below")));
        QVERIFY(read(QStringLiteral("Reset the ports?")));
        // The dialog stays drawn as it is. Where no blur of the page is drawn over it, it shows
        // under the question's barrier beside the question's box, dimmed.
        QVERIFY(inside->isVisible());
        bool blurred = false;
        for (QQuickItem *item : itemsNamed(view->contentItem(), "backdropBlur"))
            blurred = blurred || item->isVisible();
        if (!blurred) {
            const QColor shown = view->grabWindow().pixelColor(beside);
            const QColor dimmed =
                QColor::fromRgbF(besideBefore.redF() * 0.62, besideBefore.greenF() * 0.62,
                                 besideBefore.blueF() * 0.62);
            QVERIFY2(std::abs(shown.red() - dimmed.red()) <= 3 &&
                         std::abs(shown.green() - dimmed.green()) <= 3 &&
                         std::abs(shown.blue() - dimmed.blue()) <= 3,
                     qPrintable(shown.name() + QStringLiteral(" for ") + dimmed.name()));
        }
        // Tab stays in the question.
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(view.get(), Qt::Key_Tab);
            QVERIFY(view->activeFocusItem() != inside);
        }

        QTest::keyClick(view.get(), Qt::Key_Escape);
        QTRY_VERIFY(read(QStringLiteral("Inside")));
        QVERIFY(!read(QStringLiteral("Below")));
        QTRY_VERIFY(inside->hasActiveFocus());
        QTest::keyClick(view.get(), Qt::Key_Escape);
        QTRY_COMPARE(Navigator::instance()->depth(), depth);
        QTRY_VERIFY(read(QStringLiteral("Below")));
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
