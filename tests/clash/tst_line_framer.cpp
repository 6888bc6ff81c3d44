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
            lines.push_back(line.joined());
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
    EXPECT_EQ(feedAll({" ", " {\"x\"", ":1} ", " \n"}), (Lines{"{\"x\":1}"})); // across reads
    EXPECT_EQ(feedAll({"no end yet"}), Lines{});
    EXPECT_EQ(feedAll({"\n"}), (Lines{""})); // an empty line is still a line
}

// A line longer than one read is handed on in the pieces it came in, joined only when read,
// with every byte in its place; small reads of it are gathered into pieces of a useful size.
TEST(LineFramer, KeepsALongLineInPieces)
{
    QByteArray line;
    for (int index = 0; line.size() < 5 * FramedLine::kPieceSize; ++index)
        line += QByteArray::number(index) + ',';
    LineFramer framer;
    const qsizetype readSize = 1000;
    for (qsizetype at = 0; at < line.size(); at += readSize)
        EXPECT_TRUE(
            framer.feed(QByteArrayView(line).sliced(at, std::min(readSize, line.size() - at)))
                .isEmpty());
    const QList<FramedLine> lines = framer.feed("\r\nnext\n");
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].size(), line.size());
    EXPECT_GE(lines[0].pieceCount(), 5);
    EXPECT_LE(lines[0].pieceCount(), 6);
    EXPECT_EQ(lines[0].joined(), line);
    EXPECT_EQ(lines[1].joined(), "next");
}
