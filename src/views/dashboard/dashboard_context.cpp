/*
 * Gives the dashboard's cards one place to reach the application's services and holds the small
 * state they share: the custom title, the push-service status and the last memory reading. The
 * title is read from the preferences once, at construction; later changes go to memory first and
 * then to the store. The static card functions take a plain integer from QML, check it against the
 * enumeration and answer from the switches here or from DashboardLayout, so they work without an
 * instance.
 */
#include "views/dashboard/dashboard_context.h"

#include "common/async/detached_task.h"
#include "common/config/preferences_store.h"
#include "l10n/app_localizations.h"
#include "screen_context/screen_context.h"
#include "views/dashboard/dashboard_layout.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace {
const QString kTitleKey = QStringLiteral("custom_dashboard_title");

// Must pass before an integer is cast to DashboardWidget. It accepts 0 up to the number of kinds
// minus one, which fits the enumeration as long as its values run from 0 without gaps.
bool validKind(int value)
{
    return value >= 0 && value < static_cast<int>(enumCount<DashboardWidget>());
}
} // namespace

DashboardContext::DashboardContext(Services services, QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
{
    if (m_services.store) {
        const std::optional<QString> stored = m_services.store->getString(kTitleKey);
        // An empty stored text counts as no title. updateTitle keeps the same rule, so
        // m_customTitle is either unset or not empty.
        if (stored && !stored->isEmpty())
            m_customTitle = stored;
    }
}

DashboardContext::~DashboardContext() = default;

GlobalState &DashboardContext::state() const
{
    return m_services.screens.state();
}

AppStateCells &DashboardContext::app() const
{
    return m_services.screens.app();
}

ConfigCells &DashboardContext::config() const
{
    return m_services.screens.config();
}

ViewState &DashboardContext::view() const
{
    return m_services.screens.view();
}

AppCommands &DashboardContext::commands() const
{
    return m_services.screens.commands();
}

CoreLink &DashboardContext::core() const
{
    return m_services.screens.core();
}

DashboardContext *DashboardContext::create(QQmlEngine *engine, QJSEngine *)
{
    // The function passed here is the fallback for when no instance exists. It can only report and
    // give null, since the constructor needs references to services that QML cannot supply.
    return qmlInstance(engine, [](QQmlEngine *) -> DashboardContext * {
        qCritical("DashboardContext needs the dashboard's services");
        return nullptr;
    });
}

void DashboardContext::updateTitle(std::optional<QString> title)
{
    // Done before the comparison, so that an empty text over no title emits nothing, and so that
    // the removal is chosen further down.
    if (title && title->isEmpty())
        title.reset();
    if (m_customTitle != title) {
        m_customTitle = title;
        emit customTitleChanged();
    }
    PreferencesStore *store = m_services.store;
    // Without a store the new title still shows, but lasts only as long as this object.
    if (!store)
        return;
    // The caller does not wait for the write, so the title is on screen before it is stored. This
    // runs even when the title did not change.
    startDetached(title ? store->setString(kTitleKey, *title) : store->remove(kTitleKey),
                  QStringLiteral("[Dashboard]"));
}

void DashboardContext::setFcmStatus(const FcmStatus &status)
{
    // An equal status emits nothing, so the cards that show it are not updated for no reason.
    if (m_fcmStatus == status)
        return;
    m_fcmStatus = status;
    emit fcmStatusChanged();
}

int DashboardContext::cardColumns(int kind)
{
    // An unknown kind gets 4 columns, the same as the default width in CardKind.
    return validKind(kind) ? DashboardLayout::card(static_cast<DashboardWidget>(kind)).columns : 4;
}

bool DashboardContext::cardDeletable(int kind)
{
    // The check comes first and cuts the expression short, so an unknown kind is never cast and
    // counts as not deletable.
    return validKind(kind) && DashboardLayout::card(static_cast<DashboardWidget>(kind)).deletable;
}

QString DashboardContext::cardFile(int kind)
{
    using W = DashboardWidget;
    // A value outside the enumeration is turned into networkSpeedSmall, which has no case here and
    // so reaches the default: -1 gives PendingCard.qml. Adding a case for networkSpeedSmall would
    // also change the answer for unknown values.
    switch (validKind(kind) ? static_cast<W>(kind) : W::networkSpeedSmall) {
    case W::startButton:
        return QStringLiteral("StartButtonCard.qml");
    case W::networkSpeed:
        return QStringLiteral("NetworkSpeedCard.qml");
    case W::trafficUsage:
        return QStringLiteral("TrafficUsageCard.qml");
    case W::networkDetection:
        return QStringLiteral("NetworkDetectionCard.qml");
    case W::outboundMode:
        return QStringLiteral("OutboundModeCard.qml");
    case W::planInfo:
        return QStringLiteral("PlanInfoCard.qml");
    case W::nodeSelection:
        return QStringLiteral("NodeSelectionCard.qml");
    case W::memoryInfo:
        return QStringLiteral("MemoryInfoCard.qml");
    case W::connectionsCount:
        return QStringLiteral("ConnectionsCountCard.qml");
    case W::fcmStatus:
        return QStringLiteral("FcmStatusCard.qml");
    case W::intranetIp:
        return QStringLiteral("IntranetIpCard.qml");
    case W::onlinePanel:
        return QStringLiteral("OnlinePanelCard.qml");
    case W::providersInfo:
        return QStringLiteral("ProvidersInfoCard.qml");
    case W::tunButton:
        return QStringLiteral("TunButtonCard.qml");
    case W::systemProxyButton:
        return QStringLiteral("SystemProxyButtonCard.qml");
    case W::vpnButton:
        return QStringLiteral("VpnButtonCard.qml");
    case W::dnsOverride:
        return QStringLiteral("DnsOverrideCard.qml");
    case W::snifferOverride:
        return QStringLiteral("SnifferOverrideCard.qml");
    case W::ntpOverride:
        return QStringLiteral("NtpOverrideCard.qml");
    case W::ipv6Switch:
        return QStringLiteral("Ipv6SwitchCard.qml");
    case W::wakelockSwitch:
        return QStringLiteral("WakelockSwitchCard.qml");
    default:
        return QStringLiteral("PendingCard.qml");
    }
}

QString DashboardContext::cardLabel(int kind)
{
    using W = DashboardWidget;
    if (!validKind(kind))
        return {};
    const auto text = [](const char *key) {
        return AppLocalizations::instance().messageForKey(QString::fromLatin1(key));
    };
    // A case is needed where the message key differs from the enumerator's name, as with tunButton
    // and "tun", or where the label is a fixed text that skips the lookup.
    switch (static_cast<W>(kind)) {
    case W::tunButton:
        return text("tun");
    case W::systemProxyButton:
        return text("systemProxy");
    case W::intranetIp:
        return text("intranetIP");
    case W::memoryInfo:
        return text("memoryInfo");
    case W::connectionsCount:
        return text("connections");
    case W::wakelockSwitch:
        return text("wakelock");
    case W::snifferOverride:
        return QStringLiteral("Sniffer");
    case W::ntpOverride:
        return QStringLiteral("NTP");
    case W::vpnButton:
        return QStringLiteral("VPN");
    case W::providersInfo:
        return text("providers");
    case W::onlinePanel:
        return text("onlinePanel");
    case W::dnsOverride:
        return QStringLiteral("DNS");
    case W::fcmStatus:
        return QStringLiteral("FCM");
    case W::ipv6Switch:
        return QStringLiteral("IPv6");
    case W::planInfo:
        return QStringLiteral("套餐信息");
    case W::nodeSelection:
        return QStringLiteral("节点选择");
    default: {
        // The other kinds use their enumerator's name as the message key, so a new kind without a
        // case needs a message under that name, and renaming an enumerator changes the key. The
        // copy into std::string supplies the closing null that a string_view does not promise; the
        // temporary lives until the call returns.
        const std::string_view name = enumName(static_cast<W>(kind));
        return text(std::string(name).c_str());
    }
    }
}

QString DashboardContext::cardIcon(int kind)
{
    using W = DashboardWidget;
    // Unknown values take the same route as in cardFile. The default icon also serves real kinds
    // without a case, such as startButton and trafficUsage.
    switch (validKind(kind) ? static_cast<W>(kind) : W::networkSpeedSmall) {
    case W::planInfo:
        return QStringLiteral("card_membership");
    case W::nodeSelection:
        return QStringLiteral("route");
    case W::tunButton:
        return QStringLiteral("stacked_line_chart");
    case W::systemProxyButton:
        return QStringLiteral("shuffle");
    case W::intranetIp:
        return QStringLiteral("devices");
    case W::memoryInfo:
        return QStringLiteral("memory");
    case W::connectionsCount:
        return QStringLiteral("ballot");
    case W::fcmStatus:
        return QStringLiteral("cloud_queue");
    case W::onlinePanel:
        return QStringLiteral("launch");
    case W::providersInfo:
        return QStringLiteral("poll");
    case W::vpnButton:
        return QStringLiteral("stacked_line_chart");
    case W::dnsOverride:
        return QStringLiteral("dns");
    case W::snifferOverride:
        return QStringLiteral("radar");
    case W::ntpOverride:
        return QStringLiteral("access_time");
    case W::ipv6Switch:
        return QStringLiteral("looks_6");
    case W::wakelockSwitch:
        return QStringLiteral("lightbulb_outline");
    default:
        return QStringLiteral("widgets");
    }
}

double DashboardContext::widgetHeight(double rows, double sizeScale)
{
    return DashboardLayout::widgetHeight(rows, sizeScale);
}

double DashboardContext::spacing(double sizeScale)
{
    return DashboardLayout::spacing(sizeScale);
}

QString DashboardContext::titleError(const QString &title)
{
    return DashboardLayout::titleError(title);
}
