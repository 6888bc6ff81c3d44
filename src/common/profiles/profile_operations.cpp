#include "common/profiles/profile_operations.h"

#include "common/async/cancel_token.h"
#include "common/base/common_print.h"
#include "common/net/content_disposition.h"
#include "common/profiles/profiles_log.h"
#include "common/profiles/subscription_converter.h"
#include "common/profiles/subscription_crypto.h"
#include "models/record/bounded_text.h"

#include <QDateTime>
#include <QFileInfo>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

#include <stdexcept>

namespace {

std::optional<QString> optionalHeader(const HttpResponse &response, const char *name)
{
    for (const auto &[key, value] : response.headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(value);
    }
    return std::nullopt;
}

} // namespace

ProfileOperations::ProfileOperations(ProfileStore store, Downloader download,
                                     ConfigValidator &validator)
    : m_store(std::move(store))
    , m_download(std::move(download))
    , m_validator(validator)
    , m_writer(std::make_shared<QThreadPool>())
{
    m_writer->setMaxThreadCount(1);
}

bool ProfileOperations::check(const Profile &profile) const
{
    return QFileInfo(filePath(profile)).isFile();
}

QString ProfileOperations::filePath(const Profile &profile) const
{
    return m_store.profilePath(profile.id);
}

std::optional<qint64> ProfileOperations::profileLastModified(const Profile &profile) const
{
    const QFileInfo info(filePath(profile));
    if (!info.isFile())
        return std::nullopt;
    return info.lastModified().toMSecsSinceEpoch() * 1000;
}

QCoro::Task<std::optional<Profile>> ProfileOperations::checkAndUpdate(Profile profile)
{
    if (check(profile) || profile.url.isEmpty())
        co_return std::nullopt;
    Profile updated = co_await update(profile);
    co_return updated;
}

QCoro::Task<Profile> ProfileOperations::update(Profile profile, std::shared_ptr<CancelToken> cancel)
{
    CommonPrint::log(lcProfiles(),
                     QStringLiteral("[Profile] update() downloading id=") + profile.id);
    HttpResponse response = co_await m_download(profile.url, cancel);
    if (cancel && cancel->isCancelled())
        throw std::runtime_error("the download was cancelled");
    const std::optional<QString> disposition = optionalHeader(response, "content-disposition");
    const std::optional<QString> userInfo = optionalHeader(response, "subscription-userinfo");
    // The body is taken out of the response: a decrypted subscription lets go of it at once.
    QByteArray bytes = std::move(response.body);
    CommonPrint::log(lcProfiles(),
                     QStringLiteral("[Profile] update() fetched ") + QString::number(bytes.size()) +
                         QStringLiteral(" bytes, content-type=") +
                         optionalHeader(response, "content-type").value_or(QStringLiteral("null")) +
                         QStringLiteral(", disposition=") +
                         disposition.value_or(QStringLiteral("null")));
    // Looking for an encrypted subscription reads every byte: done on a worker thread.
    QFuture<std::optional<QByteArray>> decryption =
        QtConcurrent::run([input = bytes] { return SubscriptionCrypto::tryDecrypt(input); });
    if (std::optional<QByteArray> plain = co_await decryption) {
        bytes = std::move(*plain);
        CommonPrint::log(
            lcProfiles(),
            QStringLiteral("[Profile] update() detected encrypted subscription, decrypted ") +
                QString::number(bytes.size()) + QStringLiteral(" bytes plaintext"));
    }
    Profile labelled = profile;
    if (!labelled.label) {
        // The server's file name is shown as the profile's name.
        if (std::optional<QString> name = fileNameForDisposition(disposition))
            labelled.label = boundedText(*name);
        else
            labelled.label = profile.id;
    }
    labelled.subscriptionInfo = SubscriptionInfo::formHString(userInfo);
    labelled.isUpdating = false;
    Profile saved = co_await saveFile(std::move(labelled), std::move(bytes));
    co_return saved;
}

QCoro::Task<Profile> ProfileOperations::saveFile(Profile profile, QByteArray bytes)
{
    // A subscription may be megabytes of links: converted, and its text checked, on a worker
    // thread. The subscription as downloaded goes once it is converted, and the configuration
    // is checked as UTF-8 where it stands: the update holds no more copies of it than it must.
    QFuture<std::optional<QByteArray>> conversion =
        QtConcurrent::run([input = std::move(bytes)]() mutable -> std::optional<QByteArray> {
            QByteArray out = SubscriptionConverter::normalizeSubscriptionBytes(input);
            input = QByteArray();
            if (!QByteArrayView(out).isValidUtf8())
                return std::nullopt;
            return out;
        });
    const std::optional<QByteArray> normalized = co_await conversion;
    if (!normalized)
        throw std::runtime_error("the profile is not valid UTF-8");
    const QByteArray &plain = *normalized;
    CommonPrint::log(lcProfiles(), QStringLiteral("[Profile] saveFile() normalized size=") +
                                       QString::number(plain.size()));
    const QString error = co_await m_validator.validate(plain);
    if (!error.isEmpty()) {
        CommonPrint::log(lcProfiles(),
                         QStringLiteral("[Profile] saveFile() validateConfig failed: ") + error);
        throw std::runtime_error(error.toStdString());
    }
    // Encrypted and written on the writer thread, one save after another in the order asked,
    // so that a later download of the same profile is never overwritten by an earlier one.
    QFuture<QString> writing =
        QtConcurrent::run(m_writer.get(), [store = m_store, id = profile.id, plain]() -> QString {
            try {
                store.writeEncrypted(id, plain);
                return {};
            } catch (const std::exception &failure) {
                return QString::fromUtf8(failure.what());
            }
        });
    const QString writeError = co_await writing;
    if (!writeError.isEmpty())
        throw std::runtime_error(writeError.toStdString());
    CommonPrint::log(lcProfiles(),
                     QStringLiteral("[Profile] saveFile() saved encrypted profile id=") +
                         profile.id);
    Profile saved = profile;
    saved.lastUpdateDate = QDateTime::currentDateTime();
    saved.isUpdating = false;
    co_return saved;
}
