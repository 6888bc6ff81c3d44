/*
 * Keeps a page's loading state and numbers its loads.
 */
#include "views/account/panel_page_model.h"

PanelPageModel::PanelPageModel(QObject *parent)
    : QObject(parent)
{
}

quint64 PanelPageModel::beginLoad()
{
    const quint64 load = ++m_loads;
    m_loading = true;
    m_errorText.clear();
    emit stateChanged();
    return load;
}

// Takes no load number, so the caller checks isNewest() first.
void PanelPageModel::endLoad(const QString &errorText)
{
    m_errorText = errorText;
    m_loading = false;
    emit stateChanged();
}
