/*
 * Gives the hotkeys page its access to the stored bindings and the message dialog, keeping only a
 * reference to the screen context. Reading goes straight to the configuration cell, whereas
 * changes go through the controller's bindings object.
 */
#include "views/hotkeys/hot_keys_source.h"

#include "cells/config_cells.h"
#include "common/async/detached_task.h"
#include "controller/hot_key_bindings.h"
#include "screen_context/screen_context.h"
#include "state/state.h"

#include <QJSEngine>
#include <QQmlEngine>

HotKeysSource::HotKeysSource(ScreenContext &context, QObject *parent)
    : QObject(parent)
    , m_context(context)
{
}

HotKeysSource::~HotKeysSource() = default;

HotKeysSource *HotKeysSource::create(QQmlEngine *engine, QJSEngine *)
{
    return qmlInstance(
        engine, [](QQmlEngine *parent) { return ScreenContext::newSource<HotKeysSource>(parent); });
}

ValueCell<std::vector<HotKeyAction>> &HotKeysSource::bindings() const
{
    return *m_context.config().hotKeyActions();
}

void HotKeysSource::update(const HotKeyAction &binding) const
{
    m_context.hotKeys().updateOrAddHotKeyAction(binding);
}

void HotKeysSource::showMessage(const QString &message) const
{
    // The task is detached, so this returns without the dialog's outcome.
    startDetached(m_context.state().showMessage(message), QStringLiteral("[Message]"));
}
