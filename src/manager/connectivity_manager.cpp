/*
 * Subscribes to the connectivity source, if there is one, and forwards only the lists that
 * m_distinct reports as new. The connection ends with this object, so the callback is not called
 * after it.
 */
#include "manager/connectivity_manager.h"

ConnectivityManager::ConnectivityManager(Connectivity *connectivity, Callback onConnectivityChanged,
                                         QObject *parent)
    : QObject(parent)
    , m_callback(std::move(onConnectivityChanged))
{
    if (!connectivity)
        return;
    connect(connectivity, &Connectivity::connectivityChanged, this,
            [this](const ConnectivityList &results) {
                if (m_distinct.isNew(results) && m_callback)
                    m_callback(results);
            });
}
