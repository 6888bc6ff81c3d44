/*
 * Ties each configuration cell to its Config field by handing mirrorCell() a pointer to that
 * member. Names differ in places: appDAVSetting follows dav, scriptState follows scriptProps,
 * proxiesStyleSetting follows proxiesStyle, and the network, VPN, theme and window settings follow
 * the matching fields ending in Props. The five override flags are all bool, so swapping two of
 * their pointers would still compile and make one switch write the other's field.
 */
#include "providers/config_cells.h"

#include "providers/mirror_cell.h"

ConfigCells::ConfigCells(GlobalState &state, QObject *parent)
    : QObject(parent)
    , m_appSetting(mirrorCell(state, &Config::appSetting, this))
    , m_profiles(mirrorCell(state, &Config::profiles, this))
    , m_hotKeyActions(mirrorCell(state, &Config::hotKeyActions, this))
    , m_currentProfileId(mirrorCell(state, &Config::currentProfileId, this))
    , m_overrideDns(mirrorCell(state, &Config::overrideDns, this))
    , m_overrideNtp(mirrorCell(state, &Config::overrideNtp, this))
    , m_overrideSniffer(mirrorCell(state, &Config::overrideSniffer, this))
    , m_overrideExperimental(mirrorCell(state, &Config::overrideExperimental, this))
    , m_overrideTestUrl(mirrorCell(state, &Config::overrideTestUrl, this))
    , m_appDAVSetting(mirrorCell(state, &Config::dav, this))
    , m_networkSetting(mirrorCell(state, &Config::networkProps, this))
    , m_vpnSetting(mirrorCell(state, &Config::vpnProps, this))
    , m_themeSetting(mirrorCell(state, &Config::themeProps, this))
    , m_proxiesStyleSetting(mirrorCell(state, &Config::proxiesStyle, this))
    , m_windowSetting(mirrorCell(state, &Config::windowProps, this))
    , m_patchClashConfig(mirrorCell(state, &Config::patchClashConfig, this))
    , m_scriptState(mirrorCell(state, &Config::scriptProps, this))
    , m_nodeExcludeFilter(mirrorCell(state, &Config::nodeExcludeFilter, this))
{
}
