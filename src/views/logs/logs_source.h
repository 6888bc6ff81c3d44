#pragma once

#include "cells/value_cell.h"
#include "common/async/process_instance.h"
#include "models/clash_config.h"
#include "models/fixed_list.h"
#include "models/log.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

class QJSEngine;
class QQmlEngine;
class ScreenContext;

// What the logs page uses of the application, through the screen context: the log list, the
// core-configuration overrides (for the log level), the live update of the core, the export
// and the message dialog.
//
// QML sees the process's instance as the singleton `LogsSource`; an engine without one (the
// gallery, screen tests) gets an instance of its own over the process's screen context.
class LogsSource : public QObject, public ProcessInstance<LogsSource> {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // The context must outlive the source.
    explicit LogsSource(ScreenContext &context, QObject *parent = nullptr);
    ~LogsSource() override;

    static LogsSource *create(QQmlEngine *engine, QJSEngine *);

    ValueCell<FixedList<Log>> &logs() const;
    ValueCell<ClashConfig> *patchClashConfigCell() const;
    LogLevel logLevel() const;
    // Stores the level in the overrides and asks for the live update; the same level
    // changes nothing.
    void setLogLevel(LogLevel level);
    // A new, empty list of the smaller bound.
    void clearLogs();
    // Writes the whole log list at the path; true when a file was written.
    QCoro::Task<bool> exportLogs(QString path) const;
    // A message dialog with a title; nobody waits for it.
    void showMessage(const QString &message, const QString &title) const;

private:
    ScreenContext &m_context;
};
