#include "controller/app_secure_store.h"

#include "common/async/detached_task.h"
#include "common/base/common_print.h"
#include "common/config/preferences.h"
#include "common/platform/session_bus.h"
#include "ostrel_panel/storage/keychain_secure_store.h"
#include "ostrel_panel/storage/panel_storage.h"

#include <QDeadlineTimer>
#include <QPointer>
#include <QStringList>
#include <QtGlobal>

#include <QCoro/QCoroSignal>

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

QStringList AppSecureStore::recordableKeys()
{
    return {QString::fromLatin1(PanelStorage::kTokenKey),
            QString::fromLatin1(PanelStorage::kPasswordKey),
            QString::fromLatin1(Preferences::kDavPasswordKey)};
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
    , m_record(std::move(recordPath), recordableKeys())
{
    connect(&m_record, &SecretChangeRecord::notWritten, this, &AppSecureStore::recordNotWritten);
    connect(&m_record, &SecretChangeRecord::caughtUp, this, &AppSecureStore::reviewLogout);
    takeOverRecord();
}

AppSecureStore::~AppSecureStore() = default;

bool AppSecureStore::isSettled() const
{
    const bool stored =
        !isPersistent() || (!m_syncing && std::ranges::none_of(m_secrets, [](const auto &entry) {
            return entry.second.unsynced;
        }));
    return stored && m_record.isWritten();
}

QStringList AppSecureStore::notKeptLastRun() const
{
    return m_record.untoldLastRun();
}

bool AppSecureStore::lastRecordUnreadable() const
{
    return m_record.wasUnreadable();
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
    // A read answered late tells what the store holds: a later read gives it, unless this run
    // changed the secret meanwhile.
    LateAnswer learn = [self, key](bool ok, const std::optional<QString> &found) {
        if (!self || !ok)
            return;
        Secret &secret = self->m_secrets[key];
        self->learnStored(secret, found);
        if (secret.version == 0)
            secret.value = found;
        if (key == QLatin1String(PanelStorage::kTokenKey) && found)
            self->prepareLogout(true);
    };
    const Answer answer = co_await ask(std::move(operation), std::move(learn));
    if (!self)
        co_return std::nullopt;
    // A store that could not say holds nothing for now; it is asked again once it answers.
    if (answer.kind != Answer::Kind::given) {
        const Secret *secret = held();
        std::optional<QString> value = secret ? secret->value : std::nullopt;
        co_return value;
    }
    // What this run takes as stored from now on.
    Secret &secret = m_secrets[key];
    learnStored(secret, answer.value);
    if (secret.version == 0)
        secret.value = answer.value;
    if (key == QLatin1String(PanelStorage::kTokenKey) && answer.value)
        prepareLogout(true);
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
    const bool given = announce && value.has_value();
    secret.announced = false;
    secret.version = ++m_versions;
    // The system's store holds this already and nothing of this run is on its way to it: the
    // user changed nothing, and nothing is to be written or carried to the next run.
    if (secret.stored.has_value() && *secret.stored == value && secret.underway == 0) {
        secret.value = std::move(value);
        secret.announce = given;
        secret.unsynced = false;
        m_record.erase(key);
        m_record.write();
        noteProgress();
        return secret;
    }
    secret.announce = given;
    // A removal in this run stays one for the next run, whatever is given after it.
    SecretChangeRecord::Change change = m_record.change(key);
    change.removed = change.removed || !value;
    change.untold = given;
    secret.value = std::move(value);
    secret.unsynced = true;
    m_record.list(key, change);
    if (!isPersistent() && given)
        this->announce(key, secret);
    m_record.write();
    if (key == QLatin1String(PanelStorage::kTokenKey)) {
        if (secret.value)
            prepareLogout(true);
        reviewLogout();
    }
    if (isPersistent())
        startSync();
    return secret;
}

void AppSecureStore::announce(const QString &key, Secret &secret)
{
    secret.announced = true;
    // The user hears it now: the next run need not say it again.
    if (m_record.contains(key))
        m_record.list(key, {.removed = m_record.change(key).removed, .untold = false});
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
            // The batch is over: the record drops what the system's store took, in one write.
            m_syncing = false;
            m_record.write();
            noteProgress();
            co_return;
        }
        const QString key = next->first;
        const std::optional<QString> value = next->second.value;
        const quint64 version = next->second.version;
        ++next->second.underway;
        Operation operation = [key, value](PanelSecureStore &store) {
            return value ? writeSecretTo(store, key, *value) : removeSecretFrom(store, key);
        };
        LateAnswer late = [self, key, value, version](bool ok, const std::optional<QString> &) {
            if (self)
                self->finishOperation(key, ok, value, version);
        };
        const Answer answer = co_await ask(std::move(operation), std::move(late));
        if (!self)
            co_return;
        if (answer.kind != Answer::Kind::late)
            finishOperation(key, answer.kind == Answer::Kind::given, value, version);
    }
}

