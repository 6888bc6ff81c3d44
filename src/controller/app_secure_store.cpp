#include "controller/app_secure_store.h"

#include "common/async/detached_task.h"
#include "common/base/atomic_file.h"
#include "common/base/common_print.h"
#include "common/platform/session_bus.h"
#include "ostrel_panel/storage/keychain_secure_store.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QPointer>
#include <QStringList>
#include <QtGlobal>

#include <QCoro/QCoroSignal>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

// Where an operation of the system's store ends, however late.
class PendingSecretAnswer : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    void settle(bool ok, std::optional<QString> value, QString failure)
    {
        done = true;
        succeeded = ok;
        found = std::move(value);
        why = std::move(failure);
        emit answered();
    }

    bool done = false;
    bool succeeded = false;
    std::optional<QString> found;
    QString why;

signals:
    void answered();
};

// Runs one operation to its end, keeping the system's store alive for it, and reports to
// `pending`. The answer outlives the credential store that asked: whoever still waits on it
// (however late) is woken, and finds the store gone.
QCoro::Task<>
runSecretOperation(std::shared_ptr<PanelSecureStore> system,
                   std::function<QCoro::Task<std::optional<QString>>(PanelSecureStore &)> operation,
                   std::shared_ptr<PendingSecretAnswer> pending)
{
    bool ok = false;
    std::optional<QString> value;
    QString failure;
    try {
        value = co_await operation(*system);
        ok = true;
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    } catch (...) {
        failure = QStringLiteral("an unknown failure");
    }
    pending->settle(ok, std::move(value), std::move(failure));
}

// A store may report a change it did not make (a keyring whose unlock prompt was dismissed
// reports the write as done): what it gives back afterwards is what counts.
QCoro::Task<std::optional<QString>> writeSecretTo(PanelSecureStore &store, QString key,
                                                  QString secret)
{
    co_await store.write(key, secret);
    const std::optional<QString> kept = co_await store.read(key);
    if (kept != secret)
        throw std::runtime_error("it did not keep a secret written to it");
    co_return std::nullopt;
}

// A locked keyring reports a removal it did not make, and then finds nothing to read: only a
// store that takes a write is known to remove.
QCoro::Task<std::optional<QString>> removeSecretFrom(PanelSecureStore &store, QString key)
{
    co_await writeSecretTo(store, key, QStringLiteral("removed"));
    co_await store.remove(key);
    const std::optional<QString> left = co_await store.read(key);
    if (left)
        throw std::runtime_error("it still holds a secret removed from it");
    co_return std::nullopt;
}

} // namespace

bool AppSecureStore::keychainServiceReachable()
{
#if defined(Q_OS_MACOS)
    return true;
#else
    // The secret service (or KWallet) on the session bus, running or startable by the bus: on
    // a bus without one every operation of the keychain would fail.
    static const QStringList kServices{QStringLiteral("org.freedesktop.secrets"),
                                       QStringLiteral("org.kde.kwalletd6"),
                                       QStringLiteral("org.kde.kwalletd5")};
    return std::ranges::any_of(kServices, &SessionBus::offers);
#endif
}

std::shared_ptr<AppSecureStore> AppSecureStore::forPlatform(const QString &recordPath,
                                                            std::chrono::milliseconds answerLimit)
{
#if defined(Q_OS_MACOS)
    // The keychain can always ask the user there (the system shows its dialog): the store
    // gives them time to answer it.
    const std::chrono::milliseconds limit = std::chrono::minutes(2);
    Q_UNUSED(answerLimit);
#else
    const std::chrono::milliseconds limit = answerLimit;
#endif
    if (keychainServiceReachable())
        return std::make_shared<AppSecureStore>(std::make_shared<KeychainSecureStore>(), limit,
                                                recordPath);
    CommonPrint::log(QStringLiteral("[SecureStore] no secret service on the session bus: secrets "
                                    "are kept for this run only"));
    return std::make_shared<AppSecureStore>(nullptr, limit, recordPath);
}

AppSecureStore::AppSecureStore(std::shared_ptr<PanelSecureStore> system,
                               std::chrono::milliseconds answerLimit, QString recordPath)
    : m_system(std::move(system))
    , m_answerLimit(answerLimit)
    , m_recordPath(std::move(recordPath))
{
    loadRecord();
}

AppSecureStore::~AppSecureStore() = default;

bool AppSecureStore::isSettled() const
{
    return !isPersistent() ||
           std::ranges::none_of(m_secrets, [](const auto &entry) { return entry.second.unsynced; });
}

