#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <map>
#include <optional>

enum class WriteFailure; // common/base/atomic_file.h

// The file that carries the credential store's unfinished changes to the next run: the names
// (never the values) of the secrets changed in a run that the system's store does not have
// yet, whether the run removed each one or only gave a new value, and which new values the
// user gave without having heard that they are kept for the run only.
//
// The file is the application's own: it is read only when it is a plain file of a few keys
// (a link, anything else or anything larger cannot be read), written owner-only, replacing
// whatever is at its name instead of following it, and it lists only the keys a record can
// list (other names in it are left alone). A file that cannot be read stands for every secret
// it could list: all of them are taken as removed, which asks the user to log in again rather
// than bringing back a secret a run removed. A write that fails is tried again, for as long as
// it fails, until the file holds every change.
//
// One removal can be made ready ahead (prepareRemoval): beside the record lies the record as
// it would be with that key removed, written whenever the record is. A write of that removal
// that fails (a full disk) moves the ready file into the record's place instead, which takes
// no new room: so a logout is carried to the next run even where nothing can be written.
class SecretChangeRecord : public QObject {
    Q_OBJECT

public:
    // A file larger than this, or listing more keys, is not one this application wrote.
    static constexpr qsizetype kMaxBytes = 4096;
    static constexpr int kMaxKeys = 32;

    // Reads what the last run left at `path` (none: nothing is carried between runs).
    // `recordable` are the keys a record can list: taken as changed when the file cannot be
    // read.
    SecretChangeRecord(QString path, const QStringList &recordable, QObject *parent = nullptr);

    struct Change {
        // The run removed the secret (a removal the system's store did not take yet); else it
        // only gave new values.
        bool removed = false;
        // The newest value is one the user gave and has not heard is kept for the run only.
        bool untold = false;
        bool operator==(const Change &) const = default;
    };
    using Keys = std::map<QString, Change>;

    // Why the file lags behind the record: what kept it from being written, in which folder,
    // and whether something that is not a file stands at its name.
    struct Failure {
        WriteFailure kind;
        QString folder;
        bool blocked = false;
    };

    const QString &path() const { return m_path; }
    // The file beside the record that holds the removal made ready.
    QString preparedPath() const;

    const Keys &keys() const { return m_keys; }
    bool contains(const QString &key) const { return m_keys.contains(key); }
    Change change(const QString &key) const;
    // What the file itself holds under `key` (as read, or as last put there); nothing when it
    // does not list the key.
    std::optional<Change> stored(const QString &key) const;
    // What the last run left: the secrets the user gave that were not kept and of which the
    // user heard nothing, and whether the file could not be read.
    const QStringList &untoldLastRun() const { return m_untoldLastRun; }
    bool wasUnreadable() const { return m_unreadable; }

    // Lists `key` with `change`; erases it. Both change the record in memory only: write()
    // takes what changed to the file.
    void list(const QString &key, Change change);
    void erase(const QString &key);
    // Writes the file when it lags behind the record (removes it when nothing is listed).
    void write();
    // The file holds every change.
    bool isWritten() const { return !m_changed; }
    // Set while the file lags behind the record because the last write failed.
    const std::optional<Failure> &failure() const { return m_failure; }

    // Keeps the removal of `key` ready beside the record from now on (none: nothing is kept
    // ready, and the ready file goes).
    void prepareRemoval(const std::optional<QString> &key);

signals:
    // The file could not be written (failure() says why); once until a write succeeds again.
    void notWritten(WriteFailure kind, const QString &folder);
    // The file holds every change again after a write had failed.
    void caughtUp();

private:
    // False when the file is there and cannot be read as a record.
    bool read(const QStringList &recordable);
    // The record `keys` as the file holds it.
    static QByteArray encode(const Keys &keys);
    // The removal of the prepared key ready beside the record, as `keys` stand; false when it
    // cannot be written (a ready file written before stays).
    bool writePrepared(const Keys &keys);
    void dropPrepared();
    // The ready file takes the record's place; false when it cannot.
    bool usePrepared();
    void noteWritten(const Keys &stored);

    QString m_path;
    Keys m_keys;
    // What the file holds.
    Keys m_stored;
    QStringList m_untoldLastRun;
    bool m_unreadable = false;
    bool m_changed = false;
    std::optional<Failure> m_failure;
    QTimer m_retry;
    // The key whose removal is kept ready, and what the ready file holds once it is there (it
    // never lags behind the record file).
    std::optional<QString> m_prepared;
    std::optional<Keys> m_ready;
};
