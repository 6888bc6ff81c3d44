// What lies under a modal stays live: the proxies screen under a dialog, a side sheet, a bottom
// sheet, its menu and a question over a dialog, while it changes under them (a choice made in
// the sheet, the mode changed from outside, a resize, a resize while the window is hidden).
// The page drawn under the open modal is the page drawn once it has closed, dimmed as the
// barriers dim it; Tab and Shift+Tab stay in the modal; a reader reaches nothing of the page.

#include "cells/app_state_cells.h"
#include "cells/config_cells.h"
#include "l10n/app_localizations.h"
#include "l10n/locale_resolver.h"
#include "standalone_world.h"
#include "support/accessibility_walk.h"
#include "support/item_tree.h"
#include "support/screen_harness.h"
#include "views/proxies/proxies_source.h"
#include "views/proxies_settings/proxies_settings_source.h"
#include "widgets/navigation/navigator.h"
#include "widgets/style/motion.h"

#include <QDir>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <cmath>
#include <memory>

Q_IMPORT_QML_PLUGIN(Tavrix_EnumsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_ProvidersPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_ProxiesSettingsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_ProxiesPlugin)

namespace {

enum class Modal { Dialog, SideSheet, BottomSheet, Menu, QuestionOverDialog };
enum class Change { ChoiceInSheet, FromOutside, Resize, ResizeHidden };

// The proxies screen over a standalone world with a few groups, its settings sheet over the
// same world, and the overlay host that hides nothing but what it is given.
struct Screen {
    StandaloneWorld world;
    ProxiesSource proxies{world.context};
    ProxiesSettingsSource settings{world.context};
    ScreenHarness harness;

    Screen()
    {
        Profile profile;
        profile.id = QStringLiteral("p1");
        world.config.profiles()->setValue({profile});
        world.config.currentProfileId()->setValue(profile.id);
        std::vector<Group> groups;
        for (const char *name : {"Proxy", "Auto", "Media"}) {
            Group group;
            group.name = QString::fromLatin1(name);
            group.type = GroupType::Selector;
            group.hidden = false;
            for (const char *node : {"HK 01", "JP 02", "US 03", "SG 04", "DE 05", "GB 06"})
                group.all.push_back(Proxy{QString::fromLatin1(node), QStringLiteral("Trojan"), {}});
            groups.push_back(group);
        }
        world.app.groups()->setValue(groups);
        ProxiesSource::setProcessInstance(&proxies);
        ProxiesSettingsSource::setProcessInstance(&settings);
    }
    ~Screen()
    {
        ProxiesSettingsSource::setProcessInstance(nullptr);
        ProxiesSource::setProcessInstance(nullptr);
    }
    Screen(const Screen &) = delete;
    Screen &operator=(const Screen &) = delete;

    bool show(QSize size)
    {
        return harness.showText(R"(
            import QtQuick
            import Tavrix.Widgets
            import Tavrix.Views.Proxies
            Item {
                function openDialog() {
                    return Navigator.showDialog(question, { message: "Delete the profile?" })
                }
                ProxiesView { id: page; objectName: "page"; anchors.fill: parent }
                Component { id: question; MessageDialog { objectName: "question" } }
                OverlayHost { backdrop: page }
            })",
                                size);
    }

    QQuickWindow *window() const { return harness.window(); }
    QQuickItem *page() const { return harness.find(QStringLiteral("page")); }

    void setMode(Mode mode)
    {
        ClashConfig patch = world.config.patchClashConfig()->value();
        patch.mode = mode;
        world.config.patchClashConfig()->setValue(patch);
    }
};

// The frames of the routes on screen, bottom first.
QList<QQuickItem *> frames(QQuickWindow *window)
{
    QList<QQuickItem *> out;
    for (QQuickItem *item : itemTree(window->contentItem())) {
        if (item->property("route").isValid() && item->property("progress").isValid())
            out << item;
    }
    return out;
}

bool settled(QQuickWindow *window)
{
    const QList<QQuickItem *> shown = frames(window);
    return std::all_of(shown.cbegin(), shown.cend(),
                       [](QQuickItem *frame) { return frame->property("progress").toReal() >= 1; });
}

// The window as drawn once it stops changing (a layout built in the background, a fade).
QImage drawnAtRest(QQuickWindow *window)
{
    QImage last = window->grabWindow();
    for (int round = 0; round < 100; ++round) {
        QTest::qWait(30);
        QImage next = window->grabWindow();
        if (next == last)
            return next;
        last = std::move(next);
    }
    return last;
}

// How much of the page the open modals leave in sight (what their views cover, with a margin
// for their shadows), and how much of it the barriers let through.
struct Beside {
    QList<QRectF> covered;
    double light = 1;

