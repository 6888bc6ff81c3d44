/*
 * Both calls update the PanelLoad first and emit stateChanged second, so listeners read the new
 * state.
 */
#include "views/panel_page/panel_page_model.h"

PanelPageModel::PanelPageModel(QObject *parent)
    : QObject(parent)
{
}

quint64 PanelPageModel::beginLoad()
{
    const quint64 load = m_load.begin();
    emit stateChanged();
    return load;
}

void PanelPageModel::endLoad(const QString &errorText)
{
    m_load.end(errorText);
    emit stateChanged();
}
