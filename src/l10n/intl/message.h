#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>
#include <utility>
#include <vector>

// Thrown when a parametrised message is given the wrong number of arguments.
class MessageArgumentError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// One message of a catalogue: a fixed text, or a text with placeholders ({name}) that takes
// one argument per placeholder.
class Message {
public:
    Message(QStringView text, const QStringList &placeholders);

    qsizetype argumentCount() const { return m_argumentCount; }

    // The text with the arguments inserted in one pass, in the order the placeholders were
    // declared; an argument that itself looks like a placeholder stays as it is.
    // Throws MessageArgumentError when the number of arguments differs.
    QString format(const QStringList &arguments) const;

private:
    struct Segment {
        QString literal;
        qsizetype argument = -1; // index into the arguments, or -1 for a literal
    };

    std::vector<Segment> m_segments;
    qsizetype m_argumentCount = 0;
};
