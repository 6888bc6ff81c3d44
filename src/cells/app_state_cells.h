#pragma once

#include "cells/cell_list.h"
#include "cells/state_cell.h"
#include "cells/value_cell.h"
#include "models/app_state.h"

#include <QObject>
#include <QString>

class GlobalState;

// Type, cell name, field of AppState.
#define TAVRIX_APP_STATE_CELLS(X)                                                                  \
    X(bool, init, isInit)                                                                          \
    X(bool, backBlock, backBlock)                                                                  \
    X(PageLabel, currentPageLabel, pageLabel)                                                      \
    X(int, sortNum, sortNum)                                                                       \
    X(ViewSize, viewSize, viewSize)                                                                \
    X(DelayMap, delayDataSource, delayMap)                                                         \
    X(std::vector<Group>, groups, groups)                                                          \
    X(int, checkIpNum, checkIpNum)                                                                 \
    X(Brightness, systemBrightness, brightness)                                                    \
    X(std::optional<std::int64_t>, runTime, runTime)                                               \
    X(std::vector<ExternalProvider>, providers, providers)                                         \
    X(std::optional<QString>, localIp, localIp)                                                    \
    X(FixedList<TrackerInfo>, requests, requests)                                                  \
    X(int, version, version)                                                                       \
    X(FixedList<Log>, logs, logs)                                                                  \
    X(FixedList<Traffic>, traffics, traffics)                                                      \
    X(Traffic, totalTraffic, totalTraffic)                                                         \
    X(bool, realTunEnable, realTunEnable)                                                          \
    X(std::optional<int>, coreMixedPort, coreMixedPort)                                            \
    X(bool, loading, loading)

// The cells that mirror the runtime state: each starts from its field of the global state's
// AppState and writes every new value back into it before its watchers hear of it. `query`
// (the proxies page's search text) lives only in its cell.
class AppStateCells : public QObject {
    Q_OBJECT
    TAVRIX_APP_STATE_CELLS(TAVRIX_CELL_PROPERTY)
    Q_PROPERTY(StateCell *query READ query CONSTANT)

public:
    // `state` must outlive the cells.
    explicit AppStateCells(GlobalState &state, QObject *parent = nullptr);

    TAVRIX_APP_STATE_CELLS(TAVRIX_CELL_GETTER)
    ValueCell<QString> *query() const { return m_query; }

private:
    TAVRIX_APP_STATE_CELLS(TAVRIX_CELL_MEMBER)
    ValueCell<QString> *m_query;
};
