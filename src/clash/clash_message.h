#pragma once

#include "clash/app_message_listener.h"

#include <QList>
#include <QObject>

#include <nlohmann/json_fwd.hpp>

#include <deque>

// The hub of the core's pushed messages. The request matcher adds each message's payload;
// the payloads are delivered to the listeners later, from the event loop, in the order they
// were added, and to the listeners in the order they registered.
class ClashMessage : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Adding a listener twice registers it twice; removing takes away its first entry.
    void addListener(AppMessageListener *listener);
    void removeListener(AppMessageListener *listener);

    // The payload of one "message" reply: {"type": ..., "data": ...}.
    void add(const Json &payload);

private:
    void deliverQueued();
    void dispatch(const Json &payload);

    QList<AppMessageListener *> m_listeners;
    std::deque<Json> m_queue;
    bool m_deliveryScheduled = false;
};
