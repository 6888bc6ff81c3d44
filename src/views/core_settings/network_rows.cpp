/*
 * Builds the network page's rows over three cells: TUN options in the patch configuration, system
 * and routing options in the network settings, and the VPN switch in its own. Each row reads its
 * cell when asked and writes back a changed copy through updateTun, updateNetwork or the cell's
 * update. The ICMP, DNS hijack, stack and MTU rows also call networkConfigChanged, after the write
 * and never before, because the handling of a TUN change has to find the new value in place.
 */
#include "views/core_settings/network_rows.h"

#include "cells/config_cells.h"
#include "models/network_props.h"
#include "views/core_settings/row_access.h"

using namespace row_access;

namespace {
const QString kSystem = QStringLiteral("system");
const QString kNetworkOptions = QStringLiteral("options");
// Serves as the option value for a free MTU. It cannot be mistaken for a preset, as those are
// written in digits.
const QString kCustom = QStringLiteral("custom");
const QString kMtu = QStringLiteral("MTU");

const QList<int> &mtuPresets()
{
    static const QList<int> presets{1480, 4064, 9000};
    return presets;
}

QStringList dnsHijackOn()
{
    // What the DNS hijack switch stores when it is turned on; turned off, it stores an empty list.
    return {QStringLiteral("any:53"), QStringLiteral("tcp://any:53")};
}
} // namespace

NetworkRows::NetworkRows(QObject *parent)
    : SettingsRows(parent)
{
}

QString NetworkRows::mtuError(const QString &text)
{
    // The checks run from the broadest to the narrowest, each with its own message: an empty text,
    // then one that is no integer, such as "abc", then a number outside the limits. minMtu and
    // maxMtu themselves are accepted, and an empty result means the text is valid.
    const AppLocalizations &texts = AppLocalizations::instance();
    if (text.isEmpty())
        return texts.emptyTip(kMtu);
    const std::optional<int> mtu = parseInteger(text);
    if (!mtu)
        return texts.numberTip(kMtu);
    if (*mtu < minMtu || *mtu > maxMtu)
        return texts.mtuRangeTip();
    return {};
}

std::vector<StateCell *> NetworkRows::watched(CoreSettingsSource &context) const
{
    // These are the cells the rows below read, so a row over a further cell needs that cell added
    // here.
    return {context.config().patchClashConfig(), context.config().networkSetting(),
            context.config().vpnSetting()};
}

