/*
 * Keeps a copy of the source's log list and shows its filtered lines through the list model. A
 * change of the list cell goes to scheduleTake; takeLatest copies the list when it differs, and
 * fill filters that copy into m_lines. Level changes and clearing go to the source and are seen
 * again through its cells, while an export runs as a detached task.
 */
#include "views/logs/logs_view_model.h"

#include "common/async/detached_task.h"
#include "common/base/picker.h"
#include "common/config/app_config.h"
#include "l10n/app_localizations.h"

// m_lines is constructed after the base, so the base constructor may only keep this pointer, not
// use it.
LogsViewModel::LogsViewModel(QObject *parent)
    : StreamedListViewModel(&m_lines, FunctionTag::logs, parent)
    , m_lines(this)
{
    connect(&m_lines, &LogListModel::keywordRequested, this, &LogsViewModel::keywordRequested);
    connect(&m_lines, &LogListModel::openRequested, this, &LogsViewModel::openRequested);
}

void LogsViewModel::setSource(LogsSource *source)
{
    if (m_source == source)
        return;
    if (m_source) {
        // The signals come from the source's cells, not from the source, so each cell is
        // disconnected by itself.
        disconnect(&m_source->logs(), nullptr, this, nullptr);
        disconnect(m_source->patchClashConfigCell(), nullptr, this, nullptr);
    }
    m_source = source;
    if (source) {
        // The first list is taken here directly; only later changes go through scheduleTake.
        m_state.logs = source->logs().value().list();
        refilter();
        connect(&source->logs(), &StateCell::valueChanged, this, &LogsViewModel::scheduleTake);
        connect(source->patchClashConfigCell(), &StateCell::valueChanged, this,
                &LogsViewModel::logLevelChanged);
    }
    emit sourceChanged();
    emit logLevelChanged();
}

QString LogsViewModel::logLevel() const
{
    return m_source ? QString::fromLatin1(enumName(m_source->logLevel())) : QString();
}

QStringList LogsViewModel::logLevels()
{
    QStringList names;
    for (const LogLevel level : enumValues<LogLevel>())
        names << QString::fromLatin1(enumName(level));
    return names;
}

QString LogsViewModel::proposedFileName()
{
    return AppConfig::logFile();
}

QUrl LogsViewModel::exportFolder()
{
    return QUrl::fromLocalFile(Picker::startFolder());
}

void LogsViewModel::setLogLevel(const QString &level)
{
    if (!m_source)
        return;
    // A name that is no LogLevel is ignored.
    if (const auto parsed = enumTryFromName<LogLevel>(level.toStdString()))
        m_source->setLogLevel(*parsed);
}

void LogsViewModel::exportTo(const QUrl &file)
{
    if (m_source)
        startDetached(runExport(file.toLocalFile()), QStringLiteral("[Logs]"));
}

QCoro::Task<> LogsViewModel::runExport(QString path)
{
    // After the wait only locals are used, so the view model may be gone by then; the source is
    // checked again before its dialog.
    QPointer<LogsSource> source = m_source;
    auto task = source->exportLogs(std::move(path));
    const bool written = co_await std::move(task);
    if (written && source)
        source->showMessage(appLocalizations().exportSuccess(), appLocalizations().tip());
}

QVariantMap LogsViewModel::lineAt(int row) const
{
    const auto &rows = m_lines.rows();
    // With 3 rows, row 2 is the last one answered; 3 and -1 give an empty map.
    if (row < 0 || static_cast<std::size_t>(row) >= rows.size())
        return {};
    const Log &log = rows[static_cast<std::size_t>(row)];
    QVariantMap line{{QStringLiteral("payload"), log.payload},
                     {QStringLiteral("level"), QString::fromLatin1(enumName(log.logLevel))},
                     {QStringLiteral("dateTime"), log.dateTime}};
    const QColor color = LogListModel::levelColor(log.logLevel);
    // A fully transparent colour means the level has none of its own, so the key is left out.
    if (color.alpha() > 0)
        line.insert(QStringLiteral("levelColor"), color);
    return line;
}

void LogsViewModel::clearLogs()
{
    if (m_source)
        m_source->clearLogs();
}

bool LogsViewModel::takeLatest()
{
    if (!m_source)
        return false;
    std::vector<Log> latest = m_source->logs().value().list();
    if (latest == m_state.logs)
        return false;
    m_state.logs = std::move(latest);
    return true;
}

void LogsViewModel::fill()
{
    m_state.query = query();
    m_state.keywords = keywords();
    m_lines.setLines(m_state.list());
}
