#pragma once

#include <cstddef>

namespace record {
struct JsonTextShape;
}

namespace pelmo {

// What reading a configuration document may build, as an estimate of the bytes of its tree.
// The same estimate and the same ceiling hold for a YAML and a JSON document: a download of a
// few kilobytes unpacks to tens of megabytes of text, and that text must not grow into
// gigabytes of tree whichever way it is written.
struct TreeBudget {
    // The estimated size of one value or one member of a mapping, besides the text it holds.
    static constexpr std::size_t kNodeCost = 48;
    // At most this much tree, whatever the size of the text: a profile of 100,000 proxies
    // builds about 130 MiB.
    static constexpr std::size_t kCeiling = std::size_t(256) << 20;
    // Below the ceiling, 32 bytes of tree a byte of text (and 16 MiB for any text): profiles
    // as providers write them build seven to twelve times their text, merged group settings
    // and shared name lists included, and a JSON text cannot build more than 24. Aliases can:
    // a few lines of YAML may name a small list a billion times over.
    static constexpr std::size_t kFloor = std::size_t(16) << 20;
    static constexpr std::size_t kPerTextByte = 32;

    // What a document of `textBytes` may build, written as YAML or as JSON alike.
    static std::size_t limitFor(std::size_t textBytes);
};

// The estimated bytes of the tree a JSON text reads into, from its shape (record::shapeOf, one
// pass over the text): a node for each value and each member's key, and the bytes of its
// strings (keys included), as the YAML reader counts what it builds.
std::size_t estimatedJsonTree(const record::JsonTextShape &shape);

} // namespace pelmo
