#pragma once

#include "models/record/json_value.h"

#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

class FileWriteError;
enum class WriteFailure; // common/base/atomic_file.h

// The application's key-value store: one JSON object in one file, read whole when it is
// opened and kept in memory. Every change applies at once in memory; the whole file is
// then rewritten atomically, owner-only, on a writer thread that writes in call order. The
// returned task reports whether the file was written. A write that fails (a full disk, a
// folder that cannot be written) keeps the values in memory and is tried again after a while
// for as long as it fails; the failure handler hears of every change that could not be written,
// and of a failure of another kind while trying again. Used on the interface thread only.
class PreferencesStore {
public:
    class OpenError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // A missing or empty file is an empty store. Throws OpenError when the file cannot be
    // read or does not hold a JSON object.
    static std::unique_ptr<PreferencesStore> open(const QString &filePath);
    ~PreferencesStore(); // waits for the writes that are under way

    PreferencesStore(const PreferencesStore &) = delete;
    PreferencesStore &operator=(const PreferencesStore &) = delete;

    const QString &filePath() const { return m_filePath; }
    bool contains(const QString &key) const;
    QStringList keys() const;

    // A value of another kind than asked for reads as nothing.
    std::optional<QString> getString(const QString &key) const;
    std::optional<bool> getBool(const QString &key) const;
    std::optional<std::int64_t> getInt(const QString &key) const;
    std::optional<double> getDouble(const QString &key) const;
    std::optional<QStringList> getStringList(const QString &key) const;
    // The stored JSON value as it is; nothing when the key is absent.
    std::optional<Json> value(const QString &key) const;

    QCoro::Task<bool> setString(const QString &key, const QString &value);
    QCoro::Task<bool> setBool(const QString &key, bool value);
    QCoro::Task<bool> setInt(const QString &key, std::int64_t value);
    QCoro::Task<bool> setDouble(const QString &key, double value);
    QCoro::Task<bool> setStringList(const QString &key, const QStringList &value);
    QCoro::Task<bool> remove(const QString &key);
    QCoro::Task<bool> clear();
    // Completes once every write started before it has ended.
    QCoro::Task<> flush();

    // Why the file could not be written, with the folder concerned.
    using FailureHandler = std::function<void(WriteFailure kind, const QString &folder)>;
    void setFailureHandler(FailureHandler handler) { m_onFailure = std::move(handler); }
    // The kind of the last failed write, while the file lags behind the values.
    std::optional<WriteFailure> failure() const { return m_failure; }

private:
    PreferencesStore(QString filePath, Json values);
    QCoro::Task<bool> set(const QString &key, Json value);
    // `retry`: a write again of values already written once.
    QCoro::Task<bool> persist(bool retry = false);
    void noteOutcome(const std::optional<FileWriteError> &error, bool retry);

    QString m_filePath;
    std::unique_ptr<Json> m_values; // the object of every key
    FailureHandler m_onFailure;
    std::optional<WriteFailure> m_failure;
    QTimer m_retry;
    // Held by this store alone: a write that ends after the store has gone finds it expired.
    std::shared_ptr<PreferencesStore *> m_self;
    QThreadPool m_writer;
};
