#pragma once

#include "common/async/process_instance.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class AppStateCells;
class AppWindow;
class ConfigCells;
class QJSEngine;
class QQmlEngine;

// What the window chrome (title strip, sidebar and its lock button) shows and does: the
// loading flag of the sidebar, the window's lock, the system's major version and the rules
// that decide which parts are drawn.
class WindowChrome : public QObject, public ProcessInstance<WindowChrome> {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool locked READ locked NOTIFY lockedChanged)
    // The window service exists (the lock button is shown only then).
    Q_PROPERTY(bool hasWindow READ hasWindow NOTIFY windowChanged)
    // The system's major version; the gallery sets one to show the chrome of that system.
    Q_PROPERTY(int majorVersion READ majorVersion WRITE setMajorVersion NOTIFY majorVersionChanged)
    Q_PROPERTY(int headerHeight READ headerHeight CONSTANT)

public:
    static constexpr int kHeaderHeight = 28;

    // The cells must outlive this object.
    WindowChrome(AppStateCells &app, ConfigCells &config, QObject *parent = nullptr);
    ~WindowChrome() override;

    // The QML singleton: the process's instance, or an idle one (no window, nothing loading,
    // version 0) for an engine without one.
    static WindowChrome *create(QQmlEngine *engine, QJSEngine *);

    // The window whose resizing the lock switches; null: no window service.
    void setWindow(AppWindow *window);
    // Overrides the version read from the state (the gallery shows the strip on any system).
    void setMajorVersion(int version);

    bool loading() const;
    bool locked() const;
    bool hasWindow() const { return !m_window.isNull(); }
    int majorVersion() const;
    int headerHeight() const { return kHeaderHeight; }

    // The title strip is drawn on macOS 11 or later, and there only in the mobile view.
    Q_INVOKABLE static bool showsHeader(int majorVersion, bool mobileView);
    // The sidebar (with its rail) only in a wide view, and only after the panel login.
    Q_INVOKABLE static bool showsSidebar(bool mobileView, bool authenticated);
    // The rail entry the arrow keys move to from `current`, or -1 at either end.
    Q_INVOKABLE static int railStep(int current, int count, int delta);

    // Locks an unlocked window (fixed size) or unlocks a locked one. When the window cannot be
    // changed, the failure is logged and the stored lock stays as it was.
    Q_INVOKABLE void toggleLock();

signals:
    void loadingChanged();
    void lockedChanged();
    void windowChanged();
    void majorVersionChanged();

private:
    struct Standalone;
    void watchCells();

    std::unique_ptr<Standalone> m_standalone;
    AppStateCells *m_app = nullptr;
    ConfigCells *m_config = nullptr;
    QPointer<AppWindow> m_window;
    std::optional<int> m_version;
};
