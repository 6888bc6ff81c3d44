#pragma once

#include "enum/enum_info.h"

// Every enumeration of the application, members in declaration order. Option lists,
// member-name lists and choices by position follow this order.

TAVRIX_ENUM(Mode, rule, global, direct)
TAVRIX_ENUM(LogLevel, debug, info, warning, error, silent)
TAVRIX_ENUM(FindProcessMode, always, off)
TAVRIX_ENUM(ExternalControllerStatus, close, open)
TAVRIX_ENUM(GeodataLoader, standard, memconservative)
TAVRIX_ENUM(TunStack, gvisor, system, mixed)
TAVRIX_ENUM(DnsMode, normal, fakeIp, redirHost, hosts)
TAVRIX_ENUM(CacheAlgorithm, arc, lru)
TAVRIX_ENUM(FilterMode, blacklist, whitelist, rule)
TAVRIX_ENUM(RouteMode, bypassPrivate, config)
TAVRIX_ENUM(AccessControlMode, acceptSelected, rejectSelected)
TAVRIX_ENUM(AccessSortType, none, name, time)
TAVRIX_ENUM(ProxiesType, tab, list)
TAVRIX_ENUM(ProxiesSortType, none, delay, name)
TAVRIX_ENUM(ProxiesLayout, loose, standard, tight)
TAVRIX_ENUM(ProxiesIconStyle, standard, none, icon)
TAVRIX_ENUM(ProxyCardType, expand, shrink, min)
TAVRIX_ENUM(DelayAnimationType, none, rotatingCircle, pulse, spinningLines, threeInOut, threeBounce,
            circle, fadingCircle, fadingFour, wave, doubleBounce)
TAVRIX_ENUM(HotAction, start, view, mode, proxy, tun)
TAVRIX_ENUM(KeyboardModifier, alt, capsLock, control, fn, meta, shift)
TAVRIX_ENUM(RecoveryStrategy, compatible, override)
TAVRIX_ENUM(DashboardWidget, networkSpeed, networkSpeedSmall, outboundModeV2, outboundMode,
            trafficUsage, networkDetection, tunButton, vpnButton, systemProxyButton, intranetIp,
            memoryInfo, connectionsCount, ipv6Switch, wakelockSwitch, dnsOverride, snifferOverride,
            ntpOverride, providersInfo, fcmStatus, onlinePanel, planInfo, nodeSelection,
            startButton)
TAVRIX_ENUM(OverrideRuleType, override, added)
TAVRIX_ENUM(GroupType, Selector, URLTest, Fallback, LoadBalance, Relay)
TAVRIX_ENUM(ActionMethod, message, initClash, getIsInit, forceGc, shutdown, validateConfig,
            updateConfig, getConfig, getProxies, changeProxy, getTraffic, getTotalTraffic,
            resetTraffic, asyncTestDelay, getConnections, closeConnections, resetConnections,
            closeConnection, getExternalProviders, getExternalProvider, updateGeoData,
            updateExternalProvider, sideLoadExternalProvider, startLog, stopLog, startListener,
            stopListener, getCountryCode, getMemory, crash, setupConfig, flushFakeIP, flushDnsCache,
            setState, startTun, stopTun, getRunTime, updateDns, getAndroidVpnOptions,
            getCurrentProfileName)
TAVRIX_ENUM(ResultType, success, error)
TAVRIX_ENUM(AppMessageType, log, delay, request, loaded)
TAVRIX_ENUM(AuthorizeCode, none, success, error)
TAVRIX_ENUM(UsedProxy, GLOBAL, DIRECT, REJECT)
TAVRIX_ENUM(ViewMode, mobile, laptop, desktop)
TAVRIX_ENUM(Brightness, light, dark)
TAVRIX_ENUM(NavigationItemMode, mobile, desktop, more)
TAVRIX_ENUM(PageLabel, dashboard, shop, tickets, ostrelPanel, tools, logs, requests, resources,
            script, connections)
TAVRIX_ENUM(FunctionTag, updateClashConfig, updateStatus, updateGroups, addCheckIpNum, applyProfile,
            savePreferences, changeProxy, checkIp, handleWill, updateDelay, autoLaunch, renderPause,
            logs, requests)
TAVRIX_ENUM(TrafficUnit, B, KB, MB, GB, TB)
TAVRIX_ENUM(SupportPlatform, Windows, MacOS, Linux, Android)
TAVRIX_ENUM(ProfileType, file, url)
TAVRIX_ENUM(ImportOption, file, url)
TAVRIX_ENUM(Language, yaml, javaScript)
TAVRIX_ENUM(SheetType, page, bottomSheet, sideSheet)
TAVRIX_ENUM(CommonCardType, plain, filled)

// The theme's stored choices: the brightness mode and the variant of the colour scheme that
// is generated from the seed colour.
TAVRIX_ENUM(ThemeMode, system, light, dark)
TAVRIX_ENUM(DynamicSchemeVariant, tonalSpot, fidelity, monochrome, neutral, vibrant, expressive,
            content, rainbow, fruitSalad)

// "delete" is a C++ keyword, so the member is spelled delete_ and named "delete".
enum class ChipType { action, delete_ };
template <> struct EnumInfo<ChipType> {
    static constexpr std::string_view typeName = "ChipType";
    static constexpr std::array<std::string_view, 2> names{"action", "delete"};
};

// Key of the cache of measured list-item heights; this build only ever clears that cache.
enum class CacheTag {};

// Members whose stored text differs from their name.
template <> struct EnumStored<ExternalControllerStatus> {
    static constexpr std::array<std::string_view, 2> texts{"", "127.0.0.1:9090"};
};

template <> struct EnumStored<DnsMode> {
    static constexpr std::array<std::string_view, 4> texts{"normal", "fake-ip", "redir-host",
                                                           "hosts"};
};

// ResultType is stored as an integer; these are its values as texts, for error messages.
template <> struct EnumStored<ResultType> {
    static constexpr std::array<std::string_view, 2> texts{"0", "-1"};
};

// The core's own names of group types, as written in profiles and proxy-group overrides.
struct GroupTypeProfileNames {
    static constexpr std::array<std::string_view, 5> texts{"select", "url-test", "fallback",
                                                           "load-balance", "relay"};
};
