#pragma once

#include "widgets/navigation/route.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <optional>

class PopGuard;
class QQmlEngine;
class QJSEngine;
class QQuickItem;

// Owns every view shown above the pages (dialogs, sheets, side sheets, pushed pages, popups)
// and every way of leaving one. A pop attempt (back action, Escape, a tap on a barrier) goes
// through the top route's guards, so a page in a mode that back should leave first can refuse
// it; the view's own closing actions close it with a value. C++ awaits a route's value as a
// coroutine; the overlay host in QML shows what `routePushed` announces.
//
// It also keeps the application-wide back block: a count of the views that want the back
// action kept from the application's own back-or-exit handling.
class Navigator : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double viewWidth READ viewWidth WRITE setViewWidth NOTIFY viewWidthChanged)
    Q_PROPERTY(bool mobile READ mobile NOTIFY viewWidthChanged)
    Q_PROPERTY(int depth READ depth NOTIFY depthChanged)
    Q_PROPERTY(Route *rootRoute READ rootRoute CONSTANT)
    Q_PROPERTY(bool backBlocked READ backBlocked NOTIFY backBlockedChanged)
    // The application is busy with a user operation; every page frame shows it (as a line
    // under its toolbar in the mobile layout). The application binds it to its loading state.
    Q_PROPERTY(bool loading READ loading WRITE setLoading NOTIFY loadingChanged)

public:
    struct SheetProps {
        bool isScrollControlled = false;
    };
    struct ExtendProps {
        std::optional<double> maxWidth;
        bool blur = true;
        bool forceFull = false;
    };

    // Not default-constructible, so that QML takes the process instance from create().
    explicit Navigator(QObject *parent);
    ~Navigator() override;
    // The process's navigator, which QML sees as the singleton.
    static Navigator *instance();
    static Navigator *create(QQmlEngine *, QJSEngine *);

    double viewWidth() const { return m_viewWidth; }
    void setViewWidth(double width);
    bool mobile() const;
    int depth() const { return int(m_routes.size()); }
    Route *rootRoute() const { return m_root; }
    Route *top() const;

    // Presentation of a sheet and of an extended view at a window width.
    static Route::Kind sheetKind(double viewWidth);
    static Route::Kind extendKind(double viewWidth, bool forceFull);

    // Opening. The view is `component` (or the QML file `source`) with `properties`; a sheet's
    // content also gets its presentation in its `sheetType` property when it has one.
    Route *showDialog(QQmlComponent *component, const QUrl &source, const QVariantMap &properties);
    Route *showSheet(QQmlComponent *component, const QUrl &source, const QVariantMap &properties,
                     SheetProps props);
    Route *showExtend(QQmlComponent *component, const QUrl &source, const QVariantMap &properties,
                      ExtendProps props);
    Route *showPopup(QQmlComponent *component, QPointF anchor);

    // The QML file of a view opened by name (PageTable): a page, or a sheet or dialog of
    // another module; empty for an unknown name.
    Q_INVOKABLE static QUrl pageUrl(const QString &name);

    Q_INVOKABLE Route *showDialog(QQmlComponent *component, const QVariantMap &properties = {});
    Q_INVOKABLE Route *showSheet(QQmlComponent *component, const QVariantMap &properties = {},
                                 bool isScrollControlled = false);
    // `maxWidth` 0 or less means the default bound.
    Q_INVOKABLE Route *showExtend(QQmlComponent *component, const QVariantMap &properties = {},
                                  double maxWidth = 0, bool blur = true, bool forceFull = false);
    Q_INVOKABLE Route *showPopup(QQmlComponent *component, double anchorX, double anchorY);
    // A view over the whole navigator that draws its own entrance and exit along the route's
    // progress (the container transform of OpenContainer).
    Q_INVOKABLE Route *showContainer(QQmlComponent *component, const QVariantMap &properties = {});

    // The value a route closes with, nothing when it was dismissed.
    static QCoro::Task<std::optional<QVariant>> result(Route *route);
    QCoro::Task<std::optional<QVariant>> dialog(const QUrl &source,
                                                const QVariantMap &properties = {});

    // Closes `route` with `value`; its own closing actions use this, no guard is asked.
    Q_INVOKABLE void close(Route *route, const QVariant &value);
    // Closes `route` without a value, no guard asked.
    Q_INVOKABLE void dismiss(Route *route);
    // A pop attempt on `route`: refused (and reported to the route) while it has a guard,
    // else dismisses it. The root route is never popped. Answers whether it went.
    Q_INVOKABLE bool maybePop(Route *route);
    // Dismisses every route, the topmost first: the session they were opened in has ended.
    Q_INVOKABLE void dismissAll();
    // The back action (Escape, the system back): a pop attempt on the top route; at the root,
    // the application's back-or-exit unless the back is blocked.
    Q_INVOKABLE void back();

    // The route a view stands in: the nearest ancestor marked by the host, else the root.
    Q_INVOKABLE Route *routeOf(QQuickItem *item) const;
    // Marks a view's top item as standing in `route`.
    Q_INVOKABLE static void markRoute(QQuickItem *item, Route *route);

    // What the pages still shown hold that a quit would lose: the highest PopGuard::Input of
    // the guards that hold input, in routes not on their way out.
    Q_INVOKABLE int heldInput() const;
    // Asks the topmost page holding unsaved changes to save them (PopGuard::saveRequested).
    Q_INVOKABLE void saveHeldChanges();
    // PopGuard tells it what it holds.
    void trackInput(PopGuard *guard);
    void untrackInput(PopGuard *guard);

    Q_INVOKABLE void backBlock();
    Q_INVOKABLE void unBackBlock();
    bool backBlocked() const { return m_backBlocks > 0; }
    bool loading() const { return m_loading; }
    void setLoading(bool loading);

signals:
    void viewWidthChanged();
    void depthChanged();
    void backBlockedChanged(bool blocked);
    void loadingChanged();
    void routePushed(Route *route);
    // Back at the root with nothing blocking: the application hides or exits.
    void backOrExitRequested();

private:
    Route *push(Route *route);
    void remove(Route *route);

    // Only the guards that hold input.
    QList<PopGuard *> heldGuards() const;

    QList<Route *> m_routes;
    QList<QPointer<PopGuard>> m_inputGuards;
    Route *m_root;
    double m_viewWidth = 1000;
    int m_backBlocks = 0;
    bool m_loading = false;
};
