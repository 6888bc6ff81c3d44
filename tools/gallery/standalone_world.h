#pragma once

#include "cells/app_state_cells.h"
#include "cells/config_cells.h"
#include "cells/view_state.h"
#include "common/async/cancel_token.h"
#include "controller/hot_key_bindings.h"
#include "controller/log_exporter.h"
#include "controller/profile_selection.h"
#include "controller/script_operations.h"
#include "screen_context/app_commands.h"
#include "screen_context/core_link.h"
#include "screen_context/desktop_actions.h"
#include "screen_context/screen_context.h"
#include "state/state.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>

#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

// The controller's operations where there is no controller: each is counted and does nothing
// else; a restart goes through unless `restartWorks` is cleared and an export writes the log
// list it was given.
class RecordingCommands final : public AppCommands {
public:
    explicit RecordingCommands(ValueCell<FixedList<Log>> &logs)
        : m_exporter(logs)
    {
    }

    // Runs the operation; its failure is kept in `failures` instead of being shown.
    QCoro::Task<bool> safeRun(std::function<QCoro::Task<>()> operation) override
    {
        try {
            co_await operation();
            co_return true;
        } catch (const std::exception &error) {
            failures << QString::fromUtf8(error.what());
            co_return false;
        }
    }
    QCoro::Task<> applyProfile(bool silence) override
    {
        applies << silence;
        co_return;
    }
    void applyProfileDebounce() override { ++debouncedApplies; }
    void updateStatus(bool start) override { statusChanges << start; }
    void changeMode(Mode mode) override { modes << mode; }
    void toggleWakelock() override { ++wakelockToggles; }
    QCoro::Task<> updateClashConfig() override
    {
        ++liveUpdates;
        co_return;
    }
    void updateClashConfigDebounce() override { ++debouncedLiveUpdates; }
    QCoro::Task<bool> exportLogs(QString path) override
    {
        return m_exporter.exportLogs(std::move(path));
    }
    QCoro::Task<bool> restartCore() override
    {
        ++restarts;
        const bool works = restartWorks;
        co_return works;
    }
    void checkForUpdate() override { ++updateChecks; }
    void refreshProvider(const QString &name) override
    {
        providerCalls << QStringLiteral("refresh ") + name;
    }
    void refreshAllProviders() override { providerCalls << QStringLiteral("refreshAll"); }
    void sideLoadProvider(const QString &name, const QString &filePath) override
    {
        providerCalls << name + QStringLiteral(" < ") + filePath;
    }
    void changeProxy(const QString &group, const QString &proxy) override
    {
        proxyChanges << qMakePair(group, proxy);
    }
    // Group tests wait while `holdDelayTests` is set.
    QCoro::Task<> delayTest(std::vector<QString> names, std::optional<QString> url) override
    {
        delayTests << QStringList(names.begin(), names.end());
        delayTestUrls << url.value_or(QString());
        while (holdDelayTests) {
            QTimer wait;
            wait.setSingleShot(true);
            wait.start(5);
            co_await wait;
        }
    }
    void proxyDelayTest(const QString &name, const std::optional<QString> &) override
    {
        singleDelayTests << name;
    }
    QCoro::Task<SubscriptionImport> importSubscription(std::shared_ptr<CancelToken> cancel) override
    {
        ++imports;
        // A held import ends only when it is cancelled.
        if (holdImports && cancel && !cancel->isCancelled())
            co_await qCoro(cancel.get(), &CancelToken::cancelled);
        if (cancel && cancel->isCancelled())
            co_return SubscriptionImport{.cancelled = true, .failure = QStringLiteral("cancelled")};
        SubscriptionImport outcome{.imported = importWorks};
        if (!importWorks)
            outcome.failure = QStringLiteral("the panel has no subscription");
        co_return outcome;
    }
    void clearData() override { ++clears; }
    void crash(const QString &reason) override { crashes << reason; }

    // The failure text of each user operation that failed.
    QStringList failures;
    // The silence of each full apply asked for.
    QList<bool> applies;
    int debouncedApplies = 0;
    // Each start (true) or stop (false) of proxying asked for.
    QList<bool> statusChanges;
    QList<Mode> modes;
    int wakelockToggles = 0;
    int liveUpdates = 0;
    int debouncedLiveUpdates = 0;
    int restarts = 0;
    bool restartWorks = true;
    int updateChecks = 0;
    int clears = 0;
    // "refresh <name>", "refreshAll" and "<name> < <file>" in the order asked for.
    QStringList providerCalls;
    // The reason of each crash asked for.
    QStringList crashes;
    // Each group's choice sent to the core, as (group, proxy).
    QList<QPair<QString, QString>> proxyChanges;
    // The names and the test URL ("" for none) of each group test, and each single test.
    QList<QStringList> delayTests;
    QStringList delayTestUrls;
    bool holdDelayTests = false;
    QStringList singleDelayTests;
    // Whether an import of the panel's subscription succeeds, whether it waits until it is
    // cancelled; the imports asked for.
    bool importWorks = true;
    bool holdImports = false;
    int imports = 0;

private:
    LogExporter m_exporter;
};

