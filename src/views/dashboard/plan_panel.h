#pragma once

#include "common/async/process_instance.h"
#include "ostrel_panel/models/subscribe_data.h"

#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

// What the plan card asks of the provider panel: the stored login token and the user's
// subscription. The process's instance talks to the panel client; tests and the gallery put
// canned answers in its place.
class PlanPanel : public QObject, public ProcessInstance<PlanPanel> {
    Q_OBJECT

public:
    using QObject::QObject;

    // The instance the card uses: the one set, else the panel client's.
    static PlanPanel *processInstance();

    // The stored token; nothing (or an empty text) when the user is not logged in.
    virtual QCoro::Task<std::optional<QString>> token();
    // GET /user/getSubscribe; fails with the panel's error.
    virtual QCoro::Task<SubscribeData> subscription();
};
