/*
 * Presents the core's patch configuration as plain page values and writes the page's changes back.
 * Getters go through config(), which gives defaults while there is no source; setters pass a small
 * change to write(), which applies it to a copy and stores that. The test URL and its override lie
 * outside this configuration, in the application settings and in a cell of their own. A change of
 * the external controller or its secret is followed by applyProfile(), after the new values are
 * stored.
 */
#include "views/settings/general_settings_model.h"

#include "cells/cell_operations.h"
#include "cells/config_cells.h"
#include "common/base/naming.h"
#include "l10n/app_localizations.h"
#include "models/app_defaults.h"
#include "views/settings/settings_source.h"
#include "views/settings/settings_validators.h"

namespace {
// The length is passed along because a string_view need not end in a null character. The same text
// serves for display and for finding the level again in setLogLevel().
QString nameOf(LogLevel level)
{
    const std::string_view name = enumName(level);
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}
} // namespace

QList<StateCell *> GeneralSettingsModel::watched(SettingsSource &source) const
{
    // The three cells the properties read: the patch configuration, the application settings for
    // the test URL, and the override flag.
    return {source.config().patchClashConfig(), source.config().appSetting(),
            source.config().overrideTestUrl()};
}

const ClashConfig &GeneralSettingsModel::config() const
{
    // Static because a reference to it is returned and must stay valid after the call.
    static const ClashConfig kDefaults;
    return source() ? source()->config().patchClashConfig()->value() : kDefaults;
}

// The change runs on a copy and the cell is set once, so a change of several fields, as in
// setExternalController(), is stored as one value. Without a source the change is not run at all.
void GeneralSettingsModel::write(const std::function<void(ClashConfig &)> &change)
{
    if (!source())
        return;
    ValueCell<ClashConfig> &cell = *source()->config().patchClashConfig();
    ClashConfig next = cell.value();
    change(next);
    cell.setValue(next);
}

QString GeneralSettingsModel::logLevel() const
{
    return nameOf(config().logLevel);
}

QVariantList GeneralSettingsModel::logLevels() const
{
    QVariantList levels;
    // setLogLevel() goes through the same levels; one added here alone would be offered but could
    // not be chosen.
    for (LogLevel level :
         {LogLevel::debug, LogLevel::info, LogLevel::warning, LogLevel::error, LogLevel::silent})
        levels << nameOf(level);
    return levels;
}

QString GeneralSettingsModel::uaText() const
{
    // Only an unset value shows the default text; an empty string that was set is shown as empty.
    return config().globalUa.value_or(AppLocalizations::instance().defaultText());
}

QString GeneralSettingsModel::keepAlive() const
{
    return QString::number(config().keepAliveInterval);
}

QString GeneralSettingsModel::keepAliveText() const
{
    return keepAlive() + QLatin1Char(' ') + AppLocalizations::instance().seconds();
}

QString GeneralSettingsModel::keepAliveDefault() const
{
    // The default to offer, not the value in force; the source's defaults are used when there is
    // one, since they need not equal a fresh AppDefaults.
    return QString::number(source() ? source()->appDefaults().keepAliveInterval
                                    : AppDefaults{}.keepAliveInterval);
}

QString GeneralSettingsModel::testUrl() const
{
    return source() ? source()->config().appSetting()->value().testUrl : QString();
}

QString GeneralSettingsModel::mixedPort() const
{
    return QString::number(config().mixedPort);
}

bool GeneralSettingsModel::ipv6() const
{
    return config().ipv6;
}

bool GeneralSettingsModel::allowLan() const
{
    return config().allowLan;
}

bool GeneralSettingsModel::unifiedDelay() const
{
    return config().unifiedDelay;
}

bool GeneralSettingsModel::findProcess() const
{
    // The switch knows two states, so every mode other than always reads as off.
    return config().findProcessMode == FindProcessMode::always;
}

bool GeneralSettingsModel::tcpConcurrent() const
{
    return config().tcpConcurrent;
}

bool GeneralSettingsModel::geodataLoader() const
{
    return config().geodataLoader == GeodataLoader::memconservative;
}

bool GeneralSettingsModel::externalController() const
{
    return config().externalController == ExternalControllerStatus::open;
}

bool GeneralSettingsModel::hasSecret() const
{
    return !secret().isEmpty();
}

QString GeneralSettingsModel::secret() const
{
    // An unset secret and an empty one look the same from here on, and hasSecret() is false for
    // both.
    return config().secret.value_or(QString());
}

QString GeneralSettingsModel::maskedSecret() const
{
    // One bullet for each UTF-16 unit, so "abc" gives three and an empty secret gives an empty
    // text.
    return QString(secret().size(), QChar(0x2022));
}

