#include "common/async/timings.h"
#include "common/base/common_print.h"
#include "common/desktop/app_window.h"
#include "common/desktop/render.h"
#include "common/desktop/user_activity_filter.h"

#include <QElapsedTimer>
#include <QQuickWindow>
#include <QSGSimpleRectNode>
#include <QtTest>

#include <stdexcept>

namespace {
constexpr std::chrono::milliseconds kPauseDelay{100};
// The least time between two frames of a paused window, in the test that looks at it.
constexpr qint64 kGap = 500;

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

// Counts a window's update requests, each of which starts a frame. Event filters see an event
// in the reverse order of their installation: one installed before the window's Render sees only
// the requests that Render lets through, one installed after it sees every request.
class UpdateRequests : public QObject {
public:
    explicit UpdateRequests(QWindow *window)
    {
        m_clock.start();
        window->installEventFilter(this);
    }
    int count = 0;
    // For each request seen: the test's clock, and how many the filter `every` had seen.
    QList<qint64> times;
    QList<int> asOfEvery;
    const UpdateRequests *every = nullptr;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::UpdateRequest) {
            ++count;
            times << m_clock.elapsed();
            asOfEvery << (every ? every->count : 0);
        }
        return false;
    }

private:
    QElapsedTimer m_clock;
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
    // only one frame per gap; resuming draws freely again. Proved by which update requests
    // Render lets through, not by how many frames fit in a stretch of time.
    void pauseDrawsChangesButHoldsAnimationFrames()
    {
        ScopedTimings timings([] {
            Timings t = Timings::current();
            t.renderPausedFrame = std::chrono::milliseconds(kGap);
            return t;
        }());
        QQuickWindow quickWindow;
        quickWindow.resize(400, 400);
        auto *box = new Box(quickWindow.contentItem());
        box->setSize({100, 100});
        UpdateRequests drawn(&quickWindow);
        Render render(&quickWindow, kPauseDelay);
        const UpdateRequests asked(&quickWindow);
        drawn.every = &asked;
        showAndSettle(quickWindow);

        render.pause();
        QVERIFY(render.isPausePending());
        QVERIFY(!render.isPaused());
        QTRY_VERIFY(render.isPaused());
        QTest::qWait(kGap + 50); // at least a gap since the last frame

        // What the window shows changes (a new text, a notice, the login page): the first
        // request after it is let through, and drawn.
        const int askedBefore = asked.count;
        QSignalSpy frames(&quickWindow, &QQuickWindow::frameSwapped);
        box->setColor(Qt::red);
        QTRY_VERIFY(asked.count > askedBefore);
        QCOMPARE(drawn.asOfEvery.last(), askedBefore + 1);
        QTRY_VERIFY(frames.size() > 0);

        // An animation asks for a frame all the time: it gets one per gap, the others held.
        const int askedAtStart = asked.count;
        const qsizetype drawnAtStart = drawn.times.size();
        QTimer animation;
        animation.setInterval(10);
        connect(&animation, &QTimer::timeout, box, [box] { box->setX(int(box->x() + 1) % 300); });
        animation.start();
        QTRY_VERIFY_WITH_TIMEOUT(drawn.times.size() >= drawnAtStart + 3, 30000);
        animation.stop();
        QVERIFY(asked.count - askedAtStart > 3);
        // Since the change's frame, every frame came a gap after the one before (with room for
        // the test's own clock, read a moment after Render's).
        for (qsizetype i = drawnAtStart; i < drawn.times.size(); ++i) {
            const qint64 apart = drawn.times[i] - drawn.times[i - 1];
            QVERIFY2(apart >= kGap - kGap / 4, qPrintable(QString::number(apart)));
        }

        // Resumed, every request is let through and drawn.
        const int askedAtResume = asked.count;
        const int drawnAtResume = drawn.count;
        render.resume();
        QVERIFY(!render.isPaused());
        frames.clear();
        animation.start();
        QTRY_VERIFY_WITH_TIMEOUT(frames.size() > 5, 30000);
        animation.stop();
        QVERIFY(asked.count - askedAtResume > 5);
        QCOMPARE(drawn.count - drawnAtResume, asked.count - askedAtResume);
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

        // A pending pause keeps its time: pausing again half-way does not push it back. Timers
        // that are due fire in the order they fall due, even on a late turn of the event loop:
        // the pause comes before a mark set a quarter of the delay past its time, which a pause
        // pushed back to the second call would come after.
        QStringList order;
        connect(&render, &Render::pausedChanged, this, [&order](bool on) {
            if (on)
                order << QStringLiteral("paused");
        });
        render.pause();
        QTimer::singleShot(kPauseDelay / 2, Qt::PreciseTimer, this, [&] {
            render.pause();
            order << QStringLiteral("paused again");
        });
        QTimer::singleShot(kPauseDelay * 5 / 4, Qt::PreciseTimer, this,
                           [&order] { order << QStringLiteral("mark"); });
        QTRY_COMPARE_WITH_TIMEOUT(order.size(), 3, 10000);
        QCOMPARE(order, (QStringList{QStringLiteral("paused again"), QStringLiteral("paused"),
                                     QStringLiteral("mark")}));
        QVERIFY(render.isPaused());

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
