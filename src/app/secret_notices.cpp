#include "app/secret_notices.h"

#include "app/write_failure_text.h"
#include "common/config/preferences.h"
#include "controller/app_secure_store.h"
#include "l10n/app_localizations.h"
#include "ostrel_panel/storage/panel_storage.h"

#include <algorithm>

namespace {
bool isDavPassword(const QString &key)
{
    return key == QLatin1String(Preferences::kDavPasswordKey);
}
bool isToken(const QString &key)
{
    return key == QLatin1String(PanelStorage::kTokenKey);
}
} // namespace

SecretNotices::SecretNotices(AppSecureStore &store, Show show, QObject *parent)
    : QObject(parent)
    , m_show(std::move(show))
{
    for (const QString &text :
         notKeptLastRunTexts(store.notKeptLastRun(), store.lastRecordUnreadable()))
        m_show(text);
    connect(&store, &AppSecureStore::heldForThisRunOnly, this, [this](const QString &key) {
        const QString text = notRememberedText(key);
        if (m_told.insert(text).second)
            m_show(text);
    });
    connect(&store, &AppSecureStore::keptAfterAll, this, [this](const QStringList &keys) {
        m_told.clear();
        for (const QString &text : rememberedAfterAllTexts(keys))
            m_show(text);
    });
    connect(&store, &AppSecureStore::recordNotWritten, this,
            [this](WriteFailure kind, const QString &folder) {
                m_show(writeFailureText(kind, folder));
            });
}

QString SecretNotices::notRememberedText(const QString &key)
{
    if (isDavPassword(key))
        return AppLocalizations::instance().davPasswordNotRemembered();
    return AppLocalizations::instance().loginNotRemembered();
}

QStringList SecretNotices::rememberedAfterAllTexts(const QStringList &keys)
{
    const AppLocalizations &texts = AppLocalizations::instance();
    const bool dav = std::ranges::any_of(keys, isDavPassword);
    const bool token = std::ranges::any_of(keys, isToken);
    // The remembered password is kept only beside the login it was given with.
    const bool password = std::ranges::any_of(
        keys, [](const QString &key) { return !isToken(key) && !isDavPassword(key); });
    QStringList out;
    if (password)
        out << texts.loginAndPasswordRememberedAfterAll();
    else if (token)
        out << texts.loginRememberedAfterAll();
    if (dav)
        out << texts.davPasswordRememberedAfterAll();
    return out;
}

QStringList SecretNotices::notKeptLastRunTexts(const QStringList &keys, bool recordUnreadable)
{
    const AppLocalizations &texts = AppLocalizations::instance();
    if (recordUnreadable)
        return {texts.secretRecordUnreadable()};
    const bool token = std::ranges::any_of(keys, isToken);
    const bool password = std::ranges::any_of(
        keys, [](const QString &key) { return !isToken(key) && !isDavPassword(key); });
    QStringList out;
    if (token)
        out << texts.loginNotKeptLastTime();
    else if (password)
        out << texts.passwordNotKeptLastTime();
    if (std::ranges::any_of(keys, isDavPassword))
        out << texts.davPasswordNotKeptLastTime();
    return out;
}
