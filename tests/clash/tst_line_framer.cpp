#include "clash/line_framer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
std::vector<QByteArray> feedAll(const std::vector<QByteArray> &chunks)
{
    LineFramer framer;
    std::vector<QByteArray> lines;
    for (const auto &chunk : chunks) {
        for (const auto &line : framer.feed(chunk))
            lines.push_back(line);
    }
    return lines;
}
} // namespace

TEST(LineFramer, CutsAtEveryLineEnding)
{
    using Lines = std::vector<QByteArray>;
    EXPECT_EQ(feedAll({"a\nb\n"}), (Lines{"a", "b"}));
    EXPECT_EQ(feedAll({"a\r\nb\rc\n"}), (Lines{"a", "b", "c"}));
    EXPECT_EQ(feedAll({"a\r", "\nb\n"}), (Lines{"a", "b"}));         // CRLF split across reads
    EXPECT_EQ(feedAll({"  {\"x\":1}  \r\n"}), (Lines{"{\"x\":1}"})); // trimmed
    EXPECT_EQ(feedAll({"par", "tial", "\n"}), (Lines{"partial"}));
    EXPECT_EQ(feedAll({"no end yet"}), Lines{});
    EXPECT_EQ(feedAll({"\n"}), (Lines{""})); // an empty line is still a line
}
