#pragma once

#include "common/async/process_instance.h"
#include "models/app_state.h"
#include "models/config.h"
#include "models/setup_params.h"
#include "state/update_loop.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <QCoro/QCoroTask>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class AppNavigator;
class MessageManager;
class PreferencesStore;
class QJSEngine;
class QQmlEngine;

// The process-wide state: owner of the configuration and the runtime state, the proxy's
// start time, the update loop and the notice queue, and the way into the interface for
// dialogs. Everything runs on the interface thread.
class GlobalState : public QObject, public ProcessInstance<GlobalState> {
    Q_OBJECT
    Q_MOC_INCLUDE("state/message_manager.h")
    Q_PROPERTY(bool isStart READ isStart NOTIFY startTimeChanged)
    Q_PROPERTY(bool appControllerReady READ appControllerReady NOTIFY appControllerReadyChanged)
    Q_PROPERTY(bool wakelockState READ wakelockState NOTIFY wakelockStateChanged)
    Q_PROPERTY(
        bool isSmartStopped READ isSmartStopped WRITE setSmartStopped NOTIFY isSmartStoppedChanged)
    Q_PROPERTY(MessageManager *messages READ messages CONSTANT)
    Q_PROPERTY(UpdateLoop *updateLoop READ updateLoop CONSTANT)

public:
    using Clock = std::chrono::steady_clock;

    // What marking the proxy started or stopped asks of the core: open or close its
    // listening ports.
    struct CoreListener {
        std::function<QCoro::Task<>()> start;
        std::function<QCoro::Task<>()> stop;
    };

    explicit GlobalState(QObject *parent = nullptr);
    ~GlobalState() override;

    // The QML singleton: the process's instance (C++ ownership); an engine without one (the
    // gallery, component tests) gets an instance of its own that lives as long as it.
    static GlobalState *create(QQmlEngine *engine, QJSEngine *);

    bool isService = false;
    // A pre-release build; start-up leaves it off for released builds.
    bool isPreRelease = false;
    std::uint32_t accentColor = 0xFF00796B;   // the platform's accent colour, ARGB
    std::optional<std::uint32_t> corePalette; // the platform palette's primary colour, ARGB
    std::optional<PackedSetupParams> lastSuccessfulSetupParams;

    // ---- configuration and runtime state
    const Config &config() const { return m_config; }
    void setConfig(Config config);
    const AppState &appState() const { return m_appState; }
    void setAppState(AppState state) { m_appState = std::move(state); }

    // One field of the configuration or of the runtime state.
    template <typename T> const T &field(T Config::*member) const { return m_config.*member; }
    template <typename T> const T &field(T AppState::*member) const { return m_appState.*member; }

    // Replaces one field; the rest of the record stays as it is.
    template <typename T> void setField(T Config::*member, T value)
    {
        m_config.*member = std::move(value);
        emit configChanged();
    }
    template <typename T> void setField(T AppState::*member, T value)
    {
        m_appState.*member = std::move(value);
    }

    // ---- services the operations below use; set once at start-up
    void setCoreListener(CoreListener listener) { m_coreListener = std::move(listener); }
    // Null when the preferences store failed to load: the running flags are then not kept.
    void setPreferencesStore(PreferencesStore *store) { m_store = store; }
    // The interface's navigator answers dialogs; without one they give nothing.
    void setNavigator(AppNavigator *navigator);
    // Opens an address in the system browser.
    using UrlOpener = std::function<void(const QUrl &url)>;
    void setUrlOpener(UrlOpener opener) { m_openUrl = std::move(opener); }

    // ---- the controller
    bool appControllerReady() const { return !m_appController.isNull(); }
    QObject *appController() const { return m_appController; }
    void setAppController(QObject *controller);

    // ---- running state; the start is taken on a monotonic clock
    bool isStart() const;
    // Milliseconds since the proxy was started, on the monotonic clock; nothing while
    // stopped.
    std::optional<std::int64_t> runTime() const;

    // Marks the proxy started: keeps an earlier start time, opens the core's listener, keeps
    // the running flags and starts the update loop with `tasks` (without awaiting a pass).
    QCoro::Task<> handleStart(std::optional<std::vector<UpdateLoop::Task>> tasks = std::nullopt);
    // Marks the proxy stopped: clears the start time, closes the listener, keeps the flags
    // and stops the loop. A failure of the listener or the store reaches the caller and
    // leaves the loop running.
    QCoro::Task<> handleStop();
    // The desktop has no service reporting its own start: the start time is cleared.
    void updateStartTime();

    void startUpdateTasks(std::optional<std::vector<UpdateLoop::Task>> tasks = std::nullopt);
    void stopUpdateTasks();
    UpdateLoop *updateLoop() const { return m_updateLoop; }

    // ---- keep-awake wish of the user; taken only once a controller exists
    bool wakelockState() const { return m_wakelockState; }
    void setWakelockState(bool enabled);
    Q_INVOKABLE void updateWakelockState(bool enabled);

    // ---- proxying was stopped by smart auto-stop (false until that manager says so)
    bool isSmartStopped() const { return m_smartStopped; }
    void setSmartStopped(bool stopped);

    // ---- notices and dialogs
    MessageManager *messages() const { return m_messages; }
    void showNotifier(const QString &text, std::optional<QString> actionLabel = std::nullopt,
                      std::function<void()> onAction = {});
    // Opens the dialog named `dialog`; completes with the value it closed with, invalid
    // when it was dismissed.
    QCoro::Task<QVariant> showCommonDialog(QString dialog, QVariantMap properties = {});
    // A message dialog: true confirmed, false cancelled, nothing dismissed. An empty title
    // or confirm text leaves the dialog's own ("Tip", "Confirm").
    QCoro::Task<std::optional<bool>> showMessage(QString message, QString title = {},
                                                 QString confirmText = {});
    // A quit the user asked for: true once nothing a page holds would be lost or the user
    // chose to go on; false when the user stayed. Without an interface: true.
    QCoro::Task<bool> confirmExit();

    // The network speed test page, in the system browser.
    static QUrl speedTestUrl() { return QUrl(QStringLiteral("https://fast.com/")); }
    Q_INVOKABLE void openUrl();

signals:
    void startTimeChanged();
    void appControllerReadyChanged();
    void wakelockStateChanged();
    void isSmartStoppedChanged();
    // globalState.config changed, through a cell or a direct write.
    void configChanged();

private:
    void setStartedAt(std::optional<Clock::time_point> startedAt);
    QCoro::Task<> writeRunningFlags(bool running, bool tun);

    Config m_config;
    AppState m_appState;
    std::optional<Clock::time_point> m_startedAt;
    UpdateLoop *m_updateLoop;
    MessageManager *m_messages;
    CoreListener m_coreListener;
    PreferencesStore *m_store = nullptr;
    QPointer<AppNavigator> m_navigator;
    UrlOpener m_openUrl;
    QPointer<QObject> m_appController;
    bool m_wakelockState = false;
    bool m_smartStopped = false;
};
