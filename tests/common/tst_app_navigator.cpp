/*
 * Plays the user interface's side of AppNavigator: a test opens a page or message, picks the
 * request id from the emitted signal and answers it with finish(). The results arrive in then()
 * callbacks that write to local variables. No test runs an event loop, so signals and callbacks
 * have to come synchronously, before the next check.
 */
#include "common/desktop/app_navigator.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <optional>

class TestAppNavigator : public QObject {
    Q_OBJECT
private slots:
    void pageRequestCompletesWithTheFirstAnswer()
    {
        AppNavigator navigator;
        QSignalSpy requested(&navigator, &AppNavigator::pageRequested);
        QSignalSpy finished(&navigator, &AppNavigator::requestFinished);
        std::optional<QVariant> result;
        navigator.openPage(QStringLiteral("profiles"), {{QStringLiteral("id"), 7}})
            .then([&result](const QVariant &value) { result = value; });

        QCOMPARE(requested.size(), 1);
        // The signal carries the id first, then the page name and its arguments; the id is what
        // ties an answer to its request.
        const int id = requested.first().at(0).toInt();
        QCOMPARE(requested.first().at(1).toString(), QStringLiteral("profiles"));
        QCOMPARE(requested.first().at(2).toMap().value(QStringLiteral("id")).toInt(), 7);
        QCOMPARE(navigator.pendingCount(), 1);
        QVERIFY(!result);

        // Any id other than the pending one will do; the request must stay open after it.
        navigator.finish(id + 100, QStringLiteral("stranger")); // unknown: ignored
        QVERIFY(!result);
        navigator.finish(id, QStringLiteral("chosen"));
        QCOMPARE(result, std::optional<QVariant>(QStringLiteral("chosen")));
        navigator.finish(id, QStringLiteral("late")); // answered already: ignored
        QCOMPARE(result, std::optional<QVariant>(QStringLiteral("chosen")));
        // Three calls to finish(), but just the one that answered the open request is announced.
        QCOMPARE(finished.size(), 1);
        QCOMPARE(navigator.pendingCount(), 0);
    }

    // A message of megabytes reaches the dialog cut to its start, with its length said.
    void hugeMessageReachesTheDialogBounded()
    {
        AppNavigator navigator;
        QString shown;
        connect(&navigator, &AppNavigator::messageRequested, &navigator,
                [&](int id, const QString &message) {
                    shown = message;
                    // Answers at once, so no request is left open when the navigator is destroyed.
                    navigator.finish(id, true);
                });
        // 16 << 20 is 16777216 characters, the number the shortened text must still name at its
        // end.
        navigator.showMessage(QString(16 << 20, QLatin1Char('e')), QStringLiteral("Tip"));
        QVERIFY2(shown.size() < 8192, qPrintable(QString::number(shown.size())));
        QVERIFY(shown.endsWith(QStringLiteral("16777216 characters in all)")));
    }

    // An interface that answers while handling the request (a page that closes at once) is heard.
    void answerGivenWhileRequestingIsKept()
    {
        AppNavigator navigator;
        // The slot takes just the id and leaves out the signal's other arguments, which Qt allows.
        // finish() runs inside the signal's emission, so the navigator must already know the
        // request when it emits.
        connect(&navigator, &AppNavigator::pageRequested, &navigator,
                [&navigator](int id) { navigator.finish(id, 42); });
        std::optional<QVariant> result;
        navigator.openPage(QStringLiteral("x")).then([&result](const QVariant &value) {
            result = value;
        });
        QCOMPARE(result, std::optional<QVariant>(42));
    }

    // An answer has three outcomes: true, false, and an invalid QVariant, which must become an
    // empty optional and not false.
    void messageAnswers_data()
    {
        QTest::addColumn<QVariant>("answer");
        QTest::addColumn<std::optional<bool>>("expected");
        QTest::newRow("confirmed") << QVariant(true) << std::optional<bool>(true);
        QTest::newRow("cancelled") << QVariant(false) << std::optional<bool>(false);
        QTest::newRow("dismissed") << QVariant() << std::optional<bool>();
    }

    void messageAnswers()
    {
        QFETCH(QVariant, answer);
        QFETCH(std::optional<bool>, expected);
        AppNavigator navigator;
        QSignalSpy requested(&navigator, &AppNavigator::messageRequested);
        // Needed beside the result: in the "dismissed" row an empty optional is both the starting
        // value and the expected one, so the result alone would not show that the callback ran.
        bool done = false;
        std::optional<bool> result;
        navigator.showMessage(QStringLiteral("Clear the cache?"), QStringLiteral("Tip"))
            .then([&](std::optional<bool> value) {
                done = true;
                result = value;
            });
        QCOMPARE(requested.size(), 1);
        QCOMPARE(requested.first().at(1).toString(), QStringLiteral("Clear the cache?"));
        QCOMPARE(requested.first().at(2).toString(), QStringLiteral("Tip"));
        // No further text was passed to showMessage(), so the fourth argument arrives empty.
        QCOMPARE(requested.first().at(3).toString(), QString());
        navigator.finish(requested.first().at(0).toInt(), answer);
        QVERIFY(done);
        QCOMPARE(result, expected);
    }

    // Requests still open when the navigator goes complete with nothing instead of hanging.
    void destroyedNavigatorCompletesOpenRequests()
    {
        // Held by pointer so that the test can destroy it while both requests are open.
        auto navigator = std::make_unique<AppNavigator>();
        bool pageDone = false;
        bool messageDone = false;
        // Starts as true, so the empty value checked at the end must have been written by the
        // callback.
        std::optional<bool> message = true;
        navigator->openPage(QStringLiteral("a")).then([&](const QVariant &value) {
            // Becomes true only if the callback runs and gets an invalid value.
            pageDone = !value.isValid();
        });
        navigator->showMessage(QStringLiteral("b")).then([&](std::optional<bool> value) {
            messageDone = true;
            message = value;
        });
        // The callbacks run during this call, while the locals they refer to still exist.
        navigator.reset();
        QVERIFY(pageDone);
        QVERIFY(messageDone);
        QVERIFY(!message);
    }
};

QTEST_GUILESS_MAIN(TestAppNavigator)
#include "tst_app_navigator.moc"
