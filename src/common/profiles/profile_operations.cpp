#include "common/profiles/profile_operations.h"

#include "common/base/common_print.h"
#include "common/net/content_disposition.h"
#include "common/profiles/profiles_log.h"
#include "common/profiles/subscription_converter.h"
#include "common/profiles/subscription_crypto.h"

#include <QDateTime>
#include <QFileInfo>
#include <QStringDecoder>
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
{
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

QCoro::Task<Profile> ProfileOperations::update(Profile profile)
{
    CommonPrint::log(lcProfiles(),
                     QStringLiteral("[Profile] update() downloading id=") + profile.id);
    const HttpResponse response = co_await m_download(profile.url);
    const std::optional<QString> disposition = optionalHeader(response, "content-disposition");
    const std::optional<QString> userInfo = optionalHeader(response, "subscription-userinfo");
    QByteArray bytes = response.body;
    CommonPrint::log(lcProfiles(),
                     QStringLiteral("[Profile] update() fetched ") + QString::number(bytes.size()) +
                         QStringLiteral(" bytes, content-type=") +
                         optionalHeader(response, "content-type").value_or(QStringLiteral("null")) +
                         QStringLiteral(", disposition=") +
                         disposition.value_or(QStringLiteral("null")));
    if (std::optional<QByteArray> plain = SubscriptionCrypto::tryDecrypt(bytes)) {
        bytes = std::move(*plain);
        CommonPrint::log(
            lcProfiles(),
            QStringLiteral("[Profile] update() detected encrypted subscription, decrypted ") +
                QString::number(bytes.size()) + QStringLiteral(" bytes plaintext"));
    }
    Profile labelled = profile;
    if (!labelled.label) {
        if (std::optional<QString> name = fileNameForDisposition(disposition))
            labelled.label = *name;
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
    // A subscription may be megabytes of links: converted on a worker thread. The future is
    // made in its own statement (a capturing lambda inside co_await is destroyed twice by
    // this compiler).
    QFuture<QByteArray> conversion = QtConcurrent::run([input = std::move(bytes)] {
        return SubscriptionConverter::normalizeSubscriptionBytes(input);
    });
    const QByteArray normalized = co_await conversion;
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(normalized);
    if (decoder.hasError())
        throw std::runtime_error("the profile is not valid UTF-8");
    CommonPrint::log(lcProfiles(), QStringLiteral("[Profile] saveFile() normalized size=") +
                                       QString::number(normalized.size()));
    const QString error = co_await m_validator.validate(text);
    if (!error.isEmpty()) {
        CommonPrint::log(lcProfiles(),
                         QStringLiteral("[Profile] saveFile() validateConfig failed: ") + error);
        throw std::runtime_error(error.toStdString());
    }
    m_store.writeEncrypted(profile.id, normalized);
    CommonPrint::log(lcProfiles(),
                     QStringLiteral("[Profile] saveFile() saved encrypted profile id=") +
                         profile.id);
    Profile saved = profile;
    saved.lastUpdateDate = QDateTime::currentDateTime();
    saved.isUpdating = false;
    co_return saved;
}
