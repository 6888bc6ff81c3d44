/*
 * Ties each runtime-state cell to its AppState field by handing mirrorCell() a pointer to that
 * member. Some cells are named differently from their field: init follows isInit, currentPageLabel
 * follows pageLabel, delayDataSource follows delayMap and systemBrightness follows brightness.
 * Several fields share a type, so a pointer to the wrong bool or int would still compile. The
 * query cell is built directly, without the global state, and starts as an empty string.
 */
#include "providers/app_state_cells.h"

#include "providers/mirror_cell.h"

AppStateCells::AppStateCells(GlobalState &state, QObject *parent)
    : QObject(parent)
    , m_init(mirrorCell(state, &AppState::isInit, this))
    , m_backBlock(mirrorCell(state, &AppState::backBlock, this))
    , m_currentPageLabel(mirrorCell(state, &AppState::pageLabel, this))
    , m_sortNum(mirrorCell(state, &AppState::sortNum, this))
    , m_viewSize(mirrorCell(state, &AppState::viewSize, this))
    , m_delayDataSource(mirrorCell(state, &AppState::delayMap, this))
    , m_groups(mirrorCell(state, &AppState::groups, this))
    , m_checkIpNum(mirrorCell(state, &AppState::checkIpNum, this))
    , m_systemBrightness(mirrorCell(state, &AppState::brightness, this))
    , m_runTime(mirrorCell(state, &AppState::runTime, this))
    , m_providers(mirrorCell(state, &AppState::providers, this))
    , m_localIp(mirrorCell(state, &AppState::localIp, this))
    , m_requests(mirrorCell(state, &AppState::requests, this))
    , m_version(mirrorCell(state, &AppState::version, this))
    , m_logs(mirrorCell(state, &AppState::logs, this))
    , m_traffics(mirrorCell(state, &AppState::traffics, this))
    , m_totalTraffic(mirrorCell(state, &AppState::totalTraffic, this))
    , m_realTunEnable(mirrorCell(state, &AppState::realTunEnable, this))
    , m_loading(mirrorCell(state, &AppState::loading, this))
    , m_query(new ValueCell<QString>(QString(), {}, this))
{
}
