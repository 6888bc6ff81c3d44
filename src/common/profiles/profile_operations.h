#pragma once

#include "common/net/http_response.h"
#include "common/profiles/profile_store.h"
#include "models/profile.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class CancelToken;
class QThreadPool;

// Checks a configuration (UTF-8 text) with the core: gives the core's error text, empty when
// valid.
class ConfigValidator {
public:
    virtual ~ConfigValidator() = default;
    virtual QCoro::Task<QString> validate(QByteArray configText) = 0;
};

// The operations on one profile's file: whether it exists, when it changed, and the update
// that downloads the subscription, has the core check it and stores it encrypted. The
// operations return new records and never store them; the caller keeps this object alive
// while an operation runs. Log lines carry sizes, ids and outcomes, never the URL or content.
class ProfileOperations {
public:
    // Downloads a subscription URL (AppRequests::getFileResponseForUrl in the application);
    // cancelling `cancel` (may be null) stops the download.
    using Downloader =
        std::function<QCoro::Task<HttpResponse>(QString url, std::shared_ptr<CancelToken> cancel)>;

    ProfileOperations(ProfileStore store, Downloader download, ConfigValidator &validator);

    // Whether the profile's file exists.
    bool check(const Profile &profile) const;
    // The profile's file; never created here.
    QString filePath(const Profile &profile) const;
    // The file's last-modified time in microseconds since the epoch; nothing when there is no
    // file (reading it never creates one).
    std::optional<qint64> profileLastModified(const Profile &profile) const;

    // Without a file and with a URL: runs update and gives the updated profile for the caller
    // to store; otherwise nothing and no network use. Failures of update pass through.
    QCoro::Task<std::optional<Profile>> checkAndUpdate(Profile profile);
    // Downloads, decrypts an encrypted subscription, labels, takes the usage figures and
    // saves. On any failure the stored file keeps its previous content; so it does when
    // `cancel` is cancelled before the save (the update then fails).
    QCoro::Task<Profile> update(Profile profile, std::shared_ptr<CancelToken> cancel = {});
    // Normalises, has the core check and stores the content encrypted; gives the profile
    // with lastUpdateDate now. Throws std::runtime_error with the core's error text when the
    // core rejects it, and on malformed UTF-8.
    QCoro::Task<Profile> saveFile(Profile profile, QByteArray bytes);

private:
    ProfileStore m_store;
    Downloader m_download;
    ConfigValidator &m_validator;
    std::shared_ptr<QThreadPool> m_writer; // one thread: saves land in the order they were asked
};
