#pragma once

#include "cells/value_cell.h"
#include "common/async/process_instance.h"
#include "models/fixed_list.h"
#include "models/tracker_info.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <vector>

class QJSEngine;
class QQmlEngine;
class ScreenContext;

// What the connections and requests pages use of the application, through the screen context:
// the core's live connections and closing them, and the request list the core pushes.
//
// QML sees the process's instance as the singleton `ConnectionsSource`; an engine without one
// (the gallery, screen tests) gets an instance of its own over the process's screen context.
class ConnectionsSource : public QObject, public ProcessInstance<ConnectionsSource> {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // The context must outlive the source.
    explicit ConnectionsSource(ScreenContext &context, QObject *parent = nullptr);
    ~ConnectionsSource() override;

    static ConnectionsSource *create(QQmlEngine *engine, QJSEngine *);

    ValueCell<FixedList<TrackerInfo>> &requests() const;
    // A new, empty request list of the smaller bound.
    void clearRequests();
    // The core's answer; an empty list when it has none or cannot be read (a failure counts
    // as no connections).
    QCoro::Task<std::vector<TrackerInfo>> getConnections() const;
    // Sent without waiting for the core's reply.
    void closeConnection(const QString &id) const;
    void closeConnections() const;

private:
    ScreenContext &m_context;
};
