/*
 * Keeps the open routes in m_routes, oldest first, with the root route held apart beneath them.
 * The opening calls build a Route and hand it to push(), which lists and announces it; sheets and
 * extended views pick their kind from the current width first. A back action runs from back()
 * through maybePop(), where a guard can refuse it, to dismiss(). Both close() and dismiss() take
 * the route off the list before finishing it, and that end is what result() waits for. Guards that
 * hold input are tracked in a second list, read when a quit has to know what would be lost.
 */
#include "widgets/navigation/navigator.h"

#include "widgets/navigation/overlay_layout.h"
#include "widgets/navigation/page_table.h"
#include "widgets/navigation/pop_guard.h"
#include "widgets/widgets_log.h"

#include <QJSEngine>
#include <QQuickItem>

#include <QCoro/QCoroSignal>

#include <algorithm>
#include <memory>

namespace {
const char *const kRouteProperty = "tavrixRoute";
}

Navigator::Navigator(QObject *parent)
    : QObject(parent)
    , m_root(new Route(Route::Root, nullptr, {}, {}, {}, this))
{
}

Navigator::~Navigator()
{
    // Whoever awaits a route hears of its end before the route goes with its navigator.
    const auto routes = m_routes;
    // A copy is walked, so a handler that runs during finish() can change m_routes without
    // upsetting the loop.
    for (Route *route : routes)
        route->finish({}, false);
}

Navigator *Navigator::instance()
{
    // Only the pointer is static: the object is made on first use and is not destroyed by static
    // cleanup at exit.
    static Navigator *navigator = new Navigator(nullptr);
    return navigator;
}

Navigator *Navigator::create(QQmlEngine *, QJSEngine *)
{
    Navigator *navigator = instance();
    // Without this the QML engine would own the shared instance and delete it on teardown, leaving
    // instance() with a dangling pointer.
    QJSEngine::setObjectOwnership(navigator, QJSEngine::CppOwnership);
    return navigator;
}

void Navigator::setViewWidth(double width)
{
    // The comparison is relative, so rounding noise in a binding emits nothing. `mobile` shares
    // this signal and may be notified without having changed.
    if (qFuzzyCompare(m_viewWidth, width))
        return;
    m_viewWidth = width;
    emit viewWidthChanged();
}

bool Navigator::mobile() const
{
    return OverlayLayout::isMobile(m_viewWidth);
}

Route *Navigator::top() const
{
    return m_routes.isEmpty() ? m_root : m_routes.last();
}

Route::Kind Navigator::sheetKind(double viewWidth)
{
    return OverlayLayout::isMobile(viewWidth) ? Route::BottomSheet : Route::SideSheet;
}

Route::Kind Navigator::extendKind(double viewWidth, bool forceFull)
{
    // The condition is the whole `||` expression: width 600 gives a Page, 601 a SideSheet, and
    // 1000 with forceFull a Page again.
    return forceFull || OverlayLayout::isMobile(viewWidth) ? Route::Page : Route::SideSheet;
}

Route *Navigator::showDialog(QQmlComponent *component, const QUrl &source,
                             const QVariantMap &properties)
{
    return push(new Route(Route::Dialog, component, source, properties, {}, this));
}

Route *Navigator::showSheet(QQmlComponent *component, const QUrl &source,
                            const QVariantMap &properties, SheetProps props)
{
    // A sheet in the wide layouts is always a blurred side sheet of the default width.
    Route::Options options{OverlayLayout::sideSheetMaxWidth(std::nullopt), true,
                           props.isScrollControlled};
    return push(new Route(sheetKind(m_viewWidth), component, source, properties, options, this));
}

Route *Navigator::showExtend(QQmlComponent *component, const QUrl &source,
                             const QVariantMap &properties, ExtendProps props)
{
    Route::Options options{OverlayLayout::sideSheetMaxWidth(props.maxWidth), props.blur, false};
    return push(new Route(extendKind(m_viewWidth, props.forceFull), component, source, properties,
                          options, this));
}

Route *Navigator::showPopup(QQmlComponent *component, QPointF anchor)
{
    auto *route = new Route(Route::Popup, component, {}, {}, {}, this);
    // The anchor has to be set before push(), whose routePushed handlers may already read it.
    route->setAnchor(anchor);
    return push(route);
}

Route *Navigator::showContainer(QQmlComponent *component, const QVariantMap &properties)
{
    return push(new Route(Route::Container, component, {}, properties, {}, this));
}

QUrl Navigator::pageUrl(const QString &name)
{
    return PageTable::url(name);
}

Route *Navigator::showDialog(QQmlComponent *component, const QVariantMap &properties)
{
    return showDialog(component, QUrl(), properties);
}

Route *Navigator::showSheet(QQmlComponent *component, const QVariantMap &properties,
                            bool isScrollControlled)
{
    return showSheet(component, QUrl(), properties, SheetProps{isScrollControlled});
}

Route *Navigator::showExtend(QQmlComponent *component, const QVariantMap &properties,
                             double maxWidth, bool blur, bool forceFull)
{
    // QML cannot pass an empty optional, so 0 stands in for it: 0 becomes nullopt and later the
    // 360 default, while 480 stays 480.
    ExtendProps props{maxWidth > 0 ? std::optional(maxWidth) : std::nullopt, blur, forceFull};
    return showExtend(component, QUrl(), properties, props);
}

Route *Navigator::showPopup(QQmlComponent *component, double anchorX, double anchorY)
{
    return showPopup(component, QPointF(anchorX, anchorY));
}

