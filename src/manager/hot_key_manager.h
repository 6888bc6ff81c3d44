#pragma once

#include "cells/value_cell.h"
#include "models/hot_key_action.h"
#include "plugins/hot_key_platform.h"

#include <QObject>
#include <QPointer>
#include <QWindow>

#include <QCoro/QCoroTask>

#include <optional>
#include <vector>

class AppOperations;

// Registers the stored hot-key bindings as system-wide hot keys, again as a whole whenever the
// binding list changes, and gives the window its close shortcut (Command+W on macOS, Ctrl+W
// elsewhere), which hides it unless back is blocked. A binding without a key or without a
// modifier is skipped. Re-registrations run one after the other; of several waiting lists only
// the newest is registered.
class HotKeyManager : public QObject {
    Q_OBJECT
public:
    // `platform` may be null (no global hot keys here); it must outlive this object.
    HotKeyManager(ValueCell<std::vector<HotKeyAction>> &hotKeyActions, AppOperations &operations,
                  HotKeyPlatform *platform, QObject *parent = nullptr);

    // The close shortcut in this window.
    void attach(QWindow *window);

    // The operation of one hot-key action.
    void handleHotKeyAction(HotAction action);

    // The system hot key of a binding; nothing when it lacks a key or a modifier.
    static std::optional<SystemHotKey> systemHotKeyFor(const HotKeyAction &binding);

    bool isBusy() const { return m_running || m_pending.has_value(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // A registration round for a binding list ended (tests wait for it).
    void hotKeysUpdated();

private:
    void onBindings(const std::vector<HotKeyAction> &bindings);
    QCoro::Task<> drain();
    QCoro::Task<> updateHotKeys(std::vector<HotKeyAction> bindings);

    AppOperations &m_operations;
    HotKeyPlatform *m_platform;
    std::optional<std::vector<HotKeyAction>> m_previous;
    std::optional<std::vector<HotKeyAction>> m_pending;
    bool m_running = false;
    QPointer<QWindow> m_window;
};
