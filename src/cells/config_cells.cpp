/*
 * Creates each configuration cell by expanding the cell list into mirrorCell calls on Config
 * fields.
 */
#include "cells/config_cells.h"

#include "cells/mirror_cell.h"

ConfigCells::ConfigCells(GlobalState &state, QObject *parent)
    : QObject(parent)
{
#define TAVRIX_CELL_MIRROR(Type, name, field) m_##name = mirrorCell(state, &Config::field, this);
    TAVRIX_CONFIG_CELLS(TAVRIX_CELL_MIRROR)
#undef TAVRIX_CELL_MIRROR
}
