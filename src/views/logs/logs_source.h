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

#include <functional>
#include <memory>

class QJSEngine;
class QQmlEngine;

// What the logs page uses of the application: the log list, the core-configuration
// overrides (for the log level), the live update of the core, the export and the message
// dialog. The application gives its own cells and controller; tests and the gallery give
// cells of their own.
//
// QML sees the process's instance as the singleton `LogsSource`.
class LogsSource : public QObject, public ProcessInstance<LogsSource> {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    struct Services {
        // Both cells must outlive the source.
        ValueCell<FixedList<Log>> *logs = nullptr;
        ValueCell<ClashConfig> *patchClashConfig = nullptr;
        // Sends the changed overrides to a running core after the debounce.
        std::function<void()> updateClashConfig;
        // Writes the whole log list at the path under the user-operation wrapper (loading
        // indicator, failure shown); true when a file was written.
        std::function<QCoro::Task<bool>(QString path)> exportLogs;
        // A message dialog with a title; nobody waits for it.
        std::function<void(QString message, QString title)> showMessage;
    };

    explicit LogsSource(Services services, QObject *parent = nullptr);
    ~LogsSource() override;

    // The process's instance (C++ ownership); an engine without one gets an idle one over
    // cells of its own.
    static LogsSource *create(QQmlEngine *engine, QJSEngine *);

    ValueCell<FixedList<Log>> &logs() const { return *m_services.logs; }
    ValueCell<ClashConfig> *patchClashConfigCell() const { return m_services.patchClashConfig; }
    LogLevel logLevel() const;
    // Stores the level in the overrides and asks for the live update; the same level
    // changes nothing.
    void setLogLevel(LogLevel level);
    // A new, empty list of the smaller bound.
    void clearLogs();
    QCoro::Task<bool> exportLogs(QString path) const;
    void showMessage(const QString &message, const QString &title) const;

private:
    struct Standalone;
    std::unique_ptr<Standalone> m_standalone;
    Services m_services;
};
