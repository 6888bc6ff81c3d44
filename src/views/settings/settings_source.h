#pragma once

#include "common/async/process_instance.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

class ConfigCells;
class GlobalState;
class QJSEngine;
class QQmlEngine;
class ViewState;
struct AppDefaults;
struct ClashConfig;

// What the settings pages work through: the configuration cells they write, the global state
// (running or not, notices), the controller's operations that carry a change to the core, the
// clipboard, the browser and the table of pages by name. It also keeps the interface's
// language in step with the language setting, wherever that is changed.
//
// QML sees the process's instance as the singleton `SettingsSource`; an engine without one
// (the gallery, screen tests) gets an instance over cells of its own.
class SettingsSource : public QObject, public ProcessInstance<SettingsSource> {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString version READ version CONSTANT)

public:
    // The controller's operations; an empty one does nothing.
    struct Operations {
        // A full apply of the current profile; silent runs it without the loading indicator.
        // A failure is shown by the controller (or, when silent, logged).
        std::function<QCoro::Task<>(bool silence)> applyProfile;
        // The live update of the core at once.
        std::function<QCoro::Task<>()> updateClashConfig;
        // Restarts the core; true when it went through.
        std::function<QCoro::Task<bool>()> restartCore;
        // The version row's check, with the loading indicator and its outcome shown.
        std::function<void()> checkForUpdate;
        std::function<void(const QString &text)> setClipboardText;
        std::function<void(const QUrl &url)> openUrl;
        // The QML file of a page registered by name; empty when there is none.
        std::function<QUrl(const QString &page)> pageSource;
        // The application's defaults of the mixed port and keep-alive interval.
        std::function<AppDefaults()> appDefaults;
    };

    struct Services {
        GlobalState &state;
        ConfigCells &config;
        ViewState &view;
        Operations operations;
        // "v" and this on the version row.
        QString version;
    };

    // The services must outlive the source. A stored configuration with the controller open
    // and no secret gets a new secret at once: the controller never listens without one.
    explicit SettingsSource(Services services, QObject *parent = nullptr);
    ~SettingsSource() override;

    static SettingsSource *create(QQmlEngine *engine, QJSEngine *);
    // An instance over cells of its own, idle (no core, no controller).
    static std::unique_ptr<SettingsSource> standalone();

    GlobalState &state() const { return m_services.state; }
    ConfigCells &config() const { return m_services.config; }
    ViewState &view() const { return m_services.view; }
    const Operations &operations() const { return m_services.operations; }
    QString version() const { return m_services.version; }
    AppDefaults appDefaults() const;
    // The proxy runs: its start time is set.
    bool isStart() const;

    // The web dashboard the core serves under its local controller; with the controller open
    // and a secret, the address of its setup route that connects with that secret.
    static QUrl dashboardUrl(const ClashConfig &config);
    // Opens it in the browser.
    Q_INVOKABLE void openDashboard() const;

    // The QML file of a page registered by name; empty when the application has none.
    Q_INVOKABLE QUrl pageSource(const QString &page) const;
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
    struct Owned;
    void followLocale();

    std::unique_ptr<Owned> m_owned;
    Services m_services;
    QString m_loadedLocale;
};
