/*
 * Switches the language of the whole process and reads texts from the current catalogue of
 * MessageRegistry. Loading works on the registry and on one process-wide instance, which then
 * emits languageChanged. Other objects hold no locale of their own and relay that signal.
 */
#include "l10n/app_localizations.h"

#include "l10n/intl/locale_name.h"
#include "l10n/intl/message_registry.h"
#include "l10n/l10n_log.h"

// Leaves out the relay made below: calling instance() from here would re-enter the initialisation
// of its own static.
AppLocalizations::AppLocalizations(ProcessInstanceTag) {}

AppLocalizations::AppLocalizations(QObject *parent)
    : QObject(parent)
{
    connect(&instance(), &AppLocalizations::languageChanged, this,
            &AppLocalizations::languageChanged);
}

AppLocalizations::~AppLocalizations() = default;

AppLocalizations &AppLocalizations::instance()
{
    static AppLocalizations processInstance{ProcessInstanceTag{}};
    return processInstance;
}

AppLocalizations &appLocalizations()
{
    return AppLocalizations::instance();
}

QString AppLocalizations::localeNameFor(const AppLocale &locale)
{
    // A present but empty country drops the script as well: zh with Hant gives "zh" here, but
    // "zh_Hant" when the country is absent.
    if (locale.countryCode && locale.countryCode->isEmpty())
        return locale.languageCode;
    return locale.name();
}

AppLocalizations &AppLocalizations::load(const AppLocale &locale)
{
    const auto name = LocaleName::canonicalized(localeNameFor(locale));
    auto &registry = MessageRegistry::instance();
    if (!registry.initializeMessages(name))
        qCDebug(lcL10n) << "no catalogue for" << name << "- texts stay in English";
    // The name is set even when no catalogue was found, so localeName() is asked for the requested
    // locale either way.
    registry.setCurrentLocaleName(name);
    auto &current = instance();
    const auto *catalogue = registry.currentCatalogue();
    current.m_toolkitTranslations.apply(catalogue ? catalogue->localeName() : QString());
    // Emitted last, so handlers that read texts again find the registry and the toolkit
    // translations already switched.
    emit current.languageChanged();
    return current;
}

QString AppLocalizations::localeName() const
{
    return MessageRegistry::instance().currentLocaleName();
}

QString AppLocalizations::lookup(const QString &defaultText, const QString &key,
                                 const QStringList &arguments)
{
    return MessageRegistry::instance().lookup(defaultText, key, arguments);
}

QString AppLocalizations::messageForKey(const QString &key) const
{
    try {
        return lookup(key, {});
    } catch (const MessageArgumentError &) {
        // A parametrised text cannot be formatted without arguments; the caller gets an empty
        // string instead of the exception.
        qCWarning(lcL10n) << "message" << key << "needs arguments";
        return {};
    }
}

QString AppLocalizations::keyMessage(const QString &key) const
{
    return messageForKey(key);
}
