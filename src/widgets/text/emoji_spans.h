#pragma once

#include <QList>
#include <QString>

// Splits a text into runs of plain text and single emoji (keycaps, flags, skin-tone and
// joiner sequences, presentation selectors each count as one emoji), left to right.
class EmojiSpans {
public:
    struct Span {
        QString text;
        bool emoji = false;
        qsizetype start = 0; // UTF-16 offset in the whole text
        bool operator==(const Span &) const = default;
    };

    static QList<Span> split(const QString &text);
};
