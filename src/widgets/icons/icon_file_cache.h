#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>

// The file cache of downloaded icons, keyed by URL. Files live in a private folder of their
// own (owner-only), named by a digest of the URL and written whole; an SQLite index in the
// same folder keeps each URL's file, size, download time and last use. Only http and https
// URLs are fetched, with a limit on the download's size, and the least recently used files
// go once the cache holds more than its limits.
class IconFileCache {
public:
    struct Options {
        QString directory;
        qint64 maxDownloadBytes = qint64{4} * 1024 * 1024;
        int maxEntries = 500;
        qint64 maxTotalBytes = qint64{64} * 1024 * 1024;
        std::chrono::seconds validity = std::chrono::hours(24 * 30);
        std::chrono::milliseconds timeout{20'000};
    };

    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    explicit IconFileCache(Options options);
    ~IconFileCache();
    IconFileCache(const IconFileCache &) = delete;
    IconFileCache &operator=(const IconFileCache &) = delete;

    const QString &directory() const;

    // The cached file of the URL whatever its age, or none.
    std::optional<QString> getFromCache(const QString &url);
    // The cached file while it is still valid, else the URL downloaded into the cache.
    // Throws (Error, HttpError) when the URL is not http(s) or the download fails.
    QCoro::Task<QString> getSingleFile(const QString &url);

    // Whether a source may be fetched: an http or https URL with a host.
    static bool isFetchable(const QString &url);

private:
    struct Impl;
    static QCoro::Task<QString> fetch(std::shared_ptr<Impl> d, QString url);

    std::shared_ptr<Impl> d;
};
