#pragma once

#include "models/fixed_list.h"
#include "models/log.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <QCoro/QCoroTask>

#include <vector>

template <typename T> class ValueCell;

// Writes the whole log list to a file the user chose in the save dialog.
class LogExporter {
public:
    // `logs` must outlive the exporter.
    explicit LogExporter(ValueCell<FixedList<Log>> &logs)
        : m_logs(logs)
    {
    }

    // One "Log(logLevel: LogLevel.<level>, payload: <payload>, dateTime: <time>)" line per
    // entry, oldest first, joined by line feeds (none after the last), as UTF-8.
    static QByteArray encode(const std::vector<Log> &logs);
    // The name the save dialog proposes: "<appName>_<yyyy-MM-dd>.log".
    static QString proposedName(const QDate &today = QDate::currentDate());

    // Encodes the current list on a worker thread and writes it at `path` (missing folders
    // made, owner-only). An empty path is a cancelled dialog: nothing is written and the
    // answer is false. A failed write throws.
    QCoro::Task<bool> exportLogs(QString path);

private:
    ValueCell<FixedList<Log>> &m_logs;
};
