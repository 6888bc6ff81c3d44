#include "tree_budget.h"

#include "models/record/json_text_shape.h"

namespace pelmo {

std::size_t estimatedJsonTree(std::string_view text)
{
    const record::JsonTextShape shape = record::shapeOf(text);
    return shape.values * TreeBudget::kNodeCost + shape.stringBytes;
}

} // namespace pelmo
