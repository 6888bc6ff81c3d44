/*
 * Follows each change of the load record with stateChanged, which also announces the count.
 */
#include "views/panel_page/panel_list_model.h"

PanelListModel::PanelListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

quint64 PanelListModel::beginLoad()
{
    const quint64 load = m_load.begin();
    emit stateChanged();
    return load;
}

void PanelListModel::finishLoad(const QString &errorText)
{
    // endLoad has replaced the rows by now, so the signal finds the new count.
    m_load.end(errorText);
    emit stateChanged();
}
