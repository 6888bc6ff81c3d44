#pragma once

#include <QObject>

class ControllerPlatform;
class ProfileSelection;
class ProxyGroups;
class ViewState;

// The tray's own operations: redrawing it from the tray state, a proxy chosen in a group's
// submenu and the copied proxy line. The tray manager decides what a menu item runs.
class TrayOperations : public QObject {
    Q_OBJECT
public:
    struct Services {
        ViewState &view;
        ControllerPlatform &platform;
        ProfileSelection &selection;
        ProxyGroups &groups;
    };

    explicit TrayOperations(Services services, QObject *parent = nullptr);

    // Redraws the tray from the current tray state.
    void updateTray();
    // Makes `proxyName` the selection of `groupName` and tells the core at once.
    void selectProxy(const QString &groupName, const QString &proxyName);
    // Puts the shell line that points command-line tools at the local proxy on the clipboard.
    void copyEnvVar();

private:
    Services m_services;
};
