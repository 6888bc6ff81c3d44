#include "common/async/timings.h"
#include "support/item_tree.h"
#include "support/qml_item_view.h"
#include "support/qml_warning_guard.h"
#include "widgets/charts/donut_chart.h"
#include "widgets/grids/grid.h"
#include "widgets/grids/grid_item.h"
#include "widgets/grids/super_grid_state.h"
#include "widgets/style/motion.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>

Q_IMPORT_QML_PLUGIN(Tavrix_EnumsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_L10nPlugin)

// The grid items in a window: layout by spans, overflow, relayout on change; the charts'
// transitions.
class TestGrids : public QObject {
    Q_OBJECT

    std::unique_ptr<QQuickView> show(const QByteArray &qml)
    {
        return showQmlItem("import QtQuick\nimport Tavrix.Widgets\n" + qml, {400, 400});
    }

    template <typename T = QQuickItem> static T *find(QQuickView *view, const char *name)
    {
        QQuickItem *root = view->rootObject();
        if (root->objectName() == QLatin1String(name))
            return qobject_cast<T *>(root);
        return root->findChild<T *>(QLatin1String(name));
    }

    // Visible items of that name in the visual tree, which holds the items of repeaters.
    static int visibleInTree(QQuickItem *item, const char *name)
    {
        const QList<QQuickItem *> named = itemsNamed(item, QLatin1String(name));
        return int(std::count_if(named.cbegin(), named.cend(),
                                 [](QQuickItem *found) { return found->isVisible(); }));
    }

    static QRectF geometry(QQuickItem *item) { return {item->position(), item->size()}; }

    // Four cards (the grid's 400/16 example) in an editable grid 20 below the window's top:
    // a (2 x 1), b (1 x 2), c (2 x 1) and d (1 x 1, not deletable).
    static constexpr const char *kEditable = R"(
            Item {
                id: window
                property int updates: 0
                property int cardTaps: 0
                SuperGrid {
                    objectName: "superGrid"
                    y: 20; width: 400
                    crossAxisCount: 4; mainAxisSpacing: 16; crossAxisSpacing: 16
                    onUpdated: parent.updates++
                    items: [
                        GridItem {
                            objectName: "a"; crossAxisCellCount: 2; mainAxisCellCount: 1
                            deletable: true
                            MouseArea {
                                anchors.fill: parent
                                onClicked: window.cardTaps++
                            }
                        },
                        GridItem {
                            objectName: "b"; mainAxisCellCount: 2; deletable: true
                        },
                        GridItem {
                            objectName: "c"; crossAxisCellCount: 2; mainAxisCellCount: 1
                            deletable: true
                        },
                        GridItem { objectName: "d"; mainAxisCellCount: 1 }
                    ]
                }
            })";

    struct Editable {
        std::unique_ptr<QQuickView> view;
        SuperGridState *state = nullptr;
        QList<GridItem *> items; // a, b, c, d

        int updates() const { return view->rootObject()->property("updates").toInt(); }
        QStringList names(const QList<GridItem *> &list) const
        {
            QStringList names;
            for (GridItem *item : list)
                names << item->objectName();
            return names;
        }
        QStringList committed() const { return names(state->committedItems()); }
        // Where the slots of the named items are. A slot made for a new order starts at the
        // grid's origin until the grid lays it out: compare all of them together.
        QList<QPointF> slotPositions(const QList<const char *> &names) const
        {
            QList<QPointF> positions;
            for (const char *name : names) {
                QQuickItem *slot = slotOf(name);
                positions << (slot ? slot->position() : QPointF(-1, -1));
            }
            return positions;
        }
        // The slot of an item: the grid's child that holds it.
        QQuickItem *slotOf(const char *name) const
        {
            QQuickItem *item = view->rootObject()->findChild<QQuickItem *>(QLatin1String(name));
            while (item && item->parentItem() &&
                   item->parentItem()->objectName() != "superGridLayout")
                item = item->parentItem();
            return item;
        }
    };

    Editable showEditable()
    {
        Editable editable;
        editable.view = show(kEditable);
        if (!editable.view)
            return editable;
        editable.state = editable.view->rootObject()->findChild<SuperGridState *>();
        for (const char *name : {"a", "b", "c", "d"})
            editable.items << editable.view->rootObject()->findChild<GridItem *>(
                QLatin1String(name));
        return editable;
    }

    // The delete badge of the named item, wherever the item is now.
    static QQuickItem *badgeOf(const Editable &grid, const char *name)
    {
        QQuickItem *slot = grid.slotOf(name);
        return slot ? slot->findChild<QQuickItem *>(QStringLiteral("deleteBadge")) : nullptr;
    }

    static void clickCentre(QQuickView *view, QQuickItem *item)
    {
        QVERIFY(item);
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(view, Qt::LeftButton, {}, centre.toPoint());
    }

    // A press, a few moves through `points` and a release at the last one.
    static void drag(QQuickView *view, QPoint from, const QList<QPoint> &points)
    {
        QTest::mousePress(view, Qt::LeftButton, {}, from);
        for (const QPoint &point : points)
            QTest::mouseMove(view, point);
    }