// A desktop that keeps what the screens hand it.
class RecordingDesktop final : public DesktopActions {
public:
    void setClipboardText(const QString &text) override { clipboard = text; }
    void openUrl(const QUrl &url) override { opened << url; }
    QCoro::Task<bool> setLauncherIcon(bool useLightIcon) override
    {
        launcherIcons << useLightIcon;
        if (refuseLauncherIcon)
            throw std::runtime_error("the launcher icon cannot be switched here");
        co_return true;
    }

    QString clipboard;
    QList<QUrl> opened;
    // Each launcher icon asked for (true: the light one); whether the switch is refused.
    QList<bool> launcherIcons;
    bool refuseLauncherIcon = false;
};

// A core that answers from memory: its live connections are `connections`, a closed one leaves
// the list and is recorded ("*" for all); it uses `memory` bytes; garbage collections are
// counted, and so are its flushes ("fakeIp", "dnsCache" in order); it reads its files from `home`,
// where each geodata download asked for is recorded and answered with `geoReply`. A test's core may
// answer otherwise.
class CannedCore : public CoreLink {
public:
    QCoro::Task<std::vector<TrackerInfo>> getConnections() override
    {
        co_return std::vector<TrackerInfo>(connections); // a copy, not a move
    }
    void closeConnection(const QString &id) override
    {
        closed << id;
        std::erase_if(connections, [&id](const TrackerInfo &info) { return info.id == id; });
    }
    void closeConnections() override
    {
        closed << QStringLiteral("*");
        connections.clear();
    }
    QCoro::Task<qint64> getMemory() override { co_return memory; }
    QCoro::Task<> requestGc() override
    {
        ++gcs;
        co_return;
    }

    QCoro::Task<> flushFakeIp() override
    {
        flushes << QStringLiteral("fakeIp");
        co_return;
    }
    QCoro::Task<> flushDnsCache() override
    {
        flushes << QStringLiteral("dnsCache");
        co_return;
    }

    QString homeDir() const override { return home; }
    QCoro::Task<QString> updateGeoData(UpdateGeoDataParams params) override
    {
        geoDownloads << params;
        QString reply = geoReply;
        co_return reply;
    }

    std::vector<TrackerInfo> connections;
    QStringList closed;
    qint64 memory = 0;
    int gcs = 0;
    QStringList flushes;
    QString home;
    QList<UpdateGeoDataParams> geoDownloads;
    QString geoReply;
};

// The application's state and cells without the application: the screens' context over them,
// with the controller's operation classes that need nothing more than the cells, recorded
// controller operations and desktop, and a canned core unless one is given (it must outlive the
// world); the process's screen context while it lives. The gallery and the screen tests make
// one before their QML loads.
class StandaloneWorld {
public:
    // `ticketsEnabled` is the remote configuration's tickets switch.
    explicit StandaloneWorld(
        CoreLink *givenCore = nullptr, std::function<bool()> ticketsEnabled = [] { return true; })
        : view(state, app, config, std::move(ticketsEnabled))
        , core(givenCore ? *givenCore : cannedCore)
    {
        ScreenContext::setProcessInstance(&context);
    }
    ~StandaloneWorld() { ScreenContext::setProcessInstance(nullptr); }
    StandaloneWorld(const StandaloneWorld &) = delete;
    StandaloneWorld &operator=(const StandaloneWorld &) = delete;

    GlobalState state;
    AppStateCells app{state};
    ConfigCells config{state};
    ViewState view;
    RecordingCommands commands{*app.logs()};
    RecordingDesktop desktop;
    HotKeyBindings hotKeys{config};
    // Downloads nothing until a test gives it a download.
    ScriptOperations scripts{state, config, {}};
    ProfileSelection selection{config};
    CannedCore cannedCore;
    // The canned core or the one given.
    CoreLink &core;
    ScreenContext context{ScreenContext::Services{
        {state, app, config, view}, commands, core, desktop, hotKeys, scripts, selection}};
};
