#pragma once

#include "cells/value_cell.h"
#include "common/async/process_instance.h"
#include "models/app_setting_props.h"
#include "models/log.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <vector>

class QJSEngine;
class QQmlEngine;

// What the developer page uses of the application: the application settings (developer
// mode), the log list, the loading flag, the clearing of all stored data, the transient
// notice and the deliberate crash. Without services it keeps settings of its own and does
// nothing else (the gallery).
//
// QML sees the process's instance as the singleton `DeveloperSource`.
class DeveloperSource : public QObject, public ProcessInstance<DeveloperSource> {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    struct Services {
        // Must outlive the source.
        ValueCell<AppSettingProps> *appSetting = nullptr;
        // Adds lines to the application's log list at once.
        std::function<void(std::vector<Log> logs)> addLogs;
        std::function<void()> handleClear;
        std::function<void(bool loading)> setLoading;
        std::function<void(QString text)> notify;
        // Ends the process the way an unexpected error would.
        std::function<void(QString reason)> crash;
    };

    explicit DeveloperSource(Services services, QObject *parent = nullptr);
    ~DeveloperSource() override;

    // The process's instance (C++ ownership); an engine without one gets an idle one.
    static DeveloperSource *create(QQmlEngine *engine, QJSEngine *);

    ValueCell<AppSettingProps> &appSetting() const { return *m_services.appSetting; }
    void addLogs(std::vector<Log> logs) const;
    void handleClear() const;
    void setLoading(bool loading) const;
    void notify(const QString &text) const;
    void crash(const QString &reason) const;

private:
    struct Standalone;
    std::unique_ptr<Standalone> m_standalone;
    Services m_services;
};
