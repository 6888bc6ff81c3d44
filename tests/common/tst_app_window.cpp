#include "common/async/timings.h"
#include "common/base/common_print.h"
#include "common/desktop/app_window.h"
#include "common/desktop/render.h"
#include "common/desktop/user_activity_filter.h"

#include <QQuickWindow>
#include <QSGSimpleRectNode>
#include <QtTest>

#include <stdexcept>

namespace {
constexpr std::chrono::milliseconds kPauseDelay{100};

// Lets the window draw its first frames before a test looks at frame production.
void showAndSettle(QQuickWindow &window)
{
    QSignalSpy frames(&window, &QQuickWindow::frameSwapped);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(frames.size() > 0);
}

// A coloured box: what a window shows.
class Box : public QQuickItem {
public:
    explicit Box(QQuickItem *parent)
        : QQuickItem(parent)
    {
        setFlag(ItemHasContents);
    }
    void setColor(const QColor &color)
    {
        m_color = color;
        update();
    }

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override
    {
        auto *node = static_cast<QSGSimpleRectNode *>(old);
        if (!node)
            node = new QSGSimpleRectNode;
        node->setRect(boundingRect());
        node->setColor(m_color);
        return node;
    }

private:
    QColor m_color = Qt::blue;
};
} // namespace

class TestAppWindow : public QObject {
    Q_OBJECT
private slots:
    void initSetsSizeTitleAndLock_data()
    {
        QTest::addColumn<WindowInitOptions>("options");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("resizable");
        QTest::newRow("saved size") << WindowInitOptions{900, 640, false, QStringLiteral("Tavrix")}
                                    << QSize(900, 640) << QStringLiteral("Tavrix") << true;
        QTest::newRow("too small, no name") << WindowInitOptions{200.4, 120, false, QString()}
                                            << QSize(380, 400) << QStringLiteral("App") << true;
        QTest::newRow("locked") << WindowInitOptions{800, 600, true, QStringLiteral("Tavrix")}
                                << QSize(800, 600) << QStringLiteral("Tavrix") << false;
    }

    void initSetsSizeTitleAndLock()
    {
        QFETCH(WindowInitOptions, options);
        QFETCH(QSize, size);
        QFETCH(QString, title);
        QFETCH(bool, resizable);
        QQuickWindow quickWindow;
        AppWindow window(&quickWindow, nullptr);
        window.init(options);
        QCOMPARE(quickWindow.size(), size);
        QCOMPARE(quickWindow.title(), title);
        QVERIFY(!window.isVisible());
        if (resizable) {
            QCOMPARE(quickWindow.minimumSize(), AppWindow::minimumSize);
        } else {
            QCOMPARE(quickWindow.minimumSize(), size);
            QCOMPARE(quickWindow.maximumSize(), size);
        }
    }

