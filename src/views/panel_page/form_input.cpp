/*
 * Tells whether a form holds input worth keeping; an empty list gives false.
 */
#include "views/panel_page/form_input.h"

#include <algorithm>

bool FormInput::anyTyped(std::initializer_list<QString> texts)
{
    return std::ranges::any_of(texts,
                               [](const QString &text) { return !text.trimmed().isEmpty(); });
}
