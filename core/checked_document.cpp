#include "checked_document.h"

#include <utility>

namespace pelmo {

void CheckedDocument::keep(std::string text, Json tree)
{
    m_text = std::move(text);
    m_tree = std::move(tree);
}

std::optional<Json> CheckedDocument::take(const std::string &text)
{
    if (!m_tree || text != m_text)
        return std::nullopt;
    std::optional<Json> tree = std::move(m_tree);
    m_tree.reset();
    m_text = std::string();
    return tree;
}

} // namespace pelmo
