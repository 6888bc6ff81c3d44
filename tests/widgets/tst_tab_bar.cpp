/*
 * Drives the tab bar with mouse events in a shown window and checks what the control shows and
 * what it reports to its owner. `init` builds a fresh view from inline QML before each test and
 * finds the SegmentedControl inside it. The tests then press, move and release at points computed
 * by `at`, read the control's state directly, and read the reported values from the root item. The
 * geometry helpers rely on the width of 300 and the three values in that QML, so the two must
 * change together.
 */
#include "support/qml_warning_guard.h"
#include "widgets/inputs/segmented_control.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <memory>

// A static QML plugin has to be referenced from the program to be linked in and registered;
// without that, the imports in the test's QML would not resolve.
Q_IMPORT_QML_PLUGIN(Tavrix_EnumsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_L10nPlugin)

// The tab bar in a window, driven with the mouse. Three segments 298/3 wide in a 300 wide
// control; `adopt` makes the owner take each choice; `reports` lists the reported values.
class TestTabBar : public QObject {
    Q_OBJECT

    std::unique_ptr<QQuickView> m_view;
    // Points into the item tree of `m_view`, so it is valid only from a successful `init` until
    // `cleanup` resets the view.
    SegmentedControl *m_control = nullptr;

    QQuickItem *root() const { return m_view->rootObject(); }
    QStringList reports() const { return root()->property("reports").toStringList(); }
    // Centre of the segment at a screen position, in window coordinates.
    QPoint at(int screenIndex, qreal dy = 0) const
    {
        // Segments are separated by gaps of 1, so segment 1 starts at 298/3 + 1 = 100.33 and its
        // centre is at 150; the centre of segment 2 is at 250.33. `dy` counts from the middle of a
        // row 28 high.
        const qreal w = 298.0 / 3;
        return m_control->mapToScene(QPointF(screenIndex * (w + 1) + w / 2, 14 + dy)).toPoint();
    }
    QRectF thumbTargetAt(int screenIndex) const
    {
        // The thumb reaches 1 beyond its segment on both sides: for segment 1 the left edge is
        // 99.33 and the width 101.33.
        const qreal w = 298.0 / 3;
        return QRectF(screenIndex * (w + 1) - 1, 0, w + 2, 28);
    }
    bool thumbOn(int screenIndex) const
    {
        // Only the left edge and the width are compared; the tolerance absorbs the rounding that
        // comes with dividing by 3.
        const QRectF thumb = m_control->thumbRect();
        const QRectF target = thumbTargetAt(screenIndex);
        return qAbs(thumb.left() - target.left()) < 0.01 &&
               qAbs(thumb.width() - target.width()) < 0.01;
    }
    // Leaves the button down so that a test can look at the control in mid gesture; the caller has
    // to send the release.
    void drag(QPoint from, QList<QPoint> through)
    {
        QTest::mousePress(m_view.get(), Qt::LeftButton, {}, from);
        for (QPoint point : through)
            QTest::mouseMove(m_view.get(), point);
    }

private slots:
    void init()
    {
        m_view = std::make_unique<QQuickView>();
        m_view->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        // Set up before the component is created, so that warnings raised while the QML loads are
        // collected too. It ends with `init` and does not watch the test bodies.
        QmlWarningGuard guard(*m_view->engine());
        QQmlComponent component(m_view->engine());
        component.setData(R"(
            import QtQuick
            import Tavrix.Widgets
            Item {
                width: 400; height: 200
                property var reports: []
                property bool adopt: true
                property bool mirrored: false
                property alias bar: bar
                CommonTabBar {
                    id: bar
                    x: 50; y: 80; width: 300
                    LayoutMirroring.enabled: parent.mirrored
                    values: ["rule", "global", "direct"]
                    labels: ["Rule", "Global", "Direct"]
                    selectedValue: "rule"
                    onChanged: value => {
                        parent.reports = parent.reports.concat([value])
                        if (parent.adopt) selectedValue = value
                    }
                }
            })",
                          QUrl(QStringLiteral("qrc:/tab_bar_test.qml")));
        auto *item = qobject_cast<QQuickItem *>(component.create());
        QVERIFY2(item, qPrintable(component.errorString()));
        m_view->setContent(QUrl(), &component, item);
        m_view->resize(400, 200);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        m_control = root()->findChild<SegmentedControl *>(QStringLiteral("segmentedControl"));
        QVERIFY(m_control);
        // The first layout may still be moving the thumb; each test starts only once it rests on
        // "rule".
        QTRY_VERIFY(thumbOn(0));
        QVERIFY2(guard.messages().isEmpty(), qPrintable(guard.messages().join('\n')));
    }
    void cleanup() { m_view.reset(); }

    void layoutAndHeight()
    {
        QCOMPARE(m_control->width(), 300.0);
        QVERIFY(m_control->height() >= 28);
        auto *second = m_control->findChild<QQuickItem *>(QStringLiteral("segment1"));
        QVERIFY(second);
        // One segment and one gap from the left: 298/3 + 1 = 301/3.
        QCOMPARE(second->x(), 301.0 / 3);
        QCOMPARE(second->width(), 298.0 / 3);
    }

    void tapReportsOnceAndTheOwnerMovesTheThumb()
    {
        // With `adopt` off the handler only records, so any move of the thumb would be the
        // control's own doing.
        root()->setProperty("adopt", false);
        QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, at(0)); // the selected one
        QCOMPARE(reports(), QStringList());
        QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, at(2));
        QCOMPARE(reports(), QStringList{"direct"});
        // Gives a wrong move time to show; a check straight after the click could pass too early.
        QTest::qWait(50);
        QVERIFY(thumbOn(0)); // stays until the owner passes the value
        root()->property("bar").value<QObject *>()->setProperty("selectedValue", "direct");
        // No events run between setting the value and this check, so it tells a slide from a jump.
        QVERIFY(!thumbOn(2)); // slides there
        QTRY_VERIFY(thumbOn(2));
        QCOMPARE(m_control->thumbScale(), 1.0);
    }

    void gesturesOnDisabledSegmentsDoNothing()
    {
        m_control->setDisabledValues({QStringLiteral("global")});
        QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, at(1));
        QCOMPARE(reports(), QStringList());
        // A press that begins on a disabled segment starts no gesture, so moving on to an enabled
        // segment does not pick one up.
        QTest::mousePress(m_view.get(), Qt::LeftButton, {}, at(1));
        QCOMPARE(m_control->pressedIndex(), -1);
        QTest::mouseMove(m_view.get(), at(2));
        QCOMPARE(m_control->pressedIndex(), -1);
        QTest::mouseRelease(m_view.get(), Qt::LeftButton, {}, at(2));
        QCOMPARE(reports(), QStringList());

        // Dragging the thumb over the disabled segment leaves it where it was.
        drag(at(0), {at(0, 12), at(1)});
        // The first move, 12 down, passes the drag distance while the pointer is still on segment
        // 0; the second brings it over the disabled one.
        QVERIFY(m_control->draggingThumb());
        QCOMPARE(m_control->highlightedIndex(), 0);
        QTest::mouseMove(m_view.get(), at(2));
        QCOMPARE(m_control->highlightedIndex(), 2);
        QTest::mouseRelease(m_view.get(), Qt::LeftButton, {}, at(2));
        QCOMPARE(reports(), QStringList{"direct"});
    }

    void pressAwayFromTheThumbFadesAndIsLetGoFarAway()
    {
        QTest::mousePress(m_view.get(), Qt::LeftButton, {}, at(1));
        QCOMPARE(m_control->pressedIndex(), 1);
        QVERIFY(!m_control->draggingThumb());
        auto *label = m_control->findChild<QQuickItem *>(QStringLiteral("segment1"))
                          ->findChild<QQuickItem *>(QStringLiteral("segmentLabel"));
        QTRY_COMPARE(label->opacity(), 0.2);
        QTest::mouseMove(m_view.get(), at(2)); // follows the pointer
        QCOMPARE(m_control->pressedIndex(), 2);
        // 14 + 70 = 84 from the top, which is 56 below a control 28 high.
        QTest::mouseMove(m_view.get(), at(2, 70)); // more than 50 below the control
        QCOMPARE(m_control->pressedIndex(), -1);
        QTest::mouseRelease(m_view.get(), Qt::LeftButton, {}, at(2, 70));
        QCOMPARE(reports(), QStringList());
        QTRY_COMPARE(label->opacity(), 1.0);

        // Released on a segment, the press moves the thumb there and reports it.
        drag(at(1), {at(1, 12), at(2)});
        QTest::mouseRelease(m_view.get(), Qt::LeftButton, {}, at(2));
        QCOMPARE(reports(), QStringList{"direct"});
        QTRY_VERIFY(thumbOn(2));
    }

    void thumbDragStaysInTheRowAndIgnoresTheOwner()
    {
        root()->setProperty("adopt", false);
        drag(at(0), {at(0, 12)});
        QVERIFY(m_control->draggingThumb());
        QTRY_COMPARE(m_control->thumbScale(), 0.95);
        QCOMPARE(m_control->thumbRect().left(), -1.0);          // shrinks towards the outer edge
        QTest::mouseMove(m_view.get(), at(2) + QPoint(45, 60)); // far past the end
        QCOMPARE(m_control->highlightedIndex(), 2);
        // A value from the owner during the drag is not taken.
        m_control->setSelectedValue(QStringLiteral("global"));
        QCOMPARE(m_control->highlightedIndex(), 2);
        QTest::mouseRelease(m_view.get(), Qt::LeftButton, {}, at(2) + QPoint(45, 60));
        QCOMPARE(reports(), QStringList{"direct"});
        QTRY_COMPARE(m_control->thumbScale(), 1.0);
        // It also shows that "global", set during the drag, is not applied late once the drag
        // ends.
        QTRY_VERIFY(thumbOn(2)); // where the drag left it: the owner did not adopt
        m_control->setSelectedValue(QStringLiteral("rule"));
        QTRY_VERIFY(thumbOn(0));
    }

    void holdingThePressTurnsItIntoADrag()
    {
        QTest::mousePress(m_view.get(), Qt::LeftButton, {}, at(1));
        // The wait must outlast the control's hold time, because the move of 3 that follows is too
        // short to start a drag by itself.
        QTest::qWait(600);
        QTest::mouseMove(m_view.get(), at(1, 3)); // within the tap distance
        QTest::mouseRelease(m_view.get(), Qt::LeftButton, {}, at(1, 3));
        // Ended as a drag: the thumb moved there itself and the choice was reported.
        QCOMPARE(reports(), QStringList{"global"});
        QCOMPARE(m_control->highlightedIndex(), 1);
    }

    void mirroredOrderAndNoSelection()
    {
        root()->setProperty("mirrored", true);
        QTRY_VERIFY(thumbOn(2)); // "rule", the first value, is rightmost
        // `at` counts from the left of the screen, so position 0 now holds the last value,
        // "direct".
        QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, at(0));
        QCOMPARE(reports(), QStringList{"direct"});
        // A point 1 from the left edge belongs to value index 2 when the order is mirrored.
        QCOMPARE(m_control->segmentAt(1), 2);

        m_control->setSelectedValue(QStringLiteral("none of them"));
        QVERIFY(!m_control->thumbVisible());
        // Nothing is selected now, so a click on "rule" is a change and is reported, unlike a
        // click on a selected segment.
        QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, at(2));
        QCOMPARE(reports(), (QStringList{"direct", "rule"}));
    }
};

// The class with Q_OBJECT is declared in this source file and not in a header, so its moc output
// has to be included here.
QTEST_MAIN(TestTabBar)
#include "tst_tab_bar.moc"
