/*
 * Turns the credential store's state and signals into localized sentences and hands each one to
 * the callback given at construction. The constructor first reports what the store already knows,
 * then subscribes to its later signals, with static functions building most of the texts. Those
 * that take keys sort them into kinds first, so several keys of one kind give one sentence. A set
 * of texts already shown keeps the run-only notices from repeating.
 */
#include "app/secret_notices.h"

#include "app/write_failure_text.h"
#include "common/base/atomic_file.h"
#include "common/config/preferences.h"
#include "controller/app_secure_store.h"
#include "l10n/app_localizations.h"
#include "ostrel_panel/storage/panel_storage.h"

namespace {
// Which kinds of secret `keys` name: the login's token, its remembered password, the WebDAV
// password.
struct Kinds {
    bool login = false;
    bool password = false;
    bool dav = false;
};

Kinds kindsOf(const QStringList &keys)
{
    Kinds kinds;
    for (const QString &key : keys) {
        // A key that is neither the token's nor the WebDAV one counts as the login's password, so
        // a further kind of secret needs its own branch here or it is announced as that password.
        if (key == QLatin1String(PanelStorage::kTokenKey))
            kinds.login = true;
        else if (key == QLatin1String(Preferences::kDavPasswordKey))
            kinds.dav = true;
        else
            kinds.password = true;
    }
    return kinds;
}
} // namespace

SecretNotices::SecretNotices(AppSecureStore &store, Show show, QObject *parent)
    : QObject(parent)
    , m_show(std::move(show))
{
    // The store exists before this object, so its findings about the last run are read from
    // getters instead of awaited as signals.
    for (const QString &text :
         notKeptLastRunTexts(store.notKeptLastRun(), store.lastRecordUnreadable()))
        m_show(text);
    connect(&store, &AppSecureStore::heldForThisRunOnly, this, [this](const QString &key) {
        const QString text = notRememberedText(key);
        // The set holds texts, not keys: the token and then the password both give the login text,
        // so only the first is shown, while a WebDAV key after them still gets its own notice.
        if (m_told.insert(text).second)
            m_show(text);
    });
    connect(&store, &AppSecureStore::keptAfterAll, this, [this](const QStringList &keys) {
        // Clearing the set lets a secret that is later held for the run only be announced again,
        // even with a text shown before.
        m_told.clear();
        for (const QString &text : rememberedAfterAllTexts(keys))
            m_show(text);
    });
    // A record that could not be written while the store was being made is said now.
    if (store.recordFailure())
        m_show(recordNotWrittenText(store));
    // The text is built when the signal arrives, so it describes the failure the store reports at
    // that moment.
    connect(&store, &AppSecureStore::recordNotWritten, this,
            [this, &store] { m_show(recordNotWrittenText(store)); });
    connect(&store, &AppSecureStore::logoutNotKept, this,
            [this, &store] { m_show(logoutNotKeptText(store)); });
    connect(&store, &AppSecureStore::logoutKeptAfterAll, this,
            [this] { m_show(AppLocalizations::instance().logoutKeptAfterAll()); });
}

QString SecretNotices::recordNotWrittenText(const AppSecureStore &store)
{
    const std::optional<SecretChangeRecord::Failure> &failure = store.recordFailure();
    if (!failure)
        return {};
    if (failure->blocked)
        return AppLocalizations::instance().secretRecordNotWritable(store.recordPath());
    return writeFailureText(failure->kind, failure->folder);
}

QString SecretNotices::logoutNotKeptText(const AppSecureStore &store)
{
    const AppLocalizations &texts = AppLocalizations::instance();
    const std::optional<SecretChangeRecord::Failure> &failure = store.recordFailure();
    // A full disk gets its own text; every other kind, and no failure at all, falls through to the
    // text naming the record's path.
    if (failure && failure->kind == WriteFailure::diskFull)
        return texts.logoutNotKeptDiskFull(failure->folder);
    return texts.logoutNotKeptNotWritable(store.recordPath());
}

QString SecretNotices::notRememberedText(const QString &key)
{
    if (kindsOf({key}).dav)
        return AppLocalizations::instance().davPasswordNotRemembered();
    return AppLocalizations::instance().loginNotRemembered();
}

QStringList SecretNotices::rememberedAfterAllTexts(const QStringList &keys)
{
    const AppLocalizations &texts = AppLocalizations::instance();
    const Kinds kinds = kindsOf(keys);
    // Token and password together give one text, since the password branch already speaks for
    // both; adding the WebDAV key makes it two.
    QStringList out;
    // The remembered password is kept only beside the login it was given with.
    if (kinds.password)
        out << texts.loginAndPasswordRememberedAfterAll();
    else if (kinds.login)
        out << texts.loginRememberedAfterAll();
    if (kinds.dav)
        out << texts.davPasswordRememberedAfterAll();
    return out;
}

QStringList SecretNotices::notKeptLastRunTexts(const QStringList &keys, bool recordUnreadable)
{
    const AppLocalizations &texts = AppLocalizations::instance();
    // An unreadable record makes `keys` irrelevant, so one text stands for all kinds.
    if (recordUnreadable)
        return {texts.secretRecordUnreadable()};
    const Kinds kinds = kindsOf(keys);
    // Here the token outranks the password, the reverse of rememberedAfterAllTexts: losing both
    // gives only the login text.
    QStringList out;
    // Logging in again asks for the password anyway.
    if (kinds.login)
        out << texts.loginNotKeptLastTime();
    else if (kinds.password)
        out << texts.passwordNotKeptLastTime();
    if (kinds.dav)
        out << texts.davPasswordNotKeptLastTime();
    return out;
}