    void closingOnlyAsks()
    {
        QQuickWindow quickWindow;
        AppWindow window(&quickWindow, nullptr);
        window.init({800, 600, false, QStringLiteral("Tavrix")});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&quickWindow));
        QSignalSpy closeRequested(&window, &AppWindow::closeRequested);
        quickWindow.close();
        QTRY_COMPARE(closeRequested.size(), 1);
        QVERIFY(window.isVisible());
    }

    void closeDestroysTheTrayThenExits_data()
    {
        QTest::addColumn<bool>("trayFails");
        QTest::addColumn<QString>("logLine");
        QTest::newRow("tray destroyed")
            << false << QStringLiteral("[APP] The tray icon has been destroyed.");
        QTest::newRow("tray fails")
            << true << QStringLiteral("[APP] Failed to destroy the tray icon: gone already");
    }

    void closeDestroysTheTrayThenExits()
    {
        QFETCH(bool, trayFails);
        QFETCH(QString, logLine);
        QStringList lines;
        CommonPrint::setSink([&lines](const QString &line) { lines.append(line); });
        QStringList steps;
        QQuickWindow quickWindow;
        AppWindow window(&quickWindow, nullptr);
        window.setTrayDestroyer([&] {
            steps.append(QStringLiteral("tray"));
            if (trayFails)
                throw std::runtime_error("gone already");
        });
        window.setProcessExit([&](int code) { steps.append(QStringLiteral("exit %1").arg(code)); });
        window.close();
        CommonPrint::setSink({});
        QCOMPARE(steps, (QStringList{QStringLiteral("tray"), QStringLiteral("exit 0")}));
        QCOMPARE(lines, QStringList{logLine});
    }

    // A paused window still draws what changes, at once, but lets a running animation draw
    // only one frame per gap; resuming draws freely again.
    void pauseDrawsChangesButHoldsAnimationFrames()
    {
        ScopedTimings timings([] {
            Timings t = Timings::current();
            t.renderPausedFrame = std::chrono::milliseconds(400);
            return t;
        }());
        QQuickWindow quickWindow;
        quickWindow.resize(400, 400);
        auto *box = new Box(quickWindow.contentItem());
        box->setSize({100, 100});
        Render render(&quickWindow, kPauseDelay);
        showAndSettle(quickWindow);

        render.pause();
        QVERIFY(render.isPausePending());
        QVERIFY(!render.isPaused());
        QTRY_VERIFY(render.isPaused());
        QTest::qWait(450);

        // What the window shows changes (a new text, a notice, the login page): drawn at once.
        QSignalSpy frames(&quickWindow, &QQuickWindow::frameSwapped);
        box->setColor(Qt::red);
        QTRY_VERIFY_WITH_TIMEOUT(frames.size() > 0, 300);

        // An animation asks for a frame all the time: it gets one per gap.
        frames.clear();
        QTimer animation;
        animation.setInterval(10);
        connect(&animation, &QTimer::timeout, box, [box] { box->setX(int(box->x() + 1) % 300); });
        animation.start();
        QTest::qWait(1000);
        QVERIFY2(frames.size() >= 1 && frames.size() <= 3,
                 qPrintable(QString::number(frames.size())));

        render.resume();
        QVERIFY(!render.isPaused());
        frames.clear();
        QTest::qWait(300);
        QVERIFY2(frames.size() > 5, qPrintable(QString::number(frames.size())));
    }

    // Out of sight, a paused window draws nothing, changes included; back in sight it draws
    // what it now shows at once.
    void pausedWindowOutOfSightDrawsOnItsReturn_data()
    {
        QTest::addColumn<bool>("minimise");
        QTest::newRow("minimised") << true;
        QTest::newRow("hidden") << false;
    }

    void pausedWindowOutOfSightDrawsOnItsReturn()
    {
        QFETCH(bool, minimise);
        QQuickWindow quickWindow;
        quickWindow.resize(400, 400);
        auto *box = new Box(quickWindow.contentItem());
        box->setSize({100, 100});
        Render render(&quickWindow, kPauseDelay);
        showAndSettle(quickWindow);
        render.pause();
        QTRY_VERIFY(render.isPaused());
        if (minimise)
            quickWindow.setWindowState(Qt::WindowMinimized);
        else
            quickWindow.hide();

        QSignalSpy frames(&quickWindow, &QQuickWindow::frameSwapped);
        box->setColor(Qt::red);
        QTest::qWait(300);
        QCOMPARE(frames.size(), 0);

        if (minimise)
            quickWindow.setWindowState(Qt::WindowNoState);
        else
            quickWindow.show();
        QTRY_VERIFY(frames.size() > 0);
        QVERIFY(render.isPaused());
    }

    // A paused window comes back for whoever uses it: the pointer, and the keyboard alone.
    void userActivityResumesFrames_data()
    {
        QTest::addColumn<int>("input");
        QTest::newRow("key press") << 0;
        QTest::newRow("pointer move") << 1;
        QTest::newRow("wheel") << 2;
    }
    void userActivityResumesFrames()
    {
        QFETCH(int, input);
        QQuickWindow quickWindow;
        quickWindow.resize(400, 400);
        Render render(&quickWindow, kPauseDelay);
        int activity = 0;
        quickWindow.installEventFilter(new UserActivityFilter(
            [&] {
                ++activity;
                render.active();
            },
            &quickWindow));
        showAndSettle(quickWindow);
        render.pause();
        QTRY_VERIFY(render.isPaused());
        activity = 0;

        QSignalSpy frames(&quickWindow, &QQuickWindow::frameSwapped);
        const QPoint centre(200, 200);
        switch (input) {
        case 0:
            QTest::keyClick(&quickWindow, Qt::Key_A);
            break;
        case 1:
            QTest::mouseMove(&quickWindow, centre);
            break;
        case 2: {
            QWheelEvent wheel(centre, quickWindow.mapToGlobal(centre), QPoint(), QPoint(0, 120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(&quickWindow, &wheel);
            break;
        }
        }
        QVERIFY(activity > 0);
        QVERIFY(!render.isPaused());
        quickWindow.update();
        QTRY_VERIFY(frames.size() > 0);
    }

    void hideThenShowWithinTheDelayNeverPauses()
    {
        QQuickWindow quickWindow;
        Render render(&quickWindow, kPauseDelay);
        AppWindow window(&quickWindow, &render);
        window.init({500, 500, false, {}});
        window.setTrayAvailable([] { return true; });
        QSignalSpy paused(&render, &Render::pausedChanged);

        window.show();
        window.hide();
        QVERIFY(render.isPausePending());
        QVERIFY(!window.isVisible());
        window.show();
        QVERIFY(!render.isPausePending());
        QTest::qWait(2 * kPauseDelay.count());
        QCOMPARE(paused.size(), 0);

        // A pending pause keeps its time: pausing again does not push it back.
        render.pause();
        QTest::qWait(kPauseDelay.count() / 2);
        render.pause();
        QTRY_VERIFY_WITH_TIMEOUT(render.isPaused(), static_cast<int>(kPauseDelay.count()));

        render.active();
        QVERIFY(!render.isPaused());
        QVERIFY(render.isPausePending());
    }

    // Hiding takes the window away only where a tray can bring it back; without one it goes
    // to the taskbar, minimised. Showing brings it back either way.
    void hidingMinimisesWithoutATray_data()
    {
        QTest::addColumn<bool>("trayHost");
        QTest::newRow("tray host") << true;
        QTest::newRow("no tray host") << false;
    }

    void hidingMinimisesWithoutATray()
    {
        QFETCH(bool, trayHost);
        QQuickWindow quickWindow;
        AppWindow window(&quickWindow, nullptr);
        window.setTrayAvailable([trayHost] { return trayHost; });
        window.init({500, 500, false, {}});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&quickWindow));

        window.hide();
        QVERIFY(!window.isVisible());
        QCOMPARE(quickWindow.isVisible(), !trayHost);
        QCOMPARE(quickWindow.windowStates().testFlag(Qt::WindowMinimized), !trayHost);

        window.show();
        QVERIFY(window.isVisible());
        QVERIFY(quickWindow.isVisible());
        QVERIFY(!quickWindow.windowStates().testFlag(Qt::WindowMinimized));
    }
};

QTEST_MAIN(TestAppWindow)
#include "tst_app_window.moc"
