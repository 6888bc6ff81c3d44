#pragma once

#include <QString>

#include <initializer_list>

// What a panel page's form holds, as leaving the page would lose it.
namespace FormInput {
// Whether any of the texts holds more than white space.
bool anyTyped(std::initializer_list<QString> texts);
} // namespace FormInput
