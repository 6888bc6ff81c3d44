#include "controller/group_loader.h"

#include "cells/value_cell.h"
#include "clash/clash_core.h"
#include "common/async/guarded_call.h"
#include "common/async/retry.h"
#include "common/base/common_print.h"

#include <QHash>
#include <QPointer>

#include <stdexcept>

namespace GroupLoader {

namespace {
// A group whose members are those the cell holds keeps the held list. The states built from
// the groups keep a value equal to their last one, so without this each reload (one after
// every setup and pick) would leave its own copy of the members in some of them.
// Looked up by name once each: a thousand groups searched one by one for each of a thousand
// took milliseconds of the interface thread on every reload.
void shareUnchangedMembers(std::vector<Group> &loaded, const std::vector<Group> &held)
{
    QHash<QString, const Group *> heldByName;
    heldByName.reserve(static_cast<qsizetype>(held.size()));
    // From the back, so that the first group of a name is the one kept, as a search finds it.
    for (auto it = held.rbegin(); it != held.rend(); ++it)
        heldByName.insert(it->name, &*it);
    for (Group &group : loaded) {
        const Group *before = heldByName.value(group.name);
        if (before && before->all == group.all)
            group.all = before->all;
    }
}
} // namespace

QCoro::Task<Outcome> load(ClashCore &core, ValueCell<std::vector<Group>> &groups)
{
    // Between attempts the load waits: whoever started it may have gone with the core and
    // the cell by the time it resumes.
    QPointer<StateCell> held(&groups);
    auto attempt = [link = QPointer<ClashCore>(&core)] {
        if (!link)
            throw std::runtime_error("the core is gone");
        return link->getProxiesGroups();
    };
    std::exception_ptr failure;
    try {
        std::vector<Group> loaded = co_await retry(
            std::move(attempt), [](const std::vector<Group> &list) { return list.empty(); });
        if (!held)
            co_return Outcome::Dropped;
        shareUnchangedMembers(loaded, groups.value());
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
