/*
 * Passes each request on to one part of the screen context: its configuration cells, core link,
 * commands or state. Nothing is cached here, and the download and operation tasks go back to the
 * caller to await.
 */
#include "views/resources/resources_source.h"

#include "cells/config_cells.h"
#include "common/async/detached_task.h"
#include "screen_context/app_commands.h"
#include "screen_context/core_link.h"
#include "screen_context/screen_context.h"
#include "state/state.h"

#include <QJSEngine>
#include <QQmlEngine>

ResourcesSource::ResourcesSource(ScreenContext &context, QObject *parent)
    : QObject(parent)
    , m_context(context)
{
}

ResourcesSource::~ResourcesSource() = default;

ResourcesSource *ResourcesSource::create(QQmlEngine *engine, QJSEngine *)
{
    return qmlInstance(engine, [](QQmlEngine *parent) {
        return ScreenContext::newSource<ResourcesSource>(parent);
    });
}

// Returns the context's own cell, not a copy, so callers can connect to its changes and write
// through it, even from a const source.
ValueCell<ClashConfig> &ResourcesSource::patchClashConfig() const
{
    return *m_context.config().patchClashConfig();
}

QString ResourcesSource::homeDir() const
{
    return m_context.core().homeDir();
}

QCoro::Task<QString> ResourcesSource::updateGeoData(UpdateGeoDataParams params) const
{
    return m_context.core().updateGeoData(std::move(params));
}

QCoro::Task<bool> ResourcesSource::safeRun(std::function<QCoro::Task<>()> operation) const
{
    return m_context.commands().safeRun(std::move(operation));
}

void ResourcesSource::showMessage(const QString &message, const QString &title) const
{
    startDetached(m_context.state().showMessage(message, title), QStringLiteral("[Message]"));
}
