/*
 * Routes the panel's remembered values to two replaceable stores: plain values to the preferences,
 * the token and the password to the secure store. Secret reads fall back to a plain copy in the
 * preferences, and secret writes and removals clear that copy after the secure store has done its
 * part. Coroutines that use a store directly take their own shared pointer first, so replacing a
 * store while an operation is suspended does not destroy the one in use. saveCredentials() puts
 * the smaller operations in an order that keeps a password with its e-mail.
 */
#include "ostrel_panel/storage/panel_storage.h"

#include "ostrel_panel/api/panel_format_error.h"
#include "ostrel_panel/storage/memory_preferences_store.h"
#include "ostrel_panel/storage/memory_secure_store.h"
#include "ostrel_panel/utils/panel_log.h"

namespace {
QString key(const char *name)
{
    return QString::fromUtf8(name);
}
} // namespace

PanelStorage::PanelStorage()
    : m_preferences(std::make_shared<MemoryPreferencesStore>())
    , m_secure(std::make_shared<MemorySecureStore>())
{
}

PanelStorage &PanelStorage::instance()
{
    // Built on the first call, so the in-memory stores are in place before a caller can install
    // others.
    static PanelStorage storage;
    return storage;
}

void PanelStorage::setPreferencesStore(std::shared_ptr<PanelPreferencesStore> store)
{
    m_preferences = std::move(store);
}

void PanelStorage::setSecureStore(std::shared_ptr<PanelSecureStore> store)
{
    m_secure = std::move(store);
}

QString PanelStorage::normalizeBaseUrl(const QString &address)
{
    QString result = address.trimmed();
    // Blanks go first, so a slash followed by a blank is still found. " host/api/ " becomes
    // "host/api", while "host/api//" keeps one slash.
    if (result.endsWith(u'/'))
        result.chop(1);
    return result;
}

QCoro::Task<std::optional<QString>> PanelStorage::readText(QString name)
{
    auto store = m_preferences;
    const auto value = co_await store->value(name);
    // A stored null counts as absent; another kind that is not a text fails below.
    if (!value || value->is_null())
        co_return std::nullopt;
    if (!value->is_string())
        throw PanelFormatError(QStringLiteral("stored \"%1\" is not a text").arg(name));
    co_return QString::fromStdString(value->get<std::string>());
}

QCoro::Task<std::optional<QString>> PanelStorage::readSecret(QString name)
{
    auto secure = m_secure;
    auto preferences = m_preferences;
    // If this read throws, the plain copy is not tried: the fallback is for a secret that is
    // absent, not for a store that fails.
    std::optional<QString> secret = co_await secure->read(name);
    if (secret)
        co_return secret;
    // An earlier version kept the secret in the plain preferences, which still hold it until
    // movePlainSecrets() has moved it.
    const auto legacy = co_await preferences->value(name);
    // A plain value of another kind is passed over as if absent, where readText() would throw.
    if (legacy && legacy->is_string())
        secret = QString::fromStdString(legacy->get<std::string>());
    co_return secret;
}

QCoro::Task<> PanelStorage::movePlainSecrets()
{
    // One after the other: if moving the token throws, the password is not tried in this call and
    // its plain copy stays.
    for (const char *name : {kTokenKey, kPasswordKey})
        co_await movePlainSecret(key(name));
}

QCoro::Task<> PanelStorage::movePlainSecret(QString name)
{
    auto secure = m_secure;
    auto preferences = m_preferences;
    const auto legacy = co_await preferences->value(name);
    // Nothing to move, so the secure store is not asked at all. This is also the result once an
    // earlier call has moved the secret.
    if (!legacy || !legacy->is_string())
        co_return;
    // The secure store's own wins.
    std::optional<QString> secret = co_await secure->read(name);
    if (!secret)
        secret = QString::fromStdString(legacy->get<std::string>());
    // A secret the secure store already had is written again, since the answer of keep() tells
    // whether it lasts beyond this run. The plain copy goes only on true; on false or a throw it
    // stays for the next call.
    if (co_await secure->keep(name, *secret)) {
        co_await preferences->remove(name);
        qCInfo(lcPanel) << "moved" << name << "from the preferences into the secure store";
    } else {
        qCInfo(lcPanel) << name << "stays in the preferences until the secure store keeps it";
    }
}

QCoro::Task<> PanelStorage::writeSecret(QString name, QString secret)
{
    auto secure = m_secure;
    auto preferences = m_preferences;
    // Write before remove: if the write throws, the plain copy is still there to be read.
    co_await secure->write(name, std::move(secret));
    co_await preferences->remove(name);
}

QCoro::Task<> PanelStorage::removeSecret(QString name)
{
    auto secure = m_secure;
    auto preferences = m_preferences;
    // Both copies must go. With only the secure one removed, readSecret() would find the plain one
    // and bring the secret back.
    co_await secure->remove(name);
    co_await preferences->remove(name);
}