private slots:
    void initTestCase()
    {
        // Animations end at the next frame and hovering settles quickly.
        for (const char *duration : {"gridRepack", "gridDelete", "gridDrop"})
            Motion::instance()->setProperty(duration, 1);
        Timings timings;
        timings.debounce = std::chrono::milliseconds(30);
        Timings::setCurrent(timings);
    }

    void superGridReordersByHoverAndDrop()
    {
        Editable grid = showEditable();
        QVERIFY(grid.view && grid.state);
        QCOMPARE(grid.updates(), 1); // the initial list
        QTRY_COMPARE(grid.slotOf("d")->position(), QPointF(312, 0));

        // Drag d, rest on b: the preview order becomes a, d, b, c and the items glide there.
        drag(grid.view.get(), {356, 64}, {{350, 64}, {252, 116}});
        QCOMPARE(grid.state->dragIndex(), 3);
        QTRY_COMPARE(grid.state->order(), (std::vector<int>{0, 3, 1, 2}));
        QTRY_COMPARE(grid.slotOf("d")->childItems().first()->position(), QPointF(-104, 0));
        QCOMPARE(grid.slotOf("b")->childItems().first()->position(), QPointF(104, 0));
        // Rest on a: d, a, b, c.
        QTest::mouseMove(grid.view.get(), {96, 64});
        QTRY_COMPARE(grid.state->order(), (std::vector<int>{3, 0, 1, 2}));
        QCOMPARE(grid.updates(), 1); // the preview reports nothing

        QTest::mouseRelease(grid.view.get(), Qt::LeftButton, {}, {96, 64});
        QCOMPARE(grid.committed(), QStringList({"d", "a", "b", "c"}));
        QTRY_COMPARE(grid.updates(), 2);
        QTRY_COMPARE(grid.slotPositions({"d", "a", "c"}),
                     (QList<QPointF>{{0, 0}, {104, 0}, {0, 104}}));
        QCOMPARE(grid.names(grid.state->displayedItems()), grid.committed());
        QCOMPARE(grid.state->dragIndex(), -1);
    }

    void superGridReleaseWithoutHoverKeepsTheOrderAndTapsStayAway()
    {
        Editable grid = showEditable();
        QVERIFY(grid.view && grid.state);
        // A tap neither reaches the card nor changes anything.
        QTest::mouseClick(grid.view.get(), Qt::LeftButton, {}, {96, 64});
        QCOMPARE(grid.view->rootObject()->property("cardTaps").toInt(), 0);
        QCOMPARE(grid.updates(), 1);

        // Released over no other item: the copy springs back and the list is reported as it was.
        drag(grid.view.get(), {96, 64}, {{100, 64}, {96, 300}});
        QTest::mouseRelease(grid.view.get(), Qt::LeftButton, {}, {96, 300});
        QTRY_COMPARE(grid.updates(), 2); // reported although nothing moved
        QCOMPARE(grid.committed(), QStringList({"a", "b", "c", "d"}));
        QCOMPARE(grid.view->rootObject()->property("cardTaps").toInt(), 0);
    }

    // While the dropped item springs into place (the real spring, not a shortened one), a tap
    // on another card reaches neither the card nor the drop.
    void superGridKeepsTapsFromTheCardsWhileDropping()
    {
        Motion::instance()->setProperty("gridDrop", 0);
        Editable grid = showEditable();
        QVERIFY(grid.view && grid.state);
        drag(grid.view.get(), {356, 64}, {{350, 64}, {356, 300}});
        QTest::mouseRelease(grid.view.get(), Qt::LeftButton, {}, {356, 300});
        QVERIFY(grid.state->dropping());
        QTest::qWait(50);
        QTest::mouseClick(grid.view.get(), Qt::LeftButton, {}, {96, 64}); // card a
        QVERIFY(grid.state->dropping());
        QCOMPARE(grid.view->rootObject()->property("cardTaps").toInt(), 0);
        QTRY_VERIFY(!grid.state->dropping());
        QCOMPARE(grid.updates(), 2); // the one drop, reported once
        QCOMPARE(grid.committed(), QStringList({"a", "b", "c", "d"}));
        QCOMPARE(grid.view->rootObject()->property("cardTaps").toInt(), 0);
        Motion::instance()->setProperty("gridDrop", 1);
    }

    void superGridDeletesEveryItemWhoseBadgeWasPressed()
    {
        Motion::instance()->setProperty("gridDelete", 300);
        Editable grid = showEditable();
        QVERIFY(grid.view && grid.state);
        QCOMPARE(visibleInTree(grid.view->rootObject(), "deleteBadge"), 3); // d is not deletable

        // Two badges pressed one after the other (the first item most likely still fading
        // out): both go, one after the other, each reported.
        QTest::mouseClick(grid.view.get(), Qt::LeftButton, {}, {188, 24}); // a's badge
        clickCentre(grid.view.get(), badgeOf(grid, "c"));
        QTRY_COMPARE(grid.committed(), QStringList({"b", "d"}));
        QCOMPARE(grid.updates(), 3);
        QTRY_COMPARE(grid.slotPositions({"b", "d"}), (QList<QPointF>{{0, 0}, {104, 0}}));
        QVERIFY(!grid.items[0]->parentItem());
        Motion::instance()->setProperty("gridDelete", 1);

        // An item added comes last and is reported.
        auto *added = new GridItem(grid.view->rootObject());
        added->setObjectName(QStringLiteral("e"));
        QVERIFY(QMetaObject::invokeMethod(
            grid.view->rootObject()->findChild<QQuickItem *>(QStringLiteral("superGrid")),
            "handleAdd", Q_ARG(QVariant, QVariant::fromValue(added))));
        QCOMPARE(grid.committed(), QStringList({"b", "d", "e"}));
        QCOMPARE(grid.updates(), 4);
        QTRY_COMPARE(grid.slotOf("e")->position(), QPointF(208, 0));
    }

    void gridPlacesItemsBySpan()
    {
        auto view = show(R"(
            Grid {
                objectName: "grid"
                width: 400
                crossAxisCount: 4; mainAxisSpacing: 16; crossAxisSpacing: 16
                GridItem { objectName: "a"; crossAxisCellCount: 2; mainAxisCellCount: 1 }
                GridItem { objectName: "b"; crossAxisCellCount: 1; mainAxisCellCount: 2 }
                GridItem {
                    objectName: "c"; crossAxisCellCount: 2
                    Item { implicitHeight: 40 }
                }
                Rectangle { objectName: "d"; implicitHeight: 50 }
            })");
        QVERIFY(view);
        auto *grid = find<Grid>(view.get(), "grid");
        QTRY_COMPARE(geometry(find(view.get(), "a")), QRectF(0, 0, 192, 88));
        QCOMPARE(geometry(find(view.get(), "b")), QRectF(208, 0, 88, 192));
        // as high as its content; a child that is not a GridItem is one column wide
        QCOMPARE(geometry(find(view.get(), "c")), QRectF(0, 104, 192, 40));
        QCOMPARE(geometry(find(view.get(), "d")), QRectF(312, 0, 88, 50));
        QCOMPARE(grid->height(), 192.0);
        QVERIFY(!grid->hasOverflow());

        // A span that changes lays the whole grid out again.
        find(view.get(), "a")->setProperty("crossAxisCellCount", 4);
        QTRY_COMPARE(geometry(find(view.get(), "b")), QRectF(0, 104, 88, 192));
        QCOMPARE(geometry(find(view.get(), "d")), QRectF(312, 104, 88, 50));
        // So does the content's height.
        find(view.get(), "c")->childItems().first()->setImplicitHeight(60);
        QTRY_COMPARE(geometry(find(view.get(), "c")), QRectF(104, 104, 192, 60));

        // The same value again lays nothing out; another value does.
        QVERIFY(QQuickTest::qWaitForPolish(grid));
        const int layouts = grid->layoutCount();
        grid->setCrossAxisCount(4);
        grid->setMainAxisSpacing(16);
        QVERIFY(!QQuickTest::qIsPolishScheduled(grid));
        QCOMPARE(grid->layoutCount(), layouts);
        grid->setCrossAxisSpacing(0);
        QVERIFY(QQuickTest::qIsPolishScheduled(grid));
        QTRY_COMPARE(grid->layoutCount(), layouts + 1);
    }

    void gridClipsWhenGivenAnotherHeight()
    {
        auto view = show(R"(
            Item {
                Grid {
                    objectName: "grid"
                    width: 200; crossAxisCount: 2
                    GridItem { mainAxisCellCount: 2 }
                }
                Grid { objectName: "empty"; width: 200; crossAxisCount: 2 }
                Grid {
                    objectName: "repeated"; width: 300; crossAxisCount: 3
                    Repeater { model: 4; GridItem { mainAxisCellCount: 1 } }
                }
            })");
        QVERIFY(view);
        auto *grid = find<Grid>(view.get(), "grid");
        QTRY_COMPARE(grid->height(), 200.0);
        QVERIFY(!grid->hasOverflow());
        grid->setHeight(120);
        QVERIFY(grid->hasOverflow());
        QVERIFY(grid->clip());
        grid->setHeight(200);
        QVERIFY(!grid->hasOverflow());
        QVERIFY(!grid->clip());

        QCOMPARE(find<Grid>(view.get(), "empty")->height(), 0.0);
        // A Repeater's delegates are placed, the Repeater itself is not.
        auto *repeated = find<Grid>(view.get(), "repeated");
        QCOMPARE(repeated->gridChildren().size(), 4);
        QTRY_COMPARE(repeated->height(), 200.0);
        QCOMPARE(repeated->gridChildren().last()->position(), QPointF(0, 100));
    }

    void superGridScrollsItsScrollViewWhileDraggedNearAnEdge()
    {
        auto view = show(R"(
            Flickable {
                objectName: "scroll"
                width: 400; height: 200
                contentHeight: edit.height + 20
                SuperGrid {
                    id: edit
                    y: 20; width: 400
                    crossAxisCount: 4; mainAxisSpacing: 16; crossAxisSpacing: 16
                    items: [
                        GridItem { mainAxisCellCount: 1 }, GridItem { mainAxisCellCount: 1 },
                        GridItem { mainAxisCellCount: 1 }, GridItem { mainAxisCellCount: 1 },
                        GridItem { mainAxisCellCount: 1 }, GridItem { mainAxisCellCount: 1 },
                        GridItem { mainAxisCellCount: 1 }, GridItem { mainAxisCellCount: 1 },
                        GridItem { mainAxisCellCount: 1 }, GridItem { mainAxisCellCount: 1 }
                    ]
                }
            })");
        QVERIFY(view);
        QQuickItem *scroll = view->rootObject();
        QTRY_COMPARE(scroll->property("contentHeight").toReal(), 316.0);
        // The dragged card's bottom edge passes the view's bottom edge: the view scrolls to
        // its end, although the pointer rests.
        drag(view.get(), {44, 64}, {{44, 70}, {44, 190}});
        QTRY_COMPARE(scroll->property("contentY").toReal(), 116.0);
        // Back near the top edge it scrolls back.
        QTest::mouseMove(view.get(), {44, 30});
        QTRY_COMPARE(scroll->property("contentY").toReal(), 0.0);
        QTest::mouseRelease(view.get(), Qt::LeftButton, {}, {44, 30});
    }

    void lineChartAreaReachesBelowItsBox()
    {
        auto view = show(R"(
            Rectangle {
                color: "white"
                LineChart {
                    width: 200; height: 100
                    points: [Qt.point(0, 1), Qt.point(1, 1)]
                    color: "blue"
                }
            })");
        QVERIFY(view);
        QTRY_VERIFY(view->grabWindow().pixel(100, 70) != QColor(Qt::white).rgb());
        const QImage image = view->grabWindow();
        QCOMPARE(QColor(image.pixel(100, 70)).blue(), 255);        // the flat line at 0.7 of 100
        QVERIFY(image.pixel(100, 102) != QColor(Qt::white).rgb()); // the fill, 2 below the box
        QCOMPARE(image.pixel(100, 105), QColor(Qt::white).rgb());  // and no further than 4
    }

    void donutMovesToNewValuesOverItsDuration()
    {
        auto view = show(R"(
            DonutChart {
                objectName: "donut"
                width: 100; height: 100; duration: 60
                slices: [{ value: 1, color: "red" }, { value: 1000000, color: "blue" }]
            })");
        QVERIFY(view);
        auto *donut = find<DonutChart>(view.get(), "donut");
        QCOMPARE(donut->drawnSlices().first().value, 2.0); // at rest: v + 1
        donut->setSlices({QVariantMap{{"value", 1e6}, {"color", QColor(Qt::red)}},
                          QVariantMap{{"value", 1}, {"color", QColor(Qt::blue)}}});
        QVERIFY(donut->drawnSlices().first().value < 3); // starts from the old values
        QTRY_VERIFY(std::abs(donut->drawnSlices().first().value - (1e6 + 1)) < 1e-3);
        QVERIFY(std::abs(donut->drawnSlices().last().value - 2) < 1e-9);
        // Another slice count shows at once.
        donut->setSlices({QVariantMap{{"value", 5}, {"color", QColor(Qt::red)}}});
        QCOMPARE(donut->drawnSlices().first().value, 5.0);
    }
};

QTEST_MAIN(TestGrids)
#include "tst_grids.moc"
