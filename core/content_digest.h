#pragma once

#include <QCryptographicHash>

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace pelmo {

// A SHA-256 digest: what the core keeps between jobs is keyed by one, so two different
// contents (a profile cannot choose them) never share a key.
using Digest = std::array<std::uint8_t, 32>;

struct DigestHash {
    std::size_t operator()(const Digest &digest) const
    {
        std::size_t out = 0;
        std::memcpy(&out, digest.data(), sizeof out);
        return out;
    }
};

// The digest of a sequence of texts, each taken with its length, so that no two sequences
// (["ab"] and ["a", "b"]) give one text to the hash.
class ContentDigest {
public:
    ContentDigest &add(std::string_view text);
    Digest result() const;

private:
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
};

} // namespace pelmo
