#include "app/secret_notices.h"

#include "common/config/preferences.h"
#include "controller/app_secure_store.h"
#include "l10n/app_localizations.h"

SecretNotices::SecretNotices(AppSecureStore &store, Show show, QObject *parent)
    : QObject(parent)
    , m_show(std::move(show))
{
    connect(&store, &AppSecureStore::heldForThisRunOnly, this, [this](const QString &key) {
        const QString text = textFor(key);
        if (m_told.insert(text).second)
            m_show(text);
    });
    connect(&store, &AppSecureStore::keptAfterAll, this, [this] {
        m_told.clear();
        m_show(AppLocalizations::instance().secretsRememberedAfterAll());
    });
}

QString SecretNotices::textFor(const QString &key)
{
    if (key == QLatin1String(Preferences::kDavPasswordKey))
        return AppLocalizations::instance().davPasswordNotRemembered();
    return AppLocalizations::instance().loginNotRemembered();
}
