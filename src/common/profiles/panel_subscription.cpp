#include "common/profiles/panel_subscription.h"

#include <QDebug>

#include <exception>
#include <stdexcept>

bool isPanelSubscriptionProfile(const Profile &profile)
{
    return profile.id == kPanelSubscriptionProfileId;
}

Profile newPanelSubscriptionProfile()
{
    Profile profile;
    profile.id = kPanelSubscriptionProfileId;
    profile.autoUpdate = true;
    profile.autoUpdateDuration = std::chrono::seconds(86400);
    return profile;
}

PanelSubscriptionImport::PanelSubscriptionImport(Seams seams)
    : m_seams(std::move(seams))
{
}

QCoro::Task<Profile>
PanelSubscriptionImport::fetchPanelSubscriptionProfile(std::optional<Profile> existing)
{
    const std::optional<QString> url = co_await m_seams.subscribeUrl();
    if (!url || url->isEmpty())
        throw std::runtime_error("暂无订阅链接");
    Profile candidate = existing.value_or(newPanelSubscriptionProfile());
    candidate.id = kPanelSubscriptionProfileId;
    candidate.url = *url;
    candidate.isUpdating = false;
    Profile updated = co_await m_seams.updateProfile(std::move(candidate));
    co_return updated;
}

QCoro::Task<bool> PanelSubscriptionImport::importSubscriptionFromPanel()
{
    try {
        std::optional<Profile> existing;
        for (const Profile &profile : m_seams.profiles()) {
            if (isPanelSubscriptionProfile(profile)) {
                existing = profile;
                break;
            }
        }
        Profile profile = co_await fetchPanelSubscriptionProfile(std::move(existing));
        if (!m_seams.addProfileAndApply)
            throw std::runtime_error("no controller to apply the profile");
        co_await m_seams.addProfileAndApply(std::move(profile));
        co_return true;
    } catch (const std::exception &error) {
        qDebug().noquote() << QStringLiteral("[SubImport] ERROR: ") +
                                  QString::fromUtf8(error.what());
    } catch (...) {
        qDebug().noquote() << QStringLiteral("[SubImport] ERROR: unknown failure");
    }
    co_return false;
}
