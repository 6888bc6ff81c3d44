#include "views/logs/logs_view_model.h"

#include "common/async/detached_task.h"
#include "common/base/picker.h"
#include "common/config/app_config.h"
#include "l10n/app_localizations.h"

#include <QTimer>

LogsViewModel::LogsViewModel(QObject *parent)
    : QObject(parent)
    , m_lines(this)
    , m_throttler(this)
{
    connect(&m_lines, &LogListModel::keywordRequested, this, &LogsViewModel::keywordRequested);
    connect(&m_lines, &LogListModel::openRequested, this, &LogsViewModel::openRequested);
}

void LogsViewModel::setSource(LogsSource *source)
{
    if (m_source == source)
        return;
    if (m_source) {
        disconnect(&m_source->logs(), nullptr, this, nullptr);
        disconnect(m_source->patchClashConfigCell(), nullptr, this, nullptr);
    }
    m_source = source;
    if (source) {
        m_state.logs = source->logs().value().list();
        refilter();
        connect(&source->logs(), &StateCell::valueChanged, this, &LogsViewModel::scheduleApply);
        connect(source->patchClashConfigCell(), &StateCell::valueChanged, this,
                &LogsViewModel::logLevelChanged);
    }
    emit sourceChanged();
    emit logLevelChanged();
}

void LogsViewModel::setAutoScrollToEnd(bool on)
{
    if (m_state.autoScrollToEnd == on)
        return;
    m_state.autoScrollToEnd = on;
    emit autoScrollToEndChanged();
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

void LogsViewModel::search(const QString &text)
{
    if (m_state.query == text)
        return;
    m_state.query = text;
    refilter();
}

void LogsViewModel::setKeywords(const QStringList &keywords)
{
    if (m_state.keywords == keywords)
        return;
    m_state.keywords = keywords;
    refilter();
}

void LogsViewModel::setLogLevel(const QString &level)
{
    if (!m_source)
        return;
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
    QPointer<LogsSource> source = m_source;
    auto task = source->exportLogs(std::move(path));
    const bool written = co_await std::move(task);
    if (written && source)
        source->showMessage(appLocalizations().exportSuccess(), appLocalizations().tip());
}

QVariantMap LogsViewModel::lineAt(int row) const
{
    const auto &rows = m_lines.rows();
    if (row < 0 || static_cast<std::size_t>(row) >= rows.size())
        return {};
    const Log &log = rows[static_cast<std::size_t>(row)];
    QVariantMap line{{QStringLiteral("payload"), log.payload},
                     {QStringLiteral("level"), QString::fromLatin1(enumName(log.logLevel))},
                     {QStringLiteral("dateTime"), log.dateTime}};
    const QColor color = LogListModel::levelColor(log.logLevel);
    if (color.alpha() > 0)
        line.insert(QStringLiteral("levelColor"), color);
    return line;
}

void LogsViewModel::clearLogs()
{
    if (m_source)
        m_source->clearLogs();
}

// A burst of changes is taken once per window, always as the newest list.
void LogsViewModel::scheduleApply()
{
    m_throttler.call(
        FunctionTag::logs, [this] { applyLatest(); }, std::nullopt, this);
}

void LogsViewModel::applyLatest()
{
    if (!m_source)
        return;
    std::vector<Log> latest = m_source->logs().value().list();
    if (latest == m_state.logs)
        return;
    // After the current frame's work, and only while the page is there.
    QTimer::singleShot(0, this, [this, latest = std::move(latest)]() mutable {
        m_state.logs = std::move(latest);
        refilter();
    });
}

void LogsViewModel::refilter()
{
    m_lines.setLines(m_state.list());
    ++m_revision;
    emit linesChanged();
}
