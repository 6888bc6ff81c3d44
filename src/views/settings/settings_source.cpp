/*
 * Gives the settings pages one object through which they reach the application. Most methods
 * forward to the screen context: its cells, its commands or its desktop actions. The logic of its
 * own lies in resetting a section of the overrides, finding the QML file of a page and building
 * the dashboard's address. Asynchronous commands are started detached, so their callers get no
 * result back.
 */
#include "views/settings/settings_source.h"

#include "cells/app_state_cells.h"
#include "cells/cell_operations.h"
#include "cells/config_cells.h"
#include "cells/view_state.h"
#include "common/async/detached_task.h"
#include "common/config/current_app_defaults.h"
#include "models/app_defaults.h"
#include "screen_context/app_commands.h"
#include "screen_context/core_restart.h"
#include "screen_context/desktop_actions.h"
#include "screen_context/screen_context.h"
#include "state/state.h"
#include "views/settings/settings_logging.h"
#include "widgets/navigation/navigator.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QQmlEngine>

namespace {
// The address the core's controller listens on while it is open.
constexpr const char *kControllerHost = "127.0.0.1";
// Used both for the page's own address and for the parameters of its setup route, so the two
// cannot drift apart.
constexpr int kControllerPort = 9090;
} // namespace

SettingsSource::SettingsSource(ScreenContext &context, QObject *parent)
    : QObject(parent)
    , m_context(context)
{
}

SettingsSource::~SettingsSource() = default;

// QML calls this to obtain the singleton, and the unnamed second parameter belongs to the
// signature it requires. The engine is handed on as the parent for an instance created here.
SettingsSource *SettingsSource::create(QQmlEngine *engine, QJSEngine *)
{
    return qmlInstance(engine, [](QQmlEngine *parent) {
        return ScreenContext::newSource<SettingsSource>(parent);
    });
}

GlobalState &SettingsSource::state() const
{
    return m_context.state();
}

ConfigCells &SettingsSource::config() const
{
    return m_context.config();
}

ViewState &SettingsSource::view() const
{
    return m_context.view();
}

QString SettingsSource::version() const
{
    return QCoreApplication::applicationVersion();
}

AppDefaults SettingsSource::appDefaults()
{
    return currentAppDefaults();
}

bool SettingsSource::isStart() const
{
    return state().isStart();
}

// The page name doubles as the file name, so HostsPage gives HostsPage.qml in this module's
// resource folder. A page added to this module must also be added to the list, or its name goes to
// the navigator's table instead.
QUrl SettingsSource::pageSource(const QString &page)
{
    // The pages of this module; every other page comes from the application's page table.
    static constexpr const char *kOwnPages[]{"ConfigView", "GeneralSettingsPage", "HostsPage",
                                             "ApplicationSettingView", "OtherSettingView"};
    for (const char *own : kOwnPages) {
        if (page == QLatin1String(own))
            return QUrl(QStringLiteral("qrc:/qt/qml/Tavrix/Views/Settings/%1.qml").arg(page));
    }
    return Navigator::pageUrl(page);
}

// Works on a copy of the overrides and writes it once at the end, so the sections that were not
// named keep their values. "network" is the one section that also spans a second cell, the VPN
// settings.
void SettingsSource::resetSection(const QString &section)
{
    ValueCell<ClashConfig> &patch = *config().patchClashConfig();
    ClashConfig next = patch.value();
    if (section == QLatin1String("network")) {
        ValueCell<VpnProps> &vpn = *config().vpnSetting();
        VpnProps props;
        // Access control is carried over, so resetting the network section leaves it alone while
        // the other VPN settings return to their defaults.
        props.accessControl = vpn.value().accessControl;
        vpn.setValue(props);
        // Read again because setting the VPN cell notifies its listeners. If one of them changes
        // the overrides, the copy taken at the top would be out of date and would undo that
        // change.
        next = patch.value();
        next.tun = Tun{};
    } else if (section == QLatin1String("dns")) {
        next.dns = Dns{};
    } else if (section == QLatin1String("ntp")) {
        next.ntp = Ntp{};
    } else if (section == QLatin1String("sniffer")) {
        next.sniffer = Sniffer{};
    } else if (section == QLatin1String("tunnel")) {
        next.tunnels.clear();
    } else if (section == QLatin1String("experimental")) {
        next.experimental = Experimental{};
    } else {
        // An unknown name returns before the write, so the overrides stay untouched.
        qCWarning(lcSettings) << "No section to reset:" << section;
        return;
    }
    patch.setValue(next);
}

void SettingsSource::applyProfile(bool silence)
{
    // The text passed along is the label given to the detached task; updateClashConfig() uses the
    // same one.
    startDetached(m_context.commands().applyProfile(silence), QStringLiteral("[ClashConfig]"));
}

void SettingsSource::updateClashConfig()
{
    startDetached(m_context.commands().updateClashConfig(), QStringLiteral("[ClashConfig]"));
}

void SettingsSource::restartCore()
{
    CoreRestart(m_context).restartCore();
}

void SettingsSource::applyTunOption()
{
    CoreRestart(m_context).applyTunOption();
}

void SettingsSource::notify(const QString &text) const
{
    state().showNotifier(text);
}

void SettingsSource::setClipboardText(const QString &text) const
{
    m_context.desktop().setClipboardText(text);
}

void SettingsSource::openUrl(const QUrl &url) const
{
    m_context.desktop().openUrl(url);
}

void SettingsSource::checkForUpdate() const
{
    m_context.commands().checkForUpdate();
}

// Builds the plain dashboard address first and adds the setup fragment only when the controller is
// open and a secret exists. A secret such as a&b is encoded as a%26b.
QUrl SettingsSource::dashboardUrl(const ClashConfig &config)
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QLatin1String(kControllerHost));
    url.setPort(kControllerPort);
    url.setPath(QStringLiteral("/ui/"));
    // A missing secret and an empty one are treated alike: both give the plain address.
    const QString secret = config.secret.value_or(QString());
    // The secret must stay the last argument. Its encoded form contains percent signs followed by
    // digits, which a later arg() call could take for place markers.
    if (config.externalController == ExternalControllerStatus::open && !secret.isEmpty()) {
        // The secret goes into the fragment as one encoded value, so no character of it can
        // end the value or add a parameter of its own.
        url.setFragment(QStringLiteral("/setup?hostname=%1&port=%2&secret=%3")
                            .arg(QLatin1String(kControllerHost))
                            .arg(kControllerPort)
                            .arg(QString::fromLatin1(QUrl::toPercentEncoding(secret))));
    }
    return url;
}

void SettingsSource::openDashboard() const
{
    // The overrides are read at the moment of opening, so the address carries the current secret.
    openUrl(dashboardUrl(config().patchClashConfig()->value()));
}
