/*
 * Forwards calls from the QML side to the AppController and the operation groups it exposes. Plain
 * operations are called directly, while coroutine operations are started detached under a
 * bracketed tag, so the caller doesn't wait for them. Without a controller a call does nothing or
 * returns a neutral answer, but the delay test and the script sync still emit their finishing
 * signal. Arguments are translated on the way: empty strings become absent optionals and lists
 * become sets or vectors. setController has to come first for calls to have an effect, and its
 * signals report when the controller is present and initialised.
 */
#include "controller/app_controller_bridge.h"

#include "common/async/detached_task.h"
#include "common/async/guarded_call.h"
#include "controller/app_controller.h"
#include "controller/data_clearing.h"
#include "controller/delay_tester.h"
#include "controller/hot_key_bindings.h"
#include "controller/mode_operations.h"
#include "controller/profile_selection.h"
#include "controller/proxy_groups.h"
#include "controller/proxy_queries.h"
#include "controller/script_operations.h"
#include "controller/system_refresh.h"
#include "controller/update_check.h"
#include "controller/wakelock_keeper.h"
#include "l10n/app_localizations.h"

#include <QJSEngine>
#include <QQmlEngine>

#include <functional>

AppControllerBridge::AppControllerBridge(QObject *parent)
    : QObject(parent)
{
}

AppControllerBridge *AppControllerBridge::create(QQmlEngine *engine, QJSEngine *)
{
    // The factory hands its engine argument on as the QObject parent, so the bridge is destroyed
    // together with that parent.
    return qmlInstance(engine, [](QQmlEngine *parent) { return new AppControllerBridge(parent); });
}

// Attaches the controller, or detaches it when given null. Attach it before its init() finishes:
// the initialised flag is set only by the signal at the end of init(), and a connection made later
// misses it.
void AppControllerBridge::setController(AppController *controller)
{
    // Setting the same controller again must not add a second connection, which would run the
    // handler twice per signal.
    if (m_controller == controller)
        return;
    // Drops every connection from the old controller to this object, so a late signal from it
    // can't mark the bridge as initialised.
    if (m_controller)
        disconnect(m_controller, nullptr, this, nullptr);
    m_controller = controller;
    if (controller) {
        connect(controller, &AppController::initialized, this, [this] {
            m_initialized = true;
            emit initializedChanged();
        });
    }
    // Also emitted when the controller becomes null, so that readiness is evaluated again in both
    // directions.
    emit readyChanged();
}

void AppControllerBridge::updateStatus(bool start)
{
    if (m_controller)
        startDetached(m_controller->updateStatus(start), QStringLiteral("[Start]"));
}

void AppControllerBridge::updateStart()
{
    if (m_controller)
        m_controller->updateStart();
}

void AppControllerBridge::handleBackOrExit()
{
    if (m_controller)
        startDetached(m_controller->handleBackOrExit(), QStringLiteral("[Window]"));
}

void AppControllerBridge::handleExit()
{
    if (m_controller)
        startDetached(m_controller->handleExit(), QStringLiteral("[Exit]"));
}

void AppControllerBridge::backBlock()
{
    if (m_controller)
        m_controller->backBlock();
}

void AppControllerBridge::unBackBlock()
{
    if (m_controller)
        m_controller->unBackBlock();
}

void AppControllerBridge::changeMode(Mode mode)
{
    if (m_controller)
        m_controller->modes().changeMode(mode);
}

void AppControllerBridge::updateMode()
{
    if (m_controller)
        m_controller->modes().updateMode();
}

void AppControllerBridge::updateSystemProxy()
{
    if (m_controller)
        m_controller->modes().updateSystemProxy();
}

void AppControllerBridge::updateTun()
{
    if (m_controller)
        m_controller->modes().updateTun();
}

void AppControllerBridge::updateAutoLaunch()
{
    if (m_controller)
        m_controller->modes().updateAutoLaunch();
}

void AppControllerBridge::toggleWakelock()
{
    if (m_controller)
        startDetached(m_controller->wakelock().toggle(), QStringLiteral("[WakeLock]"));
}

