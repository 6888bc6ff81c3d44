#pragma once

#include <QObject>

#include <functional>

class ControllerPlatform;
class ModeOperations;
class ProfileSelection;
class ProxyGroups;
class ViewState;
class WakelockKeeper;
struct TrayAction;

// The tray: redrawn from the tray state, and what a click on one of its menu items does.
class TrayOperations : public QObject {
    Q_OBJECT
public:
    struct Services {
        ViewState &view;
        ControllerPlatform &platform;
        ModeOperations &modes;
        ProfileSelection &selection;
        ProxyGroups &groups;
        WakelockKeeper &wakelock;
        // The controller's start-or-stop toggle and its exit.
        std::function<void()> toggleStart;
        std::function<void()> exit;
    };

    explicit TrayOperations(Services services, QObject *parent = nullptr);

    // Redraws the tray from the current tray state.
    void updateTray();
    // Runs what a menu item stands for.
    void trigger(const TrayAction &action);
    // Makes `proxyName` the selection of `groupName` and tells the core at once.
    void selectProxy(const QString &groupName, const QString &proxyName);
    // Puts the shell line that points command-line tools at the local proxy on the clipboard.
    void copyEnvVar();

private:
    Services m_services;
};
