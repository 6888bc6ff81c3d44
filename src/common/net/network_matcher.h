#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// Matching an IPv4 address against the user's network rules: a comma-separated list of at
// most two IPv4 addresses or CIDR blocks. Nothing here throws: what does not parse is none
// or false.
class NetworkMatcher {
public:
    struct Cidr {
        std::uint32_t network = 0;
        int prefix = 32;
        bool operator==(const Cidr &) const = default;
    };

    static constexpr int kMaxRules = 2;

    // Four dot-separated whole numbers 0..255 (after trimming), the first in the top byte.
    static std::optional<std::uint32_t> parseIPv4(const QString &text);
    // "a.b.c.d" (prefix 32) or "a.b.c.d/n" with n in 0..32; the network is masked.
    static std::optional<Cidr> parseCIDR(const QString &text);
    static bool isIPInCIDR(const QString &ip, const QString &cidr);
    // Whether ip matches any entry of the rule text.
    static bool matchAny(const QString &ip, const QString &rules);
    // None when the rule text is valid (empty included); else one of the two messages.
    static std::optional<QString> getValidationError(const QString &text,
                                                     const QString &invalidMessage,
                                                     const QString &tooManyMessage);

private:
    static std::uint32_t mask(int prefix);
};
