#include "controller/app_secure_store.h"

#include "common/async/detached_task.h"
#include "common/base/common_print.h"
#include "common/platform/session_bus.h"
#include "ostrel_panel/storage/keychain_secure_store.h"

#include <QPointer>
#include <QStringList>
#include <QtGlobal>

#include <QCoro/QCoroSignal>

#include <algorithm>
#include <exception>
#include <stdexcept>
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
// `pending` while that still exists.
QCoro::Task<>
runSecretOperation(std::shared_ptr<PanelSecureStore> system,
                   std::function<QCoro::Task<std::optional<QString>>(PanelSecureStore &)> operation,
                   QPointer<PendingSecretAnswer> pending)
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
    if (pending)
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

QCoro::Task<std::optional<QString>> removeSecretFrom(PanelSecureStore &store, QString key)
{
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

std::shared_ptr<AppSecureStore> AppSecureStore::forPlatform(std::chrono::milliseconds answerLimit)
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
        return std::make_shared<AppSecureStore>(std::make_shared<KeychainSecureStore>(), limit);
    CommonPrint::log(QStringLiteral("[SecureStore] no secret service on the session bus: secrets "
                                    "are kept for this run only"));
    return std::make_shared<AppSecureStore>(nullptr, limit);
}

AppSecureStore::AppSecureStore(std::shared_ptr<PanelSecureStore> system,
                               std::chrono::milliseconds answerLimit)
    : m_system(std::move(system))
    , m_answerLimit(answerLimit)
{
}

AppSecureStore::~AppSecureStore() = default;

bool AppSecureStore::isSettled() const
{
    return !isPersistent() ||
           std::ranges::none_of(m_secrets, [](const auto &entry) { return entry.second.unsynced; });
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
    hold(key, std::move(secret));
    co_return;
}

QCoro::Task<> AppSecureStore::remove(QString key)
{
    hold(key, std::nullopt);
    co_return;
}

void AppSecureStore::hold(const QString &key, std::optional<QString> value)
{
    Secret &secret = m_secrets[key];
    const bool given = value.has_value();
    secret.value = std::move(value);
    secret.unsynced = m_system != nullptr;
    secret.version = ++m_versions;
    if (isPersistent())
        startSync();
    else if (given)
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
    auto *pending = new PendingSecretAnswer(this);
    startDetached(runSecretOperation(m_system, std::move(operation), pending),
                  QStringLiteral("[SecureStore]"));
    if (!pending->done)
        co_await qCoro(pending, &PendingSecretAnswer::answered, m_answerLimit);
    Answer answer;
    if (!self)
        co_return answer;
    if (pending->done) {
        answer.kind = pending->succeeded ? Answer::Kind::given : Answer::Kind::failed;
        answer.value = pending->found;
        answer.failure = pending->why;
        pending->deleteLater();
        if (answer.kind == Answer::Kind::failed)
            setAside(QStringLiteral("failed (%1)").arg(answer.failure));
        co_return answer;
    }
    setAside(QStringLiteral("did not answer within %1 ms").arg(m_answerLimit.count()));
    // Still waiting, perhaps on a prompt the user has yet to answer: a success later takes
    // the store back.
    connect(pending, &PendingSecretAnswer::answered, this, [this, pending, late = std::move(late)] {
        pending->deleteLater();
        if (!pending->succeeded)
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
    if (found != m_secrets.end() && found->second.version == version)
        found->second.unsynced = false;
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
        if (secret.unsynced && secret.value)
            held.push_back(key);
    }
    for (const QString &key : held)
        emit heldForThisRunOnly(key);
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

#include "app_secure_store.moc"