QCoro::Task<std::optional<QString>> PanelStorage::getBaseUrl()
{
    co_return co_await readText(key(kBaseUrlKey));
}

QCoro::Task<> PanelStorage::setBaseUrl(QString address)
{
    auto store = m_preferences;
    co_await store->setValue(key(kBaseUrlKey), normalizeBaseUrl(address).toStdString());
}

QCoro::Task<std::optional<QString>> PanelStorage::getToken()
{
    // A store that cannot be read holds no usable token: the request goes without one (the
    // login asks for none) instead of failing before it is sent.
    std::optional<QString> token;
    try {
        token = co_await readSecret(key(kTokenKey));
    } catch (const std::exception &error) {
        qCInfo(lcPanel) << "the login token cannot be read, taken as none:" << error.what();
    }
    co_return token;
}

QCoro::Task<> PanelStorage::setToken(QString token)
{
    co_await writeSecret(key(kTokenKey), std::move(token));
}

QCoro::Task<> PanelStorage::clearToken()
{
    co_await removeSecret(key(kTokenKey));
}

QCoro::Task<std::optional<QString>> PanelStorage::getEmail()
{
    co_return co_await readText(key(kEmailKey));
}

QCoro::Task<> PanelStorage::setEmail(QString email)
{
    // The answer whether the e-mail is stored for the next run is dropped here; saveCredentials()
    // calls storeEmail() itself because it needs it.
    co_await storeEmail(std::move(email));
}

QCoro::Task<bool> PanelStorage::storeEmail(QString email)
{
    auto store = m_preferences;
    co_return co_await store->setValue(key(kEmailKey), email.toStdString());
}

QCoro::Task<std::optional<QString>> PanelStorage::getPassword()
{
    // Unlike in getToken(), a store that fails here fails the call.
    co_return co_await readSecret(key(kPasswordKey));
}

QCoro::Task<> PanelStorage::setPassword(QString password)
{
    co_await writeSecret(key(kPasswordKey), std::move(password));
}

QCoro::Task<> PanelStorage::clearPassword()
{
    co_await removeSecret(key(kPasswordKey));
}

QCoro::Task<bool> PanelStorage::getRememberCredentials()
{
    auto store = m_preferences;
    const auto value = co_await store->value(key(kRememberKey));
    if (!value || value->is_null())
        co_return false;
    // Only a JSON boolean is accepted: a stored number 1 throws here, although
    // PanelJson::isFlagValue() would take it as true.
    if (!value->is_boolean())
        throw PanelFormatError(
            QStringLiteral("stored \"%1\" is not a flag").arg(key(kRememberKey)));
    co_return value->get<bool>();
}

QCoro::Task<> PanelStorage::setRememberCredentials(bool remember)
{
    auto store = m_preferences;
    co_await store->setValue(key(kRememberKey), remember);
}

QCoro::Task<> PanelStorage::saveCredentials(QString email, QString password, bool remember)
{
    // A remembered password belongs to the e-mail stored beside it. One remembered for another
    // account goes first (its removal is carried to the next run even where the new password
    // cannot be kept), and a new one is kept only once its e-mail is stored: so no password is
    // ever offered under another account's e-mail.
    std::optional<QString> before;
    bool remembered = false;
    try {
        before = co_await getEmail();
        remembered = co_await getRememberCredentials();
    } catch (const std::exception &error) {
        qCInfo(lcPanel) << "the saved login cannot be read, taken as another account's:"
                        << error.what();
        // Unknown counts as remembered. If the e-mail could not be read, before is still empty and
        // the old password is cleared below; if only the switch could not be read, before still
        // tells whose password it is.
        remembered = true;
    }
    // An empty before differs from every e-mail, an empty one included, so a first login counts as
    // another account.
    const bool otherAccount = before != email;
    // Has to precede storeEmail(): if the removal throws, the old password still sits beside its
    // own e-mail.
    if (otherAccount && remembered)
        co_await clearPassword();
    const bool emailStored = co_await storeEmail(email);
    co_await setRememberCredentials(remember);
    // With the switch off the password is removed exactly once: here, unless the step above has
    // done it. For the same e-mail otherAccount is false, so the removal happens here.
    if (!remember) {
        if (!otherAccount || !remembered)
            co_await clearPassword();
    } else if (emailStored || !otherAccount) {
        // Also reached when the store answered false for an unchanged e-mail: the password then
        // still belongs to the e-mail that was read at the start.
        co_await setPassword(std::move(password));
    } else {
        qCInfo(lcPanel) << "the password is not remembered: the e-mail it belongs to is not "
                           "stored yet";
    }
}

QCoro::Task<> PanelStorage::clearSavedCredentials()
{
    // The switch goes first, so it is already off if removing the password throws.
    co_await setRememberCredentials(false);
    co_await clearPassword();
}
