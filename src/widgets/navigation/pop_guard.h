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
//
// `input` says what the guarded page holds that a quit would lose: typed input, or changes
// its owner can save (saveRequested asks it to). The navigator counts them, so that a quit
// the user asks for asks first.
class PopGuard : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(CommonPopScope)
    Q_PROPERTY(bool blocking READ blocking WRITE setBlocking NOTIFY blockingChanged)
    Q_PROPERTY(Route *route READ route NOTIFY routeChanged)
    Q_PROPERTY(Input input READ input WRITE setInput NOTIFY inputChanged)

public:
    // Ordered by what a quit has to ask about: the highest held anywhere decides.
    enum Input { NoInput, TypedInput, UnsavedChanges };
    Q_ENUM(Input)

    explicit PopGuard(QQuickItem *parent = nullptr);
    ~PopGuard() override;

    bool blocking() const { return m_blocking; }
    void setBlocking(bool blocking);
    Route *route() const { return m_route; }
    Input input() const { return m_input; }
    void setInput(Input input);

    Q_INVOKABLE void pop();
    // pop() once the event being handled is done (a question's route that asked first has gone
    // by then); nothing when the guard goes first.
    Q_INVOKABLE void popLater();

signals:
    void blockingChanged();
    void routeChanged();
    void popRequested();
    void inputChanged();
    // Someone (a quit that asked) wants the held changes saved.
    void saveRequested();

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
    Input m_input = NoInput;
};
