#pragma once

// Values of any codec written as an ordered tree, for code that holds one.

#include "models/record/codec.h"

#include <nlohmann/json.hpp>

namespace record {

template <typename T> Json toTree(const T &value)
{
    Json tree;
    JsonWriter out(tree);
    Codec<T>::write(out, value);
    return tree;
}

} // namespace record
