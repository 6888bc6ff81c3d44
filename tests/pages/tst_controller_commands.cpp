// The screens' operations before the controller exists, and the panel import they hand a login.

#include "app/controller_commands.h"
#include "cells/app_state_cells.h"
#include "common/profiles/panel_subscription.h"
#include "state/state.h"
#include "support/run_task.h"

#include <QtTest>

#include <optional>
#include <stdexcept>
#include <vector>

class TestControllerCommands : public QObject {
    Q_OBJECT

private slots:
    // Until the controller is made, an operation run through the commands does not run and
    // reports that it did not.
    void withoutControllerNothingRuns()
    {
        GlobalState state;
        AppStateCells app(state);
        ControllerCommands commands([] { return nullptr; }, *app.logs());
        bool ran = false;
        QVERIFY(!runTask(commands.safeRun([&ran]() -> QCoro::Task<> {
            ran = true;
            co_return;
        })));
        QVERIFY(!ran);
        QVERIFY(!runTask(commands.restartCore()));
        QVERIFY(!runTask(commands.exportLogs(QStringLiteral("/nonexistent/logs.txt"))));
    }

    void importSubscription_data()
    {
        QTest::addColumn<bool>("withImport");
        QTest::addColumn<bool>("panelHasSubscription");
        QTest::addColumn<bool>("imported");
        QTest::newRow("no import") << false << true << false;
        QTest::newRow("imported") << true << true << true;
        QTest::newRow("panel without subscription") << true << false << false;
    }

    // A login's import goes to the application's panel import, which stores and applies the
    // panel's profile; without one, or when the panel has no subscription, it reports failure.
    void importSubscription()
    {
        QFETCH(bool, withImport);
        QFETCH(bool, panelHasSubscription);
        QFETCH(bool, imported);
        std::vector<Profile> applied;
        PanelSubscriptionImport import({
            .subscribeUrl = [panelHasSubscription]() -> QCoro::Task<std::optional<QString>> {
                std::optional<QString> url;
                if (panelHasSubscription)
                    url = QStringLiteral("http://127.0.0.1:9/subscription");
                co_return url;
            },
            .updateProfile = [](Profile profile, std::shared_ptr<CancelToken>)
                -> QCoro::Task<Profile> { co_return profile; },
            .profiles = [&applied] { return applied; },
            .addProfileAndApply = [&applied](Profile profile) -> QCoro::Task<> {
                applied.push_back(std::move(profile));
                co_return;
            },
        });
        GlobalState state;
        AppStateCells app(state);
        ControllerCommands commands([] { return nullptr; }, *app.logs(),
                                    withImport ? &import : nullptr);
        const SubscriptionImport outcome = runTask(commands.importSubscription());
        QCOMPARE(outcome.imported, imported);
        QCOMPARE(outcome.failure.isEmpty(), imported);
        QCOMPARE(applied.size(), std::size_t(imported ? 1 : 0));
        if (imported) {
            QCOMPARE(applied.front().id, kPanelSubscriptionProfileId);
            QCOMPARE(applied.front().url, QStringLiteral("http://127.0.0.1:9/subscription"));
        }
    }
};

QTEST_MAIN(TestControllerCommands)
#include "tst_controller_commands.moc"