QCoro::Task<> AppSecureStore::settle(std::chrono::milliseconds limit)
{
    QPointer<AppSecureStore> self(this);
    const QDeadlineTimer deadline(limit);
    while (self && !isSettled() && !deadline.hasExpired())
        co_await qCoro(this, &AppSecureStore::progressed,
                       std::chrono::milliseconds(deadline.remainingTime()));
}

QCoro::Task<std::optional<QString>> AppSecureStore::read(QString key)
{
    const auto held = [this, &key]() -> const Secret * {
        const auto found = m_secrets.find(key);
        return found == m_secrets.end() ? nullptr : &found->second;
    };
    if (const Secret *secret = held()) {
        std::optional<QString> value = secret->value;
        co_return value;
    }
    if (!isPersistent())
        co_return std::nullopt;

    QPointer<AppSecureStore> self(this);
    const AsyncLock::Guard turn = co_await m_turns.lock();
    if (!self)
        co_return std::nullopt;
    // Read or written while this one waited for its turn, or set aside meanwhile.
    if (const Secret *secret = held()) {
        std::optional<QString> value = secret->value;
        co_return value;
    }
    if (!isPersistent())
        co_return std::nullopt;
    Operation operation = [key](PanelSecureStore &store) { return store.read(key); };
    // A read answered late brings the store back and nothing more: this run has its answer.
    std::function<void()> nothingMore;
    const Answer answer = co_await ask(std::move(operation), std::move(nothingMore));
    if (!self)
        co_return std::nullopt;
    // What this run takes as stored from now on; a store that could not say holds nothing.
    Secret &secret = m_secrets[key];
    if (answer.kind == Answer::Kind::given && secret.version == 0)
        secret.value = answer.value;
    std::optional<QString> value = secret.value;
    co_return value;
}

QCoro::Task<> AppSecureStore::write(QString key, QString secret)
{
    hold(key, std::move(secret), true);
    co_return;
}

QCoro::Task<> AppSecureStore::remove(QString key)
{
    hold(key, std::nullopt, false);
    co_return;
}

QCoro::Task<bool> AppSecureStore::keep(QString key, QString secret)
{
    QPointer<AppSecureStore> self(this);
    const quint64 version = hold(key, std::move(secret), false).version;
    while (true) {
        const Secret &held = m_secrets[key];
        if (held.version != version)
            co_return false; // replaced meanwhile: the newer secret is the caller's to keep
        if (!held.unsynced)
            co_return true;
        if (!isPersistent())
            co_return false;
        // Every operation of the system's store ends within the answer limit, in an answer or
        // in the store set aside; the margin covers the one queued before this one.
        const auto progress = co_await qCoro(this, &AppSecureStore::progressed, 2 * m_answerLimit);
        if (!self || !progress)
            co_return false;
    }
}

AppSecureStore::Secret &AppSecureStore::hold(const QString &key, std::optional<QString> value,
                                             bool announce)
{
    Secret &secret = m_secrets[key];
    secret.announce = announce && value.has_value();
    secret.value = std::move(value);
    secret.unsynced = true;
    secret.announced = false;
    secret.version = ++m_versions;
    if (m_recorded.insert(key).second)
        saveRecord();
    if (isPersistent())
        startSync();
    else if (secret.announce)
        this->announce(key, secret);
    return secret;
}

void AppSecureStore::announce(const QString &key, Secret &secret)
{
    secret.announced = true;
    emit heldForThisRunOnly(key);
}

void AppSecureStore::startSync()
{
    if (m_syncing)
        return;
    m_syncing = true;
    startDetached(sync(), QStringLiteral("[SecureStore]"));
}

QCoro::Task<> AppSecureStore::sync()
{
    QPointer<AppSecureStore> self(this);
    while (true) {
        const AsyncLock::Guard turn = co_await m_turns.lock();
        if (!self)
            co_return;
        const auto next = std::ranges::find_if(
            m_secrets, [](const auto &entry) { return entry.second.unsynced; });
        if (!isPersistent() || next == m_secrets.end()) {
            m_syncing = false;
            co_return;
        }
        const QString key = next->first;
        const std::optional<QString> value = next->second.value;
        const quint64 version = next->second.version;
        Operation operation = [key, value](PanelSecureStore &store) {
            return value ? writeSecretTo(store, key, *value) : removeSecretFrom(store, key);
        };
        std::function<void()> late = [self, key, version] {
            if (self)
                self->markSynced(key, version);
        };
        const Answer answer = co_await ask(std::move(operation), std::move(late));
        if (!self)
            co_return;
        if (answer.kind == Answer::Kind::given)
            markSynced(key, version);
    }
}

