#pragma once

// The stand-in core started through the application's core link in a folder of its own, with
// a journal of the actions it receives; and the quiet stand-ins of what the controller needs
// around it (a platform that does nothing, a validator that takes everything), for tests that
// build the controller over the real core without the rest of the application.

#include "clash/clash_message.h"
#include "clash/clash_service.h"
#include "common/async/timings.h"
#include "common/profiles/profile_operations.h"
#include "controller/controller_platform.h"
#include "support/core_journal.h"
#include "support/run_task.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Runs a task to its end and drops its value; a failure is thrown on. The wait only bounds a
// task that would never end: a live core on a loaded machine may take many seconds.
template <typename T> void runToEnd(QCoro::Task<T> task)
{
    runTask(
        [](QCoro::Task<T> inner) -> QCoro::Task<bool> {
            co_await std::move(inner);
            co_return true;
        }(std::move(task)),
        std::chrono::seconds(60));
}

// `timings` with the live core's replies given limits past any wait of a test (the shortest,
// getProxies's, is a sixth of the base): for a test that shortens the other timings, so that
// a slow machine does not turn a late reply into a missing one.
inline Timings withRepliesPastTheTest(Timings timings)
{
    timings.requestTimeout = std::chrono::minutes(2);
    return timings;
}

class LiveCore {
public:
    // Pushed messages go to `hub` when given.
    explicit LiveCore(ClashMessage *hub = nullptr)
    {
        qputenv("PELMO_JOURNAL", journalPath().toLocal8Bit());
        service = std::make_unique<ClashService>(ClashService::Settings{
            dir.filePath(QStringLiteral("core.sock")),
            qEnvironmentVariable("TAVRIX_BIN_DIR") + QStringLiteral("/PelmoCore"), dir.path()});
        if (hub)
            service->setMessageHub(hub);
        service->startAll();
        qunsetenv("PELMO_JOURNAL");
    }
    ~LiveCore()
    {
        runToEnd(service->shutdown());
        runToEnd(service->destroy());
    }
    LiveCore(const LiveCore &) = delete;
    LiveCore &operator=(const LiveCore &) = delete;

    QString journalPath() const { return dir.filePath(QStringLiteral("journal.jsonl")); }
    CoreJournal journal() const { return CoreJournal(journalPath()); }
    bool waitConnected() const
    {
        return QTest::qWaitFor([this] { return service->isConnected(); }, 10000);
    }

    QTemporaryDir dir;
    std::unique_ptr<ClashService> service;
};

class IdlePlatform : public ControllerPlatform {
public:
    QCoro::Task<bool> isWakelockEnabled() override { co_return false; }
    void updateTray() override {}
    bool hasAutoLaunch() const override { return false; }
    void updateAutoLaunch(bool) override {}
    std::optional<bool> isWindowVisible() const override { return true; }
    void showWindow() override {}
    void hideWindow() override {}
    bool isApplicationActive() const override { return true; }
    QCoro::Task<> restoreDns() override { co_return; }
    QCoro::Task<> stopSystemProxy() override { co_return; }
    QCoro::Task<> destroyCoreLink() override { co_return; }
    void exitProcess() override {}
    void deletePreferencesFile() override {}
};

struct NoValidation : ConfigValidator {
    QCoro::Task<QString> validate(QByteArray) override { co_return QString(); }
};
