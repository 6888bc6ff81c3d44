#pragma once

#include "cells/value_cell.h"
#include "common/async/process_instance.h"
#include "models/app_setting_props.h"
#include "models/log.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <vector>

class QJSEngine;
class QQmlEngine;
class ScreenContext;

// What the developer page uses of the application, through the screen context: the
// application settings (developer mode), the log list, the loading flag, the clearing of all
// stored data, the transient notice and the deliberate crash.
//
// QML sees the process's instance as the singleton `DeveloperSource`; an engine without one
// (the gallery, screen tests) gets an instance of its own over the process's screen context.
class DeveloperSource : public QObject, public ProcessInstance<DeveloperSource> {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // The context must outlive the source.
    explicit DeveloperSource(ScreenContext &context, QObject *parent = nullptr);
    ~DeveloperSource() override;

    static DeveloperSource *create(QQmlEngine *engine, QJSEngine *);

    ValueCell<AppSettingProps> &appSetting() const;
    // Adds lines to the application's log list at once.
    void addLogs(std::vector<Log> logs) const;
    void handleClear() const;
    void setLoading(bool loading) const;
    void notify(const QString &text) const;
    // Ends the process the way an unexpected error would.
    void crash(const QString &reason) const;

private:
    ScreenContext &m_context;
};
