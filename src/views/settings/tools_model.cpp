/*
 * Builds the rows, texts and switches that QML shows on the tools page. Stored choices are not
 * cached here: each getter reads them again through source(), from the app setting cell or the
 * more-tools selector state. Setters write through CellOperations to the app setting cell, which
 * the getters then read. Without a source the row lists are empty, the switches read false and the
 * setters do nothing.
 */
#include "views/settings/tools_model.h"

#include "cells/cell_operations.h"
#include "cells/config_cells.h"
#include "cells/view_state.h"
#include "common/base/common_print.h"
#include "l10n/app_localizations.h"
#include "l10n/locale_resolver.h"
#include "views/settings/settings_logging.h"
#include "views/settings/settings_source.h"

namespace {

// The icon font has one style: an "_outlined" name draws as its plain ligature.
QString ligature(const QString &icon)
{
    // The suffix is cut only at the end of the name: "edit_outlined" becomes "edit", while
    // "settings_suggest" passes unchanged.
    static const QString kOutlined = QStringLiteral("_outlined");
    return icon.endsWith(kOutlined) ? icon.chopped(kOutlined.size()) : icon;
}

// Title and subtitle are message keys, not display text. They are looked up each time pageItems()
// runs, so the rows take the language of that moment. The name is what pageSource() receives.
struct PageRow {
    const char *name;
    const char *icon;
    const char *title;
    const char *subtitle;
};

// The settings pages the tools page opens, in their order among the settings rows.
constexpr PageRow kPageRows[]{
    {"ThemeView", "style", "theme", "themeDesc"},
    {"HotKeyView", "keyboard", "hotkeyManagement", "hotkeyManagementDesc"},
    {"ConfigView", "edit", "basicConfig", "basicConfigDesc"},
    {"OtherSettingView", "settings_suggest", "otherSettings", "otherSettingsDesc"},
    {"ApplicationSettingView", "settings", "application", "applicationDesc"},
};

// Both row lists are built here, so their rows carry the same keys. Title and subtitle must
// already be translated; the icon may still have its suffix.
QVariantMap pageRow(const SettingsSource &source, const QString &name, const QString &icon,
                    const QString &title, const QString &subtitle, bool wrap)
{
    return {{QStringLiteral("name"), name},
            {QStringLiteral("title"), title},
            {QStringLiteral("subtitle"), subtitle},
            {QStringLiteral("icon"), ligature(icon)},
            {QStringLiteral("source"), source.pageSource(name).toString()},
            {QStringLiteral("wrap"), wrap}};
}

} // namespace

QList<StateCell *> ToolsModel::watched(SettingsSource &source) const
{
    // These are the two cells the getters read. A getter that starts reading another cell needs
    // that cell added here too.
    return {source.config().appSetting(), source.view().moreToolsSelectorState()};
}

int ToolsModel::columnsFor(double width)
{
    // The limit itself counts as wide: 600 gives two columns, 599.5 gives one.
    return width >= 600 ? 2 : 1;
}

QVariantList ToolsModel::moreItems() const
{
    QVariantList items;
    if (!source())
        return items;
    const AppLocalizations &texts = AppLocalizations::instance();
    for (const NavigationItem &item :
         source()->view().moreToolsSelectorState()->value().navigationItems) {
        // The name of the label's enum value doubles as the message key of the title, so renaming
        // the value changes which text is looked up.
        const QString label = QString::fromLatin1(enumName(item.label));
        items << pageRow(*source(), item.builder, item.icon, texts.messageForKey(label),
                         item.description ? texts.messageForKey(*item.description) : QString(),
                         false);
    }
    return items;
}

QVariantList ToolsModel::pageItems() const
{
    QVariantList items;
    if (!source())
        return items;
    const AppLocalizations &texts = AppLocalizations::instance();
    for (const PageRow &row : kPageRows) {
        items << pageRow(*source(), QLatin1String(row.name), QLatin1String(row.icon),
                         texts.messageForKey(QLatin1String(row.title)),
                         texts.messageForKey(QLatin1String(row.subtitle)), true);
    }
    return items;
}

QString ToolsModel::developerSource() const
{
    return source() ? source()->pageSource(QStringLiteral("DeveloperView")).toString() : QString();
}

bool ToolsModel::developerMode() const
{
    return source() && source()->config().appSetting()->value().developerMode;
}

QString ToolsModel::localeName(const QString &locale)
{
    // Empty text is turned into "no value" before parsing, so the system choice and an
    // unrecognised locale both end at the default text below.
    const std::optional<AppLocale> parsed = LocaleResolver::localeForString(
        locale.isEmpty() ? std::nullopt : std::optional<QString>(locale));
    if (!parsed)
        return AppLocalizations::instance().defaultText();
    return AppLocalizations::instance().messageForKey(parsed->name());
}

QString ToolsModel::localeText() const
{
    return localeName(localeValue());
}

QString ToolsModel::localeValue() const
{
    if (!source())
        return {};
    const std::optional<QString> &stored = source()->config().appSetting()->value().locale;
    // The stored text is parsed and written back by name, so a value that cannot be parsed reads
    // as "", the same as no choice.
    const std::optional<AppLocale> parsed = LocaleResolver::localeForString(stored);
    return parsed ? parsed->name() : QString();
}

QVariantList ToolsModel::localeOptions() const
{
    // The first entry, the empty string, stands for the system's language and is what setLocale()
    // turns into no stored value.
    return {QString(), QStringLiteral("en"), QStringLiteral("zh_CN"), QStringLiteral("zh_TC")};
}

QVariantList ToolsModel::localeTexts() const
{
    QVariantList texts;
    // Walks localeOptions() in order, so the text at an index belongs to the option at the same
    // index.
    for (const QVariant &option : localeOptions())
        texts << localeName(option.toString());
    return texts;
}

bool ToolsModel::remoteHostsMapping() const
{
    return source() && source()->config().appSetting()->value().enableRemoteHostsMapping;
}

QString ToolsModel::versionText() const
{
    return source() ? QStringLiteral("v") + source()->version() : QString();
}

void ToolsModel::setLocale(const QString &locale)
{
    if (!source())
        return;
    CellOperations::updateAppSetting(
        *source()->config().appSetting(), [&locale](const AppSettingProps &props) {
            // The change is made on a copy of the current settings, so the other fields keep their
            // values. The lambda holds the locale by reference and must therefore run before
            // setLocale() returns.
            AppSettingProps next = props;
            next.locale = locale.isEmpty() ? std::nullopt : std::optional<QString>(locale);
            return next;
        });
}

void ToolsModel::setRemoteHostsMapping(bool enabled)
{
    if (!source())
        return;
    // The setting is stored before the profile is applied below, so that the reload can work from
    // the new value.
    CellOperations::updateAppSetting(*source()->config().appSetting(),
                                     [enabled](const AppSettingProps &props) {
                                         AppSettingProps next = props;
                                         next.enableRemoteHostsMapping = enabled;
                                         return next;
                                     });
    CommonPrint::log(lcSettings(),
                     QStringLiteral("[RemoteHosts] switch changed: enabled=%1")
                         .arg(enabled ? QStringLiteral("true") : QStringLiteral("false")));
    // With the kernel stopped there is nothing to reload, and the stored switch is all that
    // changes.
    if (source()->isStart()) {
        CommonPrint::log(lcSettings(),
                         QStringLiteral("[RemoteHosts] kernel is running; "
                                        "hot-reloading config to apply hosts change"));
        source()->applyProfile(true);
    }
}

void ToolsModel::checkUpdate()
{
    if (source())
        source()->checkForUpdate();
}
