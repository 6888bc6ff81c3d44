/*
 * Exercises the navigator's stack of routes, its back handling and back-block count, and the
 * search and keyword state of the scaffold, with no window. The route tests share one path: a show
 * call puts a route on the stack, a close, dismiss, pop or back acts on it, and the outcome is
 * read from the depth, the signals or the awaited result. Some effects arrive only once the event
 * loop turns, so those checks assert the old state first and then wait for the new one.
 */
#include "support/run_task.h"
#include "widgets/navigation/back_block_hold.h"
#include "widgets/navigation/common_scaffold_state.h"
#include "widgets/navigation/navigator.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

class TestNavigator : public QObject {
    Q_OBJECT

private slots:
    void dialogValueReachesTheAwaitingCoroutine()
    {
        Navigator navigator(nullptr);
        Route *route = navigator.showDialog(nullptr, QUrl(), {});
        // Queued before runTask starts, so the close arrives while the coroutine is already
        // waiting on the route.
        QTimer::singleShot(0, &navigator, [&] { navigator.close(route, QStringLiteral("7890")); });
        const auto value = runTask(Navigator::result(route));
        QCOMPARE(value, std::optional<QVariant>(QStringLiteral("7890")));
        QCOMPARE(navigator.depth(), 0);

        Route *dismissed = navigator.showDialog(nullptr, QUrl(), {});
        // Without a guard maybePop ends the route with no value, and the awaiting side sees
        // nullopt, not an empty QVariant.
        QTimer::singleShot(0, &navigator, [&] { navigator.maybePop(dismissed); });
        QCOMPARE(runTask(Navigator::result(dismissed)), std::nullopt);
    }

    void routesLeftOpenEndWithTheirNavigator()
    {
        auto navigator = std::make_unique<Navigator>(nullptr);
        Route *route = navigator->showDialog(nullptr, QUrl(), {});
        // Nothing else ends this route: the await has to resume because the navigator is destroyed
        // under it, or runTask would have nothing to return.
        QTimer::singleShot(0, [&] { navigator.reset(); });
        QCOMPARE(runTask(Navigator::result(route)), std::nullopt);
    }

    void vetoedPopStays()
    {
        Navigator navigator(nullptr);
        Route *route = navigator.showExtend(nullptr, QUrl(), {}, {});
        QSignalSpy attempted(route, &Route::popAttempted);
        QSignalSpy done(route, &Route::done);
        route->addGuard();

        QVERIFY(!navigator.maybePop(route));
        navigator.back();
        // One attempt from maybePop and one from back. A guarded route reports each and stays on
        // the stack.
        QCOMPARE(attempted.size(), 2);
        QCOMPARE(navigator.depth(), 1);
        QCOMPARE(done.size(), 0);

        // The route's own closing action is not a pop attempt.
        route->removeGuard();
        QVERIFY(navigator.maybePop(route));
        QCOMPARE(navigator.depth(), 0);
        QCOMPARE(done.size(), 1);
        QCOMPARE(done.first().at(1).toBool(), false);
    }

    void backActsOnTheTopRouteThenTheApplication()
    {
        Navigator navigator(nullptr);
        QSignalSpy exit(&navigator, &Navigator::backOrExitRequested);
        Route *sheet = navigator.showSheet(nullptr, QUrl(), {}, {});
        Route *dialog = navigator.showDialog(nullptr, QUrl(), {});
        navigator.back();
        QVERIFY(dialog->finished());
        QVERIFY(!sheet->finished());
        navigator.back();
        QVERIFY(sheet->finished());
        // Each back took one route, the dialog first and then the sheet. The exit request is for a
        // back that finds no route left to close.
        QCOMPARE(exit.size(), 0);

        // At the root a guard (a page that is searching) takes the back first.
        QSignalSpy rootAttempted(navigator.rootRoute(), &Route::popAttempted);
        navigator.rootRoute()->addGuard();
        navigator.back();
        QCOMPARE(rootAttempted.size(), 1);
        QCOMPARE(exit.size(), 0);
        navigator.rootRoute()->removeGuard();

        // A raised block swallows the back at the root, so no exit is requested until it is
        // released.
        navigator.backBlock();
        navigator.back();
        QCOMPARE(exit.size(), 0);
        navigator.unBackBlock();
        navigator.back();
        QCOMPARE(exit.size(), 1);
    }

    void closingAClosedRouteDoesNothing()
    {
        Navigator navigator(nullptr);
        Route *first = navigator.showDialog(nullptr, QUrl(), {});
        QPointer<Route> kept = first;
        // The hold keeps the Route object alive after it leaves the stack, so the late calls below
        // still have a valid pointer to pass.
        first->hold();
        navigator.dismiss(first);
        Route *second = navigator.showDialog(nullptr, QUrl(), {});
        // An answer that arrives after the route went does not pop the one now on top.
        navigator.close(first, 1);
        QVERIFY(!navigator.maybePop(first));
        QCOMPARE(navigator.depth(), 1);
        QVERIFY(!second->finished());
        // The late value 1 was not stored on the dismissed route either.
        QVERIFY(!kept->hasValue());
        kept->release();
        // Releasing the last hold lets the object go, possibly only when the event loop runs,
        // hence the wait on the QPointer.
        QTRY_VERIFY(kept.isNull());
    }

