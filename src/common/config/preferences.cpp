/*
 * Loads, saves and carries over a configuration kept as JSON text inside a key-value store, while
 * its WebDAV password lives in a separate credential store. A save hands over the text first and
 * then brings the credential store into line; a load reads the text and then fills in the
 * password. m_keptPassword and m_plainPassword link the two paths: they decide whether a save may
 * skip the credential store and whether the stored text still carries the password. Other calls
 * can run during a co_await, so these members are compared again after a wait. Text that cannot be
 * decoded is copied aside before it may be replaced.
 */
#include "common/config/preferences.h"

#include "common/async/detached_task.h"
#include "common/base/atomic_file.h"
#include "common/base/common_print.h"
#include "common/config/config_log.h"
#include "common/config/current_app_defaults.h"
#include "models/record/codec.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <nlohmann/json.hpp>

namespace {
// Gives clearClashConfig(), which is not a coroutine itself, a task that already holds its answer.
QCoro::Task<bool> ready(bool value)
{
    co_return value;
}

// Names the failure without quoting the stored text, which can hold subscription URLs.
QString describe(const std::exception &error)
{
    if (const auto *parse = dynamic_cast<const Json::parse_error *>(&error))
        return QStringLiteral("not valid JSON at byte %1").arg(parse->byte);
    return QString::fromUtf8(error.what());
}

// The stored value must be a text holding a JSON object; `document` keeps what it parsed.
record::JsonValue decodeObject(record::JsonDocument &document, const Json &stored)
{
    // The value is JSON inside JSON: the store holds a text such as "{\"dav\":null}", which is
    // parsed a second time here. An object stored directly is therefore rejected.
    const auto text = record::JsonValue(stored);
    if (!text.isString())
        record::typeError("String", text);
    const record::JsonValue json = document.parse(text.string());
    if (!json.isObject())
        record::typeError("Map<String, dynamic>", json);
    return json;
}
} // namespace

Preferences::Preferences(const QString &filePath, std::shared_ptr<SecureStore> secrets,
                         std::function<AppDefaults()> appDefaults)
    : m_filePath(filePath)
    , m_secrets(std::move(secrets))
    , m_appDefaults(std::move(appDefaults))
    , m_self(std::make_shared<Preferences *>(this))
{
    try {
        m_store = PreferencesStore::open(filePath);
    } catch (const std::exception &error) {
        CommonPrint::log(lcConfig(), QStringLiteral("Preferences: failed to obtain the store: ") +
                                         QString::fromUtf8(error.what()));
    }
}

Preferences::~Preferences() = default;

AppDefaults Preferences::appDefaults() const
{
    return m_appDefaults ? m_appDefaults() : currentAppDefaults();
}

QCoro::Task<bool> Preferences::saveConfig(Config config)
{
    if (!m_store)
        co_return false;
    // Taken by the store at once, so saves are written in call order.
    auto written = m_store->setString(QString::fromLatin1(kConfigKey),
                                      QString::fromStdString(storedText(config)));
    QString password = config.dav ? config.dav->password : QString();
    // The file write is already under way here. Both results are awaited before answering, so a
    // credential store failure does not cut the file write short, and true needs both to succeed.
    const bool kept = co_await keepDavPassword(std::move(password));
    const bool stored = co_await std::move(written);
    co_return kept ? stored : false;
}

std::string Preferences::storedText(const Config &config)
{
    // A password the user changed or cleared replaces the plain copy: it is no longer theirs.
    if (m_plainPassword && (!config.dav || config.dav->password != *m_plainPassword))
        m_plainPassword.reset();
    if (!m_plainPassword)
        return record::toJsonText(config);
    // config.dav is present here, because the check above drops the plain copy when it is not.
    // Writing the password back keeps its only lasting copy in the file while the move is
    // unfinished.
    Json json = toJson(config);
    json["dav"]["password"] = m_plainPassword->toStdString();
    return json.dump();
}

// Answers true without touching the credential store in three cases: it already holds this
// password, the password is empty and the stored one is unknown, or the password equals the plain
// copy. The second case matters after a failed read, where the empty password says nothing about
// what is stored.
QCoro::Task<bool> Preferences::keepDavPassword(QString password)
{
    // The plain copy of an older stored form still holds it.
    if (m_keptPassword == password || (password.isEmpty() && !m_keptPassword) ||
        m_plainPassword == password)
        co_return true;
    co_return co_await storeDavPassword(std::move(password));
}

