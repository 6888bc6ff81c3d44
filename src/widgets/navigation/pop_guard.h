#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class Navigator;
class Route;

// Guards the route it stands in: while `blocking`, every pop attempt on that route (back
// action, Escape, a tap on the barrier) is refused and reported as popRequested, and the
// owner decides; pop() then leaves the route, once, if it is still shown. In QML it is
// CommonPopScope and wraps the guarded content.
class PopGuard : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(CommonPopScope)
    Q_PROPERTY(bool blocking READ blocking WRITE setBlocking NOTIFY blockingChanged)
    Q_PROPERTY(Route *route READ route NOTIFY routeChanged)

public:
    explicit PopGuard(QQuickItem *parent = nullptr);
    ~PopGuard() override;

    bool blocking() const { return m_blocking; }
    void setBlocking(bool blocking);
    Route *route() const { return m_route; }
    // The navigator it asks; the process's one unless set (tests).
    void setNavigator(Navigator *navigator);

    Q_INVOKABLE void pop();

signals:
    void blockingChanged();
    void routeChanged();
    void popRequested();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void attach();
    void detach();

    QPointer<Navigator> m_navigator;
    QPointer<Route> m_route;
    QMetaObject::Connection m_connection;
    bool m_blocking = true;
    bool m_holding = false;
};
