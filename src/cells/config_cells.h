/*
 * Declares a class holding one cell per listed field of the configuration. The list is a single
 * macro that is expanded with different helpers into the Qt properties, the getters, the members
 * and, in the constructor, the creation of the cells. An entry added to the list therefore gets
 * all of these together. A value set through a cell goes into the global state first and is
 * announced afterwards.
 */
#pragma once

#include "cells/cell_list.h"
#include "cells/state_cell.h"
#include "cells/value_cell.h"
#include "models/config.h"

#include <QObject>
#include <QString>

#include <optional>
#include <vector>

class GlobalState;

// Type, cell name, field of Config.
#define TAVRIX_CONFIG_CELLS(X)                                                                     \
    X(AppSettingProps, appSetting, appSetting)                                                     \
    X(std::vector<Profile>, profiles, profiles)                                                    \
    X(std::vector<HotKeyAction>, hotKeyActions, hotKeyActions)                                     \
    X(std::optional<QString>, currentProfileId, currentProfileId)                                  \
    X(bool, overrideDns, overrideDns)                                                              \
    X(bool, overrideNtp, overrideNtp)                                                              \
    X(bool, overrideSniffer, overrideSniffer)                                                      \
    X(bool, overrideExperimental, overrideExperimental)                                            \
    X(bool, overrideTestUrl, overrideTestUrl)                                                      \
    X(std::optional<DAV>, appDAVSetting, dav)                                                      \
    X(NetworkProps, networkSetting, networkProps)                                                  \
    X(VpnProps, vpnSetting, vpnProps)                                                              \
    X(ThemeProps, themeSetting, themeProps)                                                        \
    X(ProxiesStyle, proxiesStyleSetting, proxiesStyle)                                             \
    X(WindowProps, windowSetting, windowProps)                                                     \
    X(ClashConfig, patchClashConfig, patchClashConfig)                                             \
    X(ScriptProps, scriptState, scriptProps)                                                       \
    X(QString, nodeExcludeFilter, nodeExcludeFilter)

// The cells that mirror the configuration: each starts from its field of the global state's
// Config and writes every new value back into it before its watchers hear of it.
class ConfigCells : public QObject {
    Q_OBJECT
    TAVRIX_CONFIG_CELLS(TAVRIX_CELL_PROPERTY)

public:
    // `state` must outlive the cells.
    explicit ConfigCells(GlobalState &state, QObject *parent = nullptr);

    // Getters take the cell's name, not the field's: the entry for `dav` becomes appDAVSetting().
    // They are const but return a pointer to a mutable cell, so callers can assign through it.
    TAVRIX_CONFIG_CELLS(TAVRIX_CELL_GETTER)

private:
    // The pointers start as null and the constructor fills them. Each cell is made with this
    // object as its QObject parent, which deletes it, so no destructor is needed here.
    TAVRIX_CONFIG_CELLS(TAVRIX_CELL_MEMBER)
};
