#include "clash/clash_message.h"

#include "clash/clash_log.h"
#include "common/base/common_print.h"
#include "enum/enums.h"
#include "models/app_message.h"
#include "models/core_limit.h"
#include "models/record/bounded_text.h"
#include "models/record/codec.h"

#include <exception>
#include <optional>

void ClashMessage::addListener(AppMessageListener *listener)
{
    m_listeners.append(listener);
}

void ClashMessage::removeListener(AppMessageListener *listener)
{
    m_listeners.removeOne(listener);
}

void ClashMessage::add(const Json &payload)
{
    m_queue.push_back(payload);
    if (m_deliveryScheduled)
        return;
    m_deliveryScheduled = true;
    QMetaObject::invokeMethod(this, &ClashMessage::deliverQueued, Qt::QueuedConnection);
}

void ClashMessage::deliverQueued()
{
    m_deliveryScheduled = false;
    // Messages added while delivering wait for the next turn of the event loop.
    std::deque<Json> batch;
    batch.swap(m_queue);
    for (const auto &payload : batch) {
        try {
            dispatch(payload);
        } catch (const std::exception &error) {
            CommonPrint::log(lcClash(),
                             QStringLiteral("[ClashMessage] dropped a pushed message: ") +
                                 QString::fromUtf8(error.what()));
        }
    }
}

namespace {
// What a job of the core left out because of a limit, as the listeners get it: the names come
// from outside and are shown to the user, each cut to a display bound here.
CoreLimit limitOf(const Json &data)
{
    CoreLimit limit = record::readValue<CoreLimit>(record::JsonValue(data));
    for (QString &name : limit.groups)
        name = boundedText(name);
    for (QString &name : limit.providers)
        name = boundedText(name);
    return limit;
}
} // namespace

void ClashMessage::dispatch(const Json &payload)
{
    if (payload.is_object() && payload.empty())
        return;
    // The core's report of a tripped limit is a message of its own, besides the four kinds of
    // the message record.
    std::optional<CoreLimit> limit;
    AppMessage message;
    if (payload.is_object() && payload.value("type", Json()) == "limit")
        limit = limitOf(payload.value("data", Json::object()));
    else
        message = fromJson<AppMessage>(payload);
    const auto listeners = m_listeners;
    for (auto *listener : listeners) {
        // A listener may unregister another one while it runs.
        if (!m_listeners.contains(listener))
            continue;
        if (limit) {
            listener->onLimit(*limit);
            continue;
        }
        switch (message.type) {
        case AppMessageType::log: {
            // A pushed line is text from outside: the logs page and its detail view show it
            // as it comes from here.
            Log log = record::readValue<Log>(record::JsonValue(message.data));
            log.payload = boundedText(log.payload);
            listener->onLog(log);
            break;
        }
        case AppMessageType::delay:
            listener->onDelay(record::readValue<Delay>(record::JsonValue(message.data)));
            break;
        case AppMessageType::request:
            listener->onRequest(record::readValue<TrackerInfo>(record::JsonValue(message.data)));
            break;
        case AppMessageType::loaded:
            listener->onLoaded(record::readValue<QString>(record::JsonValue(message.data)));
            break;
        }
    }
}
