/*
 * Feeds texts into a running SHA-256, each behind its length.
 */
#include "content_digest.h"

#include <QByteArray>

namespace pelmo {

ContentDigest &ContentDigest::add(std::string_view text)
{
    std::array<char, 8> length{};
    std::uint64_t size = text.size();
    // Eight bytes, lowest first, so the digest does not depend on the machine's byte order: 258
    // gives 2, 1, then six zeros.
    for (char &byte : length) {
        byte = static_cast<char>(size & 0xff);
        size >>= 8;
    }
    m_hash.addData(QByteArrayView(length.data(), qsizetype(length.size())));
    m_hash.addData(QByteArrayView(text.data(), qsizetype(text.size())));
    return *this;
}

Digest ContentDigest::result() const
{
    const QByteArrayView bytes = m_hash.resultView();
    Digest out{};
    std::memcpy(out.data(), bytes.data(), out.size());
    return out;
}

} // namespace pelmo