QStringList GeneralSettingsModel::testUrlPresets()
{
    return {QStringLiteral("https://www.gstatic.com/generate_204"),
            QStringLiteral("https://cp.cloudflare.com/generate_204"),
            QStringLiteral("https://www.qualcomm.cn/generate_204"),
            QStringLiteral("https://connect.rom.miui.com/generate_204"),
            QStringLiteral("https://www.apple.com/library/test/success.html")};
}

bool GeneralSettingsModel::customTestUrl() const
{
    // The comparison is exact, so a preset with one more slash counts as custom, as does the empty
    // text testUrl() gives without a source.
    return !testUrlPresets().contains(testUrl());
}

bool GeneralSettingsModel::overrideTestUrl() const
{
    return source() && source()->config().overrideTestUrl()->value();
}

void GeneralSettingsModel::setLogLevel(const QString &level)
{
    for (LogLevel candidate :
         {LogLevel::debug, LogLevel::info, LogLevel::warning, LogLevel::error, LogLevel::silent}) {
        // A name that fits no level writes nothing, and the stored level stays.
        if (nameOf(candidate) == level)
            write([candidate](ClashConfig &config) { config.logLevel = candidate; });
    }
}

void GeneralSettingsModel::clearUa()
{
    // Removes the value instead of storing an empty string, so uaText() shows the default text
    // again.
    write([](ClashConfig &config) { config.globalUa.reset(); });
}

void GeneralSettingsModel::setKeepAlive(const QString &text)
{
    // Text that is no whole number leaves the interval as it was.
    if (const std::optional<int> seconds = parseWholeNumber(text))
        write([seconds](ClashConfig &config) { config.keepAliveInterval = *seconds; });
}

void GeneralSettingsModel::setIpv6(bool on)
{
    write([on](ClashConfig &config) { config.ipv6 = on; });
}

void GeneralSettingsModel::setAllowLan(bool on)
{
    write([on](ClashConfig &config) { config.allowLan = on; });
}

void GeneralSettingsModel::setUnifiedDelay(bool on)
{
    write([on](ClashConfig &config) { config.unifiedDelay = on; });
}

void GeneralSettingsModel::setFindProcess(bool on)
{
    write([on](ClashConfig &config) {
        config.findProcessMode = on ? FindProcessMode::always : FindProcessMode::off;
    });
}

void GeneralSettingsModel::setTcpConcurrent(bool on)
{
    write([on](ClashConfig &config) { config.tcpConcurrent = on; });
}

void GeneralSettingsModel::setGeodataLoader(bool on)
{
    write([on](ClashConfig &config) {
        config.geodataLoader = on ? GeodataLoader::memconservative : GeodataLoader::standard;
    });
}

void GeneralSettingsModel::setExternalController(bool open)
{
    // write() has this check too, but applyProfile() below needs the source itself.
    if (!source())
        return;
    write([open](ClashConfig &config) {
        config.externalController =
            open ? ExternalControllerStatus::open : ExternalControllerStatus::close;
        // Each opening makes a new secret, even when the controller was open already, and stores
        // it in the same write as the status. Closing keeps the last secret, so hasSecret() can
        // stay true while the controller is closed.
        if (open)
            config.secret = Naming::generateSecret();
    });
    // Comes after write(), so that the new status and secret are already stored when the profile
    // is applied.
    source()->applyProfile(false);
}

void GeneralSettingsModel::saveSecret(const QString &secret)
{
    if (!source() || secret.isEmpty())
        return;
    // Capturing by reference is enough because write() runs the change before it returns.
    write([&secret](ClashConfig &config) { config.secret = secret; });
    source()->applyProfile(false);
}

void GeneralSettingsModel::copySecret()
{
    // With nothing to copy, the clipboard keeps its content and no notice appears.
    if (!source() || !hasSecret())
        return;
    source()->setClipboardText(secret());
    source()->notify(AppLocalizations::instance().secretCopied());
}

void GeneralSettingsModel::setTestUrl(const QString &url)
{
    if (!source() || url.isEmpty())
        return;
    // The test URL belongs to the application settings, so write() cannot reach it; the updater
    // changes this one field on a copy.
    CellOperations::updateAppSetting(*source()->config().appSetting(),
                                     [&url](const AppSettingProps &props) {
                                         AppSettingProps next = props;
                                         next.testUrl = url;
                                         return next;
                                     });
}

void GeneralSettingsModel::setOverrideTestUrl(bool on)
{
    if (source())
        source()->config().overrideTestUrl()->setValue(on);
}
