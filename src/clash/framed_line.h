#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

// One line of the core's stream as it arrived: whole, or the pieces of the reads a long one
// came in. A line of tens of megabytes (every proxy of a large profile) is joined once, by
// whoever reads it on a worker thread, instead of being grown and copied read by read on the
// interface thread.
class FramedLine {
public:
    // Pieces are kept at least this large: many small reads of one line are gathered.
    static constexpr qsizetype kPieceSize = qsizetype{64} * 1024;

    FramedLine() = default;
    // A line that arrived whole.
    FramedLine(QByteArray whole); // NOLINT(google-explicit-constructor)

    void append(QByteArrayView bytes);
    qsizetype size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    qsizetype pieceCount() const { return m_pieces.size(); }
    // The line in one buffer, without surrounding white space.
    QByteArray joined() const;

private:
    QList<QByteArray> m_pieces;
    qsizetype m_size = 0;
};
