#pragma once

#include "common/async/process_instance.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class ConfigCells;
class GlobalState;
class QJSEngine;
class QQmlEngine;
class ScreenContext;
class ViewState;
struct AppDefaults;
struct ClashConfig;

// What the settings pages work through: the screen context's configuration cells, global
// state (running or not, notices), the controller's operations that carry a change to the
// core and the desktop (clipboard, browser); pages of other modules come by name from the
// navigator's page table.
//
// QML sees the process's instance as the singleton `SettingsSource`; an engine without one
// (the gallery, screen tests) gets an instance of its own over the process's screen context.
class SettingsSource : public QObject, public ProcessInstance<SettingsSource> {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString version READ version CONSTANT)

public:
    // The context must outlive the source.
    explicit SettingsSource(ScreenContext &context, QObject *parent = nullptr);
    ~SettingsSource() override;

    static SettingsSource *create(QQmlEngine *engine, QJSEngine *);

    GlobalState &state() const;
    ConfigCells &config() const;
    ViewState &view() const;
    // "v" and the application's version on the version row.
    QString version() const;
    // The application's defaults of the mixed port and keep-alive interval.
    static AppDefaults appDefaults();
    // The proxy runs: its start time is set.
    bool isStart() const;

    // The web dashboard the core serves under its local controller; with the controller open
    // and a secret, the address of its setup route that connects with that secret.
    static QUrl dashboardUrl(const ClashConfig &config);
    // Opens it in the browser.
    Q_INVOKABLE void openDashboard() const;

    // The QML file of a page registered by name; empty when the application has none.
    Q_INVOKABLE static QUrl pageSource(const QString &page);
    // Writes the defaults of a section of the core-configuration overrides ("network", "dns",
    // "ntp", "sniffer", "tunnel", "experimental"); the caller has asked for confirmation.
    Q_INVOKABLE void resetSection(const QString &section);
    // The controller's operations, started without waiting.
    Q_INVOKABLE void applyProfile(bool silence);
    Q_INVOKABLE void updateClashConfig();
    // Restarts the core and tells of the success with a notice.
    Q_INVOKABLE void restartCore();
    // After a TUN option that the running core takes only on a restart (ICMP forwarding, DNS
    // hijack, stack, MTU): while stopped, the live update at once; while running, a notice
    // offering the restart.
    Q_INVOKABLE void applyTunOption();
    // A short notice at the bottom of the window.
    Q_INVOKABLE void notify(const QString &text) const;
    void setClipboardText(const QString &text) const;
    void openUrl(const QUrl &url) const;
    void checkForUpdate() const;

private:
    ScreenContext &m_context;
};
