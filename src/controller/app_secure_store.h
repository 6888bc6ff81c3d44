#pragma once

#include "common/async/async_lock.h"
#include "common/async/timings.h"
#include "common/config/secure_store.h"
#include "controller/secret_change_record.h"
#include "ostrel_panel/storage/panel_secure_store.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>

// The one credential store of the process, for the application's own secrets and the panel's.
//
// Nothing waits on the desktop's store: a secret is held in memory as soon as it is given and
// written to the system's store (the platform keychain, where its service answers or can be
// started) in the background, one operation at a time; a read gives what this run holds, or
// asks the system's store once. A system store that fails, or does not answer within the
// answer limit (a keyring that waits on an unlock prompt nobody can see), is set aside for the
// rest of the run: the log says why, reads give nothing new, and written secrets stay in
// memory, each one announced by `heldForThisRunOnly`. An operation that was still waiting then
// is not given up: when it succeeds after all (the user answered the prompt), the store is
// taken back, what was written meanwhile follows, and `keptAfterAll` says so once every
// announced secret has reached it.
//
// Without a system store (no session bus, as in headless runs, or a bus without a secret
// service) secrets are kept in memory for this run only and never written anywhere in the
// clear: the user logs in again at the next start.
//
// Every key changed in this run is listed in the record file (key names only, see
// SecretChangeRecord) until the system's store has the change. A later run takes a listed key
// as removed: it reads nothing under it and removes it from the system's store as soon as that
// answers. So a logout, or a login announced as not kept, holds at the next start even when
// the keychain or the process stopped halfway; and a secret the user gave that the run could
// neither keep nor announce is named to the next run, which tells the user. Giving the value
// the system's store is known to hold already changes nothing: what the user did not change
// is kept. While a login token may be in the system's store, its removal lies ready beside
// the record, so a logout holds even where no file can be written (a full disk); a logout
// that neither the system's store nor the record can keep is announced (logoutNotKept).
class AppSecureStore : public QObject, public SecureStore, public PanelSecureStore {
    Q_OBJECT

public:
    // The platform keychain, or the store in memory when the platform offers none.
    // `recordPath` is the record file (none: nothing is carried to the next run); `answerLimit`
    // is the secret service's (on macOS the keychain's dialog has two minutes).
    static std::shared_ptr<AppSecureStore>
    forPlatform(const QString &recordPath,
                std::chrono::milliseconds answerLimit = Timings::current().keychainAnswer);
    static bool keychainServiceReachable();
    // The keys a record can list: the panel's token and password and the WebDAV password.
    static QStringList recordableKeys();

    // `system` is the system's store, or null for one in memory only.
    AppSecureStore(std::shared_ptr<PanelSecureStore> system, std::chrono::milliseconds answerLimit,
                   QString recordPath = {});
    ~AppSecureStore() override;

    // Whether secrets written now reach the system's store.
    bool isPersistent() const { return m_system && !m_setAside; }
    // Nothing written waits for the system's store (all of it is there, or it is set aside),
    // and the record holds what is unfinished.
    bool isSettled() const;
    // Waits until the store is settled, or `limit` has passed (quitting).
    QCoro::Task<> settle(std::chrono::milliseconds limit);

    // Nothing for a key this run holds nothing under and the system's store cannot give now.
    QCoro::Task<std::optional<QString>> read(QString key) override;
    // Both return at once; the system's store follows in the background.
    QCoro::Task<> write(QString key, QString secret) override;
    QCoro::Task<> remove(QString key) override;
    // Waits for the system's store (its answer limit at most); announces nothing.
    QCoro::Task<bool> keep(QString key, QString secret) override;

    // What the last run could not keep: the secrets the user gave there of which the user
    // heard nothing (now taken as removed), and whether its record could not be read (every
    // secret it could list taken as removed).
    QStringList notKeptLastRun() const;
    bool lastRecordUnreadable() const;

