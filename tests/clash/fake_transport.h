#pragma once

#include "clash/clash_handler_interface.h"
#include "models/action_result.h"

#include <QList>

#include <functional>

// A scripted core: records every request line and answers through `respond`, which the test
// sets (it may answer at once, later, or never).
class FakeTransport : public ClashHandlerInterface {
public:
    using Responder = std::function<void(FakeTransport &, const Json &action)>;

    void sendMessage(const QByteArray &text) override
    {
        const Json action = Json::parse(text.toStdString());
        sent << action;
        if (respond)
            respond(*this, action);
    }
    QCoro::Task<bool> preload() override { co_return true; }
    QCoro::Task<bool> shutdown() override { co_return true; }
    QCoro::Task<bool> destroy() override { co_return true; }

    // Feeds one line as the core would send it.
    void reply(const Json &line) { handleResult(fromJson<ActionResult>(line)); }
    // Feeds lines as one read of the socket would; `during` runs before the batch closes.
    void replyInOneRead(const QList<Json> &lines, const std::function<void()> &during = {})
    {
        const ResumeQueue::Batch batch(resumeQueue());
        for (const auto &line : lines)
            reply(line);
        if (during)
            during();
    }
    void replyTo(const Json &action, const Json &data, int code = 0)
    {
        reply({{"method", action["method"]}, {"data", data}, {"id", action["id"]}, {"code", code}});
    }

    QStringList sentMethods() const
    {
        QStringList methods;
        for (const auto &action : sent)
            methods << QString::fromStdString(action["method"].get<std::string>());
        return methods;
    }

    QList<Json> sent;
    Responder respond;
};