std::vector<SettingsRows::Row> NetworkRows::makeRows()
{
    ConfigCells &cells = context()->config();
    ValueCell<ClashConfig> *patch = cells.patchClashConfig();
    ValueCell<NetworkProps> *network = cells.networkSetting();
    // The pointer is copied into the write functions, so the context has to live as long as the
    // rows do.
    CoreSettingsSource *owner = context();
    // Returns a copy of the TUN record, so the callers below can use its fields without holding on
    // to the cell's value.
    const auto tun = [patch] { return patch->value().tun; };
    const auto updateTun = [patch](const std::function<void(Tun &)> &change) {
        // Only the TUN part changes and the rest of the configuration goes back as it came. The
        // captured reference to `change` is good only while this call runs, so update() has to use
        // it at once.
        patch->update([&change](ClashConfig config) {
            change(config.tun);
            return config;
        });
    };
    const auto updateNetwork = [network](const std::function<void(NetworkProps &)> &change) {
        network->update([&change](NetworkProps props) {
            change(props);
            return props;
        });
    };

    std::vector<Row> rows;

    Row systemProxy{.id = QStringLiteral("systemProxy"),
                    .kind = Switch,
                    .section = kSystem,
                    .title = QStringLiteral("systemProxy"),
                    .subtitleKey = QStringLiteral("systemProxyDesc")};
    systemProxy.value = [network] { return QVariant(network->value().systemProxy); };
    systemProxy.write = [updateNetwork](const QVariant &value) {
        updateNetwork([&](NetworkProps &p) { p.systemProxy = value.toBool(); });
    };
    rows.push_back(std::move(systemProxy));

    Row bypass{.id = QStringLiteral("bypassDomain"),
               .kind = List,
               .section = kSystem,
               .title = QStringLiteral("bypassDomain"),
               .subtitleKey = QStringLiteral("bypassDomainDesc")};
    bypass.value = [network] { return QVariant(network->value().bypassDomain); };
    bypass.write = [updateNetwork](const QVariant &value) {
        updateNetwork([&](NetworkProps &p) { p.bypassDomain = value.toStringList(); });
    };
    // Gives the editor the list to return to when the user's own entries are to be dropped.
    bypass.listDefault = [] { return defaultBypassDomain(); };
    rows.push_back(std::move(bypass));

    Row tunRow{.id = QStringLiteral("tun"),
               .kind = Switch,
               .section = kNetworkOptions,
               .title = QStringLiteral("tun"),
               .subtitleKey = QStringLiteral("tunDesc")};
    tunRow.value = [tun] { return QVariant(tun().enable); };
    // Only the cell is written here; unlike the TUN options below, the switch itself does not call
    // networkConfigChanged.
    tunRow.write = [updateTun](const QVariant &value) {
        updateTun([&](Tun &t) { t.enable = value.toBool(); });
    };
    rows.push_back(std::move(tunRow));

    Row autoDns{.id = QStringLiteral("autoSetSystemDns"),
                .kind = Switch,
                .section = kNetworkOptions,
                .title = QStringLiteral("autoSetSystemDns")};
    autoDns.value = [network] { return QVariant(network->value().autoSetSystemDns); };
    autoDns.write = [updateNetwork](const QVariant &value) {
        updateNetwork([&](NetworkProps &p) { p.autoSetSystemDns = value.toBool(); });
    };
    rows.push_back(std::move(autoDns));

    // Shown on while forwarding is not disabled.
    Row icmp{.id = QStringLiteral("icmpForwarding"),
             .kind = Switch,
             .section = kNetworkOptions,
             .title = QStringLiteral("icmpForwarding"),
             .subtitleKey = QStringLiteral("icmpForwardingDesc")};
    // The stored flag is the opposite of the switch, so both directions negate: switching on
    // stores disableIcmpForwarding as false, which reads back as on. Changing just one of the two
    // would turn the row upside down.
    icmp.value = [tun] { return QVariant(!tun().disableIcmpForwarding); };
    icmp.write = [updateTun, owner](const QVariant &value) {
        updateTun([&](Tun &t) { t.disableIcmpForwarding = !value.toBool(); });
        owner->networkConfigChanged();
    };
    rows.push_back(std::move(icmp));

    Row hijack{.id = QStringLiteral("dnsHijack"),
               .kind = Switch,
               .section = kNetworkOptions,
               .title = QStringLiteral("dnsHijack"),
               .subtitleKey = QStringLiteral("dnsHijackDesc")};
    // There is no flag of its own for this: a list with at least one entry reads as on, whatever
    // the entries are.
    hijack.value = [tun] { return QVariant(!tun().dnsHijack.isEmpty()); };
    hijack.write = [updateTun, owner](const QVariant &value) {
        // The whole list is replaced, so other entries are lost when the switch goes off, and
        // switching on again brings back the standard two.
        updateTun([&](Tun &t) { t.dnsHijack = value.toBool() ? dnsHijackOn() : QStringList(); });
        owner->networkConfigChanged();
    };
    rows.push_back(std::move(hijack));

    Row stack{.id = QStringLiteral("tunStack"),
              .kind = Options,
              .section = kNetworkOptions,
              .title = QStringLiteral("stackMode")};
    stack.options = [] {
        QVariantList options;
        for (TunStack value : enumValues<TunStack>())
            options << nameOf(value);
        return options;
    };
    stack.current = [tun] { return QVariant(nameOf(tun().stack)); };
    stack.subtitle = [tun] { return nameOf(tun().stack); };
    // The handler runs also when the current stack is picked again.
    stack.write = [updateTun, owner](const QVariant &value) {
        const auto picked = enumTryFromName<TunStack>(value.toString().toStdString());
        // An unknown name ends here, before the write, so it neither changes the stack nor sets
        // off the handling of a TUN change.
        if (!picked)
            return;
        updateTun([&](Tun &t) { t.stack = *picked; });
        owner->networkConfigChanged();
    };
    rows.push_back(std::move(stack));

    Row mtu{.id = QStringLiteral("mtu"),
            .kind = Options,
            .section = kNetworkOptions,
            .title = kMtu,
            .fixedTitle = true};
    mtu.options = [] {
        QVariantList options;
        for (int preset : mtuPresets())
            options << QString::number(preset);
        // The custom choice comes last, and optionTexts must keep it there too, since the texts
        // are matched to the options by position.
        options << kCustom;
        return options;
    };
    mtu.optionTexts = [] {
        QVariantList texts;
        for (int preset : mtuPresets())
            texts << QString::number(preset);
        texts << text(QStringLiteral("custom")) + QStringLiteral("...");
        return texts;
    };
    mtu.current = [tun] {
        const int value = tun().mtu;
        // A value outside the presets marks the custom option: 9000 gives "9000", while 1500 gives
        // "custom".
        return QVariant(mtuPresets().contains(value) ? QString::number(value) : kCustom);
    };
    mtu.subtitle = [tun] {
        const int value = tun().mtu;
        // For a custom value the number is shown with the word for custom after it, so 1500 reads
        // "1500 (...)" with that word in the brackets.
        return mtuPresets().contains(value)
                   ? QString::number(value)
                   : QStringLiteral("%1 (%2)").arg(value).arg(text(QStringLiteral("custom")));
    };
    mtu.write = [updateTun, owner](const QVariant &value) {
        const std::optional<int> picked = parseInteger(value.toString());
        // Takes presets only. The custom option's own value is not a number and so is ignored
        // here; a typed MTU arrives through writeCustom instead.
        if (!picked || !mtuPresets().contains(*picked))
            return;
        updateTun([&](Tun &t) { t.mtu = *picked; });
        owner->networkConfigChanged();
    };
    mtu.customOption = kCustom;
    mtu.customDialog = QStringLiteral("mtu");
    // Starts the dialog from the MTU now stored, so confirming it unchanged writes the same number
    // again.
    mtu.customSeed = [tun] {
        return QVariantMap{{QStringLiteral("title"), kMtu},
                           {QStringLiteral("value"), QString::number(tun().mtu)}};
    };
    mtu.customCheck = [](const QString &typed) { return mtuError(typed); };
    mtu.writeCustom = [updateTun, owner](const QVariant &value) {
        const QString typed = value.toString();
        // The same check as in customCheck is made again before the write, so a text the dialog
        // would refuse is not stored by this path either. Typing 4064 is fine, and the row then
        // marks that preset and not the custom option.
        if (!mtuError(typed).isEmpty())
            return;
        const int picked = typed.toInt();
        updateTun([&](Tun &t) { t.mtu = picked; });
        owner->networkConfigChanged();
    };
    rows.push_back(std::move(mtu));

    Row route{.id = QStringLiteral("routeMode"),
              .kind = Options,
              .section = kNetworkOptions,
              .title = QStringLiteral("routeMode")};
    route.options = [] {
        QVariantList options;
        for (RouteMode value : enumValues<RouteMode>())
            options << nameOf(value);
        return options;
    };
    route.optionTexts = [] {
        QVariantList texts;
        // Walks the enum in the same order as the options, which keeps texts and values paired.
        // The message key is made from the name, so a new RouteMode value needs a message under
        // "routeMode_" and its name.
        for (RouteMode value : enumValues<RouteMode>())
            texts << text(QStringLiteral("routeMode_") + nameOf(value));
        return texts;
    };
    route.current = [network] { return QVariant(nameOf(network->value().routeMode)); };
    route.subtitle = [network] {
        return text(QStringLiteral("routeMode_") + nameOf(network->value().routeMode));
    };
    route.write = [updateNetwork](const QVariant &value) {
        // The mode belongs to the network settings and not to the TUN record, so only that cell is
        // written, and a name that does not parse changes nothing.
        if (const auto picked = enumTryFromName<RouteMode>(value.toString().toStdString()))
            updateNetwork([&](NetworkProps &p) { p.routeMode = *picked; });
    };
    rows.push_back(std::move(route));

    ValueCell<VpnProps> *vpn = cells.vpnSetting();
    Row vpnRow{.id = QStringLiteral("vpn"),
               .kind = Switch,
               .title = QStringLiteral("VPN"),
               .fixedTitle = true,
               .subtitleKey = QStringLiteral("vpnEnableDesc")};
    vpnRow.value = [vpn] { return QVariant(vpn->value().enable); };
    vpnRow.write = [vpn](const QVariant &value) {
        // The cell is updated directly, as this is the one row over the VPN settings; its other
        // fields are carried over unchanged.
        vpn->update([&value](VpnProps props) {
            props.enable = value.toBool();
            return props;
        });
    };
    vpnRow.onlyWhenNamed = true;
    rows.push_back(std::move(vpnRow));
    return rows;
}