    // Where the record of unfinished changes lives, and why it lags behind them while it does.
    const QString &recordPath() const { return m_record.path(); }
    const std::optional<SecretChangeRecord::Failure> &recordFailure() const
    {
        return m_record.failure();
    }

signals:
    // The secret written under `key` is kept for this run only.
    void heldForThisRunOnly(const QString &key);
    // Every secret announced as kept for this run only has reached the system's store after
    // all: those under `keys`.
    void keptAfterAll(const QStringList &keys);
    // The system's store answered after all, after it was set aside: what it keeps can be read
    // again.
    void availableAgain();
    // A secret reached the system's store, or the store was set aside.
    void progressed();
    // The record of unfinished changes could not be written (tried again meanwhile).
    void recordNotWritten(WriteFailure kind, const QString &folder);
    // A logout cannot be kept: the system's store did not take the token's removal, and the
    // record cannot carry it to the next run (recordFailure() says why). The next run would
    // read the token again.
    void logoutNotKept();
    // The logout announced as not kept is kept after all.
    void logoutKeptAfterAll();

private:
    struct Secret {
        std::optional<QString> value;
        // What the system's store holds under the key, once known (a secret read from it, or a
        // write or removal it took in this run); unknown while an operation may have changed it.
        std::optional<std::optional<QString>> stored;
        // The system's store does not have this value yet.
        bool unsynced = false;
        // Given by the user: announced when it is kept for this run only.
        bool announce = true;
        // Announced as kept for this run only.
        bool announced = false;
        // Operations on the system's store under this key that have not answered.
        int underway = 0;
        quint64 version = 0;
    };
    struct Answer {
        enum class Kind { given, failed, late } kind = Kind::late;
        std::optional<QString> value; // what a read found
        QString failure;
    };
    using Operation = std::function<QCoro::Task<std::optional<QString>>(PanelSecureStore &)>;
    // Where an operation that answered after its limit reports: whether it succeeded, and
    // what a read found.
    using LateAnswer = std::function<void(bool ok, const std::optional<QString> &found)>;

    Secret &hold(const QString &key, std::optional<QString> value, bool announce);
    void startSync();
    QCoro::Task<> sync();
    // Runs `operation` on the system's store and waits for it up to the answer limit. An
    // answer that comes later goes to `late`, and a success takes the store back.
    QCoro::Task<Answer> ask(Operation operation, LateAnswer late);
    // What a read found is what the system's store holds, when it found something.
    void learnStored(Secret &secret, const std::optional<QString> &read);
    // A write or removal under `key` (of `value`, as held at `version`) has ended.
    void finishOperation(const QString &key, bool ok, const std::optional<QString> &value,
                         quint64 version);
    void markSynced(const QString &key, quint64 version);
    // Emits progressed() on the next turn of the event loop.
    void noteProgress();
    void setAside(const QString &reason);
    void takeBack();
    void announce(const QString &key, Secret &secret);
    // The record's keys: what the last run left is taken as removed.
    void takeOverRecord();
    // A token that may be stored somewhere has its removal made ready in the record (from now
    // on, or no longer).
    void prepareLogout(bool wanted);
    // Says when a logout becomes one the next run would not keep, or is kept after all.
    void reviewLogout();

    std::shared_ptr<PanelSecureStore> m_system;
    std::chrono::milliseconds m_answerLimit;
    SecretChangeRecord m_record;
    bool m_setAside = false;
    bool m_syncing = false;
    bool m_progressPosted = false;
    // A logout was announced as not kept, and is not kept yet.
    bool m_logoutUnkept = false;
    quint64 m_versions = 0;
    std::map<QString, Secret> m_secrets;
    // Announced as kept for this run only and then kept after all, since the last time that
    // was said.
    QStringList m_keptAfterAll;
    // One operation of the system's store at a time: a locked keyring asks once, not once per
    // waiting caller.
    AsyncLock m_turns;
};
