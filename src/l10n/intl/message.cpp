/*
 * Cuts a text into literal and argument segments once, at construction, so that formatting only
 * has to join them.
 */
#include "l10n/intl/message.h"

Message::Message(QStringView text, const QStringList &placeholders)
    : m_argumentCount(placeholders.size())
{
    // Without declared placeholders the text is not scanned, and any braces in it stay as written.
    if (placeholders.isEmpty()) {
        m_segments.push_back({text.toString()});
        return;
    }
    QString literal;
    qsizetype pos = 0;
    while (pos < text.size()) {
        const auto open = text.indexOf(u'{', pos);
        const auto close = open < 0 ? -1 : text.indexOf(u'}', open);
        const auto index =
            close < 0 ? -1 : placeholders.indexOf(text.mid(open + 1, close - open - 1).toString());
        // Only the text through the "{" is consumed here, so a placeholder further inside is still
        // found: with name declared, "{a{name}" becomes the literal "{a" and one argument.
        if (index < 0) {
            const auto end = open < 0 ? text.size() : open + 1;
            literal += text.mid(pos, end - pos);
            pos = end;
            continue;
        }
        literal += text.mid(pos, open - pos);
        if (!literal.isEmpty())
            m_segments.push_back({std::exchange(literal, {})});
        m_segments.push_back({{}, index});
        pos = close + 1;
    }
    if (!literal.isEmpty())
        m_segments.push_back({literal});
}

QString Message::format(const QStringList &arguments) const
{
    // The count is that of the declared placeholders, not of their occurrences, and it keeps every
    // segment's index within the list.
    if (arguments.size() != m_argumentCount) {
        throw MessageArgumentError("message takes " + std::to_string(m_argumentCount) +
                                   " arguments, got " + std::to_string(arguments.size()));
    }
    QString text;
    for (const auto &segment : m_segments)
        text += segment.argument < 0 ? segment.literal : arguments[segment.argument];
    return text;
}