void AppSecureStore::learnStored(Secret &secret, const std::optional<QString> &read)
{
    // Only a secret read is known to be there: a locked keyring finds nothing where it holds
    // something it cannot give.
    if (read && secret.underway == 0)
        secret.stored = read;
}

void AppSecureStore::finishOperation(const QString &key, bool ok,
                                     const std::optional<QString> &value, quint64 version)
{
    Secret &secret = m_secrets[key];
    --secret.underway;
    // A failed write or removal may have left anything behind (a removal writes first).
    if (ok)
        secret.stored = value;
    else
        secret.stored.reset();
    if (ok)
        markSynced(key, version);
}

QCoro::Task<AppSecureStore::Answer> AppSecureStore::ask(Operation operation, LateAnswer late)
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
                if (late)
                    late(answered->succeeded, answered->found);
                if (answered->succeeded)
                    takeBack();
            });
    co_return answer;
}

void AppSecureStore::noteProgress()
{
    // Once per turn of the event loop at most: a waiter on the signal (queued) resumes once,
    // and is gone before a later emission reaches it.
    if (std::exchange(m_progressPosted, true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_progressPosted = false;
            emit progressed();
        },
        Qt::QueuedConnection);
}

void AppSecureStore::markSynced(const QString &key, quint64 version)
{
    const auto found = m_secrets.find(key);
    if (found == m_secrets.end() || found->second.version != version)
        return;
    Secret &secret = found->second;
    secret.unsynced = false;
    // Written with the rest of the batch.
    m_record.erase(key);
    if (key == QLatin1String(PanelStorage::kTokenKey)) {
        // The system's store has no token any more: nothing to make ready.
        if (!secret.value)
            prepareLogout(false);
        reviewLogout();
    }
    if (std::exchange(secret.announced, false))
        m_keptAfterAll << key;
    if (!m_keptAfterAll.isEmpty() &&
        std::ranges::none_of(m_secrets, [](const auto &entry) { return entry.second.announced; }))
        emit keptAfterAll(std::exchange(m_keptAfterAll, {}));
    noteProgress();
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
    m_record.write();
    reviewLogout();
    noteProgress();
}

void AppSecureStore::takeBack()
{
    if (!m_setAside)
        return;
    m_setAside = false;
    CommonPrint::log(QStringLiteral("[SecureStore] the system's credential store answered after "
                                    "all: secrets are stored again"));
    startSync();
    emit availableAgain();
}

void AppSecureStore::prepareLogout(bool wanted)
{
    // Without a system store nothing outlives the run but the record, which lists a token
    // given in this run (a later run takes it as removed).
    if (!m_system)
        return;
    m_record.prepareRemoval(wanted ? std::optional(QString::fromLatin1(PanelStorage::kTokenKey))
                                   : std::nullopt);
}

void AppSecureStore::reviewLogout()
{
    // A store that carries nothing to a next run (no record file) has no logout to keep.
    if (m_record.path().isEmpty())
        return;
    const QString token = QString::fromLatin1(PanelStorage::kTokenKey);
    const auto found = m_secrets.find(token);
    const bool removing =
        found != m_secrets.end() && found->second.unsynced && !found->second.value;
    // A later run takes a token the record lists (as given or removed) as removed.
    const bool carried = m_record.stored(token).has_value();
    const bool unkept = removing && m_system && m_setAside && !carried;
    if (unkept == m_logoutUnkept)
        return;
    m_logoutUnkept = unkept;
    if (unkept) {
        CommonPrint::log(QStringLiteral("[SecureStore] a logout cannot be kept: neither the "
                                        "system's store nor the record takes it"));
        emit logoutNotKept();
        return;
    }
    // Kept, unless a login came meanwhile.
    const bool kept =
        found == m_secrets.end() || (!found->second.value && (carried || !found->second.unsynced));
    if (kept) {
        CommonPrint::log(QStringLiteral("[SecureStore] the logout is kept after all"));
        emit logoutKeptAfterAll();
    }
}

void AppSecureStore::takeOverRecord()
{
    QStringList kept;
    for (const auto &[key, change] : m_record.keys()) {
        // Only new values were given, and the user did not remove what the system's store held
        // before: that stays and is read as usual. Not so for a login token, where the older
        // one may be of a session the user ended by logging in anew.
        if (!change.removed && key != QLatin1String(PanelStorage::kTokenKey)) {
            kept << key;
            continue;
        }
        // What the system's store may still hold under it is out of date: it is not read,
        // and goes as soon as the store answers.
        Secret &secret = m_secrets[key];
        secret.unsynced = true;
        secret.announce = false;
        secret.version = ++m_versions;
        m_record.list(key, {.removed = true});
    }
    for (const QString &key : kept)
        m_record.erase(key);
    m_record.write();
    if (m_record.keys().empty())
        return;
    CommonPrint::log(QStringLiteral("[SecureStore] %1 secret(s) changed in an earlier run are "
                                    "taken as removed until the system's store has the change")
                         .arg(m_record.keys().size()));
    if (isPersistent())
        startSync();
}

#include "app_secure_store.moc"
