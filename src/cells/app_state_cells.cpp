/*
 * Creates one mirroring cell per entry of the cell list by macro expansion, then the query cell by
 * hand without a write-back.
 */
#include "cells/app_state_cells.h"

#include "cells/mirror_cell.h"

AppStateCells::AppStateCells(GlobalState &state, QObject *parent)
    : QObject(parent)
{
#define TAVRIX_CELL_MIRROR(Type, name, field) m_##name = mirrorCell(state, &AppState::field, this);
    TAVRIX_APP_STATE_CELLS(TAVRIX_CELL_MIRROR)
#undef TAVRIX_CELL_MIRROR
    m_query = new ValueCell<QString>(QString(), {}, this);
}