QCoro::Task<std::optional<QVariant>> Navigator::result(Route *route)
{
    // A route that has already finished will not signal again, so its outcome is read directly;
    // waiting here would never end.
    if (route->finished()) {
        co_return route->hasValue() ? std::optional(route->value()) : std::nullopt;
    }
    // The waiter lives in this frame: its signal is heard even if the route goes first.
    auto waiter = std::make_unique<RouteWaiter>(route);
    co_await qCoro(waiter.get(), &RouteWaiter::ended);
    // Only the waiter is read after the wait, since the route may be gone by now.
    co_return waiter->hasValue() ? std::optional(waiter->value()) : std::nullopt;
}

QCoro::Task<std::optional<QVariant>> Navigator::dialog(const QUrl &source,
                                                       const QVariantMap &properties)
{
    return result(showDialog(nullptr, source, properties));
}

void Navigator::close(Route *route, const QVariant &value)
{
    // A route already closed is no longer in the list, so closing it twice does nothing and the
    // first outcome stands.
    if (!route || route == m_root || !m_routes.contains(route))
        return;
    // Removal comes first, so whoever reacts to the finish already sees the route beneath as top()
    // and the reduced depth.
    remove(route);
    route->finish(value, true);
}

void Navigator::dismiss(Route *route)
{
    if (!route || route == m_root || !m_routes.contains(route))
        return;
    remove(route);
    route->finish({}, false);
}

bool Navigator::maybePop(Route *route)
{
    // The root is let through although it is not in m_routes, so that its guards also hear of the
    // attempt.
    if (!route || (route != m_root && !m_routes.contains(route)))
        return false;
    if (route->guarded()) {
        emit route->popAttempted();
        return false;
    }
    if (route == m_root)
        return false;
    dismiss(route);
    return true;
}

void Navigator::dismissAll()
{
    // The last route is looked up afresh on each turn, because handlers may open or close others
    // meanwhile; the loop ends only when none is left.
    while (!m_routes.isEmpty())
        dismiss(m_routes.last());
}

void Navigator::back()
{
    Route *route = top();
    // A guarded root falls through to maybePop(), which reports the attempt to its guards. The
    // back block counts only at an unguarded root, where a blocked back is simply swallowed.
    if (route == m_root && !route->guarded()) {
        if (!backBlocked())
            emit backOrExitRequested();
        return;
    }
    maybePop(route);
}

Route *Navigator::routeOf(QQuickItem *item) const
{
    // Follows the visual parents, starting with the item itself. An unmarked item yields a null
    // pointer from the cast and the walk goes on; a null `item` answers the root.
    for (QQuickItem *at = item; at; at = at->parentItem()) {
        if (auto *route = qobject_cast<Route *>(at->property(kRouteProperty).value<QObject *>()))
            return route;
    }
    return m_root;
}

void Navigator::markRoute(QQuickItem *item, Route *route)
{
    if (item)
        item->setProperty(kRouteProperty, QVariant::fromValue<QObject *>(route));
}

void Navigator::trackInput(PopGuard *guard)
{
    // One entry per guard: going from TypedInput to UnsavedChanges keeps its place in the list,
    // and the order matters to saveHeldChanges().
    if (guard && !m_inputGuards.contains(guard))
        m_inputGuards.append(guard);
}

void Navigator::untrackInput(PopGuard *guard)
{
    m_inputGuards.removeAll(guard);
}

QList<PopGuard *> Navigator::heldGuards() const
{
    QList<PopGuard *> held;
    // Skips guards already destroyed and those whose route has finished but whose view still
    // exists. A guard without a route still counts.
    for (const QPointer<PopGuard> &guard : m_inputGuards) {
        if (guard && guard->input() != PopGuard::NoInput &&
            !(guard->route() && guard->route()->finished()))
            held.append(guard);
    }
    return held;
}

int Navigator::heldInput() const
{
    int held = PopGuard::NoInput;
    // Relies on the order of the enum: guards holding TypedInput (1) and UnsavedChanges (2)
    // together give 2, and no guard gives NoInput (0).
    for (const PopGuard *guard : heldGuards())
        held = std::max(held, int(guard->input()));
    return held;
}

void Navigator::saveHeldChanges()
{
    const QList<PopGuard *> held = heldGuards();
    // Goes backwards from the guard that began holding input last, and asks just one per call,
    // passing over those with only typed input.
    for (auto guard = held.rbegin(); guard != held.rend(); ++guard) {
        if ((*guard)->input() == PopGuard::UnsavedChanges) {
            emit(*guard)->saveRequested();
            return;
        }
    }
}

void Navigator::backBlock()
{
    // Blocks nest, and only the edges are signalled: two blocks and two releases count 1, 2, 1, 0,
    // with `true` sent at the first step and `false` at the last.
    if (++m_backBlocks == 1)
        emit backBlockedChanged(true);
}

void Navigator::unBackBlock()
{
    // A count of -1 would make the next backBlock() land on 0, leaving back unblocked while a view
    // believes it is held.
    if (m_backBlocks == 0) {
        qCWarning(lcWidgets) << "back block released more often than raised";
        return;
    }
    if (--m_backBlocks == 0)
        emit backBlockedChanged(false);
}

Route *Navigator::push(Route *route)
{
    // Listed before the signals, so handlers find the new route in top() and depth().
    m_routes.append(route);
    emit depthChanged();
    emit routePushed(route);
    return route;
}

void Navigator::remove(Route *route)
{
    // Only unlists the route; the caller still has to finish it.
    m_routes.removeOne(route);
    emit depthChanged();
}

void Navigator::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    emit loadingChanged();
}