QCoro::Task<AppSecureStore::Answer> AppSecureStore::ask(Operation operation,
                                                        std::function<void()> late)
{
    QPointer<AppSecureStore> self(this);
    const auto pending = std::make_shared<PendingSecretAnswer>();
    startDetached(runSecretOperation(m_system, std::move(operation), pending),
                  QStringLiteral("[SecureStore]"));
    if (!pending->done)
        co_await qCoro(pending.get(), &PendingSecretAnswer::answered, m_answerLimit);
    Answer answer;
    if (!self)
        co_return answer;
    if (pending->done) {
        answer.kind = pending->succeeded ? Answer::Kind::given : Answer::Kind::failed;
        answer.value = pending->found;
        answer.failure = pending->why;
        if (answer.kind == Answer::Kind::failed)
            setAside(QStringLiteral("failed (%1)").arg(answer.failure));
        co_return answer;
    }
    setAside(QStringLiteral("did not answer within %1 ms").arg(m_answerLimit.count()));
    // Still waiting, perhaps on a prompt the user has yet to answer: a success later takes
    // the store back. The operation keeps `pending` until it has answered.
    connect(pending.get(), &PendingSecretAnswer::answered, this,
            [this, answered = pending.get(), late = std::move(late)] {
                if (!answered->succeeded)
                    return;
                if (late)
                    late();
                takeBack();
            });
    co_return answer;
}

void AppSecureStore::markSynced(const QString &key, quint64 version)
{
    const auto found = m_secrets.find(key);
    if (found == m_secrets.end() || found->second.version != version)
        return;
    Secret &secret = found->second;
    secret.unsynced = false;
    if (m_recorded.erase(key) > 0)
        saveRecord();
    const bool wasAnnounced = std::exchange(secret.announced, false);
    if (wasAnnounced &&
        std::ranges::none_of(m_secrets, [](const auto &entry) { return entry.second.announced; }))
        emit keptAfterAll();
    emit progressed();
}

void AppSecureStore::setAside(const QString &reason)
{
    if (m_setAside)
        return;
    m_setAside = true;
    CommonPrint::log(QStringLiteral("[SecureStore] the system's credential store ") + reason +
                     QStringLiteral(": secrets are kept for this run only"));
    std::vector<QString> held;
    for (const auto &[key, secret] : m_secrets) {
        if (secret.unsynced && secret.announce && !secret.announced)
            held.push_back(key);
    }
    for (const QString &key : held)
        announce(key, m_secrets[key]);
    emit progressed();
}

void AppSecureStore::takeBack()
{
    if (!m_setAside)
        return;
    m_setAside = false;
    CommonPrint::log(QStringLiteral("[SecureStore] the system's credential store answered after "
                                    "all: secrets are stored again"));
    startSync();
}

void AppSecureStore::loadRecord()
{
    if (m_recordPath.isEmpty() || !QFile::exists(m_recordPath))
        return;
    QFile file(m_recordPath);
    const nlohmann::ordered_json keys =
        file.open(QIODevice::ReadOnly)
            ? nlohmann::ordered_json::parse(file.readAll().toStdString(), nullptr, false)
            : nlohmann::ordered_json();
    if (!keys.is_array()) {
        CommonPrint::log(QStringLiteral("[SecureStore] the record of changed secrets cannot be "
                                        "read: ") +
                         m_recordPath);
        return;
    }
    for (const auto &entry : keys) {
        if (!entry.is_string())
            continue;
        const QString key = QString::fromStdString(entry.get<std::string>());
        m_recorded.insert(key);
        // What the system's store may still hold under it is out of date: it is not read,
        // and goes as soon as the store answers.
        Secret &secret = m_secrets[key];
        secret.unsynced = true;
        secret.announce = false;
        secret.version = ++m_versions;
    }
    if (m_recorded.empty())
        return;
    CommonPrint::log(QStringLiteral("[SecureStore] %1 secret(s) changed in an earlier run are "
                                    "taken as removed until the system's store has the change")
                         .arg(m_recorded.size()));
    if (isPersistent())
        startSync();
}

void AppSecureStore::saveRecord()
{
    if (m_recordPath.isEmpty())
        return;
    try {
        if (m_recorded.empty()) {
            removeFileIfPresent(m_recordPath);
            return;
        }
        nlohmann::ordered_json keys = nlohmann::ordered_json::array();
        for (const QString &key : m_recorded)
            keys.push_back(key.toStdString());
        writeFileAtomically(m_recordPath, QByteArray::fromStdString(keys.dump()), true);
    } catch (const std::exception &error) {
        CommonPrint::log(QStringLiteral("[SecureStore] the record of changed secrets cannot be "
                                        "written: ") +
                         QString::fromUtf8(error.what()));
    }
}

#include "app_secure_store.moc"
