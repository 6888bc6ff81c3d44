/*
 * Keeps the system's hot keys equal to the stored list and turns key presses into calls on
 * AppOperations. A changed list passes from onBindings() into `m_pending`, and a single drain()
 * coroutine takes it from there and runs updateHotKeys(), which releases all the old keys before
 * it registers new ones. Pressed keys come back through handleHotKeyAction(). The window's close
 * shortcut takes a separate path, through the event filter.
 */
#include "manager/hot_key_manager.h"

#include "common/async/detached_task.h"
#include "common/base/common_print.h"
#include "manager/app_operations.h"
#include "manager/manager_log.h"

#include <QKeyEvent>
#include <QUuid>

HotKeyManager::HotKeyManager(ValueCell<std::vector<HotKeyAction>> &hotKeyActions,
                             AppOperations &operations, HotKeyPlatform *platform, QObject *parent)
    : QObject(parent)
    , m_operations(operations)
    , m_platform(platform)
{
    connect(&hotKeyActions, &StateCell::valueChanged, this,
            [this, &hotKeyActions] { onBindings(hotKeyActions.value()); });
    // The signal reports only later changes, so the list present at construction is handed over
    // here.
    onBindings(hotKeyActions.value());
}

void HotKeyManager::attach(QWindow *window)
{
    // The filter leaves the former window first, so the shortcut works in one window at a time.
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (window)
        window->installEventFilter(this);
}

bool HotKeyManager::eventFilter(QObject *watched, QEvent *event)
{
    // The close shortcut, whatever has the focus inside the window. Qt reports Command as the
    // control modifier on macOS.
    if (watched == m_window && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // The keypad bit says where a key sits, not what is held, so it is masked out. The
        // comparison below is exact: Ctrl+Shift+W is not the shortcut and passes on.
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() == Qt::Key_W && modifiers == Qt::ControlModifier) {
            startDetached(m_operations.handleBackOrExit(), QStringLiteral("[Window]"));
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void HotKeyManager::handleHotKeyAction(HotAction action)
{
    switch (action) {
    case HotAction::start:
        m_operations.updateStart();
        break;
    case HotAction::view:
        m_operations.updateVisible();
        break;
    case HotAction::mode:
        m_operations.updateMode();
        break;
    case HotAction::proxy:
        m_operations.updateSystemProxy();
        break;
    case HotAction::tun:
        m_operations.updateTun();
        break;
    }
}

std::optional<SystemHotKey> HotKeyManager::systemHotKeyFor(const HotKeyAction &binding)
{
    if (!binding.key || binding.modifiers.empty())
        return std::nullopt;
    SystemHotKey key;
    key.usageCode = static_cast<std::uint32_t>(*binding.key);
    for (KeyboardModifier modifier : binding.modifiers)
        key.modifiers.append(modifier);
    // The identifier is new on each call, so two results for the same binding differ in it.
    key.identifier = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return key;
}

void HotKeyManager::onBindings(const std::vector<HotKeyAction> &bindings)
{
    if (m_previous && *m_previous == bindings)
        return;
    m_previous = bindings;
    if (!m_platform)
        return;
    // A newer list overwrites one still waiting: if B and then C arrive while A is being
    // registered, the running drain() goes from A straight to C.
    m_pending = bindings;
    if (!m_running)
        startDetached(drain(), QStringLiteral("[HotKey]"));
}

QCoro::Task<> HotKeyManager::drain()
{
    QPointer<HotKeyManager> self(this);
    m_running = true;
    while (self && m_pending) {
        // Taking the list out empties `m_pending` before the wait, so a list that arrives
        // meanwhile is seen by the next turn of the loop.
        std::vector<HotKeyAction> bindings = *std::exchange(m_pending, std::nullopt);
        co_await updateHotKeys(std::move(bindings));
        if (self)
            emit hotKeysUpdated();
    }
    if (self)
        m_running = false;
}

QCoro::Task<> HotKeyManager::updateHotKeys(std::vector<HotKeyAction> bindings)
{
    QPointer<HotKeyManager> self(this);
    try {
        // A failed release is logged and the registrations still go ahead.
        co_await m_platform->unregisterAll();
    } catch (const std::exception &error) {
        CommonPrint::log(lcManager(), QStringLiteral("[HotKey] releasing the hot keys failed: ") +
                                          QString::fromUtf8(error.what()));
    }
    if (!self)
        co_return;
    // Every registration starts before any is awaited.
    std::vector<QCoro::Task<>> registrations;
    // Filled in step with `registrations`, because skipped bindings would shift the indexes of
    // `bindings`: if the first of two lacks a key, index 0 here names the second one's action.
    std::vector<HotAction> actions;
    for (const HotKeyAction &binding : bindings) {
        std::optional<SystemHotKey> key = systemHotKeyFor(binding);
        if (!key)
            continue;
        const HotAction action = binding.action;
        actions.push_back(action);
        // The platform may hold this callback longer than the manager lives; the QPointer makes a
        // late press do nothing.
        registrations.push_back(m_platform->registerHotKey(*key, [self, action] {
            if (self)
                self->handleHotKeyAction(action);
        }));
    }
    for (std::size_t i = 0; i < registrations.size(); ++i) {
        try {
            co_await std::move(registrations[i]);
        } catch (const std::exception &error) {
            // Not retried until the binding list changes again.
            CommonPrint::log(
                lcManager(),
                QStringLiteral("[HotKey] the hot key of %1 cannot be "
                               "registered: %2")
                    .arg(QString::fromUtf8(enumName(actions[i]).data(),
                                           static_cast<qsizetype>(enumName(actions[i]).size())),
                         QString::fromUtf8(error.what())));
        }
    }
}
