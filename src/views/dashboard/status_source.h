#pragma once

#include "cells/value_cell.h"
#include "common/async/process_instance.h"
#include "models/clash_config.h"
#include "models/tracker_info.h"

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <vector>

class QJSEngine;
class QQmlEngine;

// What the dashboard's status cards ask of the core and the desktop: the core's memory use
// and connections, a garbage collection, and the web dashboard the core serves.
//
// QML sees the process's instance as the singleton `StatusSource`.
class StatusSource : public QObject, public ProcessInstance<StatusSource> {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    struct Services {
        // Must outlive the source; null gives a cell of its own.
        ValueCell<ClashConfig> *patchClashConfig = nullptr;
        // Bytes; throws when the core cannot be asked.
        std::function<QCoro::Task<qint64>()> getMemory;
        std::function<QCoro::Task<std::vector<TrackerInfo>>()> getConnections;
        std::function<QCoro::Task<>()> requestGc;
        // Opens an address in the browser when the desktop can; false when it cannot.
        std::function<bool(const QUrl &)> openUrl;
        std::function<void(const QString &)> showNotifier;
    };

    explicit StatusSource(Services services, QObject *parent = nullptr);
    ~StatusSource() override;

    // The process's instance (C++ ownership); an engine without one gets an idle one.
    static StatusSource *create(QQmlEngine *engine, QJSEngine *);

    QCoro::Task<qint64> getMemory() const;
    QCoro::Task<std::vector<TrackerInfo>> getConnections() const;

    // The web dashboard under the core's local controller; with the controller open and a
    // secret set, the setup route that connects it without asking (the secret encoded).
    static QUrl onlinePanelUrl(const ClashConfig &config);
    Q_INVOKABLE void openOnlinePanel() const;
    // Has the core collect its garbage, then says so.
    Q_INVOKABLE void forceGc();

private:
    std::unique_ptr<ValueCell<ClashConfig>> m_ownConfig;
    Services m_services;
};
