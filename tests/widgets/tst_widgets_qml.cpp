/*
 * Exercises the QML widgets in shown windows: dialogs, sheets and menus with the routes that carry
 * them, the page scaffold and stack, text, theme, cards and scrolling. Most tests hand a snippet
 * of QML to `show`, find items by object name, send input or emit a signal, and then read
 * properties, often ones in which the snippet itself has recorded what it was told. Navigator,
 * Theme, Motion and the loaded language are shared by the whole process, so a test that changes
 * them must put them back. `initTestCase` sets the style, the language and very short durations.
 */
#include "enum/enums.h"
#include "gallery_pages.h"
#include "l10n/app_localizations.h"
#include "standalone_dashboard.h"
#include "standalone_world.h"
#include "support/item_tree.h"
#include "support/qml_item_view.h"
#include "support/qml_warning_guard.h"
#include "widgets/lists/follow_end_tracker.h"
#include "widgets/navigation/app_navigator_foreign.h"
#include "widgets/navigation/navigator.h"
#include "widgets/navigation/page_components.h"
#include "widgets/style/motion.h"
#include "widgets/style/theme.h"
#include "widgets/text/emoji_spans.h"
#include "widgets/text/emoji_text.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QSignalSpy>
#include <QStyleHints>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

Q_IMPORT_QML_PLUGIN(Tavrix_EnumsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_GalleryPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_L10nPlugin)

using Span = EmojiSpans::Span;

class TestWidgetsQml : public QObject {
    Q_OBJECT

    std::unique_ptr<StandaloneWorld> m_galleryWorld;
    // Made from the context of the world above, so it must not outlive it.
    std::unique_ptr<StandaloneDashboard> m_galleryDashboard;
    // Declared last, so that plain destruction also takes the engine first, in the same order as
    // `dropGalleryEngine`.
    std::unique_ptr<QQmlApplicationEngine> m_galleryEngine;

    // The engine first: its singletons stand on the world.
    void dropGalleryEngine()
    {
        // Resetting an empty pointer does nothing, so this may be called again after the last
        // gallery page has already dropped everything.
        m_galleryEngine.reset();
        m_galleryDashboard.reset();
        m_galleryWorld.reset();
    }

    // Creates an item from QML text inside a shown view; fails the test on any QML warning.
    std::unique_ptr<QQuickView> show(const QByteArray &qml)
    {
        // The common imports are put in front of the snippet, so a snippet may begin with further
        // imports of its own. Callers check the returned view before they use it.
        return showQmlItem("import QtQuick\nimport QtQuick.Controls\nimport Tavrix.Enums\n"
                           "import Tavrix.Widgets\nimport Tavrix.Gallery\n" +
                               qml,
                           {400, 300});
    }

    // Follows QObject ownership, which is enough for items written out in a snippet. `findIn`
    // below is for items that are reachable only as visual children. Both give null for an unknown
    // name.
    static QQuickItem *find(QQuickView *view, const char *name)
    {
        return view->rootObject()->findChild<QQuickItem *>(QLatin1String(name));
    }

    // Opens `properties` in the dialog component `name` of the view's root through the
    // navigator; the root records the answer in `answer` ("dismissed" when none).
    static Route *openDialog(QQuickView *view, const char *name, const QVariantMap &properties = {})
    {
        // The snippet declares the dialog only as a Component, so there is no dialog item to find
        // until the navigator has opened the route.
        auto *component = view->rootObject()->property(name).value<QQmlComponent *>();
        Route *route = Navigator::instance()->showDialog(component, properties);
        // The root is the context of the connection, so a route that finishes after the view has
        // gone calls nothing. `hasValue` tells an answer from a dismissal, and `answer` keeps its
        // old text until the next route is done.
        QObject::connect(route, &Route::done, view->rootObject(),
                         [root = view->rootObject()](const QVariant &value, bool hasValue) {
                             root->setProperty("answer", hasValue ? value.toString()
                                                                  : QStringLiteral("dismissed"));
                         });
        return route;
    }

    // Searches the visual tree, which also holds the items of repeaters.
    static QQuickItem *findIn(QQuickItem *item, QLatin1String name)
    {
        // Depth first, starting with the item itself, so of several items with one name the first
        // in child order is returned. A closed dialog that is still playing its exit could
        // therefore be found in place of the next one, which makes it necessary to wait until it
        // has gone.
        if (item->objectName() == name)
            return item;
        for (QQuickItem *child : item->childItems()) {
            if (QQuickItem *found = findIn(child, name))
                return found;
        }
        return nullptr;
    }
    static QQuickItem *findIn(QQuickView *view, const char *name)
    {
        return findIn(view->rootObject(), QLatin1String(name));
    }

    // OverlayHost is where the navigator's routes appear, and as the last child it lies above the
    // rest of the page. The port dialog starts with a value other than its reset value, so its
    // Reset button is shown.
    static constexpr const char *kDialogs = R"(
            Item {
                width: 400; height: 600
                property string answer
                property Component input: InputDialog {
                    title: "Port"; value: "7890"; resetValue: "7888"
                    validator: GalleryValidator {}
                }
                property Component options: OptionsDialog {
                    title: "Mode"; options: ["rule", "global", "direct"]
                }
                property Component message: MessageDialog { message: "Clear?" }
                OverlayHost {}
            })";

