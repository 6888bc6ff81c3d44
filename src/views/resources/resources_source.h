#pragma once

#include "cells/value_cell.h"
#include "common/async/process_instance.h"
#include "models/clash_config.h"
#include "models/update_geo_data_params.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

class QJSEngine;
class QQmlEngine;

// What the resources page uses of the application: the geodata download addresses in the
// core-configuration overrides, the folder the core reads the files from, the core's
// download, the user-operation wrapper and the message dialog.
//
// QML sees the process's instance as the singleton `ResourcesSource`.
class ResourcesSource : public QObject, public ProcessInstance<ResourcesSource> {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    struct Services {
        // Must outlive the source.
        ValueCell<ClashConfig> *patchClashConfig = nullptr;
        QString homeDir;
        // The core's error text, empty on success.
        std::function<QCoro::Task<QString>(UpdateGeoDataParams)> updateGeoData;
        // Runs a user operation without the loading indicator, its failure logged and shown
        // in the "Tip" dialog; true when it succeeded.
        std::function<QCoro::Task<bool>(std::function<QCoro::Task<>()>)> safeRun;
        // A message dialog with a title; nobody waits for it.
        std::function<void(QString message, QString title)> showMessage;
    };

    explicit ResourcesSource(Services services, QObject *parent = nullptr);
    ~ResourcesSource() override;

    // The process's instance (C++ ownership); an engine without one gets an idle one.
    static ResourcesSource *create(QQmlEngine *engine, QJSEngine *);

    ValueCell<ClashConfig> &patchClashConfig() const { return *m_services.patchClashConfig; }
    const QString &homeDir() const { return m_services.homeDir; }
    QCoro::Task<QString> updateGeoData(UpdateGeoDataParams params) const;
    QCoro::Task<bool> safeRun(std::function<QCoro::Task<>()> operation) const;
    void showMessage(const QString &message, const QString &title) const;

private:
    struct Standalone;
    std::unique_ptr<Standalone> m_standalone;
    Services m_services;
};
