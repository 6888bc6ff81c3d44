#pragma once

#include "cells/value_cell.h"
#include "common/async/process_instance.h"
#include "models/external_provider.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <vector>

class QJSEngine;
class QQmlEngine;

// What the providers sheet uses of the application: the providers the core loaded and the
// controller's operations on them, which show their own failures.
//
// QML sees the process's instance as the singleton `ProvidersSource`.
class ProvidersSource : public QObject, public ProcessInstance<ProvidersSource> {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Where the file dialog opens.
    Q_PROPERTY(QString startFolder READ startFolder CONSTANT)

public:
    struct Services {
        // Must outlive the source.
        ValueCell<std::vector<ExternalProvider>> *providers = nullptr;
        std::function<void(QString name)> refresh;
        std::function<void()> refreshAll;
        // Loads the provider from the file the user picked.
        std::function<void(QString name, QString filePath)> sideLoad;
        QString startFolder;
    };

    explicit ProvidersSource(Services services, QObject *parent = nullptr);
    ~ProvidersSource() override;

    // The process's instance (C++ ownership); an engine without one gets an idle one.
    static ProvidersSource *create(QQmlEngine *engine, QJSEngine *);

    ValueCell<std::vector<ExternalProvider>> &providers() const { return *m_services.providers; }
    QString startFolder() const { return m_services.startFolder; }

    Q_INVOKABLE void refresh(const QString &name) const;
    Q_INVOKABLE void refreshAll() const;
    // `fileUrl` as the file dialog gives it.
    Q_INVOKABLE void sideLoad(const QString &name, const QUrl &fileUrl) const;

private:
    std::unique_ptr<ValueCell<std::vector<ExternalProvider>>> m_ownCell;
    Services m_services;
};
