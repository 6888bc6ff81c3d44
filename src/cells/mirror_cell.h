#pragma once

#include "cells/value_cell.h"
#include "state/state.h"

// A cell that starts from one field of the global state's Config or AppState and writes
// every new value back into that field.
template <typename Record, typename T>
ValueCell<T> *mirrorCell(GlobalState &state, T Record::*field, QObject *parent)
{
    return new ValueCell<T>(
        state.field(field), [&state, field](const T &value) { state.setField(field, value); },
        parent);
}
