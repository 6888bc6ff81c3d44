#pragma once

#include "enum/enums.h"
#include "models/external_provider.h"
#include "models/fixed_list.h"
#include "models/group.h"
#include "models/log.h"
#include "models/package.h"
#include "models/tracker_info.h"
#include "models/traffic.h"
#include "models/view_size.h"

#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

// Latest delay per test URL and proxy name, in milliseconds; 0 means a test is running, a
// negative value a failed test, and an absent proxy was not tested.
using DelayMap = std::map<QString, std::map<QString, std::optional<int>>>;

// The state of the running application; never stored. The global state replaces it as a
// whole whenever a field changes. Its bounded lists compare by identity: adding an entry
// makes a new list, which always counts as a change.
struct AppState {
    static constexpr int requestsBound = 1000;
    static constexpr int logsBound = 1000;
    static constexpr int trafficsBound = 30;
    // Bound of the logs and requests lists after the current profile changes.
    static constexpr int profileChangeBound = 500;

    bool isInit = false;
    bool backBlock = false;
    PageLabel pageLabel = PageLabel::dashboard;
    std::vector<Package> packages;
    int sortNum = 0;
    ViewSize viewSize;
    DelayMap delayMap;
    std::vector<Group> groups;
    int checkIpNum = 0;
    Brightness brightness = Brightness::light;
    // Milliseconds since the core started; absent while it is stopped.
    std::optional<std::int64_t> runTime;
    std::vector<ExternalProvider> providers;
    std::optional<QString> localIp;
    FixedList<TrackerInfo> requests{requestsBound};
    int version = 0;
    FixedList<Log> logs{logsBound};
    FixedList<Traffic> traffics{trafficsBound};
    Traffic totalTraffic;
    bool realTunEnable = false;
    // The mixed port of what the core last took (a setup or a live update); absent before.
    std::optional<int> coreMixedPort;
    bool loading = false;

    ViewMode viewMode() const { return viewSize.viewMode(); }

    bool operator==(const AppState &) const = default;
    QString toString() const;
};