QCoro::Task<bool> Preferences::storeDavPassword(QString password)
{
    // Set before the wait, so that another save of the same password meanwhile finds nothing to
    // do.
    m_keptPassword = password;
    try {
        if (password.isEmpty())
            co_await m_secrets->remove(QString::fromLatin1(kDavPasswordKey));
        else
            co_await m_secrets->write(QString::fromLatin1(kDavPasswordKey), password);
        co_return true;
    } catch (const std::exception &error) {
        CommonPrint::log(QStringLiteral("[Preferences] the WebDAV password could not be kept in "
                                        "the credential store: ") +
                         QString::fromUtf8(error.what()));
    }
    // A newer call may have replaced the value during the wait. If "a" fails after "b" was
    // recorded, "b" must stay; otherwise the state goes back to unknown.
    if (m_keptPassword == password)
        m_keptPassword.reset();
    co_return false;
}

QCoro::Task<std::optional<Config>> Preferences::getConfig()
{
    bool clearPassword = false;
    std::optional<Config> config = readStoredConfig(&clearPassword);
    // Without a "dav" part the credential store is not read and m_keptPassword stays as it was.
    // While that is unknown, a later save without a password removes nothing.
    if (!config || !config->dav)
        co_return config;
    if (clearPassword) {
        // Read in clear from an older stored form: it moves to the credential store in the
        // background (nothing waits for the keychain), and only once that keeps it across runs
        // does the stored configuration lose it.
        m_plainPassword = config->dav->password;
        startDetached(moveDavPassword(config->dav->password), QStringLiteral("[Preferences]"));
        co_return config;
    }
    try {
        const std::optional<QString> password =
            co_await m_secrets->read(QString::fromLatin1(kDavPasswordKey));
        // No stored password is recorded as "", which means known to be none. When the read throws
        // instead, the member stays unset, meaning unknown.
        m_keptPassword = password.value_or(QString());
        config->dav->password = m_keptPassword.value();
    } catch (const std::exception &error) {
        CommonPrint::log(QStringLiteral("[Preferences] the WebDAV password could not be read "
                                        "from the credential store: ") +
                         QString::fromUtf8(error.what()));
    }
    co_return config;
}

QCoro::Task<> Preferences::moveDavPassword(QString password)
{
    // Both are copied into the coroutine because the object may be destroyed during the wait
    // below. Until the expiry check has passed, no member may be used, and that check must stay on
    // the left of the "||".
    const std::weak_ptr<Preferences *> self = m_self;
    const std::shared_ptr<SecureStore> secrets = m_secrets;
    bool kept = false;
    try {
        kept = co_await secrets->keep(QString::fromLatin1(kDavPasswordKey), password);
    } catch (const std::exception &error) {
        CommonPrint::log(QStringLiteral("[Preferences] the WebDAV password could not be kept in "
                                        "the credential store: ") +
                         QString::fromUtf8(error.what()));
        co_return;
    }
    // Gone, or the user changed the password meanwhile (that save took the plain copy away).
    if (self.expired() || m_plainPassword != password)
        co_return;
    // Held for this run at least: a save needs to give it to the credential store no more.
    m_keptPassword = password;
    // m_plainPassword stays set on this path, so later saves go on writing the password into the
    // stored text.
    if (!kept) {
        CommonPrint::log(QStringLiteral("[Preferences] the WebDAV password stays in the stored "
                                        "configuration until the credential store keeps it"));
        co_return;
    }
    // Cleared before the stored text is rewritten, so a save that starts during that write leaves
    // the password out as well.
    m_plainPassword.reset();
    if (co_await dropPlainPassword(password))
        CommonPrint::log(QStringLiteral("[Preferences] the WebDAV password moved to the "
                                        "credential store"));
}

QCoro::Task<bool> Preferences::dropPlainPassword(QString password)
{
    // The stored text as it stands now (settings changed since the start stay), without its
    // plain password.
    const auto stored = m_store ? m_store->value(QString::fromLatin1(kConfigKey)) : std::nullopt;
    if (!stored || !stored->is_string())
        co_return false;
    // Parsing without exceptions gives a discarded value for bad text, which then fails the
    // is_object() check.
    Json json = Json::parse(stored->get<std::string>(), nullptr, false);
    // The password is erased only if it is still the one that was moved; a different one in the
    // file is left alone.
    if (!json.is_object() || !json.contains("dav") || !json["dav"].is_object() ||
        json["dav"].value("password", Json()) != Json(password.toStdString()))
        co_return false;
    json["dav"].erase("password");
    co_return co_await m_store->setString(QString::fromLatin1(kConfigKey),
                                          QString::fromStdString(json.dump()));
}

std::optional<Config> Preferences::readStoredConfig(bool *clearPassword)
{
    if (!m_store)
        return std::nullopt;
    const auto stored = m_store->value(QString::fromLatin1(kConfigKey));
    if (!stored)
        return std::nullopt;
    try {
        record::JsonDocument document;
        const record::JsonValue json = decodeObject(document, *stored);
        // The presence of the key marks the older form, so even an empty password text sets the
        // flag and starts a move.
        const record::JsonValue dav = json.find("dav");
        *clearPassword = dav.isObject() && !dav.find("password").absent();
        return compatibleConfigFromValue(json, appDefaults());
    } catch (const std::exception &error) {
        // This throws when the copy cannot be written, and the exception leaves through
        // getConfig(). An empty result after unreadable text therefore means that a copy exists.
        keepUnreadable(kConfigKey, *stored, error, "the defaults are used");
        return std::nullopt;
    }
}