void AppControllerBridge::updateLocalIp()
{
    if (m_controller)
        startDetached(m_controller->system().updateLocalIp(), QStringLiteral("[LocalIp]"));
}

// Updates the stored selection first, then passes the same pair to the debounced proxy change.
void AppControllerBridge::selectProxy(const QString &groupName, const QString &proxyName)
{
    if (!m_controller)
        return;
    m_controller->selection().updateCurrentSelectedMap(groupName, proxyName);
    m_controller->groups().changeProxyDebounce(groupName, proxyName);
}

void AppControllerBridge::updateCurrentGroupName(const QString &groupName)
{
    // An empty name means no current group and is passed on as an absent value.
    if (m_controller)
        m_controller->selection().updateCurrentGroupName(
            groupName.isEmpty() ? std::nullopt : std::optional<QString>(groupName));
}

void AppControllerBridge::updateCurrentUnfoldSet(const QStringList &groupNames)
{
    if (!m_controller)
        return;
    // Repeated names collapse in the set: A, B, A gives two entries.
    OrderedSet<QString> groups;
    for (const QString &name : groupNames)
        groups.insert(name);
    m_controller->selection().updateCurrentUnfoldSet(groups);
}

void AppControllerBridge::updateGroups()
{
    if (m_controller)
        startDetached(m_controller->groups().updateGroups(), QStringLiteral("[Groups]"));
}

void AppControllerBridge::updateProviders()
{
    if (m_controller)
        startDetached(m_controller->groups().updateProviders(), QStringLiteral("[Providers]"));
}

// Tests the named proxies and reports the end through delayTestFinished, carrying the same names
// so that a receiver can match the result to its request.
void AppControllerBridge::delayTest(const QStringList &proxyNames, const QString &testUrl)
{
    // The signal is emitted before this call returns, so a receiver has to be connected
    // beforehand.
    if (!m_controller) {
        emit delayTestFinished(proxyNames, false);
        return;
    }
    // The lambda captures nothing and takes everything as by-value parameters. These are copied
    // into the coroutine frame and stay valid after this function has returned, which references
    // to the arguments would not.
    startDetached(
        [](QPointer<AppControllerBridge> self, QPointer<AppController> controller,
           QStringList names, QString url) -> QCoro::Task<> {
            bool ok = true;
            std::optional<QString> urlToTest;
            if (!url.isEmpty())
                urlToTest = url;
            // The exception is caught here instead of leaving the coroutine, because the finishing
            // signal below has to follow a failed test too, with false.
            try {
                co_await controller->delays().delayTest(
                    std::vector<QString>(names.begin(), names.end()), std::move(urlToTest));
            } catch (...) {
                ok = false;
                logFailure(QStringLiteral("[Delay]"), std::current_exception());
            }
            // The bridge may have been destroyed while the test was suspended; then nobody is
            // told.
            if (self)
                emit self->delayTestFinished(names, ok);
        }(QPointer<AppControllerBridge>(this), m_controller, proxyNames, testUrl),
        QStringLiteral("[Delay]"));
}

void AppControllerBridge::proxyDelayTest(const QString &proxyName, const QString &testUrl)
{
    if (m_controller)
        startDetached(
            m_controller->delays().proxyDelayTest(
                proxyName, testUrl.isEmpty() ? std::nullopt : std::optional<QString>(testUrl)),
            QStringLiteral("[Delay]"));
}

// Orders names by wrapping each in a Proxy that carries only its name, sorting those and
// unwrapping the result. Without a controller the names come back in their given order.
QStringList AppControllerBridge::sortProxyNames(const QStringList &proxyNames,
                                                ProxiesSortType sortType,
                                                const QString &testUrl) const
{
    if (!m_controller)
        return proxyNames;
    std::vector<Proxy> proxies;
    proxies.reserve(proxyNames.size());
    for (const QString &name : proxyNames)
        proxies.push_back(Proxy{name, {}, std::nullopt});
    QStringList out;
    for (const Proxy &proxy : m_controller->queries().getSortProxies(
             proxies, sortType, testUrl.isEmpty() ? std::nullopt : std::optional<QString>(testUrl)))
        out << proxy.name;
    return out;
}

