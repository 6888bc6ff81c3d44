/*
 * Maps a card kind to the one stored setting behind its switch. A new context or kind goes through
 * rewire(), which watches the matching source and ends in sync(); sync() reads the setting and
 * signals only a real change. A flip travels the other way: setChecked() writes the setting and
 * leaves m_checked alone, and the source's change signal brings the new value back through sync().
 * The DNS flush stands apart from this and needs only a context.
 */
#include "views/dashboard/switch_card_model.h"

#include "cells/config_cells.h"
#include "common/async/detached_task.h"
#include "l10n/app_localizations.h"
#include "screen_context/app_commands.h"
#include "screen_context/core_link.h"
#include "state/state.h"

using W = DashboardWidget;

namespace {
bool valid(int kind)
{
    // The range is tested before the cast, so the initial kind -1 and numbers past the last widget
    // fail here; a widget without a switch fails the second test.
    return kind >= 0 && kind < static_cast<int>(enumCount<W>()) &&
           SwitchCardModel::isSwitchCard(static_cast<W>(kind));
}
} // namespace

SwitchCardModel::SwitchCardModel(QObject *parent)
    : QObject(parent)
{
}

bool SwitchCardModel::isSwitchCard(DashboardWidget kind)
{
    // A kind listed here also needs its case in rewire(), read() and setChecked(): without them
    // the card would follow nothing, show off and ignore flips.
    switch (kind) {
    case W::tunButton:
    case W::systemProxyButton:
    case W::vpnButton:
    case W::dnsOverride:
    case W::snifferOverride:
    case W::ntpOverride:
    case W::ipv6Switch:
    case W::wakelockSwitch:
        return true;
    default:
        return false;
    }
}

void SwitchCardModel::setContext(DashboardContext *context)
{
    if (m_context == context)
        return;
    m_context = context;
    // Rewired before the signal, so a listener to contextChanged already finds `checked` up to
    // date.
    rewire();
    emit contextChanged();
}

void SwitchCardModel::setKind(int kind)
{
    if (m_kind == kind)
        return;
    m_kind = kind;
    rewire();
    emit kindChanged();
}

void SwitchCardModel::rewire()
{
    // The source differs from kind to kind, so the connections are kept by handle and dropped
    // together before new ones are made.
    for (const QMetaObject::Connection &watch : m_watches)
        disconnect(watch);
    m_watches.clear();
    if (m_context && valid(m_kind)) {
        ConfigCells &config = m_context->config();
        const auto follow = [this](StateCell *cell) {
            m_watches.push_back(
                connect(cell, &StateCell::valueChanged, this, &SwitchCardModel::sync));
        };
        switch (static_cast<W>(m_kind)) {
        // Both settings live in one cell, so a flip of either wakes both cards; the comparison in
        // sync() keeps the other one quiet.
        case W::tunButton:
        case W::ipv6Switch:
            follow(config.patchClashConfig());
            break;
        case W::systemProxyButton:
            follow(config.networkSetting());
            break;
        case W::vpnButton:
            follow(config.vpnSetting());
            break;
        case W::dnsOverride:
            follow(config.overrideDns());
            break;
        case W::snifferOverride:
            follow(config.overrideSniffer());
            break;
        case W::ntpOverride:
            follow(config.overrideNtp());
            break;
        case W::wakelockSwitch:
            m_watches.push_back(connect(&m_context->state(), &GlobalState::wakelockStateChanged,
                                        this, &SwitchCardModel::sync));
            break;
        default:
            break;
        }
    }
    // Runs without a valid kind or context too, where read() gives false and the switch falls back
    // to off.
    sync();
}

bool SwitchCardModel::read() const
{
    if (!m_context || !valid(m_kind))
        return false;
    ConfigCells &config = m_context->config();
    switch (static_cast<W>(m_kind)) {
    case W::tunButton:
        return config.patchClashConfig()->value().tun.enable;
    case W::ipv6Switch:
        return config.patchClashConfig()->value().ipv6;
    case W::systemProxyButton:
        return config.networkSetting()->value().systemProxy;
    case W::vpnButton:
        return config.vpnSetting()->value().enable;
    case W::dnsOverride:
        return config.overrideDns()->value();
    case W::snifferOverride:
        return config.overrideSniffer()->value();
    case W::ntpOverride:
        return config.overrideNtp()->value();
    case W::wakelockSwitch:
        return m_context->state().wakelockState();
    default:
        return false;
    }
}

void SwitchCardModel::sync()
{
    const bool next = read();
    if (next == m_checked)
        return;
    m_checked = next;
    emit checkedChanged();
}

void SwitchCardModel::setChecked(bool checked)
{
    if (!m_context || !valid(m_kind))
        return;
    ConfigCells &config = m_context->config();
    switch (static_cast<W>(m_kind)) {
    case W::tunButton:
        // The function gets the whole configuration and changes one field, so the other settings
        // in it are kept.
        config.patchClashConfig()->update([checked](ClashConfig c) {
            c.tun.enable = checked;
            return c;
        });
        break;
    case W::ipv6Switch:
        config.patchClashConfig()->update([checked](ClashConfig c) {
            c.ipv6 = checked;
            return c;
        });
        break;
    case W::systemProxyButton:
        config.networkSetting()->update([checked](NetworkProps p) {
            p.systemProxy = checked;
            return p;
        });
        break;
    case W::vpnButton:
        config.vpnSetting()->update([checked](VpnProps p) {
            p.enable = checked;
            return p;
        });
        break;
    case W::dnsOverride:
        config.overrideDns()->setValue(checked);
        break;
    case W::snifferOverride:
        config.overrideSniffer()->setValue(checked);
        break;
    case W::ntpOverride:
        config.overrideNtp()->setValue(checked);
        break;
    case W::wakelockSwitch:
        // The lock follows the platform, not the switch's new position.
        m_context->commands().toggleWakelock();
        break;
    default:
        break;
    }
}

void SwitchCardModel::clearDnsCache()
{
    if (!m_context)
        return;
    startDetached(
        [](QPointer<DashboardContext> context) -> QCoro::Task<> {
            // co_await binds tighter than &&, so the context is tested after the flush, when it
            // may be gone.
            if (co_await flushDns(context) && context)
                context->state().showNotifier(AppLocalizations::instance().success());
        }(m_context),
        QStringLiteral("[DNS]"));
}

QCoro::Task<bool> SwitchCardModel::flushDns(QPointer<DashboardContext> context)
{
    if (!context)
        co_return false;
    try {
        // The requests run in sequence: when the first fails the second is not sent, and when the
        // second fails the pool stays flushed though the result is false.
        co_await context->core().flushFakeIp();
        if (!context)
            co_return false;
        co_await context->core().flushDnsCache();
    } catch (...) {
        co_return false;
    }
    co_return true;
}
