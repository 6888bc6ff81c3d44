/*
 * Computes a document's tree limit and a JSON tree's estimated size.
 */
#include "tree_budget.h"

#include "models/record/json_text_shape.h"

#include <algorithm>

namespace pelmo {

std::size_t TreeBudget::limitFor(std::size_t textBytes)
{
    // Text up to 512 KiB gets 16 MiB; from 8 MiB on, 256 MiB.
    return std::min(kCeiling, std::max(kFloor, textBytes * kPerTextByte));
}

std::size_t estimatedJsonTree(const record::JsonTextShape &shape)
{
    return shape.nodes * TreeBudget::kNodeCost + shape.stringBytes;
}

} // namespace pelmo
