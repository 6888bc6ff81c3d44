/*
 * Passes the sheet's calls on to the commands of the screen context and exposes the application's
 * provider cell by reference, so listeners connect to the cell itself. It keeps no provider state
 * of its own.
 */
#include "views/providers/providers_source.h"

#include "cells/app_state_cells.h"
#include "common/base/picker.h"
#include "screen_context/app_commands.h"
#include "screen_context/screen_context.h"

#include <QJSEngine>
#include <QQmlEngine>
#include <QUrl>

ProvidersSource::ProvidersSource(ScreenContext &context, QObject *parent)
    : QObject(parent)
    , m_context(context)
{
}

ProvidersSource::~ProvidersSource() = default;

ProvidersSource *ProvidersSource::create(QQmlEngine *engine, QJSEngine *)
{
    return qmlInstance(engine, [](QQmlEngine *parent) {
        return ScreenContext::newSource<ProvidersSource>(parent);
    });
}

ValueCell<std::vector<ExternalProvider>> &ProvidersSource::providers() const
{
    return *m_context.app().providers();
}

QString ProvidersSource::startFolder()
{
    return Picker::startFolder();
}

void ProvidersSource::refresh(const QString &name) const
{
    m_context.commands().refreshProvider(name);
}

void ProvidersSource::refreshAll() const
{
    m_context.commands().refreshAllProviders();
}

void ProvidersSource::sideLoad(const QString &name, const QUrl &fileUrl) const
{
    // Commands take a plain path, not a URL. Anything but a local file becomes an empty path here,
    // and the call then ends without a command.
    const QString path = fileUrl.isLocalFile() ? fileUrl.toLocalFile() : QString();
    if (!path.isEmpty())
        m_context.commands().sideLoadProvider(name, path);
}
