#pragma once

#include "models/group.h"

#include <QCoro/QCoroTask>

#include <vector>

class ClashCore;
template <typename T> class ValueCell;

// Reads the core's proxy groups into their cell. A list of groups is never replaced by an
// empty one: an empty answer counts as a failed attempt and is retried a few times.
namespace GroupLoader {

enum class Outcome {
    Loaded,  // the cell holds the core's groups
    Kept,    // the load failed; the cell keeps the groups it had
    Retry,   // the first load failed; the caller should try again a little later
    Dropped, // the cell went away during the load; it was not touched
};

QCoro::Task<Outcome> load(ClashCore &core, ValueCell<std::vector<Group>> &groups);

} // namespace GroupLoader