    bool inSight(QPoint at) const
    {
        return std::none_of(covered.cbegin(), covered.cend(),
                            [at](const QRectF &rect) { return rect.contains(at); });
    }
};

Beside besideTheModals(QQuickWindow *window)
{
    Beside beside;
    for (QQuickItem *frame : frames(window)) {
        QQuickItem *view = ScreenHarness::findIn(frame, QStringLiteral("routeView"));
        if (view)
            beside.covered << view->mapRectToScene(view->boundingRect()).adjusted(-24, -24, 24, 24);
        if (QQuickItem *barrier = ScreenHarness::findIn(frame, QStringLiteral("barrier")))
            beside.light *= 1 - barrier->opacity();
    }
    return beside;
}

// The share of the points in sight where `open` is not `closed` dimmed by `light`.
double unlike(const QImage &open, const QImage &closed, const Beside &beside)
{
    int points = 0;
    int differ = 0;
    for (int y = 1; y < open.height() && y < closed.height(); y += 3) {
        for (int x = 1; x < open.width() && x < closed.width(); x += 3) {
            if (!beside.inSight(QPoint(x, y)))
                continue;
            ++points;
            const QColor shown = open.pixelColor(x, y);
            const QColor page = closed.pixelColor(x, y);
            const auto off = [&beside](int drawn, int under) {
                return std::abs(drawn - int(std::lround(under * beside.light))) > 3;
            };
            if (off(shown.red(), page.red()) || off(shown.green(), page.green()) ||
                off(shown.blue(), page.blue()))
                ++differ;
        }
    }
    return points == 0 ? 1 : double(differ) / points;
}

} // namespace

