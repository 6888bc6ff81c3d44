#pragma once

#include "views/dashboard/dashboard_context.h"
#include "views/dashboard/status_source.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

// The polling scheme of the status cards: once both `context` and `source` are set, a poll
// on every tick of the dashboard's 2- or 5-second counter and one first poll a little after
// set-up (at once when the card asks for it). A tick that comes while a poll runs is
// skipped; a failed poll is dropped without a word.
class StatusPoller : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a base of the status cards' models")
    Q_PROPERTY(DashboardContext *context READ context WRITE setContext NOTIFY contextChanged)
    Q_PROPERTY(StatusSource *source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    enum class Tick { twoSeconds, fiveSeconds };

    explicit StatusPoller(Tick tick, QObject *parent = nullptr);

    DashboardContext *context() const { return m_context; }
    void setContext(DashboardContext *context);
    StatusSource *source() const { return m_source; }
    void setSource(StatusSource *source);
    bool busy() const { return m_busy; }

    // Runs one poll unless one is running.
    void poll();

signals:
    void contextChanged();
    void sourceChanged();
    void busyChanged();

protected:
    // Whether the first poll runs at once rather than after the usual wait.
    virtual bool pollsAtOnce() const { return false; }
    // One request and its result applied; called only with a source.
    virtual QCoro::Task<> request(StatusSource &source) = 0;

private:
    void attach();
    QCoro::Task<> run();

    const Tick m_tick;
    QPointer<DashboardContext> m_context;
    QPointer<StatusSource> m_source;
    QTimer m_firstPoll;
    QMetaObject::Connection m_listener;
    bool m_busy = false;
};
