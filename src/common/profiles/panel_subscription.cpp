/*
 * Imports the panel's subscription as one profile: find the stored one, fetch the URL, update,
 * then add and apply. The outside work goes through the functions in Seams. Failures travel as
 * exceptions up to importSubscription(), which turns them into an Outcome.
 */
#include "common/profiles/panel_subscription.h"

#include "common/async/cancel_token.h"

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
PanelSubscriptionImport::fetchPanelSubscriptionProfile(std::optional<Profile> existing,
                                                       std::shared_ptr<CancelToken> cancel)
{
    const std::optional<QString> url = co_await m_seams.subscribeUrl();
    if (!url || url->isEmpty())
        throw std::runtime_error("暂无订阅链接");
    // An existing profile keeps its other settings, such as its label; only the id, URL and
    // updating flag are set anew.
    Profile candidate = existing.value_or(newPanelSubscriptionProfile());
    candidate.id = kPanelSubscriptionProfileId;
    candidate.url = *url;
    candidate.isUpdating = false;
    Profile updated = co_await m_seams.updateProfile(std::move(candidate), std::move(cancel));
    co_return updated;
}

QCoro::Task<bool> PanelSubscriptionImport::importSubscriptionFromPanel()
{
    const Outcome outcome = co_await importSubscription();
    co_return outcome.imported;
}

QCoro::Task<PanelSubscriptionImport::Outcome>
PanelSubscriptionImport::importSubscription(std::shared_ptr<CancelToken> cancel)
{
    Outcome outcome;
    try {
        std::optional<Profile> existing;
        for (const Profile &profile : m_seams.profiles()) {
            if (isPanelSubscriptionProfile(profile)) {
                existing = profile;
                break;
            }
        }
        // The token is copied, not moved, because it is read again after a failure.
        Profile profile = co_await fetchPanelSubscriptionProfile(std::move(existing), cancel);
        // Calling an empty std::function would throw std::bad_function_call; this gives a clearer
        // failure text.
        if (!m_seams.addProfileAndApply)
            throw std::runtime_error("no controller to apply the profile");
        co_await m_seams.addProfileAndApply(std::move(profile));
        // Set only once applying has finished, so a profile that was fetched but not applied
        // counts as a failure.
        outcome.imported = true;
        co_return outcome;
    } catch (const std::exception &error) {
        outcome.failure = QString::fromUtf8(error.what());
    } catch (...) {
        outcome.failure = QStringLiteral("unknown failure");
    }
    // Reached only after a failure: a token cancelled too late to stop the import leaves the
    // outcome as imported. A cancelled import carries a failure text too.
    outcome.cancelled = cancel && cancel->isCancelled();
    qDebug().noquote() << QStringLiteral("[SubImport] ERROR: ") + outcome.failure;
    co_return outcome;
}
