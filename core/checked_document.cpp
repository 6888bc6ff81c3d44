/*
 * Holds one text with either its tree or its dumped answer, and empties itself once a take
 * matches.
 */
#include "checked_document.h"

#include <utility>

namespace pelmo {

void CheckedDocument::keep(std::string text, Json tree)
{
    m_text = std::move(text);
    m_tree = std::move(tree);
    m_answer.reset();
}

void CheckedDocument::prepare()
{
    if (!m_tree)
        return;
    m_answer = m_tree->dump();
    m_tree.reset();
}

std::optional<std::string> CheckedDocument::take(const std::string &text)
{
    if ((!m_tree && !m_answer) || text != m_text)
        return std::nullopt;
    prepare();
    std::optional<std::string> answer = std::move(m_answer);
    // A moved-from optional still holds a value, so without this an empty `text` would match next.
    m_answer.reset();
    m_text = std::string();
    return answer;
}

} // namespace pelmo
