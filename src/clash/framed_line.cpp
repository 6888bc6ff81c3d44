/*
 * Gathers the reads of one line into pieces and joins them on request; m_size counts bytes before
 * trimming.
 */
#include "clash/framed_line.h"

#include <utility>

FramedLine::FramedLine(QByteArray whole)
    : m_size(whole.size())
{
    if (!whole.isEmpty())
        m_pieces.append(std::move(whole));
}

void FramedLine::append(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return;
    m_size += bytes.size();
    // The bound is tested before appending: a last piece of 65535 bytes still takes the whole next
    // read.
    if (!m_pieces.isEmpty() && m_pieces.last().size() < kPieceSize)
        m_pieces.last().append(bytes);
    else
        m_pieces.append(bytes.toByteArray());
}

QByteArray FramedLine::joined() const
{
    if (m_pieces.size() == 1)
        return m_pieces.front().trimmed();
    QByteArray whole;
    whole.reserve(m_size);
    for (const QByteArray &piece : m_pieces)
        whole.append(piece);
    return std::move(whole).trimmed(); // in place: the buffer is not shared
}
