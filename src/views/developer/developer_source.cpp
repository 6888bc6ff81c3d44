/*
 * Carries the developer page's requests to the screen context, to which it holds only a reference;
 * it keeps no state of its own. Settings are handed out as the live cell, so callers can read,
 * watch and set them, while the other requests are one-way calls.
 */
#include "views/developer/developer_source.h"

#include "cells/app_state_cells.h"
#include "cells/config_cells.h"
#include "screen_context/app_commands.h"
#include "screen_context/screen_context.h"
#include "state/state.h"

#include <QJSEngine>
#include <QQmlEngine>

DeveloperSource::DeveloperSource(ScreenContext &context, QObject *parent)
    : QObject(parent)
    , m_context(context)
{
}

DeveloperSource::~DeveloperSource() = default;

DeveloperSource *DeveloperSource::create(QQmlEngine *engine, QJSEngine *)
{
    return qmlInstance(engine, [](QQmlEngine *parent) {
        return ScreenContext::newSource<DeveloperSource>(parent);
    });
}

ValueCell<AppSettingProps> &DeveloperSource::appSetting() const
{
    return *m_context.config().appSetting();
}

void DeveloperSource::addLogs(std::vector<Log> logs) const
{
    ValueCell<FixedList<Log>> &cell = *m_context.app().logs();
    // Lines are gathered in a separate list and the cell is set once, so the 1000 lines of the
    // logs test cost one setValue, not 1000.
    FixedList<Log> next = cell.value().copyWith();
    for (Log &log : logs)
        next.add(std::move(log));
    cell.setValue(next);
}

void DeveloperSource::handleClear() const
{
    m_context.commands().clearData();
}

void DeveloperSource::setLoading(bool loading) const
{
    m_context.app().loading()->setValue(loading);
}

void DeveloperSource::notify(const QString &text) const
{
    m_context.state().showNotifier(text);
}

void DeveloperSource::crash(const QString &reason) const
{
    m_context.commands().crash(reason);
}
