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

class QJSEngine;
class QQmlEngine;
class ScreenContext;

// What the resources page uses of the application, through the screen context: the geodata
// download addresses in the core-configuration overrides, the folder the core reads the files
// from, the core's download, the user-operation wrapper and the message dialog.
//
// QML sees the process's instance as the singleton `ResourcesSource`; an engine without one
// (the gallery, screen tests) gets an instance of its own over the process's screen context.
class ResourcesSource : public QObject, public ProcessInstance<ResourcesSource> {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // The context must outlive the source.
    explicit ResourcesSource(ScreenContext &context, QObject *parent = nullptr);
    ~ResourcesSource() override;

    static ResourcesSource *create(QQmlEngine *engine, QJSEngine *);

    ValueCell<ClashConfig> &patchClashConfig() const;
    QString homeDir() const;
    // The core's error text, empty on success.
    QCoro::Task<QString> updateGeoData(UpdateGeoDataParams params) const;
    // Runs a user operation without the loading indicator, its failure logged and shown in the
    // "Tip" dialog; true when it succeeded.
    QCoro::Task<bool> safeRun(std::function<QCoro::Task<>()> operation) const;
    // A message dialog with a title; nobody waits for it.
    void showMessage(const QString &message, const QString &title) const;

private:
    ScreenContext &m_context;
};
