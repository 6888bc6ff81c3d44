/*
 * Checks how WindowExtManager passes window events to its listeners, both by method name and from
 * an application quit event. Listeners write what they receive into a string list owned by the
 * test, so one comparison covers who was called, how often and in what order.
 */
#include "window_ext/window_ext_listener.h"
#include "window_ext/window_ext_manager.h"

#include <QCoreApplication>
#include <QtTest>

namespace {
class Listener final : public WindowExtListener {
public:
    Listener(QString name, QStringList &calls)
        : m_name(std::move(name))
        , m_calls(calls)
    {
    }
    void onShouldTerminate() override { m_calls.append(m_name + QStringLiteral(":terminate")); }
    void onTaskbarCreated() override { m_calls.append(m_name + QStringLiteral(":taskbar")); }

private:
    QString m_name;
    // Shared by reference between listeners, so the entries keep the order across them; the list
    // has to outlive each listener.
    QStringList &m_calls;
};

// Sees the quit events that get past every other filter of the application.
class QuitSpy final : public QObject {
public:
    int seen = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Quit)
            ++seen;
        // Returning false lets the event continue, so counting it does not alter its delivery.
        return false;
    }
};

void sendQuit()
{
    QEvent quit(QEvent::Quit);
    // Delivery finishes before sendEvent() returns, so the event can live on the stack and callers
    // can check results at once.
    QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
}
} // namespace

class TestWindowExt : public QObject {
    Q_OBJECT
private slots:
    void callsReachListenersInOrder_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("shouldTerminate")
            << QStringLiteral("shouldTerminate")
            << QStringList{QStringLiteral("first:terminate"), QStringLiteral("second:terminate")};
        QTest::newRow("taskbarCreated")
            << QStringLiteral("taskbarCreated")
            << QStringList{QStringLiteral("first:taskbar"), QStringLiteral("second:taskbar")};
        QTest::newRow("unknown method") << QStringLiteral("somethingElse") << QStringList{};
    }

    void callsReachListenersInOrder()
    {
        QFETCH(QString, method);
        QFETCH(QStringList, calls);
        QStringList received;
        Listener first(QStringLiteral("first"), received);
        Listener second(QStringLiteral("second"), received);
        Listener removed(QStringLiteral("removed"), received);
        WindowExtManager manager;
        manager.addListener(&first);
        // Registered between the other two, so its removal must leave their order intact; a call
        // still reaching it would add a "removed:" entry and fail the comparison.
        manager.addListener(&removed);
        manager.addListener(&second);
        manager.removeListener(&removed);
        manager.handleMethodCall(method);
        QCOMPARE(received, calls);
    }

    void aQuitRequestBecomesShouldTerminate()
    {
        QuitSpy spy;
        // Qt runs the most recently installed filter first, so the spy goes in before attach().
        QCoreApplication::instance()->installEventFilter(&spy);
        QStringList received;
        Listener listener(QStringLiteral("app"), received);
        WindowExtManager manager;
        manager.attach(QCoreApplication::instance());

        // Nobody listens yet: the quit goes through as usual.
        sendQuit();
        QCOMPARE(spy.seen, 1);
        QVERIFY(received.isEmpty());

        manager.addListener(&listener);
        sendQuit();
        QCOMPARE(received, QStringList{QStringLiteral("app:terminate")});
        // The count is cumulative: still 1 means the second quit never reached the spy.
        QCOMPARE(spy.seen, 1);
        QCoreApplication::instance()->removeEventFilter(&spy);
    }
};

QTEST_GUILESS_MAIN(TestWindowExt)
#include "tst_window_ext.moc"
