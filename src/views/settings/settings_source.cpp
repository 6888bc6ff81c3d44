#include "views/settings/settings_source.h"

#include "cells/app_state_cells.h"
#include "cells/cell_operations.h"
#include "cells/config_cells.h"
#include "cells/view_state.h"
#include "common/async/detached_task.h"
#include "common/base/naming.h"
#include "l10n/app_localizations.h"
#include "l10n/locale_resolver.h"
#include "models/app_defaults.h"
#include "state/state.h"
#include "views/settings/settings_logging.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QPointer>
#include <QQmlEngine>

namespace {
// The address the core's controller listens on while it is open.
constexpr const char *kControllerHost = "127.0.0.1";
constexpr int kControllerPort = 9090;
} // namespace

// The cells of a source that has no application around it.
struct SettingsSource::Owned {
    GlobalState state;
    AppStateCells app{state};
    ConfigCells config{state};
    ViewState view{state, app, config, [] { return true; }};
};

SettingsSource::SettingsSource(Services services, QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_loadedLocale(m_services.config.appSetting()->value().locale.value_or(QString()))
{
    connect(m_services.config.appSetting(), &StateCell::valueChanged, this,
            &SettingsSource::followLocale);
    ValueCell<ClashConfig> &patch = *m_services.config.patchClashConfig();
    if (patch.value().externalController == ExternalControllerStatus::open &&
        patch.value().secret.value_or(QString()).isEmpty()) {
        ClashConfig next = patch.value();
        next.secret = Naming::generateSecret();
        patch.setValue(next);
        qCInfo(lcSettings) << "The open controller had no secret; a new one was made";
    }
}

SettingsSource::~SettingsSource() = default;

SettingsSource *SettingsSource::create(QQmlEngine *engine, QJSEngine *)
{
    return qmlInstance(engine, [](QQmlEngine *parent) {
        SettingsSource *standaloneInstance = standalone().release();
        standaloneInstance->setParent(parent);
        return standaloneInstance;
    });
}

std::unique_ptr<SettingsSource> SettingsSource::standalone()
{
    auto owned = std::make_unique<Owned>();
    auto source = std::make_unique<SettingsSource>(
        Services{.state = owned->state,
                 .config = owned->config,
                 .view = owned->view,
                 .version = QCoreApplication::applicationVersion()});
    source->m_owned = std::move(owned);
    return source;
}

AppDefaults SettingsSource::appDefaults() const
{
    return m_services.operations.appDefaults ? m_services.operations.appDefaults() : AppDefaults{};
}

bool SettingsSource::isStart() const
{
    return m_services.state.isStart();
}

// Every visible text follows the setting at once: the catalogue of the new language is
// loaded before its change is announced.
void SettingsSource::followLocale()
{
    const QString locale = m_services.config.appSetting()->value().locale.value_or(QString());
    if (locale == m_loadedLocale)
        return;
    m_loadedLocale = locale;
    AppLocalizations::load(LocaleResolver::localeForSetting(
        locale.isEmpty() ? std::nullopt : std::optional<QString>(locale)));
}

QUrl SettingsSource::pageSource(const QString &page) const
{
    // The pages of this module; every other page comes from the application's page table.
    static constexpr const char *kOwnPages[]{"ConfigView", "GeneralSettingsPage", "HostsPage",
                                             "ApplicationSettingView", "OtherSettingView"};
    for (const char *own : kOwnPages) {
        if (page == QLatin1String(own))
            return QUrl(QStringLiteral("qrc:/qt/qml/Tavrix/Views/Settings/%1.qml").arg(page));
    }
    return m_services.operations.pageSource ? m_services.operations.pageSource(page) : QUrl();
}

void SettingsSource::resetSection(const QString &section)
{
    ValueCell<ClashConfig> &patch = *m_services.config.patchClashConfig();
    ClashConfig next = patch.value();
    if (section == QLatin1String("network")) {
        ValueCell<VpnProps> &vpn = *m_services.config.vpnSetting();
        VpnProps props;
        props.accessControl = vpn.value().accessControl;
        vpn.setValue(props);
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
        qCWarning(lcSettings) << "No section to reset:" << section;
        return;
    }
    patch.setValue(next);
}

void SettingsSource::applyProfile(bool silence)
{
    if (!m_services.operations.applyProfile)
        return;
    startDetached(m_services.operations.applyProfile(silence), QStringLiteral("[ClashConfig]"));
}

void SettingsSource::updateClashConfig()
{
    if (m_services.operations.updateClashConfig)
        startDetached(m_services.operations.updateClashConfig(), QStringLiteral("[ClashConfig]"));
}

void SettingsSource::restartCore()
{
    if (!m_services.operations.restartCore)
        return;
    QPointer<SettingsSource> self(this);
    auto restart = m_services.operations.restartCore;
    startDetached(
        [](QPointer<SettingsSource> self,
           std::function<QCoro::Task<bool>()> restart) -> QCoro::Task<> {
            const bool done = co_await restart();
            if (done && self)
                self->notify(AppLocalizations::instance().success());
        }(self, restart),
        QStringLiteral("[Restart]"));
}

void SettingsSource::applyTunOption()
{
    if (!isStart()) {
        updateClashConfig();
        return;
    }
    const AppLocalizations &texts = AppLocalizations::instance();
    m_services.state.showNotifier(texts.restartTip(), texts.restart(),
                                  [self = QPointer<SettingsSource>(this)] {
                                      if (self)
                                          self->restartCore();
                                  });
}

void SettingsSource::notify(const QString &text) const
{
    m_services.state.showNotifier(text);
}

void SettingsSource::setClipboardText(const QString &text) const
{
    if (m_services.operations.setClipboardText)
        m_services.operations.setClipboardText(text);
}

void SettingsSource::openUrl(const QUrl &url) const
{
    if (m_services.operations.openUrl)
        m_services.operations.openUrl(url);
}

void SettingsSource::checkForUpdate() const
{
    if (m_services.operations.checkForUpdate)
        m_services.operations.checkForUpdate();
}

QUrl SettingsSource::dashboardUrl(const ClashConfig &config)
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QLatin1String(kControllerHost));
    url.setPort(kControllerPort);
    url.setPath(QStringLiteral("/ui/"));
    const QString secret = config.secret.value_or(QString());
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
    openUrl(dashboardUrl(m_services.config.patchClashConfig()->value()));
}
