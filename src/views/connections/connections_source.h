#pragma once

#include "cells/value_cell.h"
#include "common/async/process_instance.h"
#include "models/fixed_list.h"
#include "models/tracker_info.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <vector>

class QJSEngine;
class QQmlEngine;

// What the connections and requests pages use of the application: the core's live
// connections and closing them, and the request list the core pushes. The application gives
// its core link and cells; tests and the gallery give their own.
//
// QML sees the process's instance as the singleton `ConnectionsSource`.
class ConnectionsSource : public QObject, public ProcessInstance<ConnectionsSource> {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    struct Services {
        // Must outlive the source.
        ValueCell<FixedList<TrackerInfo>> *requests = nullptr;
        // The core's answer; an empty list when it has none or cannot be read (a failure
        // counts as no connections).
        std::function<QCoro::Task<std::vector<TrackerInfo>>()> getConnections;
        // Sent without waiting for the core's reply.
        std::function<void(QString id)> closeConnection;
        std::function<void()> closeConnections;
    };

    explicit ConnectionsSource(Services services, QObject *parent = nullptr);
    ~ConnectionsSource() override;

    // The process's instance (C++ ownership); an engine without one gets an idle one.
    static ConnectionsSource *create(QQmlEngine *engine, QJSEngine *);

    ValueCell<FixedList<TrackerInfo>> &requests() const { return *m_services.requests; }
    // A new, empty request list of the smaller bound.
    void clearRequests();
    QCoro::Task<std::vector<TrackerInfo>> getConnections() const;
    void closeConnection(const QString &id) const;
    void closeConnections() const;

private:
    struct Standalone;
    std::unique_ptr<Standalone> m_standalone;
    Services m_services;
};
