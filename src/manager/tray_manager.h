#pragma once

#include "cells/derived_cell.h"
#include "common/desktop/tray_menu_model.h"
#include "models/tray_state.h"

#include <QObject>
#include <QPointer>

#include <QCoro/QCoroTask>

class AppOperations;
class GlobalState;
class Render;
class SystemTray;

// Answers the tray: a left click on the icon shows the window, a menu item runs its operation
// and then lets frames through for a moment (so the window reflects the change even while it
// is in the background). The right click opens the installed menu natively. Whenever the tray
// state changes, the tray is rebuilt from it.
//
// Exit is a quit the user asked for: while a page holds input it would lose, the window shows
// and asks first (GlobalState::confirmExit). The system's quit requests are not asked about.
class TrayManager : public QObject {
    Q_OBJECT
public:
    // `tray`, `render` and `state` may be null (without a state Exit quits at once); whatever
    // is given must outlive this object.
    TrayManager(DerivedCell<TrayState> &trayState, AppOperations &operations, SystemTray *tray,
                Render *render, GlobalState *state = nullptr, QObject *parent = nullptr);

    void onTrayIconMouseDown();
    void onTrayMenuItemClick(const TrayAction &action);

private:
    void runAction(const TrayAction &action);
    QCoro::Task<> exitWhenConfirmed();

    AppOperations &m_operations;
    QPointer<Render> m_render;
    GlobalState *m_state;
};
