#include "controller/group_loader.h"

#include "clash/clash_core.h"
#include "common/async/guarded_call.h"
#include "common/async/retry.h"
#include "common/base/common_print.h"
#include "providers/value_cell.h"

namespace GroupLoader {

QCoro::Task<Outcome> load(ClashCore &core, ValueCell<std::vector<Group>> &groups)
{
    std::exception_ptr failure;
    try {
        std::vector<Group> loaded =
            co_await retry([&core] { return core.getProxiesGroups(); },
                           [](const std::vector<Group> &list) { return list.empty(); });
        groups.setValue(loaded);
        co_return Outcome::Loaded;
    } catch (...) {
        failure = std::current_exception();
    }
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
