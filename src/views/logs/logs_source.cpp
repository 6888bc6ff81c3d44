/*
 * Connects the logs page to the application's log list, the log level in the Clash configuration,
 * log export and the message dialog. It stores nothing itself: the level is read from the
 * configuration cell on each call. A new level is written to that cell first, and the command that
 * applies the configuration is requested afterwards.
 */
#include "views/logs/logs_source.h"

#include "cells/app_state_cells.h"
#include "cells/cell_operations.h"
#include "cells/config_cells.h"
#include "common/async/detached_task.h"
#include "models/app_state.h"
#include "screen_context/app_commands.h"
#include "screen_context/screen_context.h"
#include "state/state.h"

#include <QJSEngine>
#include <QQmlEngine>

LogsSource::LogsSource(ScreenContext &context, QObject *parent)
    : QObject(parent)
    , m_context(context)
{
}

LogsSource::~LogsSource() = default;

LogsSource *LogsSource::create(QQmlEngine *engine, QJSEngine *)
{
    return qmlInstance(
        engine, [](QQmlEngine *parent) { return ScreenContext::newSource<LogsSource>(parent); });
}

ValueCell<FixedList<Log>> &LogsSource::logs() const
{
    return *m_context.app().logs();
}

ValueCell<ClashConfig> *LogsSource::patchClashConfigCell() const
{
    return m_context.config().patchClashConfig();
}

LogLevel LogsSource::logLevel() const
{
    return patchClashConfigCell()->value().logLevel;
}

void LogsSource::setLogLevel(LogLevel level)
{
    // Choosing the current level again neither touches the cell nor requests an update.
    if (level == logLevel())
        return;
    CellOperations::updatePatchClashConfig(*patchClashConfigCell(),
                                           [level](const ClashConfig &config) {
                                               // The whole configuration is copied and only the
                                               // level replaced, so the other fields keep their
                                               // values.
                                               ClashConfig next = config;
                                               next.logLevel = level;
                                               return std::optional<ClashConfig>(next);
                                           });
    m_context.commands().updateClashConfigDebounce();
}

void LogsSource::clearLogs()
{
    CellOperations::replaceWithEmpty(logs(), AppState::profileChangeBound);
}

QCoro::Task<bool> LogsSource::exportLogs(QString path) const
{
    // Not a coroutine itself: it hands the command's task to the caller, who gets the bool by
    // awaiting it.
    return m_context.commands().exportLogs(std::move(path));
}

void LogsSource::showMessage(const QString &message, const QString &title) const
{
    startDetached(m_context.state().showMessage(message, title), QStringLiteral("[Message]"));
}
