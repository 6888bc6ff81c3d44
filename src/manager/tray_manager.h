#pragma once

#include "cells/derived_cell.h"
#include "common/desktop/tray_menu_model.h"
#include "models/tray_state.h"

#include <QObject>
#include <QPointer>

class AppOperations;
class Render;
class SystemTray;

// Answers the tray: a left click on the icon shows the window, a menu item runs its operation
// and then lets frames through for a moment (so the window reflects the change even while it
// is in the background). The right click opens the installed menu natively. Whenever the tray
// state changes, the tray is rebuilt from it.
class TrayManager : public QObject {
    Q_OBJECT
public:
    // `tray` and `render` may be null; whatever is given must outlive this object.
    TrayManager(DerivedCell<TrayState> &trayState, AppOperations &operations, SystemTray *tray,
                Render *render, QObject *parent = nullptr);

    void onTrayIconMouseDown();
    void onTrayMenuItemClick(const TrayAction &action);

private:
    void runAction(const TrayAction &action);

    AppOperations &m_operations;
    QPointer<Render> m_render;
};