    void backBlockCountsNestedHolds()
    {
        Navigator navigator(nullptr);
        QSignalSpy changed(&navigator, &Navigator::backBlockedChanged);
        auto first = std::make_unique<BackBlockHold>(&navigator, nullptr);
        auto second = std::make_unique<BackBlockHold>(&navigator, nullptr);
        // Called by hand because no QML engine creates these objects here. The hold starts to
        // count from this call on.
        first->componentComplete();
        second->componentComplete();
        // Raised after the current work, not at once.
        QVERIFY(!navigator.backBlocked());
        QTRY_VERIFY(navigator.backBlocked());

        first.reset();
        // The state is already true, so a QTRY check would pass at once. Waiting first gives a
        // wrongly dropped block time to show.
        QTest::qWait(1);
        QCoreApplication::processEvents();
        QVERIFY(navigator.backBlocked()); // the second view still blocks
        second.reset();
        QTRY_VERIFY(!navigator.backBlocked());
        // The count went 0, 1, 2, 1, 0, and only leaving zero and returning to it are signalled.
        QCOMPARE(changed.size(), 2);

        // A hold made and dropped within one frame leaves nothing behind.
        auto brief = std::make_unique<BackBlockHold>(&navigator, nullptr);
        brief->componentComplete();
        // Dropped before its deferred raise has run, so that raise must not happen afterwards.
        brief.reset();
        QTest::qWait(1);
        QCoreApplication::processEvents();
        QVERIFY(!navigator.backBlocked());
        // Has to be registered before the call that warns. The test also fails if the warning
        // never comes.
        QTest::ignoreMessage(QtWarningMsg, "back block released more often than raised");
        navigator.unBackBlock(); // an extra release does not go below zero
        navigator.backBlock();
        // Had the extra release taken the count to -1, this raise would only bring it back to 0
        // and nothing would be blocked.
        QVERIFY(navigator.backBlocked());
    }

    void scaffoldSearchTransitions_data()
    {
        // Each row gives the steps to run on a fresh searchable state, then the expected mode, the
        // text left over and every text the search signal reported, in order.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("searching");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("reported");
        using L = QStringList;
        QTest::newRow("search button reports nothing") << L{"enter"} << true << "" << L{};
        QTest::newRow("typing reports the whole text")
            << L{"enter", "type:ab", "type:abc"} << true << "abc" << L{"ab", "abc"};
        QTest::newRow("close with text empties and stays")
            << L{"enter", "type:x", "close"} << true << "" << L{"x", ""};
        QTest::newRow("close again leaves without a report")
            << L{"enter", "type:x", "close", "close"} << false << "" << L{"x", ""};
        QTest::newRow("close on an empty field leaves")
            << L{"enter", "close"} << false << "" << L{};
        QTest::newRow("back arrow empties once and leaves")
            << L{"enter", "type:x", "exit"} << false << "" << L{"x", ""};
        // Close and exit differ on an empty field: close leaves silently, exit still reports the
        // empty text.
        QTest::newRow("back arrow on an empty field still reports")
            << L{"enter", "exit"} << false << "" << L{""};
        QTest::newRow("no longer searchable leaves, text kept")
            << L{"enter", "type:x", "unsearchable"} << false << "x" << L{"x"};
        QTest::newRow("not searchable never enters")
            << L{"unsearchable", "enter"} << false << "" << L{};
    }

    void scaffoldSearchTransitions()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, searching);
        QFETCH(QString, text);
        QFETCH(QStringList, reported);
        CommonScaffoldState state;
        state.setSearchable(true);
        QStringList heard;
        connect(&state, &CommonScaffoldState::search, this,
                [&heard](const QString &t) { heard << t; });
        // A "type:" step sets the whole text instead of appending, so "type:ab" then "type:abc"
        // ends as "abc". A word that matches no branch does nothing.
        for (const QString &step : steps) {
            if (step == QLatin1String("enter"))
                state.enterSearch();
            else if (step == QLatin1String("close"))
                state.clear();
            else if (step == QLatin1String("exit"))
                state.exitSearch();
            else if (step == QLatin1String("unsearchable"))
                state.setSearchable(false);
            else if (step.startsWith(QLatin1String("type:")))
                state.setText(step.mid(5));
        }
        QCOMPARE(state.searching(), searching);
        QCOMPARE(state.text(), text);
        QCOMPARE(heard, reported);
    }

    void keywords()
    {
        CommonScaffoldState state;
        QSignalSpy changed(&state, &CommonScaffoldState::keywordsChanged);
        QSignalSpy updated(&state, &CommonScaffoldState::keywordsUpdated);
        // Waiting for this first report gives the later counts a fixed base of 1.
        QTRY_COMPARE(updated.size(), 1); // the empty list, once at the start
        state.addKeyword(QStringLiteral("x"));
        state.addKeyword(QStringLiteral("y"));
        state.addKeyword(QStringLiteral("x")); // already there: no change
        state.addKeyword(QStringLiteral("X")); // exact texts: another keyword
        // Four adds but three changes, since the second "x" is ignored.
        QCOMPARE(changed.size(), 3);
        QCOMPARE(state.keywords(), QStringList({"x", "y", "X"}));
        QCOMPARE(updated.size(), 1); // handed over after the current work
        // The three changes are handed over as one report with the final list.
        QTRY_COMPARE(updated.size(), 2);
        QCOMPARE(updated.last().first().toStringList(), QStringList({"x", "y", "X"}));

        state.deleteKeyword(QStringLiteral("x"));
        state.deleteKeyword(QStringLiteral("z"));
        QCOMPARE(state.keywords(), QStringList({"y", "X"}));
        // One more than before: deleting "z", which is not in the list, signals nothing.
        QCOMPARE(changed.size(), 4);
        QTRY_COMPARE(updated.size(), 3);
    }
};

// Runs with a QCoreApplication only, which supplies the event loop that the timers and deferred
// reports need.
QTEST_GUILESS_MAIN(TestNavigator)
#include "tst_navigator.moc"