class TestModalLive : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        // Drawn as the software renderer draws, with no blur over the page: what is compared
        // is the page itself under the barriers.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        QAccessible::setActive(true);
        AppLocalizations::load(*LocaleResolver::localeForString(QStringLiteral("en")));
        for (const char *duration : {"dialogEnter", "dialogExit", "sideSheetEnter", "sideSheetExit",
                                     "bottomSheetEnter", "bottomSheetExit", "popup"})
            Motion::instance()->setProperty(duration, 1);
    }

    // Whatever a failed row left open goes with it.
    void cleanup()
    {
        Navigator::instance()->dismissAll();
        QTRY_COMPARE(Navigator::instance()->depth(), 0);
    }

    void pageUnderModal_data()
    {
        QTest::addColumn<int>("modal");
        QTest::addColumn<int>("change");
        const std::pair<Modal, const char *> modals[] = {
            {Modal::Dialog, "dialog"},
            {Modal::SideSheet, "side sheet"},
            {Modal::BottomSheet, "bottom sheet"},
            {Modal::Menu, "menu"},
            {Modal::QuestionOverDialog, "question over a dialog"}};
        const std::pair<Change, const char *> changes[] = {
            {Change::ChoiceInSheet, "a choice in the sheet"},
            {Change::FromOutside, "the mode changed from outside"},
            {Change::Resize, "a resize"},
            {Change::ResizeHidden, "a resize while hidden"}};
        for (const auto &[modal, modalName] : modals) {
            for (const auto &[change, changeName] : changes) {
                const bool sheet = modal == Modal::SideSheet || modal == Modal::BottomSheet;
                if (change == Change::ChoiceInSheet && !sheet)
                    continue;
                QTest::addRow("%s, %s", modalName, changeName) << int(modal) << int(change);
            }
        }
    }

    void pageUnderModal()
    {
        QFETCH(int, modal);
        QFETCH(int, change);
        const Modal kind = Modal(modal);
        Screen screen;
        // A bottom sheet opens in a narrow window and stays in one.
        const bool narrow = kind == Modal::BottomSheet;
        QVERIFY(screen.show(narrow ? QSize(480, 800) : QSize(1280, 800)));
        QQuickWindow *window = screen.window();
        QQuickItem *page = screen.page();
        QVERIFY(page);
        QTRY_VERIFY(screen.harness.findVisible(QStringLiteral("moreButton")));
        // The cards are made in the background.
        QTRY_VERIFY(screen.harness.findVisible(QStringLiteral("proxyCard")));
        const QImage before = drawnAtRest(window);

        // Opened as a user opens it.
        switch (kind) {
        case Modal::Dialog:
            QMetaObject::invokeMethod(screen.harness.root(), "openDialog");
            break;
        case Modal::QuestionOverDialog:
            QMetaObject::invokeMethod(screen.harness.root(), "openDialog");
            QTRY_VERIFY(settled(window) && Navigator::instance()->depth() == 1);
            QMetaObject::invokeMethod(screen.harness.root(), "openDialog");
            break;
        case Modal::SideSheet:
        case Modal::BottomSheet:
            QMetaObject::invokeMethod(page, "openMenuEntry",
                                      Q_ARG(QVariant, QStringLiteral("settings")));
            break;
        case Modal::Menu:
            screen.harness.click(QStringLiteral("moreButton"));
            break;
        }
        const int depth = kind == Modal::QuestionOverDialog ? 2 : 1;
        QTRY_VERIFY(Navigator::instance()->depth() == depth && settled(window));
        if (kind == Modal::SideSheet || kind == Modal::BottomSheet)
            QCOMPARE(Navigator::instance()->top()->kind(),
                     narrow ? Route::BottomSheet : Route::SideSheet);

        // The page changes while the modal is open.
        switch (Change(change)) {
        case Change::ChoiceInSheet:
            screen.harness.click(QStringLiteral("option_type_1"));
            QTRY_COMPARE(screen.world.config.proxiesStyleSetting()->value().type,
                         ProxiesType::list);
            QTRY_VERIFY(!screen.harness.findVisible(QStringLiteral("tabStrip")));
            break;
        case Change::FromOutside:
            screen.setMode(Mode::direct);
            QTRY_VERIFY(!screen.harness.findVisible(QStringLiteral("proxyCard")));
            break;
        case Change::Resize:
            window->resize(narrow ? QSize(560, 760) : QSize(1000, 720));
            break;
        case Change::ResizeHidden:
            window->hide();
            window->resize(narrow ? QSize(560, 760) : QSize(1000, 720));
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window));
            break;
        }
        QTRY_VERIFY(settled(window));
        const QImage open = drawnAtRest(window);
        const Beside beside = besideTheModals(window);

        // The keyboard goes round the topmost modal, never to the page.
        QQuickItem *top =
            ScreenHarness::findIn(frames(window).constLast(), QStringLiteral("routeView"));
        QVERIFY(top);
        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab,
                                  Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Backtab}) {
            QTest::keyClick(window, key);
            QQuickItem *focused = window->activeFocusItem();
            QVERIFY2(focused && top->isAncestorOf(focused),
                     focused ? qPrintable(focused->objectName() + QLatin1Char(' ') +
                                          QString::fromLatin1(focused->metaObject()->className()))
                             : "nothing");
        }
        // A reader reaches the modal and nothing of the page.
        const QList<AccessibleNode> nodes = accessibleTree(window);
        const QStringList reached = nodesUnder(nodes, page);
        QVERIFY2(reached.isEmpty(), qPrintable(reached.join(QLatin1Char('\n'))));
        QVERIFY(std::any_of(nodes.cbegin(), nodes.cend(), [top](const AccessibleNode &node) {
            return node.item() && top->isAncestorOf(node.item());
        }));

        // Closed: the page drawn is the page that was drawn under the modal, dimmed. (The
        // pointer rests where the page shows nothing, so that nothing on it is hovered then.)
        QTest::mouseMove(window, QPoint(4, window->height() - 4));
        for (int i = 0; i < depth; ++i) {
            const int left = Navigator::instance()->depth();
            QTest::keyClick(window, Qt::Key_Escape);
            QTRY_COMPARE(Navigator::instance()->depth(), left - 1);
        }
        QTRY_VERIFY(frames(window).isEmpty());
        // Compared as it lay under the modal: without the focus, which has come back to it.
        qobject_cast<QQuickItem *>(screen.harness.root())->forceActiveFocus();
        const QImage closed = drawnAtRest(window);
        const double share = unlike(open, closed, beside);
        // With TAVRIX_SHOTS_DIR set, the two as drawn, for a person to look at.
        if (share > 0.001 && qEnvironmentVariableIsSet("TAVRIX_SHOTS_DIR")) {
            const QDir dir(qEnvironmentVariable("TAVRIX_SHOTS_DIR"));
            open.save(dir.filePath(QStringLiteral("modal-open.png")));
            closed.save(dir.filePath(QStringLiteral("modal-closed.png")));
        }
        QVERIFY2(share <= 0.001, qPrintable(QString::number(share)));
        // The change shows: the page is not the one drawn before it.
        if (Change(change) == Change::ChoiceInSheet || Change(change) == Change::FromOutside)
            QVERIFY(unlike(closed, before, Beside{}) > 0.01);
        QTRY_VERIFY(!nodesUnder(accessibleTree(window), page).isEmpty());
        QVERIFY(screen.harness.clean());
    }
};

QTEST_MAIN(TestModalLive)
#include "tst_modal_live.moc"
