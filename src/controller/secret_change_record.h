#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <map>

enum class WriteFailure; // common/base/atomic_file.h

// The file that carries the credential store's unfinished changes to the next run: the names
// (never the values) of the secrets changed in a run that the system's store does not have
// yet, whether the run removed each one or only gave a new value, and which new values the
// user gave without having heard that they are kept for the run only.
//
// The file is the application's own: it is read only when it is a plain file of a few keys
// (a link, anything else or anything larger cannot be read), written owner-only, replacing
// whatever is at its name instead of following it. A file that cannot be read stands for every
// secret it could list: all of them are taken as removed, which asks the user to log in again
// rather than bringing back a secret a run removed. A write that fails is tried again, for as
// long as it fails, until the file holds every change.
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

    const std::map<QString, Change> &keys() const { return m_keys; }
    bool contains(const QString &key) const { return m_keys.contains(key); }
    Change change(const QString &key) const;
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

signals:
    // The file could not be written; once until a write succeeds again.
    void notWritten(WriteFailure kind, const QString &folder);

private:
    // False when the file is there and cannot be read as a record.
    bool read();

    QString m_path;
    std::map<QString, Change> m_keys;
    QStringList m_untoldLastRun;
    bool m_unreadable = false;
    bool m_changed = false;
    bool m_failing = false;
    QTimer m_retry;
};
