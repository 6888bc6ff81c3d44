#include "support/qml_warning_guard.h"
#include "widgets/donut_chart.h"
#include "widgets/grid.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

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
        auto view = std::make_unique<QQuickView>();
        view->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        QmlWarningGuard guard(*view->engine());
        QQmlComponent component(view->engine());
        component.setData("import QtQuick\nimport Tavrix.Widgets\n" + qml,
                          QUrl(QStringLiteral("qrc:/test.qml")));
        auto *item = qobject_cast<QQuickItem *>(component.create());
        if (!item) {
            qWarning() << component.errors();
            return nullptr;
        }
        view->setContent(QUrl(), nullptr, item);
        view->resize(400, 400);
        view->show();
        if (!QTest::qWaitForWindowExposed(view.get()) || !guard.messages().isEmpty()) {
            qWarning() << guard.messages();
            return nullptr;
        }
        return view;
    }

    template <typename T = QQuickItem> static T *find(QQuickView *view, const char *name)
    {
        QQuickItem *root = view->rootObject();
        if (root->objectName() == QLatin1String(name))
            return qobject_cast<T *>(root);
        return root->findChild<T *>(QLatin1String(name));
    }

    static QRectF geometry(QQuickItem *item) { return {item->position(), item->size()}; }

private slots:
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
        QTest::qWait(20);
        const int layouts = grid->layoutCount();
        grid->setCrossAxisCount(4);
        grid->setMainAxisSpacing(16);
        QTest::qWait(50);
        QCOMPARE(grid->layoutCount(), layouts);
        grid->setCrossAxisSpacing(0);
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
