#include "controller/group_loader.h"

#include "cells/value_cell.h"
#include "clash/clash_core.h"
#include "common/async/guarded_call.h"
#include "common/async/retry.h"
#include "common/base/common_print.h"

#include <QPointer>

#include <stdexcept>

namespace GroupLoader {

QCoro::Task<Outcome> load(ClashCore &core, ValueCell<std::vector<Group>> &groups)
{
    // Between attempts the load waits: whoever started it may have gone with the core and
    // the cell by the time it resumes.
    QPointer<StateCell> held(&groups);
    // A group whose members are those the cell holds keeps the held list (the core link
    // compares them on its worker thread). The states built from the groups keep a value
    // equal to their last one, so without this each reload (one after every setup and pick)
    // would leave its own copy of the members in some of them.
    auto attempt = [link = QPointer<ClashCore>(&core), before = groups.value()] {
        if (!link)
            throw std::runtime_error("the core is gone");
        return link->getProxiesGroups(before);
    };
    std::exception_ptr failure;
    try {
        std::vector<Group> loaded = co_await retry(
            std::move(attempt), [](const std::vector<Group> &list) { return list.empty(); });
        if (!held)
            co_return Outcome::Dropped;
        groups.setValue(loaded);
        co_return Outcome::Loaded;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!held)
        co_return Outcome::Dropped;
    if (groups.value().empty()) {
        CommonPrint::log(QStringLiteral("updateGroups initial load failed, scheduling retry: ") +
                         failureText(failure));
        co_return Outcome::Retry;
    }
    CommonPrint::log(QStringLiteral("updateGroups error, keeping existing groups: ") +
                     failureText(failure));
    co_return Outcome::Kept;
}

} // namespace GroupLoader
