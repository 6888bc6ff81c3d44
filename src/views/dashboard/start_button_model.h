#pragma once

#include "views/dashboard/dashboard_context.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

// The start button card: whether it can act (start-up done, a profile exists, no click in the
// last Timings::startButtonLock), whether the proxy runs and for how long. A click toggles
// the proxy through the debouncer (tag updateStatus), so a burst of toggles is one; the
// restart after a confirmed long press reports "Success" once the controller has finished.
// Does nothing until `context` is set.
class StartButtonModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DashboardContext *context READ context WRITE setContext NOTIFY contextChanged)
    Q_PROPERTY(bool isInit READ isInit NOTIFY stateChanged)
    Q_PROPERTY(bool hasProfile READ hasProfile NOTIFY stateChanged)
    Q_PROPERTY(bool running READ running NOTIFY runTimeChanged)
    Q_PROPERTY(QString runTimeText READ runTimeText NOTIFY runTimeChanged)
    Q_PROPERTY(bool locked READ locked NOTIFY lockedChanged)
    Q_PROPERTY(bool enabled READ enabled NOTIFY enabledChanged)
    Q_PROPERTY(LineState lineState READ lineState NOTIFY lineStateChanged)

public:
    // What the card's line shows: start-up still running, no profile, ready, running.
    enum class LineState { Starting, NoProfile, Ready, Running };
    Q_ENUM(LineState)

    explicit StartButtonModel(QObject *parent = nullptr);

    DashboardContext *context() const { return m_context; }
    void setContext(DashboardContext *context);
    bool isInit() const;
    bool hasProfile() const;
    bool running() const;
    QString runTimeText() const;
    bool locked() const { return m_locked; }
    bool enabled() const { return isInit() && hasProfile() && !m_locked; }
    LineState lineState() const;

    // A click: ignored while locked; otherwise locks, and toggles from the state of now.
    Q_INVOKABLE void click();
    // The confirmed long press: restarts the core while the proxy runs.
    Q_INVOKABLE void restart();

signals:
    void contextChanged();
    void stateChanged();
    void runTimeChanged();
    void lockedChanged();
    void enabledChanged();
    void lineStateChanged();

private:
    void setLocked(bool locked);
    static QCoro::Task<> restartCore(QPointer<DashboardContext> context);

    QPointer<DashboardContext> m_context;
    QTimer m_unlock;
    bool m_locked = false;
};
