#pragma once

#include "plugins/connectivity.h"

#include <QObject>

#include <functional>

// Passes every change of the machine's connectivity to the root screen's callback, a list
// only when it differs from the one passed before.
class ConnectivityManager : public QObject {
    Q_OBJECT
public:
    using Callback = std::function<void(const ConnectivityList &results)>;

    // `connectivity` may be null (nothing reports); it must outlive this object.
    ConnectivityManager(Connectivity *connectivity, Callback onConnectivityChanged,
                        QObject *parent = nullptr);

private:
    Callback m_callback;
    DistinctConnectivity m_distinct;
};
