/*
 * Offers runtime-state fields as cells to C++ code and to Qt's property system alike. C++ callers
 * get typed ValueCell pointers from the accessors, while the properties hand out the same objects
 * as plain StateCell pointers. The properties are CONSTANT because the pointers are set once, in
 * the constructor; a new value is announced by the cell, not by a signal of this class.
 * GlobalState's own setters only store and notify nobody, so a change that watchers should hear of
 * has to go through a cell.
 */
#pragma once

#include "models/app_state.h"
#include "providers/state_cell.h"
#include "providers/value_cell.h"

#include <QObject>
#include <QString>

// The constructor takes GlobalState by reference, so the name is enough here and includers do
// without its full definition.
class GlobalState;

// The cells that mirror the runtime state: each starts from its field of the global state's
// AppState and writes every new value back into it before its watchers hear of it. `query`
// (the proxies page's search text) lives only in its cell.
class AppStateCells : public QObject {
    Q_OBJECT
    Q_PROPERTY(StateCell *init READ init CONSTANT)
    Q_PROPERTY(StateCell *backBlock READ backBlock CONSTANT)
    Q_PROPERTY(StateCell *currentPageLabel READ currentPageLabel CONSTANT)
    Q_PROPERTY(StateCell *sortNum READ sortNum CONSTANT)
    Q_PROPERTY(StateCell *viewSize READ viewSize CONSTANT)
    Q_PROPERTY(StateCell *delayDataSource READ delayDataSource CONSTANT)
    Q_PROPERTY(StateCell *groups READ groups CONSTANT)
    Q_PROPERTY(StateCell *checkIpNum READ checkIpNum CONSTANT)
    Q_PROPERTY(StateCell *systemBrightness READ systemBrightness CONSTANT)
    Q_PROPERTY(StateCell *runTime READ runTime CONSTANT)
    Q_PROPERTY(StateCell *providers READ providers CONSTANT)
    Q_PROPERTY(StateCell *localIp READ localIp CONSTANT)
    Q_PROPERTY(StateCell *requests READ requests CONSTANT)
    Q_PROPERTY(StateCell *version READ version CONSTANT)
    Q_PROPERTY(StateCell *logs READ logs CONSTANT)
    Q_PROPERTY(StateCell *traffics READ traffics CONSTANT)
    Q_PROPERTY(StateCell *totalTraffic READ totalTraffic CONSTANT)
    Q_PROPERTY(StateCell *realTunEnable READ realTunEnable CONSTANT)
    Q_PROPERTY(StateCell *loading READ loading CONSTANT)
    Q_PROPERTY(StateCell *query READ query CONSTANT)

public:
    // `state` must outlive the cells.
    explicit AppStateCells(GlobalState &state, QObject *parent = nullptr);

    // The accessors are const but return a pointer to a non-const cell, so holding a const
    // AppStateCells does not make the values read-only.
    ValueCell<bool> *init() const { return m_init; }
    ValueCell<bool> *backBlock() const { return m_backBlock; }
    ValueCell<PageLabel> *currentPageLabel() const { return m_currentPageLabel; }
    ValueCell<int> *sortNum() const { return m_sortNum; }
    ValueCell<ViewSize> *viewSize() const { return m_viewSize; }
    ValueCell<DelayMap> *delayDataSource() const { return m_delayDataSource; }
    // The mirrored field is the whole vector, so a change to one group reaches the state as a
    // replaced list.
    ValueCell<std::vector<Group>> *groups() const { return m_groups; }
    ValueCell<int> *checkIpNum() const { return m_checkIpNum; }
    ValueCell<Brightness> *systemBrightness() const { return m_systemBrightness; }
    // An empty optional is a different value from 0, so test for presence before using the number.
    ValueCell<std::optional<std::int64_t>> *runTime() const { return m_runTime; }
    ValueCell<std::vector<ExternalProvider>> *providers() const { return m_providers; }
    // Nullopt and an empty string are distinct values here, so a check for one does not cover the
    // other.
    ValueCell<std::optional<QString>> *localIp() const { return m_localIp; }
    ValueCell<FixedList<TrackerInfo>> *requests() const { return m_requests; }
    ValueCell<int> *version() const { return m_version; }
    ValueCell<FixedList<Log>> *logs() const { return m_logs; }
    ValueCell<FixedList<Traffic>> *traffics() const { return m_traffics; }
    ValueCell<Traffic> *totalTraffic() const { return m_totalTraffic; }
    ValueCell<bool> *realTunEnable() const { return m_realTunEnable; }
    ValueCell<bool> *loading() const { return m_loading; }
    ValueCell<QString> *query() const { return m_query; }

private:
    // These pointers have no default value: a cell added here also needs an entry in the
    // constructor's initialiser list, or its pointer stays indeterminate. Initialisation follows
    // the order of declaration here, whatever the order of that list.
    ValueCell<bool> *m_init;
    ValueCell<bool> *m_backBlock;
    ValueCell<PageLabel> *m_currentPageLabel;
    ValueCell<int> *m_sortNum;
    ValueCell<ViewSize> *m_viewSize;
    ValueCell<DelayMap> *m_delayDataSource;
    ValueCell<std::vector<Group>> *m_groups;
    ValueCell<int> *m_checkIpNum;
    ValueCell<Brightness> *m_systemBrightness;
    ValueCell<std::optional<std::int64_t>> *m_runTime;
    ValueCell<std::vector<ExternalProvider>> *m_providers;
    ValueCell<std::optional<QString>> *m_localIp;
    ValueCell<FixedList<TrackerInfo>> *m_requests;
    ValueCell<int> *m_version;
    ValueCell<FixedList<Log>> *m_logs;
    ValueCell<FixedList<Traffic>> *m_traffics;
    ValueCell<Traffic> *m_totalTraffic;
    ValueCell<bool> *m_realTunEnable;
    ValueCell<bool> *m_loading;
    // No AppState field feeds this one, so replacing the runtime state leaves the text alone.
    ValueCell<QString> *m_query;
};
