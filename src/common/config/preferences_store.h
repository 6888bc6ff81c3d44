#pragma once

#include "models/record/json_value.h"

#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <QCoro/QCoroTask>

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>

// The application's key-value store: one JSON object in one file, read whole when it is
// opened and kept in memory. Every change applies at once in memory; the whole file is
// then rewritten atomically, owner-only, on a writer thread that writes in call order. The
// returned task reports whether the file was written. Used on the interface thread only.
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

private:
    PreferencesStore(QString filePath, Json values);
    QCoro::Task<bool> set(const QString &key, Json value);
    QCoro::Task<bool> persist();

    QString m_filePath;
    std::unique_ptr<Json> m_values; // the object of every key
    QThreadPool m_writer;
};
