/*
 * Carries out the steps of starting and stopping the proxy in a fixed order: start time, core
 * listener, stored flags, update loop. The start time doubles as the record of the latest request,
 * so the coroutines check it again after each wait and give up when it no longer fits. Dialogs and
 * links go to collaborators supplied through setters, and a neutral answer is given while one is
 * absent.
 */
#include "state/state.h"

#include "common/config/preferences_store.h"
#include "common/desktop/app_navigator.h"
#include "state/message_manager.h"
#include "state/state_logging.h"

#include <QJSEngine>
#include <QPointer>
#include <QQmlEngine>

namespace {
// Keys of the stored running flags; renaming one abandons the value kept under the old name.
const QString kVpnRunningKey = QStringLiteral("is_vpn_running");
const QString kTunRunningKey = QStringLiteral("is_tun_running");
} // namespace

GlobalState::GlobalState(QObject *parent)
    : QObject(parent)
    , m_updateLoop(new UpdateLoop(this))
    , m_messages(new MessageManager(this))
{
}

GlobalState::~GlobalState() = default;

GlobalState *GlobalState::create(QQmlEngine *engine, QJSEngine *)
{
    return qmlInstance(engine, [](QQmlEngine *parent) { return new GlobalState(parent); });
}

// Signals even when the new value equals the old one; ConfigSaver compares by value before it
// schedules a save.
void GlobalState::setConfig(Config config)
{
    m_config = std::move(config);
    emit configChanged();
}

void GlobalState::setNavigator(AppNavigator *navigator)
{
    m_navigator = navigator;
}

void GlobalState::setAppController(QObject *controller)
{
    // Readiness is compared before and after, so exchanging one live controller for another gives
    // no signal.
    const bool wasReady = appControllerReady();
    m_appController = controller;
    if (wasReady != appControllerReady())
        emit appControllerReadyChanged();
}

bool GlobalState::isStart() const
{
    return m_startedAt && *m_startedAt <= Clock::now();
}

std::optional<std::int64_t> GlobalState::runTime() const
{
    if (!m_startedAt)
        return std::nullopt;
    // The cast drops fractions: a start 1500.9 ms ago gives 1500.
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - *m_startedAt)
        .count();
}

void GlobalState::setStartedAt(std::optional<Clock::time_point> startedAt)
{
    // Only gaining or losing a start time is announced; replacing one time by another is silent.
    const bool changed = startedAt.has_value() != m_startedAt.has_value();
    m_startedAt = startedAt;
    if (changed)
        emit startTimeChanged();
}

QCoro::Task<> GlobalState::writeRunningFlags(bool running, bool tun)
{
    // The store may be replaced (cleared data) while we wait: take it once.
    PreferencesStore *store = m_store;
    if (!store)
        co_return;
    co_await store->setBool(kVpnRunningKey, running);
    co_await store->setBool(kTunRunningKey, tun);
}

QCoro::Task<> GlobalState::handleStart(std::optional<std::vector<UpdateLoop::Task>> tasks)
{
    // Set before the first wait, so isStart() is already true while the listener opens. A repeated
    // start keeps the run time but still goes through the remaining steps.
    if (!m_startedAt)
        setStartedAt(Clock::now());
    QPointer<GlobalState> self(this);
    if (m_coreListener.start)
        co_await m_coreListener.start();
    // A stop asked for while the core started has the last word.
    if (!self || !m_startedAt)
        co_return;
    // The tun setting is read after the listener has opened, so a change made during that wait is
    // included.
    co_await writeRunningFlags(true, m_config.patchClashConfig.tun.enable);
    if (!self || !m_startedAt)
        co_return;
    startUpdateTasks(std::move(tasks));
}

QCoro::Task<> GlobalState::handleStop()
{
    // Cleared before the first wait, which is also what makes a handleStart() still waiting give
    // up at its next check.
    setStartedAt(std::nullopt);
    QPointer<GlobalState> self(this);
    if (m_coreListener.stop)
        co_await m_coreListener.stop();
    // A start asked for while the core stopped (a dead core answers only at its time limit)
    // has the last word.
    if (!self || m_startedAt)
        co_return;
    co_await writeRunningFlags(false, false);
    if (!self || m_startedAt)
        co_return;
    stopUpdateTasks();
}

void GlobalState::updateStartTime()
{
    setStartedAt(std::nullopt);
}

void GlobalState::startUpdateTasks(std::optional<std::vector<UpdateLoop::Task>> tasks)
{
    m_updateLoop->start(std::move(tasks));
}

void GlobalState::stopUpdateTasks()
{
    m_updateLoop->stop();
}

void GlobalState::setWakelockState(bool enabled)
{
    if (m_wakelockState == enabled)
        return;
    m_wakelockState = enabled;
    emit wakelockStateChanged();
}

void GlobalState::updateWakelockState(bool enabled)
{
    // Without a controller the wish is dropped, not remembered for later. setWakelockState()
    // itself makes no such check.
    if (!appControllerReady())
        return;
    setWakelockState(enabled);
}

void GlobalState::setSmartStopped(bool stopped)
{
    // The property is writable from QML, so an equal value returns early and bindings are not
    // evaluated again for nothing.
    if (m_smartStopped == stopped)
        return;
    m_smartStopped = stopped;
    emit isSmartStoppedChanged();
}

void GlobalState::showNotifier(const QString &text, std::optional<QString> actionLabel,
                               std::function<void()> onAction)
{
    m_messages->message(text, std::move(actionLabel), std::move(onAction));
}

QCoro::Task<QVariant> GlobalState::showCommonDialog(QString dialog, QVariantMap properties)
{
    // m_navigator is a QPointer, so this also covers a navigator that was destroyed. The caller
    // gets the same invalid value as for a dismissed dialog.
    if (!m_navigator) {
        qCDebug(lcState) << "No interface to open the dialog" << dialog;
        co_return QVariant();
    }
    co_return co_await m_navigator->openPage(std::move(dialog), std::move(properties));
}

QCoro::Task<std::optional<bool>> GlobalState::showMessage(QString message, QString title,
                                                          QString confirmText)
{
    if (!m_navigator) {
        qCDebug(lcState) << "No interface to show a message";
        co_return std::nullopt;
    }
    co_return co_await m_navigator->showMessage(std::move(message), std::move(title),
                                                std::move(confirmText));
}

QCoro::Task<bool> GlobalState::confirmExit()
{
    if (!m_navigator)
        co_return true;
    co_return co_await m_navigator->confirmExit();
}

void GlobalState::openUrl()
{
    // Does nothing until setUrlOpener() has supplied a callable.
    if (m_openUrl)
        m_openUrl(speedTestUrl());
}
