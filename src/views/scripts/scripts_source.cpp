/*
 * Forwards each call of the scripts page and editor to the part of the screen context that does
 * the work: the script cell of the configuration, the script operations, the command runner or the
 * notifier. The object holds only a reference to that context, so its methods can be const and
 * still change application state.
 */
#include "views/scripts/scripts_source.h"

#include "cells/config_cells.h"
#include "controller/script_operations.h"
#include "screen_context/app_commands.h"
#include "screen_context/screen_context.h"
#include "state/state.h"

#include <QJSEngine>
#include <QQmlEngine>

ScriptsSource::ScriptsSource(ScreenContext &context, QObject *parent)
    : QObject(parent)
    , m_context(context)
{
}

ScriptsSource::~ScriptsSource() = default;

ScriptsSource *ScriptsSource::create(QQmlEngine *engine, QJSEngine *)
{
    return qmlInstance(
        engine, [](QQmlEngine *parent) { return ScreenContext::newSource<ScriptsSource>(parent); });
}

// Returns the configuration's own cell by reference, so a value set through it changes the shared
// state rather than a copy of it.
ValueCell<ScriptProps> &ScriptsSource::scripts() const
{
    return *m_context.config().scriptState();
}

void ScriptsSource::setId(const QString &id) const
{
    m_context.scripts().setId(id);
}

void ScriptsSource::setScript(const Script &script) const
{
    m_context.scripts().setScript(script);
}

void ScriptsSource::del(const QString &label) const
{
    m_context.scripts().del(label);
}

QCoro::Task<bool> ScriptsSource::syncScript(QString id) const
{
    return m_context.scripts().syncScript(std::move(id));
}

QCoro::Task<QString> ScriptsSource::fetchScript(QString url) const
{
    return m_context.scripts().fetchScript(std::move(url));
}

QCoro::Task<bool> ScriptsSource::safeRun(std::function<QCoro::Task<>()> operation) const
{
    return m_context.commands().safeRun(std::move(operation));
}

void ScriptsSource::notify(const QString &text) const
{
    m_context.state().showNotifier(text);
}