private slots:
    // Takes one input dialog through a refused submit and a Reset, then a second one through an
    // accepted submit. Submitting runs the validator, while Reset goes round it and returns the
    // reset value.
    void inputDialogChecksBeforeItCloses()
    {
        auto view = show(kDialogs);
        QVERIFY(view);
        Route *route = openDialog(view.get(), "input");
        QTRY_VERIFY(findIn(view.get(), "textField"));
        auto *field = findIn(view.get(), "textField");
        // Key events go to the item with the focus, so the Return below is of use only once the
        // field has it.
        QTRY_VERIFY(field->hasActiveFocus());
        QVERIFY(findIn(view.get(), "resetButton")->isVisible());

        // A failing check keeps the dialog open and shows the error.
        field->setProperty("text", QStringLiteral("78a"));
        QTest::keyClick(view.get(), Qt::Key_Return);
        // The depth counts the open routes: 1 means that the dialog has not closed.
        QCOMPARE(Navigator::instance()->depth(), 1);
        QTRY_VERIFY(findIn(view.get(), "fieldError")->isVisible());
        QCOMPARE(findIn(view.get(), "fieldError")->property("text").toString(),
                 QStringLiteral("Digits only"));
        // The starting text decided the Reset button: typing the reset value keeps it.
        field->setProperty("text", QStringLiteral("7888"));
        QVERIFY(findIn(view.get(), "resetButton")->isVisible());

        // Reset closes with the reset value whatever the field holds.
        field->setProperty("text", QStringLiteral("bad"));
        // Invoking the signal emits it without a mouse event, so neither the place of the button
        // nor its animation matters.
        QMetaObject::invokeMethod(findIn(view.get(), "resetButton"), "clicked");
        QTRY_COMPARE(view->rootObject()->property("answer").toString(), QStringLiteral("7888"));
        // The route is finished as soon as it has its answer; its view is removed only after the
        // exit, hence the wait that follows.
        QVERIFY(route->finished());
        QTRY_VERIFY(!findIn(view.get(), "textField"));

        // Submit with a good text closes with it as typed.
        openDialog(view.get(), "input", {{"value", "7888"}});
        QTRY_VERIFY(findIn(view.get(), "textField"));
        QVERIFY(!findIn(view.get(), "resetButton")->isVisible()); // starts at the reset value
        findIn(view.get(), "textField")->setProperty("text", QStringLiteral("1080"));
        QMetaObject::invokeMethod(findIn(view.get(), "submitButton"), "clicked");
        QTRY_COMPARE(view->rootObject()->property("answer").toString(), QStringLiteral("1080"));
    }

    void escapeAndTheBarrierDismissAndTabStaysInTheDialog()
    {
        auto view = show(kDialogs);
        QVERIFY(view);
        openDialog(view.get(), "input");
        QTRY_VERIFY(findIn(view.get(), "textField"));
        QTRY_VERIFY(findIn(view.get(), "textField")->hasActiveFocus());
        // The dialog has three stops, in the order field, Reset, Submit. Forwards from Submit must
        // lead to the field again, and backwards from the field to Submit.
        QTest::keyClick(view.get(), Qt::Key_Tab);
        QTRY_VERIFY(findIn(view.get(), "resetButton")->hasActiveFocus());
        QTest::keyClick(view.get(), Qt::Key_Tab);
        QVERIFY(findIn(view.get(), "submitButton")->hasActiveFocus());
        QTest::keyClick(view.get(), Qt::Key_Tab); // round to the field, not into the page
        QVERIFY(findIn(view.get(), "textField")->hasActiveFocus());
        QTest::keyClick(view.get(), Qt::Key_Backtab);
        QVERIFY(findIn(view.get(), "submitButton")->hasActiveFocus());

        QTest::keyClick(view.get(), Qt::Key_Escape);
        QTRY_COMPARE(view->rootObject()->property("answer").toString(),
                     QStringLiteral("dismissed"));
        // The route leaves the navigator when it is dismissed, not when its view has gone.
        QCOMPARE(Navigator::instance()->depth(), 0);

        openDialog(view.get(), "message");
        QTRY_VERIFY(findIn(view.get(), "messageText"));
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(5, 5)); // on the barrier
        QTRY_COMPARE(view->rootObject()->property("answer").toString(),
                     QStringLiteral("dismissed"));
        QTRY_VERIFY(!findIn(view.get(), "messageText"));
        // The safe answer has the focus: Enter cancels.
        openDialog(view.get(), "message");
        QTRY_VERIFY(findIn(view.get(), "cancelButton"));
        QTRY_VERIFY(findIn(view.get(), "cancelButton")->hasActiveFocus());
        QTest::keyClick(view.get(), Qt::Key_Return);
        QTRY_COMPARE(view->rootObject()->property("answer").toString(), QStringLiteral("false"));
        // The next dialog has buttons with the same names, so the old ones must have gone before
        // they are looked up.
        QTRY_VERIFY(!findIn(view.get(), "messageText"));
        // A notice without Cancel: Enter presses its one button.
        openDialog(view.get(), "message", {{"cancelText", ""}});
        QTRY_VERIFY(findIn(view.get(), "confirmButton"));
        QTRY_VERIFY(findIn(view.get(), "confirmButton")->hasActiveFocus());
        QVERIFY(!findIn(view.get(), "cancelButton")->isVisible());
        QTest::keyClick(view.get(), Qt::Key_Return);
        QTRY_COMPARE(view->rootObject()->property("answer").toString(), QStringLiteral("true"));
    }

    // A closed route gives the focus back to what had it before, once its exit has played;
    // unless the user put it elsewhere meanwhile: then it stays there.
    void closedRouteGivesFocusBackOnlyWhenItStillHoldsIt()
    {
        auto view = show(R"(
            Item {
                width: 400; height: 600
                property Component message: MessageDialog { message: "Clear?" }
                TextField { objectName: "first"; focus: true }
                TextField { objectName: "second"; y: 60 }
                OverlayHost {}
            })");
        QVERIFY(view);
        QQuickItem *first = findIn(view.get(), "first");
        QQuickItem *second = findIn(view.get(), "second");
        QTRY_VERIFY(first->hasActiveFocus());

        // In the first round nobody else takes the focus, so it must return to the field that had
        // it when the dialog opened.
        Route *route = openDialog(view.get(), "message");
        QTRY_VERIFY(findIn(view.get(), "cancelButton"));
        QTRY_VERIFY(findIn(view.get(), "cancelButton")->hasActiveFocus());
        Navigator::instance()->dismiss(route);
        QTRY_VERIFY(!findIn(view.get(), "messageText"));
        QTRY_VERIFY(first->hasActiveFocus());

        route = openDialog(view.get(), "message");
        QTRY_VERIFY(findIn(view.get(), "cancelButton"));
        QTRY_VERIFY(findIn(view.get(), "cancelButton")->hasActiveFocus());
        Navigator::instance()->dismiss(route);
        // In the second round the focus moves on before the exit is over. The dialog no longer
        // holds it then, so there is nothing to give back.
        second->forceActiveFocus(); // while the dialog leaves
        QTest::keyClick(view.get(), Qt::Key_A);
        QTRY_VERIFY(!findIn(view.get(), "messageText"));
        QVERIFY(second->hasActiveFocus());
        QTest::keyClick(view.get(), Qt::Key_B);
        // Both keys arrived here, the one typed straight after the switch and the one typed after
        // the dialog had gone, and none reached the first field.
        QCOMPARE(second->property("text").toString(), QStringLiteral("ab"));
        QCOMPARE(first->property("text").toString(), QString());
    }

    void optionsDialogClosesWithTheTappedOption()
    {
        auto view = show(kDialogs);
        QVERIFY(view);
        // A value that is not among the options is accepted and marks none of them as current.
        openDialog(view.get(), "options", {{"value", "none of them"}});
        QTRY_VERIFY(findIn(view.get(), "option2"));
        for (const char *name : {"option0", "option1", "option2"})
            QVERIFY(!findIn(view.get(), name)->property("current").toBool());
        QMetaObject::invokeMethod(findIn(view.get(), "option2"), "clicked");
        QTRY_COMPARE(view->rootObject()->property("answer").toString(), QStringLiteral("direct"));
        QTRY_VERIFY(!findIn(view.get(), "option0")); // the closed dialog has gone

        openDialog(view.get(), "options", {{"value", "global"}});
        QTRY_VERIFY(findIn(view.get(), "option1"));
        QVERIFY(findIn(view.get(), "option1")->property("current").toBool());
        QTRY_VERIFY(findIn(view.get(), "option1")->hasActiveFocus()); // starts on the current
        // Down moves from option 1, the current one, to option 2, and Return presses it.
        QTest::keyClick(view.get(), Qt::Key_Down);
        QTest::keyClick(view.get(), Qt::Key_Return);
        QTRY_COMPARE(view->rootObject()->property("answer").toString(), QStringLiteral("direct"));
    }

    // A back, here the Escape key, goes first to whatever in the page has claimed it. An open
    // search claims it; only when nothing does is it passed to the application.
    void scaffoldSearchModeTakesTheBackFirst()
    {
        auto view = show(R"(
            Item {
                width: 400; height: 300
                property var heard: []
                CommonScaffold {
                    objectName: "scaffold"
                    anchors.fill: parent
                    title: "Logs"
                    searchable: true
                    actions: [ToolbarIconButton { objectName: "pageAction"; iconName: "delete" }]
                    onSearch: text => parent.heard = parent.heard.concat([text])
                }
                OverlayHost {}
            })");
        QVERIFY(view);
        Navigator *navigator = Navigator::instance();
        // Counts the backs that nothing inside the window took.
        QSignalSpy exit(navigator, &Navigator::backOrExitRequested);
        auto *scaffold = findIn(view.get(), "scaffold");
        QVERIFY(findIn(view.get(), "pageAction")->isVisible());
        QVERIFY(!findIn(view.get(), "closeButton")->isVisible());

        QMetaObject::invokeMethod(findIn(view.get(), "searchButton"), "clicked");
        QVERIFY(scaffold->property("searching").toBool());
        QTRY_VERIFY(findIn(view.get(), "searchField")->hasActiveFocus());
        QVERIFY(!findIn(view.get(), "pageAction")->isVisible()); // the page's actions give way
        QVERIFY(findIn(view.get(), "closeButton")->isVisible());
        // The scaffold claims the back only after the frame, so the Escape below must not be sent
        // before that.
        QTRY_VERIFY(navigator->backBlocked()); // after the frame
        QTest::keyClick(view.get(), Qt::Key_A);
        QTest::keyClick(view.get(), Qt::Key_B);
        // One report for each keystroke, with the whole text so far.
        QCOMPARE(view->rootObject()->property("heard").toStringList(), QStringList({"a", "ab"}));

        // Escape leaves search mode (emptying the field once) and keeps the page.
        QTest::keyClick(view.get(), Qt::Key_Escape);
        QVERIFY(!scaffold->property("searching").toBool());
        QCOMPARE(view->rootObject()->property("heard").toStringList(),
                 QStringList({"a", "ab", ""}));
        QCOMPARE(exit.size(), 0);
        // The claim is also given up after the frame; the second Escape has to wait for it in the
        // same way.
        QTRY_VERIFY(!navigator->backBlocked());
        QVERIFY(findIn(view.get(), "pageAction")->isVisible());
        // The next back is the application's.
        QTest::keyClick(view.get(), Qt::Key_Escape);
        QCOMPARE(exit.size(), 1);
    }

    // The row of keyword chips takes no room while there are no keywords, and pushes the body down
    // once there are some.
    void scaffoldKeywordChipsAndBusyLine()
    {
        auto view = show(R"(
            Item {
                width: 400; height: 300
                property var lists: []
                CommonScaffold {
                    objectName: "scaffold"
                    anchors.fill: parent
                    title: "Connections"
                    onKeywordsUpdated: keywords => parent.lists = parent.lists.concat([keywords.join(",")])
                    Item { objectName: "body"; anchors.fill: parent }
                }
            })");
        QVERIFY(view);
        auto *scaffold = findIn(view.get(), "scaffold");
        auto *keywords = findIn(view.get(), "keywords");
        auto *body = findIn(view.get(), "body");
        QVERIFY(!keywords->isVisible());
        // Without chips the body begins right below the bar, which is 56 high.
        QCOMPARE(body->mapToItem(scaffold, QPointF(0, 0)).y(), 56.0);
        // A QML function whose parameters have no types takes QVariants, so the text has to be
        // wrapped in one or the call would not match.
        QMetaObject::invokeMethod(scaffold, "addKeyword", Q_ARG(QVariant, QStringLiteral("x")));
        QMetaObject::invokeMethod(scaffold, "addKeyword", Q_ARG(QVariant, QStringLiteral("y")));
        QTRY_VERIFY(keywords->isVisible());
        // The chips add more than 32 to the 56 of the bar; the exact height is left open.
        QTRY_VERIFY(body->mapToItem(scaffold, QPointF(0, 0)).y() > 56.0 + 32);
        // Each update carries the complete list, so the last one holds both keywords.
        QTRY_COMPARE(view->rootObject()->property("lists").toStringList().last(),
                     QStringLiteral("x,y"));

        // Busy line: the application's loading state, shown only in the mobile layout.
        auto *busy = findIn(view.get(), "busyLine");
        scaffold->setProperty("mobile", false);
        Navigator::instance()->setLoading(true);
        QVERIFY(!busy->isVisible());
        scaffold->setProperty("mobile", true);
        QVERIFY(busy->isVisible());
        // The loading state belongs to the shared navigator, so it has to be cleared for the tests
        // that follow as well.
        Navigator::instance()->setLoading(false);
        QVERIFY(!busy->isVisible());
    }

    void actionRowSpacesItsActions_data()
    {
        // The width is made of the actions, the gaps between them and a fixed trailing gap of 8,
        // which stays even when there are no actions. Three actions of 10 with gaps of 4 give 30 +
        // 8 + 8 = 46.
        QTest::addColumn<int>("count");
        QTest::addColumn<qreal>("space");
        QTest::addColumn<qreal>("width");
        QTest::newRow("none: the trailing gap") << 0 << 4.0 << 8.0;
        QTest::newRow("three, gaps of 4") << 3 << 4.0 << 3 * 10 + 2 * 4 + 8.0;
        QTest::newRow("two, gaps of 8") << 2 << 8.0 << 2 * 10 + 8 + 8.0;
    }

    void actionRowSpacesItsActions()
    {
        QFETCH(int, count);
        QFETCH(qreal, space);
        QFETCH(qreal, width);
        auto view = show(R"(
            ActionRow {
                property int count: 0
                Repeater { model: parent.count; Item { width: 10; height: 10 } }
            })");
        QVERIFY(view);
        auto *row = view->rootObject();
        row->setProperty("space", space);
        row->setProperty("count", count);
        // The Repeater makes its items and the row measures them only after the count has changed,
        // hence the wait.
        QTRY_COMPARE(row->implicitWidth(), width);
    }

    void sheetsFollowTheWindowWidth_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<bool>("bottom");
        // The limit itself still counts as mobile: at 600 the sheet comes from the bottom, and one
        // pixel more brings it in from the side.
        QTest::newRow("600 is mobile") << 600 << true;
        QTest::newRow("601 is wide") << 601 << false;
    }

    // Opens the same sheet in two window widths and checks the kind of route chosen, where the
    // sheet comes to rest and which of its buttons are shown.
    void sheetsFollowTheWindowWidth()
    {
        QFETCH(int, windowWidth);
        QFETCH(bool, bottom);
        auto view = show(R"(
            Item {
                width: 400; height: 600
                property Component sheet: AdaptiveSheetScaffold {
                    title: "Sheet"
                    Item { objectName: "sheetContent"; width: 10; height: 100 }
                }
                OverlayHost {}
            })");
        QVERIFY(view);
        view->resize(windowWidth, 600);
        // The root is sized along with the window, since the sheet is placed within the area of
        // the root's OverlayHost.
        view->rootObject()->setSize(QSizeF(windowWidth, 600));
        Navigator *navigator = Navigator::instance();
        // `showSheet` picks the kind of sheet from this width during the call, so the new width
        // must have reached the navigator first.
        QTRY_COMPARE(navigator->viewWidth(), qreal(windowWidth));
        auto *component = view->rootObject()->property("sheet").value<QQmlComponent *>();
        Route *route = navigator->showSheet(component, {}, false);
        QCOMPARE(route->kind(), bottom ? Route::BottomSheet : Route::SideSheet);
        QTRY_VERIFY(findIn(view.get(), "sheetContent"));
        auto *frameView = findIn(view.get(), "routeView");
        QTRY_COMPARE(frameView->property("opacity").toReal(), 1.0);
        // Waits until the sheet has come in from beyond the right edge; the half pixel allows for
        // rounding.
        QTRY_VERIFY(frameView->x() + frameView->width() <= windowWidth + 0.5);
        // The sheet's bar shows the application's loading state in the mobile layout.
        QQuickItem *busy = findIn(frameView, QLatin1String("busyLine"));
        QVERIFY(busy);
        navigator->setLoading(true);
        // The same bar is used in both layouts, so the expected visibility is taken from the
        // navigator and not written out for each row.
        QCOMPARE(busy->isVisible(), navigator->mobile());
        navigator->setLoading(false);
        QVERIFY(!busy->isVisible());
        if (bottom) {
            QVERIFY(findIn(view.get(), "dragHandle")->isVisible());
            QVERIFY(!findIn(view.get(), "closeButton")->isVisible());
            // A bottom sheet rests with its lower edge on the lower edge of the window.
            QTRY_COMPARE(frameView->y() + frameView->height(), 600.0);
        } else {
            QCOMPARE(frameView->width(), 360.0); // the scaffold takes the whole bound
            // For a window 601 wide the sheet, 360 wide, rests at x = 241.
            QTRY_COMPARE(frameView->x(), windowWidth - 360.0);
            QVERIFY(findIn(view.get(), "closeButton")->isVisible());
            QVERIFY(!findIn(view.get(), "leadingButton")->isVisible());
        }
        // The sheet's own close (or Escape) dismisses it.
        QTest::keyClick(view.get(), Qt::Key_Escape);
        // The route is finished at once, while its content stays until the exit has played; only
        // the second check needs to wait.
        QVERIFY(route->finished());
        QVERIFY(!route->hasValue());
        QTRY_VERIFY(!findIn(view.get(), "sheetContent"));
    }

    // Three gestures on the handle: a slow drag to less than half of the sheet's height, a slow
    // drag past half, and a short fast fling. Only the first lets the sheet return.
    void bottomSheetClosesWhenDraggedDown()
    {
        auto view = show(R"(
            Item {
                width: 500; height: 600
                property Component sheet: AdaptiveSheetScaffold {
                    title: "Sheet"
                    Item { objectName: "sheetContent"; implicitHeight: 224 }
                }
                OverlayHost {}
            })");
        QVERIFY(view);
        view->resize(500, 600);
        Navigator *navigator = Navigator::instance();
        QTRY_COMPARE(navigator->viewWidth(), 500.0);
        auto *component = view->rootObject()->property("sheet").value<QQmlComponent *>();
        Route *route = navigator->showSheet(component, {}, false);
        QTRY_VERIFY(findIn(view.get(), "routeView"));
        auto *sheet = findIn(view.get(), "routeView");
        auto *frame = sheet->parentItem();
        // The frame around the sheet carries the progress of the transition, 0 when the sheet is
        // away and 1 when it is at rest. The sheet's position is compared only after it has
        // reached 1.
        QTRY_COMPARE(frame->property("progress").toReal(), 1.0);
        // The content is 224 high and the parts above it add 76. In a window 600 high the sheet of
        // 300 therefore starts at y = 300.
        QCOMPARE(sheet->height(), 300.0);
        QCOMPARE(sheet->y(), 300.0);

        // Dragged slowly by the handle to short of half its height: it follows, then returns.
        const QPoint handle(250, 320);
        // The point is 20 below the top of the sheet, on its handle.
        QTest::mousePress(view.get(), Qt::LeftButton, {}, handle);
        for (int step = 1; step <= 4; ++step) {
            QTest::qWait(30);
            QTest::mouseMove(view.get(), handle + QPoint(0, step * 30));
        }
        // Four steps of 30 move the sheet by 120, from 300 to 420. It follows the pointer without
        // an animation, so no wait is needed.
        QCOMPARE(sheet->y(), 420.0);
        QTest::qWait(200); // held still: no fling
        QTest::mouseRelease(view.get(), Qt::LeftButton, {}, handle + QPoint(0, 120));
        // 120 is less than 150, half of the sheet's height, so the sheet goes back to where it
        // was.
        QTRY_COMPARE(sheet->y(), 300.0);
        QVERIFY(!route->finished());

        // Past half its height it closes without a value.
        QTest::mousePress(view.get(), Qt::LeftButton, {}, handle);
        // Four steps of 45 make 180, which is past the 150 at which the sheet closes.
        for (int step = 1; step <= 4; ++step) {
            QTest::qWait(30);
            QTest::mouseMove(view.get(), handle + QPoint(0, step * 45));
        }
        // Held still again, so that the distance closes the sheet and not the speed.
        QTest::qWait(200);
        QTest::mouseRelease(view.get(), Qt::LeftButton, {}, handle + QPoint(0, 180));
        QVERIFY(route->finished());
        QVERIFY(!route->hasValue());
        QTRY_VERIFY(!findIn(view.get(), "routeView"));

        // A short fast fling down closes it too.
        route = navigator->showSheet(component, {}, false);
        QTRY_VERIFY(findIn(view.get(), "routeView"));
        QTRY_COMPARE(findIn(view.get(), "routeView")->parentItem()->property("progress").toReal(),
                     1.0);
        // 50 pixels are far from the 150 that a slow drag needs, so here only the speed of the
        // release can close the sheet.
        QTest::mousePress(view.get(), Qt::LeftButton, {}, handle);
        QTest::qWait(20);
        QTest::mouseMove(view.get(), handle + QPoint(0, 10));
        QTest::qWait(20);
        QTest::mouseMove(view.get(), handle + QPoint(0, 50));
        QTest::mouseRelease(view.get(), Qt::LeftButton, {}, handle + QPoint(0, 50));
        QVERIFY(route->finished());
        QTRY_VERIFY(!findIn(view.get(), "routeView"));
    }

    // Reads the sheet and its barrier the way a screen reader does: each needs a name and the
    // right extent, and the barrier an action that closes the sheet.
    void sheetBarrierNamesItselfBesideTheSheet()
    {
        auto view = show(R"(
            Item {
                width: 1000; height: 700
                property Component sheet: AdaptiveSheetScaffold { title: "Side" }
                OverlayHost {}
            })");
        QVERIFY(view);
        view->resize(1000, 700);
        Navigator *navigator = Navigator::instance();
        QTRY_COMPARE(navigator->viewWidth(), 1000.0);
        auto *component = view->rootObject()->property("sheet").value<QQmlComponent *>();
        Route *route = navigator->showExtend(component, {});
        QTRY_VERIFY(findIn(view.get(), "barrierSemantics"));
        auto *sheet = findIn(view.get(), "routeView");
        // 1000 - 360 = 640. The barrier's area ends where the sheet begins, so it is measured once
        // the sheet is at rest.
        QTRY_COMPARE(sheet->x(), 640.0);
        auto *barrier = findIn(view.get(), "barrierSemantics");
        // The sheet is left out of the barrier's area.
        QCOMPARE(barrier->width(), 640.0);
        QCOMPARE(barrier->height(), 700.0);
        // The interface belongs to Qt's accessibility cache and is not deleted here.
        QAccessibleInterface *scrim = QAccessible::queryAccessibleInterface(barrier);
        QVERIFY(scrim);
        // Named for what it does, not for what it is drawn as.
        QCOMPARE(scrim->text(QAccessible::Name), QStringLiteral("Close Side Sheet"));
        QAccessibleInterface *dialog = QAccessible::queryAccessibleInterface(sheet);
        QVERIFY(dialog);
        QCOMPARE(dialog->role(), QAccessible::Dialog);
        // Named by the title it shows.
        QCOMPARE(dialog->text(QAccessible::Name), QStringLiteral("Side"));
        // Its action is a tap on the barrier.
        QVERIFY(scrim->actionInterface());
        scrim->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(route->finished());
        QVERIFY(!route->hasValue());
        QTRY_VERIFY(!findIn(view.get(), "routeView"));
    }

    // Sets the progress by hand once the entry is over, which gives the sheet's place at chosen
    // moments without depending on timing.
    void sideSheetMovesAlongItsCurve()
    {
        auto view = show(R"(
            Item {
                width: 1000; height: 700
                property Component sheet: AdaptiveSheetScaffold { title: "Side" }
                OverlayHost { objectName: "host" }
            })");
        QVERIFY(view);
        view->resize(1000, 700);
        Navigator *navigator = Navigator::instance();
        QTRY_COMPARE(navigator->viewWidth(), 1000.0);
        auto *component = view->rootObject()->property("sheet").value<QQmlComponent *>();
        Route *route = navigator->showExtend(component, {});
        QTRY_VERIFY(findIn(view.get(), "routeView"));
        auto *frame = findIn(view.get(), "routeView")->parentItem();
        auto *sheet = findIn(view.get(), "routeView");
        QTRY_COMPARE(frame->property("progress").toReal(), 1.0);
        QCOMPARE(sheet->x(), 640.0);
        QCOMPARE(sheet->height(), 700.0);
        frame->setProperty("progress", 0.5);
        // Between 1000 when away and 640 at rest, an even movement would be at 820 halfway. The
        // curve has covered 320 of the 360 by then, which gives 680.
        QVERIFY(qAbs(sheet->x() - 680) < 1.5);
        frame->setProperty("progress", 0.0);
        QCOMPARE(sheet->x(), 1000.0);
        // The progress was left at 0, but the route is still open and has to be closed for the
        // tests that follow.
        navigator->dismiss(route);
        QTRY_VERIFY(!findIn(view.get(), "routeView"));
    }

    // The commands of this menu write the navigator's depth into the log, which shows whether the
    // menu was still open when they ran.
    void popupMenuClosesBeforeItsCommandRuns()
    {
        auto view = show(R"(
            Item {
                id: root
                width: 1000; height: 400
                property var log: []
                property Component menu: CommonPopupMenu {
                    items: [
                        PopupMenuItem { label: "Edit"; onTriggered: root.log = root.log.concat(["edit " + Navigator.depth]) },
                        PopupMenuItem { label: "Off"; enabled: false; onTriggered: root.log = root.log.concat(["off"]) }
                    ]
                }
                CommonPopupBox {
                    objectName: "box"
                    x: 952; y: 100
                    popup: root.menu
                    Item { width: 48; height: 48 }
                }
                OverlayHost {}
            })");
        QVERIFY(view);
        Navigator *navigator = Navigator::instance();
        auto *box = findIn(view.get(), "box");
        // The argument is an offset from the trigger, here 20 down.
        QMetaObject::invokeMethod(box, "open", Q_ARG(QVariant, QPointF(0, 20)));
        QTRY_VERIFY(findIn(view.get(), "menuRow1"));
        QCOMPARE(navigator->depth(), 1);
        QVERIFY(box->property("isOpen").toBool());
        auto *menu = findIn(view.get(), "routeView");
        QTRY_COMPARE(menu->property("opacity").toReal(), 1.0);
        // Right edge on the trigger's right edge, but 16 clear of the window's; 20 lower.
        QCOMPARE(menu->x(), 1000 - 16 - menu->width());
        // The trigger's top at 100 and the offset of 20 give 120; the menu's view starts 8 above
        // that, at 112.
        QCOMPARE(menu->y(), 100 + 20 - 8.0);
        // One divider for two rows.
        QVERIFY(
            findIn(view.get(), "menuRow0")->findChild<QQuickItem *>("menuDivider")->isVisible());
        QVERIFY(
            !findIn(view.get(), "menuRow1")->findChild<QQuickItem *>("menuDivider")->isVisible());

        // Emitting the signal by hand gets past the disabled state of the row, so the menu itself
        // has to refuse the command.
        QMetaObject::invokeMethod(findIn(view.get(), "menuRow1"), "clicked");
        QCOMPARE(navigator->depth(), 1); // a disabled row does nothing
        QMetaObject::invokeMethod(findIn(view.get(), "menuRow0"), "clicked");
        // The logged depth of 0 shows that the menu's route had already left the navigator when
        // the command ran.
        QCOMPARE(view->rootObject()->property("log").toStringList(), QStringList({"edit 0"}));
        QTRY_VERIFY(!box->property("isOpen").toBool());
    }

    // The menu is placed in window coordinates, so it has to notice moves of the trigger and also
    // of any item that holds it.
    void popupFollowsItsTriggerWhenAnAncestorMoves()
    {
        auto view = show(R"(
            Item {
                width: 1000; height: 400
                property Component menu: CommonPopupMenu {
                    items: [ PopupMenuItem { label: "Edit" } ]
                }
                Item {
                    objectName: "bar"
                    x: 100; y: 50; width: 200; height: 48
                    CommonPopupBox {
                        objectName: "box"
                        x: 100
                        popup: menu
                        Item { width: 48; height: 48 }
                    }
                }
                OverlayHost {}
            })");
        QVERIFY(view);
        auto *box = findIn(view.get(), "box");
        QMetaObject::invokeMethod(box, "open", Q_ARG(QVariant, QPointF(0, 0)));
        QTRY_VERIFY(findIn(view.get(), "routeView"));
        auto *menu = findIn(view.get(), "routeView");
        QTRY_COMPARE(menu->property("opacity").toReal(), 1.0);
        // The bar at 100 and the box at 100 within it put the trigger at 200; its right edge, and
        // with it the menu's, is at 248.
        QCOMPARE(menu->x() + menu->width(), 200.0 + 48);
        QCOMPARE(menu->y(), 50.0 - 8);

        // The bar holding the trigger moves: the menu follows after the frame.
        auto *bar = findIn(view.get(), "bar");
        bar->setPosition(QPointF(300, 150));
        // The trigger now starts at 300 + 100 = 400. The menu follows after the frame, so the
        // first comparison waits; the vertical place has moved along with it by then.
        QTRY_COMPARE(menu->x() + menu->width(), 400.0 + 48);
        QCOMPARE(menu->y(), 150.0 - 8);
        // The trigger itself moves.
        box->setX(0);
        // With the box at 0 inside the bar at 300, the right edge is at 348.
        QTRY_COMPARE(menu->x() + menu->width(), 300.0 + 48);

        // The navigator outlives the view, so the menu is closed here and not left open for the
        // next test.
        Navigator::instance()->dismiss(Navigator::instance()->top());
        QTRY_VERIFY(!findIn(view.get(), "routeView"));
    }

    // Two scopes differ only in `keep`. The content of the kept one survives being out of view,
    // while that of the other is destroyed and built again.
    void keepScopeKeepsItsContentOnlyWhenAsked()
    {
        auto view = show(R"(
            Row {
                property bool shown: true
                KeepScope {
                    objectName: "kept"; keep: true; inView: parent.shown
                    width: 50; height: 50
                    content: Item { property int count: 0 }
                }
                KeepScope {
                    objectName: "dropped"; keep: false; inView: parent.shown
                    width: 50; height: 50
                    content: Item { property int count: 0 }
                }
            })");
        QVERIFY(view);
        auto *root = view->rootObject();
        auto *kept = findIn(view.get(), "kept");
        auto *dropped = findIn(view.get(), "dropped");
        const auto item = [](QQuickItem *scope) {
            return scope->property("item").value<QQuickItem *>();
        };
        QVERIFY(item(kept) && item(dropped));
        // The content has no size of its own and takes that of the scope.
        QCOMPARE(item(kept)->width(), 50.0);
        // The counters mark the instances: an item that was built anew starts at 0 again.
        item(kept)->setProperty("count", 5);
        item(dropped)->setProperty("count", 5);

        root->setProperty("shown", false);
        QVERIFY(item(kept));
        QCOMPARE(item(kept)->property("count").toInt(), 5);
        QVERIFY(!item(dropped));
        root->setProperty("shown", true);
        QCOMPARE(item(kept)->property("count").toInt(), 5);
        // 0 and not 5: this is a new item, and its earlier state has gone with the old one.
        QCOMPARE(item(dropped)->property("count").toInt(), 0);

        // The flag is read anew: a kept entry out of view goes once it is no longer kept.
        root->setProperty("shown", false);
        kept->setProperty("keep", false);
        QVERIFY(!item(kept));
        // Kept again, it is not built before it is in view.
        kept->setProperty("keep", true);
        QVERIFY(!item(kept));
    }

    void bottomNavBarShowsLabelsAndReportsTaps()
    {
        auto view = show(R"(
            GoogleBottomNavBar {
                width: 360
                property int tappedIndex: -1
                currentIndex: 1
                navigationItems: [
                    { label: "dashboard", icon: "space_dashboard" },
                    { label: "proxies", icon: "article" },
                    { label: "notAKey", icon: "" }
                ]
                onTapped: index => tappedIndex = index
            })");
        QVERIFY(view);
        auto *second = findIn(view.get(), "navEntry1");
        auto *third = findIn(view.get(), "navEntry2");
        QVERIFY(second->property("current").toBool());
        QCOMPARE(second->findChild<QQuickItem *>("navLabel")
                     ->property("font")
                     .value<QFont>()
                     .pixelSize(),
                 12);
        // A label is looked up as a translation key, so "dashboard" is shown as "Dashboard". One
        // that is not a key, such as "notAKey", is shown as it stands, and an entry without an
        // icon gets "home".
        QCOMPARE(findIn(view.get(), "navEntry0")
                     ->findChild<QQuickItem *>("navLabel")
                     ->property("text")
                     .toString(),
                 QStringLiteral("Dashboard"));
        QCOMPARE(third->findChild<QQuickItem *>("navLabel")->property("text").toString(),
                 QStringLiteral("notAKey"));
        QCOMPARE(third->findChild<QQuickItem *>("navIcon")->property("name").toString(),
                 QStringLiteral("home"));
        QMetaObject::invokeMethod(third, "clicked");
        QCOMPARE(view->rootObject()->property("tappedIndex").toInt(), 2);
    }

    // Confirming checks the fields and keeps the dialog open with a message at the field that is
    // empty. The key counts only in a dialog with `hasKey`.
    void addDialogRequiresItsFields()
    {
        auto view = show(R"(
            Item {
                width: 400; height: 600
                property string answer
                property Component add: AddDialog { title: "Hosts"; valueLabel: "IP" }
                property Component addPair: AddDialog {
                    title: "Hosts"; hasKey: true; keyLabel: "Domain"; valueLabel: "IP"
                }
                OverlayHost {}
            })");
        QVERIFY(view);
        openDialog(view.get(), "add");
        QTRY_VERIFY(findIn(view.get(), "valueField"));
        QVERIFY(!findIn(view.get(), "keyField")->isVisible());
        QMetaObject::invokeMethod(findIn(view.get(), "confirmButton"), "clicked");
        QCOMPARE(Navigator::instance()->depth(), 1);
        auto *valueField = findIn(view.get(), "valueField");
        // Searched from the field itself, because both fields have an error item of the same name.
        QTRY_COMPARE(valueField->findChild<QQuickItem *>("fieldError")->property("text").toString(),
                     QStringLiteral("Value cannot be empty"));
        valueField->setProperty("text", QStringLiteral("1.1.1.1"));
        QMetaObject::invokeMethod(findIn(view.get(), "confirmButton"), "clicked");
        QTRY_COMPARE(view->rootObject()->property("answer").toString(), QStringLiteral("1.1.1.1"));
        QTRY_VERIFY(!findIn(view.get(), "valueField"));

        // The answer of a pair is a list, which the text in `answer` cannot hold, so it is read
        // from the route.
        Route *pair = openDialog(view.get(), "addPair");
        QTRY_VERIFY(findIn(view.get(), "keyField"));
        // The value is filled in and the key left out, so the message must come from the key's
        // field alone.
        findIn(view.get(), "valueField")->setProperty("text", QStringLiteral("1.1.1.1"));
        QMetaObject::invokeMethod(findIn(view.get(), "confirmButton"), "clicked");
        QTRY_COMPARE(findIn(view.get(), "keyField")
                         ->findChild<QQuickItem *>("fieldError")
                         ->property("text")
                         .toString(),
                     QStringLiteral("Key cannot be empty"));
        findIn(view.get(), "keyField")->setProperty("text", QStringLiteral("example.com"));
        QMetaObject::invokeMethod(findIn(view.get(), "confirmButton"), "clicked");
        QTRY_VERIFY(pair->finished());
        // The key comes first and the value second, whatever the order in which they were typed.
        QCOMPARE(pair->value().toStringList(), QStringList({"example.com", "1.1.1.1"}));
    }

    void dialogBoxFollowsTheWindow_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<qreal>("boxWidth");
        QTest::addColumn<qreal>("boxMaxHeight");
        // In the small window the box keeps 40 free in each direction: 300 - 40 = 260 and 400 - 40
        // = 360. In the large one its own limits of 300 and 500 apply.
        QTest::newRow("narrow and low") << QSize(300, 400) << 260.0 << 360.0;
        QTest::newRow("wide and tall") << QSize(1000, 900) << 300.0 << 500.0;
    }

    void dialogBoxFollowsTheWindow()
    {
        QFETCH(QSize, window);
        QFETCH(qreal, boxWidth);
        QFETCH(qreal, boxMaxHeight);
        auto view = show(R"(
            Item {
                CommonDialog {
                    objectName: "dialog"; title: "Long"
                    viewWidth: parent.width; viewHeight: parent.height
                    Rectangle { width: 10; height: 2000 }
                }
            })");
        QVERIFY(view);
        view->resize(window);
        view->rootObject()->setSize(window);
        auto *dialog = findIn(view.get(), "dialog");
        auto *content = findIn(view.get(), "dialogContent");
        QTRY_COMPARE(dialog->property("boxWidth").toReal(), boxWidth);
        QCOMPARE(content->width(), boxWidth);
        // The content asks for 2000, more than either limit, so the height measured is the limit
        // itself.
        QCOMPARE(content->height(), boxMaxHeight); // the rest scrolls
        QVERIFY(content->property("contentHeight").toReal() > boxMaxHeight);
    }

    // Needed when the last gallery page was not among the tests selected for the run: the clean-up
    // after that page never happens then.
    void cleanupTestCase() { dropGalleryEngine(); }

    // QtTest runs this before the first test, whatever its place among the slots.
    void initTestCase()
    {
        // Must come before any QML that uses Qt Quick Controls is loaded; after that a change of
        // style has no effect.
        QQuickStyle::setStyle(QStringLiteral("Material"));
        // Many tests compare texts literally, so they need English whatever the language of the
        // system.
        AppLocalizations::load(AppLocale{QStringLiteral("en"), {}, std::nullopt});
        // Animations finish at once so that tests check end states without waiting.
        for (const char *duration :
             {"expand", "press", "switcher", "enter", "scrollToEnd", "pageSlide", "pageFade",
              "dialogEnter", "dialogExit", "sideSheetEnter", "sideSheetExit", "bottomSheetEnter",
              "bottomSheetExit", "popup"})
            Motion::instance()->setProperty(duration, 1);
    }

    void galleryPageLoadsWithoutWarnings_data()
    {
        QTest::addColumn<QString>("page");
        const QStringList pages = GalleryPages::names();
        // A page that is known to exist shows that the list of names is really filled.
        QVERIFY(pages.contains(QStringLiteral("cards")));
        for (const QString &page : pages)
            QTest::newRow(qPrintable(page)) << page;
    }

    void galleryPageLoadsWithoutWarnings()
    {
        QFETCH(QString, page);
        // Also what the engine logs outside its warnings signal (type loading, cycles).
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        // The screens' pages stand on the state and cells of a world of their own, shared by
        // the pages with one engine, in which each page is loaded once: what they have in
        // common is compiled once. Both go after the last page, whatever its outcome.
        if (!m_galleryEngine) {
            m_galleryWorld = std::make_unique<StandaloneWorld>();
            m_galleryDashboard = std::make_unique<StandaloneDashboard>(m_galleryWorld->context);
            m_galleryEngine = std::make_unique<QQmlApplicationEngine>();
            m_galleryEngine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        }
        // Runs on every way out, also when a failing check returns early. It is declared before
        // the guard, the component and the window, so these are destroyed first and the engine
        // they depend on goes last.
        const auto afterTheLast = qScopeGuard([this, &page] {
            if (page == GalleryPages::names().constLast())
                dropGalleryEngine();
        });
        QmlWarningGuard guard(*m_galleryEngine);
        QQmlComponent component(
            m_galleryEngine.get(),
            QUrl(QStringLiteral("qrc:/qt/qml/Tavrix/Gallery/GalleryWindow.qml")));
        const std::unique_ptr<QObject> window(
            component.createWithInitialProperties({{QStringLiteral("initialPage"), page}}));
        QVERIFY2(window, qPrintable(component.errorString()));
        // Lets the event loop run for a moment, so that warnings from delayed work in the page are
        // caught as well.
        QTest::qWait(50);
        QVERIFY2(guard.messages().isEmpty(), qPrintable(guard.messages().join('\n')));
        QCOMPARE(window->property("currentPage").toString(), page);
    }

    // Every enumeration reaches QML by name, keys capitalised, with its C++ values.
    void enumsReachQmlByName_data()
    {
        QTest::addColumn<QByteArray>("expression");
        QTest::addColumn<int>("value");
        QTest::newRow("PageLabel") << QByteArray("PageLabel.Shop") << int(PageLabel::shop);
        // In C++ the name carries an underscore because `delete` is a keyword; in QML it is plain
        // `Delete`.
        QTest::newRow("ChipType") << QByteArray("ChipType.Delete") << int(ChipType::delete_);
        QTest::newRow("CommonCardType")
            << QByteArray("CommonCardType.Filled") << int(CommonCardType::filled);
        // Only the first letter changes: `fakeIp` becomes `FakeIp`, and `URLTest` stays as it is.
        QTest::newRow("camel case") << QByteArray("DnsMode.FakeIp") << int(DnsMode::fakeIp);
        QTest::newRow("capitals") << QByteArray("GroupType.URLTest") << int(GroupType::URLTest);
        // The last member has the highest position in its list, so a member lost or added on one
        // side only would shift its value.
        QTest::newRow("last member")
            << QByteArray("DashboardWidget.StartButton") << int(DashboardWidget::startButton);
    }

    void enumsReachQmlByName()
    {
        QFETCH(QByteArray, expression);
        QFETCH(int, value);
        // The expression is evaluated as a binding. A name that QML does not know raises a warning
        // there, which fails the test too.
        auto view = show("Item { property int value: " + expression + " }");
        QVERIFY(view);
        QCOMPARE(view->rootObject()->property("value").toInt(), value);
    }

    void emojiSpans_data()
    {
        // A span is its text, whether it is an emoji, and where it starts, counted in UTF-16
        // units. "Hong " takes 0 to 4 and the rocket, a surrogate pair, 5 and 6, so " Kong" starts
        // at 7. A flag is two regional indicators of two units each, so the text after it starts
        // at 4.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<Span>>("spans");
        const QString flag = QStringLiteral("🇭🇰");
        const QString family = QStringLiteral("👨‍👩‍👧");
        QTest::newRow("empty") << QString() << QList<Span>{};
        QTest::newRow("plain") << QStringLiteral("Tokyo 01") << QList<Span>{{"Tokyo 01", false, 0}};
        QTest::newRow("word emoji word")
            << QStringLiteral("Hong 🚀 Kong")
            << QList<Span>{{"Hong ", false, 0}, {"🚀", true, 5}, {" Kong", false, 7}};
        QTest::newRow("only emoji")
            << QStringLiteral("🚀🚀") << QList<Span>{{"🚀", true, 0}, {"🚀", true, 2}};
        QTest::newRow("flag is one")
            << flag + QStringLiteral("HK") << QList<Span>{{flag, true, 0}, {"HK", false, 4}};
        QTest::newRow("family is one") << family << QList<Span>{{family, true, 0}};
        QTest::newRow("skin tone")
            << QStringLiteral("👍🏽") << QList<Span>{{"👍🏽", true, 0}};
        QTest::newRow("keycap") << QStringLiteral("1️⃣1")
                                << QList<Span>{{"1️⃣", true, 0}, {"1", false, 3}};
        // `#` and `*` are plain characters that the combining keycap turns into emoji. The last
        // `#` has none and stays text; the two keycaps take two units each.
        QTest::newRow("keycaps without selector")
            << QStringLiteral("#⃣*⃣#")
            << QList<Span>{{"#⃣", true, 0}, {"*⃣", true, 2}, {"#", false, 4}};
        // The flag of two units, its selector and the joiner of one each and the rainbow of two
        // make 6.
        QTest::newRow("joiner with selector")
            << QStringLiteral("🏳️‍🌈 Pride")
            << QList<Span>{{"🏳️‍🌈", true, 0}, {" Pride", false, 6}};
        // Seven code points of two units each, the black flag and six tags, make 14; the tags are
        // invisible but belong to the emoji.
        QTest::newRow("tag sequence")
            << QStringLiteral("🏴󠁧󠁢󠁳󠁣󠁴󠁿 Edinburgh")
            << QList<Span>{{"🏴󠁧󠁢󠁳󠁣󠁴󠁿", true, 0}, {" Edinburgh", false, 14}};
        // Indicators are paired from the left. The third has no partner and becomes an emoji of
        // its own, not part of the flag before it.
        QTest::newRow("lone regional indicator")
            << QStringLiteral("🇭🇰🇯 HK")
            << QList<Span>{{"🇭🇰", true, 0}, {"🇯", true, 4}, {" HK", false, 6}};
        // Without a variation selector the sign is text and stays in one span with the words
        // around it; the next row adds the selector and makes it an emoji.
        QTest::newRow("text-style symbol")
            << QStringLiteral("© 2024") << QList<Span>{{"© 2024", false, 0}};
        QTest::newRow("symbol as emoji")
            << QStringLiteral("©️") << QList<Span>{{"©️", true, 0}};
    }

    void emojiSpans()
    {
        QFETCH(QString, text);
        QFETCH(QList<Span>, spans);
        QCOMPARE(EmojiSpans::split(text), spans);
    }

    // Every emoji sequence is drawn as one glyph of the emoji font, as wide as any single emoji
    // (a keycap is not a digit beside an empty keycap, a flag with a joiner not two emoji).
    void emojiTextDrawsSequencesAsOneGlyph_data()
    {
        QTest::addColumn<QString>("emoji");
        QTest::newRow("keycap") << QStringLiteral("1️⃣");
        QTest::newRow("keycap without selector") << QStringLiteral("#⃣");
        QTest::newRow("joiner family") << QStringLiteral("👨‍👩‍👧");
        QTest::newRow("joiner with selector") << QStringLiteral("🏳️‍🌈");
        QTest::newRow("selector on both sides") << QStringLiteral("👁️‍🗨️");
        QTest::newRow("skin tone") << QStringLiteral("👍🏽");
        QTest::newRow("tag sequence") << QStringLiteral("🏴󠁧󠁢󠁳󠁣󠁴󠁿");
        QTest::newRow("flag") << QStringLiteral("🇭🇰");
        QTest::newRow("lone regional indicator") << QStringLiteral("🇯");
        QTest::newRow("symbol as emoji") << QStringLiteral("©️");
    }
    void emojiTextDrawsSequencesAsOneGlyph()
    {
        QFETCH(QString, emoji);
        const QFont body = Theme::instance()->textTheme()->bodyLarge();
        // One rocket in the same font sets the width of a single glyph. A sequence drawn in
        // pieces, or with a glyph left over, would come out wider.
        EmojiText one;
        one.setFont(body);
        one.setText(QStringLiteral("🚀"));
        EmojiText text;
        text.setFont(body);
        text.setText(emoji);
        QVERIFY(one.implicitWidth() > 0);
        QCOMPARE(text.implicitWidth(), one.implicitWidth());
    }

    void emojiTextCutsToItsLinesWithAnEllipsis()
    {
        EmojiText text;
        text.setFont(Theme::instance()->textTheme()->bodyMedium());
        text.setText(QStringLiteral("A rather long node name 🇯🇵 that cannot fit"));
        // No width has been set yet, so this is the width of the whole text on one line.
        const qreal natural = text.implicitWidth();
        QVERIFY(natural > 100);
        QVERIFY(!text.truncated());
        text.setWidth(natural / 3);
        QVERIFY(text.lines().size() > 1);
        QVERIFY(!text.truncated()); // no line limit: it wraps
        text.setMaxLines(1);
        text.setElide(true);
        QVERIFY(text.truncated());
        QCOMPARE(text.lines().size(), 1);
        QVERIFY(text.lines().first().endsWith(QChar(0x2026)));
        // The implicit width stays that of the uncut text. If it shrank along with the cut, a
        // layout that sizes the item by it could never give the text its room back.
        QCOMPARE(text.implicitWidth(), natural);
        // Exactly the natural width has to be enough; rounding must not cut the text there.
        text.setWidth(natural);
        QVERIFY(!text.truncated());
    }

    // A name in two lines fits two lines of the body font (the space a proxy card gives it),
    // also when its emoji and Chinese come from fonts with taller lines: the text measures
    // that high and draws nothing outside it.
    void emojiTextFitsLinesOfItsFont_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("flag and Chinese")
            << QStringLiteral("🇭🇰 香港 01 高速专线 IPLC 中转 解锁流媒体 备用节点");
        QTest::newRow("Chinese") << QStringLiteral(
            "香港 01 高速专线 IPLC 中转 解锁流媒体 备用节点");
        QTest::newRow("emoji between words")
            << QStringLiteral("🚀 Hong Kong 01 🇭🇰 Premium 🎬 Streaming 🎮 Games");
    }
    void emojiTextFitsLinesOfItsFont()
    {
        QFETCH(QString, name);
        const QFont body = Theme::instance()->textTheme()->bodyMedium();
        // The expected height comes from the body font alone, not from the taller fonts that
        // supply the emoji and the Chinese.
        const qreal space = 2 * Theme::instance()->measure()->bodyMediumHeight();
        EmojiText text;
        text.setFont(body);
        text.setText(name);
        text.setMaxLines(2);
        text.setElide(true);
        // Narrow enough that each of the names needs more than two lines, so the line limit and
        // the ellipsis both come into play.
        text.setWidth(120);
        QCOMPARE(text.lines().size(), 2);
        QVERIFY(text.truncated());
        QCOMPARE(text.implicitHeight(), space);
        text.setHeight(space);

        // Drawn with room around it: the ink must stay within the item.
        const int margin = int(space);
        QImage image(int(text.width()), int(space) + 2 * margin,
                     QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            // The painter has to finish before the pixels are read, hence the block around it.
            QPainter painter(&image);
            painter.translate(0, margin);
            text.paint(&painter);
        }
        // -1 stands for no ink found. If nothing is drawn, `top` stays below `margin` and the
        // check fails as well.
        int top = -1;
        int bottom = -1;
        for (int y = 0; y < image.height(); ++y) {
            // In this format a pixel is one QRgb, and its alpha is above 0 wherever something was
            // drawn, however faintly.
            const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            if (std::any_of(row, row + image.width(), [](QRgb pixel) { return qAlpha(pixel); })) {
                top = top < 0 ? y : top;
                bottom = y;
            }
        }
        // Rounded up, because the last row of pixels is only partly covered when the height is not
        // a whole number.
        QVERIFY2(top >= margin && bottom < margin + int(std::ceil(space)),
                 qPrintable(QStringLiteral("ink from %1 to %2, the item from %3 to %4")
                                .arg(top - margin)
                                .arg(bottom - margin)
                                .arg(0)
                                .arg(space)));
    }

    void themeFollowsItsSettings()
    {
        // A theme of its own, so that the settings tried here do not reach the shared instance
        // that other tests compare with.
        Theme theme(nullptr);
        QCOMPARE(theme.themeMode(), Theme::Mode::Light);
        QCOMPARE(theme.schemeVariant(), Theme::Variant::Content);
        QCOMPARE(theme.primaryColor(), QColor(0xFF00796B));
        QVERIFY(!theme.dark());
        QSignalSpy schemeChanged(&theme, &Theme::schemeChanged);

        theme.setThemeMode(Theme::Mode::System);
        QVERIFY(!theme.dark());
        theme.setSystemDark(true);
        QVERIFY(theme.dark());
        // Two settings were changed but the scheme only once: following the system means no change
        // of colours until the system itself turns dark.
        QCOMPARE(schemeChanged.size(), 1);

        // Pure black applies to the dark scheme only.
        theme.setPureBlack(true);
        QCOMPARE(theme.colors()->surface(), QColor(Qt::black));
        // The setting for pure black stays on, so this shows that the light scheme takes no notice
        // of it.
        theme.setThemeMode(Theme::Mode::Light);
        QVERIFY(theme.colors()->surface() != QColor(Qt::black));

        // Without a configured colour the platform's accent colour seeds the scheme.
        std::unique_ptr<ThemeColors> configured(theme.generateScheme(false));
        theme.resetPrimaryColor();
        theme.setAccentColor(QColor(0xFFE91E63));
        // The caller owns each generated scheme, hence the unique pointers.
        std::unique_ptr<ThemeColors> accent(theme.generateScheme(false));
        QVERIFY(accent->primary() != configured->primary());
        // The first colour is configured again, and the third argument now makes `generateScheme`
        // pass over it. Without a colour in the call it falls back to the accent colour; with one,
        // it uses that.
        theme.setPrimaryColor(QColor(0xFF00796B));
        std::unique_ptr<ThemeColors> ignored(theme.generateScheme(false, QColor(), true));
        QCOMPARE(ignored->primary(), accent->primary());
        std::unique_ptr<ThemeColors> given(theme.generateScheme(false, QColor(0xFF00796B), true));
        QCOMPARE(given->primary(), configured->primary());
    }

    // With a transition time the shown colours move from the old scheme to the new one: part
    // way through they are neither, at the end they are the new scheme. The transition is long
    // enough that a step part way through is seen however slow the machine (an animation
    // whose first step comes after its end jumps to the end).
    void themeChangeIsAnimated()
    {
        Theme theme(nullptr);
        theme.setTransitionDuration(2000);
        const QColor light = theme.colors()->surface();
        theme.setThemeMode(Theme::Mode::Dark);
        // The theme counts as dark at once; only the colours it shows lag behind.
        QVERIFY(theme.dark());
        // `targetScheme` holds the colours the transition is heading for, while `colors` holds the
        // ones shown at the moment.
        const QColor dark = QColor::fromRgba(theme.targetScheme()[theme::ColorRole::surface]);
        QVERIFY(dark != light);
        // Runs the event loop until a colour is seen that belongs to neither scheme. The limit of
        // 20 seconds is ten times the length of the transition.
        QVERIFY(QTest::qWaitFor(
            [&] {
                const QColor shown = theme.colors()->surface();
                return shown != light && shown != dark;
            },
            20000));
        QTRY_COMPARE_WITH_TIMEOUT(theme.colors()->surface(), dark, 20000);
    }

    void textScaleSizesAndTheFixedInfoInset()
    {
        Theme theme(nullptr);
        QCOMPARE(theme.textScaleFactor(), 1.0);
        // This first reading is what fixes the inset; the one further down must give the same
        // number although the text has grown.
        QCOMPARE(theme.baseInfoInset(), 16.0);
        const qreal height = theme.measure()->bodyMediumHeight();
        theme.setTextScaleEnabled(true);
        theme.setTextScale(1.4);
        QCOMPARE(theme.textScaleFactor(), 1.4);
        // 19.2 is 1.2 times 16, so at a text factor of 1.4 this measure grows less than the text
        // does.
        QCOMPARE(theme.ap(16), 19.2);
        QVERIFY(theme.measure()->bodyMediumHeight() > height * 1.2);
        QCOMPARE(theme.baseInfoInset(), 16.0); // fixed at its first use
        theme.setTextScale(3.0);
        // A scale beyond the range does not take the factor above 1.4.
        QCOMPARE(theme.textScaleFactor(), 1.4);
    }

    void followEndTracker()
    {
        FollowEndTracker tracker;
        QSignalSpy scroll(&tracker, &FollowEndTracker::scrollToEnd);
        // `classBegin` and `componentComplete` are what the QML engine calls before and after it
        // sets the initial properties; calling them by hand plays the creation of the object.
        tracker.classBegin();
        tracker.setEnable(true);
        tracker.setDataSource(QVariantList{1, 2});
        tracker.componentComplete();
        QCOMPARE(scroll.size(), 0); // nothing for the initial values

        tracker.setDataSource(QVariantList{1, 2}); // a new list with the same elements
        QCOMPARE(scroll.size(), 0);
        tracker.setDataSource(QVariantList{1, 2, 3});
        QCOMPARE(scroll.size(), 1);
        // The argument tells the causes apart: false for new data, true, as further down, for
        // being enabled. Taking the entry out also empties the spy for the next count.
        QCOMPARE(scroll.takeFirst().first().toBool(), false);
        // The length is the same and one element differs, which counts as new data too.
        tracker.setDataSource(QVariantList{1, 5, 3});
        QCOMPARE(scroll.size(), 1);
        scroll.clear();

        tracker.setEnable(false);
        // A change while disabled is not reported, but enabling afterwards asks for one scroll,
        // which covers whatever was missed.
        tracker.setDataSource(QVariantList{1});
        QCOMPARE(scroll.size(), 0);
        tracker.setEnable(true);
        QCOMPARE(scroll.size(), 1);
        QCOMPARE(scroll.takeFirst().first().toBool(), true);
    }

    void cardIsDisabledUnlessInteractive()
    {
        // The hold time applies to the whole application; a short one lets the hold below come
        // quickly.
        QGuiApplication::styleHints()->setMousePressAndHoldInterval(100);
        auto view = show(R"(
            Item {
                id: root
                property int taps: 0
                property int holds: 0
                CommonCard { objectName: "none"; width: 100; height: 60
                    onClicked: root.taps++
                    selectOverlay: Component { Item { objectName: "overlay" } } }
                CommonCard { objectName: "long"; y: 70; width: 100; height: 60
                    interactive: true; onPressAndHold: root.holds++ }
                CommonCard { objectName: "selected"; y: 140; width: 100; height: 60
                    isSelected: true; interactive: true; onClicked: root.taps++
                    selectOverlay: Component { Item { objectName: "overlay" } } }
            })");
        QVERIFY(view);
        auto *root = view->rootObject();
        // This card has a handler for clicks and is still disabled: only `interactive` decides.
        QVERIFY(!find(view.get(), "none")->isEnabled());
        QVERIFY(find(view.get(), "long")->isEnabled());
        // Both cards are given an overlay component, but it is instantiated only for the selected
        // one.
        QVERIFY(!find(view.get(), "none")->findChild<QQuickItem *>(QStringLiteral("overlay")));
        QVERIFY(find(view.get(), "selected")->findChild<QQuickItem *>(QStringLiteral("overlay")));

        // The cards are 60 high and start at 0, 70 and 140, so their middles are at y = 30, 100
        // and 170.
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(50, 30));
        QCOMPARE(root->property("taps").toInt(), 0);
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(50, 170));
        QCOMPARE(root->property("taps").toInt(), 1);
        // Pressed and released at once, well within the hold time, so this must not count as a
        // hold.
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(50, 100));
        QCOMPARE(root->property("holds").toInt(), 0);
        QTest::mousePress(view.get(), Qt::LeftButton, {}, QPoint(50, 100));
        QTRY_COMPARE(root->property("holds").toInt(), 1);
        QTest::mouseRelease(view.get(), Qt::LeftButton, {}, QPoint(50, 100));
    }

    // Cards and chips draw their rounded shape with their background alone: no mask, no shader
    // and no offscreen layer (which would cost a texture per card and redraws, and which the
    // software renderer cannot draw). A card keeps its content inside its box.
    void cardAndChipDrawTheirShapeWithoutAMask_data()
    {
        QTest::addColumn<QByteArray>("qml");
        QTest::addColumn<QString>("clipped");
        QTest::addColumn<qreal>("radius");
        QTest::newRow("card") << QByteArray("CommonCard { width: 100; height: 60; radius: 16; "
                                            "Rectangle { color: 'red' } }")
                              << QStringLiteral("cardContent") << 16.0;
        QTest::newRow("chip") << QByteArray("CommonChip { label: 'tag' }") << QString() << 8.0;
    }

    void cardAndChipDrawTheirShapeWithoutAMask()
    {
        QFETCH(QByteArray, qml);
        QFETCH(QString, clipped);
        QFETCH(qreal, radius);
        auto view = show(qml);
        QVERIFY(view);
        QQuickItem *component = view->rootObject();
        auto *background = component->property("background").value<QQuickItem *>();
        QVERIFY(background);
        QCOMPARE(background->property("radius").toReal(), radius);
        // Only the card's row names a content item, whose clipping and size are checked here; a
        // chip has no such content.
        if (!clipped.isEmpty()) {
            auto *content = component->findChild<QQuickItem *>(clipped);
            QVERIFY(content);
            QVERIFY(content->clip());
            QCOMPARE(content->size(), component->size());
        }
        for (QQuickItem *item : itemTree(component)) {
            // These classes are private to Qt Quick, so they are recognised by name and not by a
            // cast.
            QVERIFY2(!item->inherits("QQuickShaderEffect") &&
                         !item->inherits("QQuickShaderEffectSource"),
                     item->metaObject()->className());
            // `layer` is a grouped property that arrives as an object of its own; its `enabled` is
            // what would send the item through an offscreen texture.
            auto *layer = item->property("layer").value<QObject *>();
            QVERIFY(!layer || !layer->property("enabled").toBool());
        }
    }

    void iconsInACardTakeThePrimaryColourAtSizeTwenty()
    {
        auto view = show(R"(
            Item {
                Icon { objectName: "outside"; name: "bolt" }
                CommonCard {
                    y: 50; width: 200; height: 100
                    Column {
                        Icon { objectName: "plain"; name: "bolt" }
                        Icon { objectName: "own"; name: "bolt"; color: "red"; size: 30 }
                    }
                }
            })");
        QVERIFY(view);
        Theme *theme = Theme::instance();
        auto *outside = find(view.get(), "outside");
        // The defaults of an icon without a card around it, which also apply again after the move
        // at the end.
        QCOMPARE(outside->property("size").toReal(), 24.0);
        QCOMPARE(outside->property("color").value<QColor>(), theme->colors()->onSurfaceVariant());
        auto *plain = find(view.get(), "plain");
        QCOMPARE(plain->property("size").toReal(), 20.0);
        QCOMPARE(plain->property("color").value<QColor>(), theme->colors()->primary());
        auto *own = find(view.get(), "own");
        // A size or colour set on the icon itself wins over what the card provides.
        QCOMPARE(own->property("size").toReal(), 30.0);
        QCOMPARE(own->property("color").value<QColor>(), QColor(Qt::red));

        // Moved out of the card, an icon takes the defaults again.
        plain->setParentItem(view->rootObject());
        // Compared without waiting: the new parent takes effect as soon as it is set.
        QCOMPARE(plain->property("size").toReal(), 24.0);
        QCOMPARE(plain->property("color").value<QColor>(), theme->colors()->onSurfaceVariant());
    }

    void chipReportsPressesOnlyWhereItIsPressable()
    {
        auto view = show(R"(
            Item {
                id: root
                property int actions: 0
                property int deletes: 0
                CommonChip { objectName: "action"; label: "Action"; interactive: true
                    onClicked: root.actions++ }
                CommonChip { objectName: "idle"; y: 40; label: "Idle" }
                CommonChip { objectName: "delete"; y: 80; label: "Delete"; type: ChipType.Delete
                    interactive: true; onClicked: root.deletes++ }
            })");
        QVERIFY(view);
        auto *root = view->rootObject();
        // A chip that is not interactive is disabled, so it takes no presses.
        QVERIFY(!find(view.get(), "idle")->isEnabled());
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(20, 16));
        QCOMPARE(root->property("actions").toInt(), 1);
        // On a chip of the delete type a press on the label does nothing; only the button inside
        // it reports.
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(20, 96)); // the label
        QCOMPARE(root->property("deletes").toInt(), 0);
        auto *deleteButton =
            find(view.get(), "delete")->findChild<QQuickItem *>(QStringLiteral("deleteButton"));
        QVERIFY(deleteButton);
        // The place of the button depends on the width of the label in the current font, so the
        // point is worked out from the item.
        const QPointF centre = deleteButton->mapToScene(
            QPointF(deleteButton->width() / 2, deleteButton->height() / 2));
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, centre.toPoint());
        QCOMPARE(root->property("deletes").toInt(), 1);
    }

    // An inactive box lets mouse presses through to what lies below it, but changes neither the
    // look, the enabled state nor the focus of its content.
    void inactiveActivateBoxPassesPressesBelow()
    {
        auto view = show(R"(
            Item {
                id: root
                width: 400; height: 300
                property int below: 0
                property int button: 0
                MouseArea { anchors.fill: parent; onClicked: root.below++ }
                ActivateBox {
                    objectName: "box"; width: 200; height: 100; active: false
                    Button { objectName: "button"; focus: true; onClicked: root.button++ }
                }
            })");
        QVERIFY(view);
        auto *button = find(view.get(), "button");
        QVERIFY(button->hasActiveFocus());
        // The point lies inside the box. The area below the box gets the click and the button does
        // not.
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(50, 50));
        QCOMPARE(view->rootObject()->property("below").toInt(), 1);
        QCOMPARE(view->rootObject()->property("button").toInt(), 0);
        // Inactive, the child is neither disabled nor robbed of its focus.
        QVERIFY(button->isEnabled());
        QVERIFY(button->hasActiveFocus());
        const QImage inactive = view->grabWindow();
        find(view.get(), "box")->setProperty("active", true);
        QVERIFY(button->hasActiveFocus());
        // The pictures must be identical pixel by pixel: being inactive is not shown by dimming or
        // anything else.
        QCOMPARE(view->grabWindow(), inactive);
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(50, 50));
        QCOMPARE(view->rootObject()->property("below").toInt(), 1);
        QCOMPARE(view->rootObject()->property("button").toInt(), 1);
    }

    void expandIconStartsTurnedWhenExpanded()
    {
        auto view = show(R"(
            Item {
                CommonExpandIcon { objectName: "open"; isExpand: true }
                CommonExpandIcon { objectName: "closed"; isExpand: false }
            })");
        QVERIFY(view);
        // Compared without waiting: the state at creation is shown at once, and only a later
        // change turns the icon.
        QCOMPARE(find(view.get(), "open")->rotation(), 180.0);
        QCOMPARE(find(view.get(), "closed")->rotation(), 0.0);
        find(view.get(), "closed")->setProperty("isExpand", true);
        QTRY_COMPARE(find(view.get(), "closed")->rotation(), 180.0);
    }

    void scrollToEndBoxFollowsNewData()
    {
        auto view = show(R"(
            Item {
                id: root
                property var lines: [1, 2, 3]
                property bool follow: true
                function add(count) {
                    for (let i = 0; i < count; ++i) rows.append({ n: 0 })
                    lines = lines.concat(new Array(count).fill(0))
                }
                ScrollToEndBox {
                    width: 200; height: 100
                    flickable: list; dataSource: root.lines; enable: root.follow
                    onCancelToEnd: root.follow = false
                    ListView {
                        id: list; objectName: "list"
                        model: ListModel { id: rows; ListElement { n: 0 } ListElement { n: 0 } ListElement { n: 0 } }
                        delegate: Item { width: 200; height: 40 }
                    }
                }
            })");
        QVERIFY(view);
        auto *root = view->rootObject();
        auto *list = find(view.get(), "list");
        QCOMPARE(list->property("contentY").toReal(), 0.0); // creation does not scroll
        // `add` appends the rows to the model before it replaces `lines`, so the list is already
        // longer when the box hears of new data. Six rows of 40 in a view 100 high end at 140.
        QMetaObject::invokeMethod(root, "add", Q_ARG(QVariant, 3));
        QTRY_COMPARE(list->property("contentY").toReal(), 6 * 40.0 - 100);
        QVERIFY(root->property("follow").toBool());

        // A user drag stops the following.
        QTest::mousePress(view.get(), Qt::LeftButton, {}, QPoint(50, 20));
        // Many small steps with pauses, so that the list takes them for a drag. Pulling down moves
        // the content towards its start and so away from the end.
        for (int y = 22; y <= 80; y += 6)
            QTest::mouseMove(view.get(), QPoint(50, y), 5);
        QTest::mouseRelease(view.get(), Qt::LeftButton, {}, QPoint(50, 80));
        QTRY_VERIFY(!root->property("follow").toBool());
        // The list may run on after the release; its position is recorded only when it has
        // stopped.
        QTRY_VERIFY(!list->property("moving").toBool());
        const qreal left = list->property("contentY").toReal();
        QVERIFY(left < 6 * 40.0 - 100);
        QMetaObject::invokeMethod(root, "add", Q_ARG(QVariant, 2));
        // The scroll to the end takes 1 ms in these tests, so a wrong one would have shown by now.
        QTest::qWait(20);
        QCOMPARE(list->property("contentY").toReal(), left);
    }

    // A scroll bar is read by what it scrolls: the title of the page it sits in, in the
    // reader's language, or the label its page gives it; a bar with neither stays unnamed.
    void scrollBarsAreNamedAfterWhatTheyScroll_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("logs");
        QTest::newRow("English") << "en"
                                 << ""
                                 << "Logs";
        QTest::newRow("Simplified Chinese") << "zh"
                                            << "CN"
                                            << "日志";
        QTest::newRow("Traditional Chinese") << "zh"
                                             << "TC"
                                             << "日誌";
    }

    void scrollBarsAreNamedAfterWhatTheyScroll()
    {
        QFETCH(QString, language);
        QFETCH(QString, country);
        QFETCH(QString, logs);
        auto view = show(R"(
            import Tavrix.L10n
            Column {
                width: 400; height: 300
                Item {
                    property string title: AppLocalizations.logs
                    width: 400; height: 100
                    Item {
                        anchors.fill: parent
                        ListView {
                            anchors.fill: parent
                            model: 20
                            delegate: Item { width: 400; height: 40 }
                            ScrollBar.vertical: CommonScrollBar { objectName: "pageBar" }
                        }
                    }
                }
                Flickable {
                    width: 400; height: 100
                    contentHeight: 400
                    ScrollBar.vertical: CommonScrollBar { objectName: "labelledBar"; label: "登录" }
                }
                Flickable {
                    width: 400; height: 100
                    contentHeight: 400
                    ScrollBar.vertical: CommonScrollBar { objectName: "bareBar" }
                }
            })");
        QVERIFY(view);
        // The question mark stands for a missing interface or another role, so it cannot be
        // confused with a bar that is there but has no name.
        const auto nameOf = [&view](const char *bar) {
            QAccessibleInterface *iface =
                QAccessible::queryAccessibleInterface(findIn(view.get(), bar));
            return iface && iface->role() == QAccessible::ScrollBar ? iface->text(QAccessible::Name)
                                                                    : QStringLiteral("?");
        };
        QCOMPARE(nameOf("pageBar"), QStringLiteral("Logs"));
        // Changes the language under the living view: the page's title follows, and the bar's name
        // has to follow the title. The given label is no translation and must stay.
        AppLocalizations::load(
            AppLocale{language, {}, country.isEmpty() ? std::nullopt : std::optional(country)});
        QCOMPARE(nameOf("pageBar"), logs);
        QCOMPARE(nameOf("labelledBar"), QStringLiteral("登录"));
        QCOMPARE(nameOf("bareBar"), QString());
        // The language is shared by the whole process, and other tests compare English texts.
        AppLocalizations::load(AppLocale{QStringLiteral("en"), {}, std::nullopt});
    }

    void longPressShrinksAndTapsReachTheContent()
    {
        QGuiApplication::styleHints()->setMousePressAndHoldInterval(100);
        auto view = show(R"(
            Item {
                id: root
                width: 400; height: 300
                property int longPresses: 0
                property int taps: 0
                EffectGestureDetector {
                    objectName: "effect"; width: 100; height: 100
                    onLongPressed: root.longPresses++
                    Button { onClicked: root.taps++ }
                }
            })");
        QVERIFY(view);
        auto *root = view->rootObject();
        auto *effect = find(view.get(), "effect");
        // A quick click goes through to the button inside and neither counts as a long press nor
        // leaves the item shrunk.
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(50, 50));
        QCOMPARE(root->property("taps").toInt(), 1);
        QCOMPARE(root->property("longPresses").toInt(), 0);
        QCOMPARE(effect->scale(), 1.0);

        QTest::mousePress(view.get(), Qt::LeftButton, {}, QPoint(50, 50));
        QTRY_COMPARE(root->property("longPresses").toInt(), 1);
        // Still pressed at this point; the item counts as held from the long press until the
        // release.
        QVERIFY(effect->property("held").toBool());
        QTRY_COMPARE(effect->scale(), 0.95);
        QTest::mouseRelease(view.get(), Qt::LeftButton, {}, QPoint(50, 50));
        QVERIFY(!effect->property("held").toBool());
        QCOMPARE(root->property("taps").toInt(), 1); // the long press's release is no tap
        QTRY_COMPARE(effect->scale(), 1.0);
    }

    void stackSlidesInNarrowWindowsAndFadesInWide_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<bool>("slides");
        // 600 is the last width at which pages slide; from 601 on they fade.
        QTest::newRow("600 slides") << 600 << true;
        QTest::newRow("601 fades") << 601 << false;
        QTest::newRow("840 fades") << 840 << false;
    }

    void stackSlidesInNarrowWindowsAndFadesInWide()
    {
        QFETCH(int, windowWidth);
        QFETCH(bool, slides);
        // Slow enough to catch the page in the middle of its transition. Motion is shared, so both
        // durations are set back to 1 at the end.
        Motion::instance()->setProperty("pageSlide", 400);
        Motion::instance()->setProperty("pageFade", 400);
        auto view = show(R"(
            CommonStackView {
                width: 300; height: 200
                initialItem: Rectangle { color: "red" }
                property Component next: Rectangle { color: "blue" }
            })");
        QVERIFY(view);
        auto *stack = view->rootObject();
        stack->setProperty("windowWidth", windowWidth);
        QVariant pushed;
        // The QML function has three parameters, a page, its properties and the id of a request,
        // and the call passes all three; the last two are empty here.
        QMetaObject::invokeMethod(stack, "pushPage", Q_RETURN_ARG(QVariant, pushed),
                                  Q_ARG(QVariant, stack->property("next")),
                                  Q_ARG(QVariant, QVariant()), Q_ARG(QVariant, QVariant()));
        auto *page = pushed.value<QQuickItem *>();
        QVERIFY(page);
        // Waits for a moment in which the transition is visibly under way, whichever of the two
        // kinds it is.
        QTRY_VERIFY(page->x() != 0 || page->opacity() < 1);
        if (slides) {
            QVERIFY(page->x() > 0);
            QCOMPARE(page->opacity(), 1.0);
        } else {
            // The two kinds do not mix: a fading page stays in place, and a sliding one stays
            // opaque.
            QCOMPARE(page->x(), 0.0);
            QVERIFY(page->opacity() < 1);
        }
        QTRY_VERIFY(page->x() == 0 && page->opacity() == 1);
        Motion::instance()->setProperty("pageSlide", 1);
        Motion::instance()->setProperty("pageFade", 1);
    }

    // A page the navigator asks for answers the request when it leaves the stack.
    void pushedPageAnswersItsNavigatorRequest()
    {
        AppNavigator navigator;
        // Makes this navigator the one that QML knows as AppNavigator. It has to be in place
        // before the view is created, because the snippet's Connections bind to it.
        AppNavigatorForeign::setInstance(&navigator);
        auto view = show(R"(
            CommonStackView {
                id: stack
                width: 300; height: 200
                initialItem: Rectangle {}
                property Component next: Rectangle { property string title }
                Connections {
                    target: AppNavigator
                    function onPageRequested(requestId, page, properties) {
                        stack.pushPage(stack.next, properties, requestId)
                    }
                }
                function close(value) { popPage(value) }
                function closePlainly() { pop() }
            })");
        QVERIFY(view);
        auto *stack = view->rootObject();
        std::optional<QVariant> picked;
        // The request goes full circle: `openPage` raises the signal, the snippet pushes the page
        // with the request's id, and when the page leaves the stack its value is handed to `then`.
        navigator
            .openPage(QStringLiteral("next"), {{QStringLiteral("title"), QStringLiteral("Pick")}})
            .then([&picked](const QVariant &value) { picked = value; });
        QTRY_COMPARE(stack->property("depth").toInt(), 2);
        QCOMPARE(stack->property("currentItem").value<QObject *>()->property("title").toString(),
                 QStringLiteral("Pick"));
        QMetaObject::invokeMethod(stack, "close", Q_ARG(QVariant, QStringLiteral("picked")));
        QTRY_VERIFY(picked.has_value());
        QCOMPARE(*picked, QVariant(QStringLiteral("picked")));

        std::optional<QVariant> dismissed;
        navigator.openPage(QStringLiteral("next")).then([&dismissed](const QVariant &value) {
            dismissed = value;
        });
        QTRY_COMPARE(stack->property("depth").toInt(), 2);
        // Closed with the stack's own `pop` and not `popPage`, the page still answers its request,
        // with an invalid value in place of a result.
        QMetaObject::invokeMethod(stack, "closePlainly");
        QTRY_VERIFY(dismissed.has_value());
        QVERIFY(!dismissed->isValid());
        QCOMPARE(navigator.pendingCount(), 0);
        // The view goes first, while the navigator its Connections listen to is still registered.
        view.reset();
        AppNavigatorForeign::setInstance(nullptr);
    }

    // A page asked for by name is made over the frames after the push, at its size, and
    // slides in once made; one closed before it was made leaves as any other does.
    void pageByNameIsMadeAfterThePush()
    {
        auto view = show(R"(
            Item {
                width: 500; height: 600
                OverlayHost {}
            })");
        QVERIFY(view);
        view->resize(500, 600);
        Navigator *navigator = Navigator::instance();
        QTRY_COMPARE(navigator->viewWidth(), 500.0);
        const QUrl page(QStringLiteral("qrc:/qt/qml/Tavrix/Widgets/CommonScaffold.qml"));
        const QVariantMap properties{{QStringLiteral("title"), QStringLiteral("Made")}};
        // Asks for a full page whatever the width of the window, hence the kind Page below.
        const Navigator::ExtendProps full{.forceFull = true};

        Route *route = navigator->showExtend(nullptr, page, properties, full);
        QCOMPARE(route->kind(), Route::Page);
        QQuickItem *frame = findIn(view.get(), "routeView")->parentItem();
        // The frame is there as soon as the route is opened, but the page inside it is not made
        // yet.
        QVERIFY(!frame->property("view").value<QQuickItem *>());
        QTRY_VERIFY(frame->property("view").value<QQuickItem *>());
        auto *made = frame->property("view").value<QQuickItem *>();
        QCOMPARE(made->property("title").toString(), QStringLiteral("Made"));
        QCOMPARE(made->width(), 500.0);
        QTRY_COMPARE(frame->property("progress").toReal(), 1.0);
        navigator->dismiss(route);
        QTRY_VERIFY(!findIn(view.get(), "routeView"));

        route = navigator->showExtend(nullptr, page, properties, full);
        // The signal is emitted within `dismiss`, so the spy has to be listening before the call.
        QSignalSpy done(route, &Route::done);
        navigator->dismiss(route);
        // Once and without delay, although the page was never made.
        QCOMPARE(done.size(), 1);
        QTRY_VERIFY(!findIn(view.get(), "routeView"));
    }

    // A page loaded ahead of its opening serves every opening with the component loaded then;
    // one not loaded ahead gets a component of its own each time.
    void pageLoadedAheadServesEveryOpening()
    {
        auto view = show(R"(
            Item {
                width: 500; height: 600
                OverlayHost {}
            })");
        QVERIFY(view);
        view->resize(500, 600);
        Navigator *navigator = Navigator::instance();
        QTRY_COMPARE(navigator->viewWidth(), 500.0);
        QQmlEngine *engine = qmlEngine(view->rootObject());
        // A QML singleton exists once per engine, so this is the instance that belongs to the view
        // above, and it starts without any preloaded pages.
        auto *pages = engine->singletonInstance<PageComponents *>(
            qmlTypeId("Tavrix.Widgets", 1, 0, "PageComponents"));
        QVERIFY(pages);
        const QUrl page(QStringLiteral("qrc:/qt/qml/Tavrix/Widgets/CommonScaffold.qml"));

        // A component that was not preloaded belongs to the caller, which is why it is held in a
        // unique pointer, and it is ready on return.
        std::unique_ptr<QQmlComponent> own(pages->component(page));
        QVERIFY(own->isReady());
        std::unique_ptr<QQmlComponent> another(pages->component(page));
        QVERIFY(another.get() != own.get());

        pages->preload(page);
        pages->preload(page); // once
        // Preloaded components are children of `pages`, so counting them shows that the second
        // call added none.
        const auto loaded = pages->findChildren<QQmlComponent *>();
        QCOMPARE(loaded.size(), 1);
        QTRY_VERIFY(loaded.first()->isReady());
        // This one is shared and stays the property of `pages`, so it is held by a plain pointer
        // and must not be deleted.
        QCOMPARE(pages->component(page), loaded.first());
        QCOMPARE(pages->component(page), loaded.first());

        const QVariantMap properties{{QStringLiteral("title"), QStringLiteral("Ahead")}};
        for (int opening = 0; opening < 2; ++opening) {
            Route *route = navigator->showExtend(nullptr, page, properties,
                                                 Navigator::ExtendProps{.forceFull = true});
            QTRY_VERIFY(findIn(view.get(), "routeView"));
            QQuickItem *frame = findIn(view.get(), "routeView")->parentItem();
            QTRY_VERIFY(frame->property("view").value<QQuickItem *>());
            QCOMPARE(frame->property("view").value<QQuickItem *>()->property("title").toString(),
                     QStringLiteral("Ahead"));
            navigator->dismiss(route);
            QTRY_VERIFY(!findIn(view.get(), "routeView"));
        }
        // Two openings later there is still only the one component.
        QCOMPARE(pages->findChildren<QQmlComponent *>().size(), 1);
    }

    // A message dialog asked for from C++ hands its answer back to the awaiting coroutine.
    void messageDialogAnswersTheNavigatorRequest()
    {
        AppNavigator navigator;
        AppNavigatorForeign::setInstance(&navigator);
        auto view = show(R"(
            Item {
                width: 400; height: 600
                OverlayHost {}
            })");
        QVERIFY(view);
        // Two levels: the outer one is empty until any answer has come, and the inner one is empty
        // when the dialog was dismissed without a choice.
        std::optional<std::optional<bool>> answer;
        navigator.showMessage(QStringLiteral("Clear the cache?"), {}, QStringLiteral("Clear"))
            .then([&answer](std::optional<bool> value) { answer = value; });
        QTRY_VERIFY(findIn(view.get(), "confirmButton"));
        QCOMPARE(findIn(view.get(), "confirmButton")->property("text").toString(),
                 QStringLiteral("Clear"));
        // The call left the title empty, so the dialog shows the default one.
        QCOMPARE(findIn(view.get(), "dialogTitle")->property("text").toString(),
                 QStringLiteral("Tip"));
        QMetaObject::invokeMethod(findIn(view.get(), "confirmButton"), "clicked");
        QTRY_VERIFY(answer.has_value());
        QCOMPARE(*answer, std::optional<bool>(true));
        QTRY_VERIFY(!findIn(view.get(), "confirmButton"));

        // Empties the outer level, so that the wait below is for the second answer and not
        // satisfied by the first.
        answer.reset();
        navigator.showMessage(QStringLiteral("Clear the cache?"))
            .then([&answer](std::optional<bool> value) { answer = value; });
        QTRY_VERIFY(findIn(view.get(), "messageText"));
        QTest::keyClick(view.get(), Qt::Key_Escape);
        QTRY_VERIFY(answer.has_value());
        QCOMPARE(*answer, std::nullopt); // dismissed
        QCOMPARE(navigator.pendingCount(), 0);
        view.reset();
        AppNavigatorForeign::setInstance(nullptr);
    }

    void clampedListJumpsToTheNewEndWhenContentShrinks()
    {
        auto view = show(R"(
            ListView {
                id: list
                width: 200; height: 100
                model: ListModel { id: rows }
                property ClampingScrollPhysics physics: ClampingScrollPhysics { flickable: list }
                delegate: Item { width: 200; height: 40 }
                Component.onCompleted: { for (let i = 0; i < 20; ++i) rows.append({ n: 0 }) }
                function shrink() { rows.remove(5, 15); forceLayout() }
            })");
        QVERIFY(view);
        auto *list = view->rootObject();
        // The rows are added on completion; the list must have laid them out before it can be
        // scrolled to its end at 20 * 40 - 100 = 700.
        QMetaObject::invokeMethod(list, "forceLayout");
        list->setProperty("contentY", 20 * 40 - 100);
        QMetaObject::invokeMethod(list, "shrink");
        // A list view may shift its origin when rows are removed, so the distance scrolled is the
        // difference of the two and not `contentY` alone.
        const qreal scrolled =
            list->property("contentY").toReal() - list->property("originY").toReal();
        // Five rows of 40 are left, so the new end is at 200 - 100 = 100. There is no wait,
        // because the list must jump there and not glide.
        QCOMPARE(scrolled, 5 * 40.0 - 100);
        QVERIFY(list->property("atYEnd").toBool());
        QCOMPARE(list->property("boundsBehavior").toInt(), 0); // StopAtBounds
    }
};

QTEST_MAIN(TestWidgetsQml)
#include "tst_widgets_qml.moc"
