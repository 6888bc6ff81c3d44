/*
 * Turns the user's choices into writes of the configuration cells. The methods change a copy of
 * the stored value and write it back whole, so the other settings in the same cell stay as they
 * were. updateSystemProxy and updateTun share two private setters, which change one switch each;
 * the rule that one excludes the other lives in the two toggles.
 */
#include "controller/mode_operations.h"

#include "cells/cell_operations.h"
#include "cells/config_cells.h"
#include "common/base/common_print.h"

namespace {
QString modeName(Mode mode)
{
    return QString::fromLatin1(enumName(mode));
}
} // namespace

ModeOperations::ModeOperations(ConfigCells &config, Seams seams)
    : m_config(config)
    , m_seams(std::move(seams))
{
}

void ModeOperations::changeMode(Mode mode)
{
    CommonPrint::log(QStringLiteral("[OutboundMode] user selected ") + modeName(mode) +
                     QStringLiteral(" (kernel JSON mode: ") + modeName(mode) +
                     QStringLiteral("; will apply via updateConfig)"));
    CellOperations::updatePatchClashConfig(*m_config.patchClashConfig(),
                                           [mode](const ClashConfig &current) {
                                               ClashConfig next = current;
                                               next.mode = mode;
                                               return next;
                                           });
    // The mode is written before the group is selected, so whatever follows from the selection
    // finds global mode in place. Both seams may be unset, and calling an empty std::function
    // would throw.
    if (mode == Mode::global && m_seams.selectCurrentGroup)
        m_seams.selectCurrentGroup(QStringLiteral("GLOBAL"));
    if (m_seams.recheckIp)
        m_seams.recheckIp();
}

Mode ModeOperations::nextMode(Mode mode)
{
    switch (mode) {
    case Mode::rule:
        return Mode::global;
    case Mode::global:
        return Mode::direct;
    case Mode::direct:
        // Direct leaves the switch for the return below, which closes the cycle and also gives
        // rule for a value outside the enum.
        break;
    }
    return Mode::rule;
}

void ModeOperations::updateMode()
{
    const Mode next = nextMode(m_config.patchClashConfig()->value().mode);
    CellOperations::updatePatchClashConfig(*m_config.patchClashConfig(),
                                           [next](const ClashConfig &current) {
                                               ClashConfig changed = current;
                                               changed.mode = next;
                                               return changed;
                                           });
    CommonPrint::log(QStringLiteral("[OutboundMode] hotkey cycle -> ") + modeName(next));
}

void ModeOperations::updateSystemProxy()
{
    const bool wanted = !m_config.networkSetting()->value().systemProxy;
    // The other switch goes off first, so the cells do not hold both on in between. With TUN on
    // and the proxy off, the steps are TUN off, then proxy on. Switching the proxy off leaves TUN
    // alone.
    if (wanted)
        setTunEnabled(false);
    setSystemProxy(wanted);
}

void ModeOperations::updateTun()
{
    const bool wanted = !m_config.patchClashConfig()->value().tun.enable;
    // The same order mirrored: the proxy is off before TUN goes on, and switching TUN off does not
    // bring the proxy back.
    if (wanted)
        setSystemProxy(false);
    setTunEnabled(wanted);
}

void ModeOperations::updateAutoLaunch()
{
    CellOperations::updateAppSetting(*m_config.appSetting(), [](const AppSettingProps &current) {
        AppSettingProps next = current;
        // Negates the value handed to the updater, the same one the copy is made from.
        next.autoLaunch = !current.autoLaunch;
        return next;
    });
}

void ModeOperations::setTunEnabled(bool enabled)
{
    CellOperations::updatePatchClashConfig(*m_config.patchClashConfig(),
                                           [enabled](const ClashConfig &current) {
                                               ClashConfig next = current;
                                               next.tun.enable = enabled;
                                               return next;
                                           });
}

void ModeOperations::setSystemProxy(bool enabled)
{
    auto *network = m_config.networkSetting();
    NetworkProps next = network->value();
    next.systemProxy = enabled;
    network->setValue(next);
}
