#pragma once

#include "models/logs_state.h"
#include "views/logs/log_list_model.h"
#include "views/logs/logs_source.h"
#include "widgets/lists/streamed_list_view_model.h"

#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The logs page: the lines of the source narrowed by the search text and the level chips,
// taking a changed log list at most once per throttle window; the log level, the export and
// clearing. Does nothing until `source` is set.
class LogsViewModel : public StreamedListViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(LogsSource *source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(LogListModel *lines READ lines CONSTANT)
    Q_PROPERTY(QString logLevel READ logLevel NOTIFY logLevelChanged)
    Q_PROPERTY(QStringList logLevels READ logLevels CONSTANT)
    Q_PROPERTY(QString proposedFileName READ proposedFileName CONSTANT)
    Q_PROPERTY(QUrl exportFolder READ exportFolder CONSTANT)

public:
    explicit LogsViewModel(QObject *parent = nullptr);

    LogsSource *source() const { return m_source; }
    void setSource(LogsSource *source);
    LogListModel *lines() { return &m_lines; }
    QString logLevel() const;
    static QStringList logLevels();
    static QString proposedFileName();
    static QUrl exportFolder();

    // A level picked in the dialog (by name); the current one changes nothing.
    Q_INVOKABLE void setLogLevel(const QString &level);
    // The file chosen in the save dialog.
    Q_INVOKABLE void exportTo(const QUrl &file);
    Q_INVOKABLE void clearLogs();
    // What the detail dialog of a shown line takes: payload, level, dateTime and, unless the
    // level keeps the default colour, levelColor.
    Q_INVOKABLE QVariantMap lineAt(int row) const;

signals:
    // A row asked for this (the page answers).
    void keywordRequested(const QString &keyword);
    void openRequested(int row);
    void sourceChanged();
    void logLevelChanged();

private:
    bool takeLatest() override;
    void fill() override;
    QCoro::Task<> runExport(QString path);

    QPointer<LogsSource> m_source;
    // The lines held; the search text and the chips are copied in before each filtering.
    LogsState m_state;
    LogListModel m_lines;
};