std::optional<ClashConfig> Preferences::getClashConfig()
{
    if (!m_store)
        return std::nullopt;
    const auto stored = m_store->value(QString::fromLatin1(kClashConfigKey));
    if (!stored)
        return std::nullopt;
    try {
        record::JsonDocument document;
        return clashConfigWithAppDefaults(decodeObject(document, *stored), appDefaults());
    } catch (const std::exception &error) {
        keepUnreadable(kClashConfigKey, *stored, error, "the key is removed");
        // The copy holds it now; without the removal every start would copy it again.
        startDetached(
            [](QCoro::Task<bool> removal) -> QCoro::Task<> {
                // The task is a parameter rather than a capture: parameters live in the
                // coroutine's own frame, while the temporary lambda and its captures are gone once
                // the full expression ends.
                co_await std::move(removal);
            }(clearClashConfig()),
            QStringLiteral("[Preferences]"));
        return std::nullopt;
    }
}

QCoro::Task<bool> Preferences::clearClashConfig()
{
    if (!m_store)
        return ready(false);
    // The key leaves the values in memory during this call, before the returned task is awaited,
    // so a later read no longer finds it.
    return m_store->remove(QString::fromLatin1(kClashConfigKey));
}

QCoro::Task<bool> Preferences::clearPreferences()
{
    if (!m_store)
        co_return false;
    auto cleared = m_store->clear();
    // Keeps later saves from writing the old password back, and a move still waiting sees the
    // mismatch and stops.
    m_plainPassword.reset();
    // Goes past keepDavPassword(), which would skip the removal of a password that was never read
    // in this run.
    const bool removed = co_await storeDavPassword(QString());
    const bool done = co_await std::move(cleared);
    co_return removed ? done : false;
}

QCoro::Task<Config> Preferences::migrateOldData(Config config)
{
    const auto clashConfig = getClashConfig();
    if (!clashConfig)
        co_return config;
    config.patchClashConfig = *clashConfig;
    // The removal comes first, so the text written by the save, taken second, already lacks the
    // old key and holds the overrides in the configuration. Neither write result is checked: the
    // merged configuration is returned even when a write fails.
    auto removal = clearClashConfig();
    auto save = saveConfig(config);
    co_await std::move(removal);
    co_await std::move(save);
    co_return config;
}

// Works without a Preferences object and goes through decoding alone, so unreadable text gives
// nothing and, unlike in getConfig(), no copy is made.
std::optional<QString> Preferences::storedLocale(const QString &filePath)
{
    try {
        const std::unique_ptr<PreferencesStore> store = PreferencesStore::open(filePath);
        const auto stored = store->value(QString::fromLatin1(kConfigKey));
        if (!stored)
            return std::nullopt;
        record::JsonDocument document;
        return compatibleConfigFromValue(decodeObject(document, *stored), currentAppDefaults())
            .appSetting.locale;
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

// For a store named "settings.json" and the key "config" the name is
// "settings.config.unreadable-<time>.json". The time runs to milliseconds, which keeps copies of
// separate failures apart.
QString Preferences::keptCopyPath(const QString &storePath, const QString &key)
{
    const QFileInfo store(storePath);
    const QString stamp =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    return store.dir().filePath(
        QStringLiteral("%1.%2.unreadable-%3.json").arg(store.completeBaseName(), key, stamp));
}

void Preferences::keepUnreadable(const char *key, const Json &stored, const std::exception &error,
                                 const char *outcome)
{
    const QString path = keptCopyPath(m_filePath, QString::fromLatin1(key));
    // A stored text is written as its raw content, without the quotes and escapes it has inside
    // the store; any other value is written as JSON.
    const QByteArray text = stored.is_string()
                                ? QByteArray::fromStdString(stored.get<std::string>())
                                : QByteArray::fromStdString(stored.dump());
    try {
        writeFileAtomically(path, text, true);
    } catch (const std::exception &writeError) {
        // Without a copy the defaults must not replace it: the failure goes to the caller.
        const QString message =
            QStringLiteral("stored \"%1\" is unreadable (%2) and could not "
                           "be kept: %3")
                .arg(QLatin1String(key), describe(error), QString::fromUtf8(writeError.what()));
        CommonPrint::log(lcConfig(), QStringLiteral("[Preferences] ") + message);
        throw std::runtime_error(message.toStdString());
    }
    CommonPrint::log(lcConfig(),
                     QStringLiteral("[Preferences] stored \"%1\" is unreadable (%2); its text is "
                                    "kept in %3 and %4")
                         .arg(QLatin1String(key), describe(error), path, QLatin1String(outcome)));
}
