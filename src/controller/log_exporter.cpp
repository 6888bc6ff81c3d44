/*
 * Formats the log entries as text on a worker thread, then saves the bytes once the encoding has
 * finished.
 */
#include "controller/log_exporter.h"

#include "cells/value_cell.h"
#include "common/base/picker.h"
#include "common/config/app_config.h"

#include <QStringList>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

QByteArray LogExporter::encode(const std::vector<Log> &logs)
{
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(logs.size()));
    for (const Log &log : logs) {
        // The payload goes in unescaped, so one that holds line feeds spans several lines.
        lines << QStringLiteral("Log(logLevel: ") +
                     QString::fromStdString(enumToString(log.logLevel)) +
                     QStringLiteral(", payload: ") + log.payload + QStringLiteral(", dateTime: ") +
                     log.dateTime + QLatin1Char(')');
    }
    return lines.join(QLatin1Char('\n')).toUtf8();
}

QString LogExporter::proposedName(const QDate &today)
{
    return AppConfig::logFile(today);
}

QCoro::Task<bool> LogExporter::exportLogs(QString path)
{
    if (path.isEmpty())
        co_return false;
    // The capture copies the list before the worker starts: the worker never reads the cell, and
    // entries logged later are not in the file.
    auto encoding = QtConcurrent::run([logs = m_logs.value().list()] { return encode(logs); });
    const QByteArray bytes = co_await encoding;
    Picker::saveFile(path, bytes);
    co_return true;
}
