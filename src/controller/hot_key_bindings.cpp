/*
 * Stores a hot key by changing a copy of the whole list and setting it back in one write; a
 * replaced binding keeps its place.
 */
#include "controller/hot_key_bindings.h"

#include "cells/config_cells.h"

#include <algorithm>

HotKeyBindings::HotKeyBindings(ConfigCells &config)
    : m_config(config)
{
}

void HotKeyBindings::updateOrAddHotKeyAction(const HotKeyAction &binding)
{
    std::vector<HotKeyAction> next = m_config.hotKeyActions()->value();
    const auto found = std::ranges::find(next, binding.action, &HotKeyAction::action);
    if (found != next.end())
        *found = binding;
    else
        next.push_back(binding);
    m_config.hotKeyActions()->setValue(next);
}
