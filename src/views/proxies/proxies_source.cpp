/*
 * Forwards the calls of the proxies screen to the cells, profile selection, commands and state
 * that one screen context gives access to. The source keeps no data besides the reference to that
 * context, so two sources over the same context show the same state. Reads go through the cell
 * accessors, and actions either return at once or hand back a task to await.
 */
#include "views/proxies/proxies_source.h"

#include "cells/app_state_cells.h"
#include "cells/config_cells.h"
#include "cells/view_state.h"
#include "controller/profile_selection.h"
#include "screen_context/app_commands.h"
#include "screen_context/screen_context.h"
#include "state/state.h"

#include <QJSEngine>
#include <QQmlEngine>

ProxiesSource::ProxiesSource(ScreenContext &context, QObject *parent)
    : QObject(parent)
    , m_context(context)
{
}

ProxiesSource::~ProxiesSource() = default;

ProxiesSource *ProxiesSource::create(QQmlEngine *engine, QJSEngine *)
{
    return qmlInstance(
        engine, [](QQmlEngine *parent) { return ScreenContext::newSource<ProxiesSource>(parent); });
}

AppStateCells &ProxiesSource::app() const
{
    return m_context.app();
}

ConfigCells &ProxiesSource::config() const
{
    return m_context.config();
}

ViewState &ProxiesSource::view() const
{
    return m_context.view();
}

void ProxiesSource::selectProxy(const QString &group, const QString &proxy) const
{
    // The choice is stored before the command is issued, so the profile already holds it when
    // changeProxy is called.
    m_context.selection().updateCurrentSelectedMap(group, proxy);
    m_context.commands().changeProxy(group, proxy);
}

void ProxiesSource::updateCurrentGroupName(const std::optional<QString> &group) const
{
    m_context.selection().updateCurrentGroupName(group);
}

QCoro::Task<> ProxiesSource::delayTest(std::vector<QString> names, std::optional<QString> url) const
{
    // Not a coroutine itself: the caller gets the command's own task, and a failure reaches
    // whoever awaits it.
    return m_context.commands().delayTest(std::move(names), std::move(url));
}

void ProxiesSource::proxyDelayTest(const QString &name, const std::optional<QString> &url) const
{
    m_context.commands().proxyDelayTest(name, url);
}

QCoro::Task<bool> ProxiesSource::importSubscription() const
{
    // Just the imported flag of the outcome is passed on; an exception from the command goes
    // through to the awaiting caller.
    const SubscriptionImport outcome = co_await m_context.commands().importSubscription();
    co_return outcome.imported;
}

void ProxiesSource::showNotice(const QString &text) const
{
    m_context.state().showNotifier(text);
}

void ProxiesSource::toDashboard() const
{
    m_context.app().currentPageLabel()->setValue(PageLabel::dashboard);
}
