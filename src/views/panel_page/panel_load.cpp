/*
 * Numbers the loads from 1, so that an overtaken one can be recognised.
 */
#include "views/panel_page/panel_load.h"

quint64 PanelLoad::begin()
{
    m_loading = true;
    m_errorText.clear();
    return ++m_loads;
}

void PanelLoad::end(const QString &errorText)
{
    m_errorText = errorText;
    m_loading = false;
}