void AppControllerBridge::checkForUpdate()
{
    if (!m_controller)
        return;
    startDetached(
        [](QPointer<AppController> controller) -> QCoro::Task<> {
            // The captured pointer lives in the std::function, which safeRun keeps in its own
            // frame until the operation ends. The check covers a controller that is gone by the
            // time the operation starts.
            std::function<QCoro::Task<>()> check = [controller]() -> QCoro::Task<> {
                if (controller)
                    co_await controller->updates().manualCheck();
            };
            // Asking for the loading indicator also makes safeRun show a failure as a notice, not
            // as a dialog.
            co_await controller->safeRun<void>(std::move(check), {.needLoading = true});
        }(m_controller),
        QStringLiteral("[Update]"));
}

void AppControllerBridge::handleClear()
{
    if (m_controller)
        startDetached(m_controller->clearing().handleClear(), QStringLiteral("[Clear]"));
}

void AppControllerBridge::saveScript(const QString &id, const QString &label,
                                     const QString &content, const QString &url)
{
    if (!m_controller)
        return;
    // An empty url marks a script without a source address.
    const std::optional<QString> source = url.isEmpty() ? std::nullopt : std::optional(url);
    // An empty id creates a new script; any other id is kept, so the given label, content and
    // source are stored under that id.
    m_controller->scripts().setScript(id.isEmpty() ? Script::create(label, content, source)
                                                   : Script{id, label, content, source});
}

void AppControllerBridge::deleteScript(const QString &label)
{
    if (m_controller)
        m_controller->scripts().del(label);
}

bool AppControllerBridge::scriptExists(const QString &label) const
{
    return m_controller && m_controller->scripts().isExits(label);
}

void AppControllerBridge::selectScript(const QString &id)
{
    if (m_controller)
        m_controller->scripts().setId(id);
}

// Reports through scriptSynced, where an empty error text means success. Otherwise the text is
// "unavailable" without a controller, "declined" when the sync returned false, or the text of the
// exception.
void AppControllerBridge::syncScript(const QString &id)
{
    if (!m_controller) {
        emit scriptSynced(id, QStringLiteral("unavailable"));
        return;
    }
    startDetached(
        [](QPointer<AppControllerBridge> self, QPointer<AppController> controller,
           QString scriptId) -> QCoro::Task<> {
            QString error;
            try {
                const bool synced = co_await controller->scripts().syncScript(scriptId);
                if (!synced)
                    error = QStringLiteral("declined");
            } catch (...) {
                error = failureText(std::current_exception());
            }
            if (self)
                emit self->scriptSynced(scriptId, error);
        }(QPointer<AppControllerBridge>(this), m_controller, id),
        QStringLiteral("[Script]"));
}

void AppControllerBridge::updateHotKey(HotAction action, int key, const QVariantList &modifiers)
{
    if (!m_controller)
        return;
    HotKeyAction binding;
    binding.action = action;
    // A negative key, such as -1, means that no key is given and leaves the binding's field at its
    // default.
    if (key >= 0)
        binding.key = key;
    // Modifiers arrive as integers and are cast without a range check, so the caller has to pass
    // valid KeyboardModifier values.
    for (const QVariant &modifier : modifiers)
        binding.modifiers.insert(static_cast<KeyboardModifier>(modifier.toInt()));
    m_controller->hotKeys().updateOrAddHotKeyAction(binding);
}

// Gives true when the restart ran without an exception, and false when it failed or there is no
// controller.
QCoro::Task<bool> AppControllerBridge::restartCore()
{
    // A local copy lives in the coroutine frame, so nothing after the suspension reads a member of
    // the bridge.
    QPointer<AppController> controller = m_controller;
    if (!controller)
        co_return false;
    std::function<QCoro::Task<>()> restart = [controller]() -> QCoro::Task<> {
        if (controller)
            co_await controller->restartCore();
    };
    const std::optional<bool> done = co_await controller->safeRun<void>(
        std::move(restart), {.needLoading = true, .silence = true});
    // For a void operation safeRun gives true on success and nothing after a failure, so the
    // presence of a value is the answer.
    co_return done.has_value();
}
