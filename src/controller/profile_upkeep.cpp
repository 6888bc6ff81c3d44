/*
 * Renews subscription profiles through callbacks supplied from outside and writes the results to
 * the profiles cell. The scheduled pass filters the stored profiles by isDue and awaits
 * updateProfile for one at a time, turning an exception into a log line. updateProfile stores only
 * after its download has succeeded, then has the current profile applied again if that is the one
 * renewed.
 */
#include "controller/profile_upkeep.h"

#include "cells/cell_operations.h"
#include "cells/config_cells.h"
#include "common/async/guarded_call.h"
#include "common/base/common_print.h"
#include "common/profiles/panel_subscription.h"
#include "controller/limit_notices.h"

#include <QPointer>

#include <chrono>
#include <stdexcept>

ProfileUpkeep::ProfileUpkeep(ConfigCells &config, Seams seams, QObject *parent)
    : QObject(parent)
    , m_config(config)
    , m_seams(std::move(seams))
{
}

bool ProfileUpkeep::isDue(const Profile &profile, const QDateTime &now)
{
    if (!profile.autoUpdate || profile.url.isEmpty())
        return false;
    if (!profile.lastUpdateDate)
        return true;
    const auto period =
        std::chrono::duration_cast<std::chrono::milliseconds>(profile.autoUpdateDuration);
    // With a last update at 10:00 and a period of one hour, 11:00 sharp is not yet due; a
    // millisecond later is.
    return profile.lastUpdateDate->addMSecs(period.count()) < now;
}

QCoro::Task<> ProfileUpkeep::autoUpdateProfiles()
{
    QPointer<ProfileUpkeep> self(this);
    // A copy, since updateProfile writes the profiles cell while this loop is suspended.
    const std::vector<Profile> profiles = m_config.profiles()->value();
    for (const Profile &profile : profiles) {
        if (!self)
            co_return;
        const QDateTime now = m_seams.now ? m_seams.now() : QDateTime::currentDateTime();
        if (!isDue(profile, now))
            continue;
        try {
            co_await updateProfile(profile);
        } catch (...) {
            const QString text = failureText(std::current_exception());
            CommonPrint::log(text);
            const auto refusal = LimitNotices::refusalOf(text);
            if (refusal && m_seams.notify)
                m_seams.notify(
                    LimitNotices::refusedProfile(profile.label.value_or(profile.id), *refusal));
        }
    }
}

QCoro::Task<> ProfileUpkeep::updateProfile(Profile profile)
{
    QPointer<ProfileUpkeep> self(this);
    const auto &update =
        isPanelSubscriptionProfile(profile) ? m_seams.updateFromPanel : m_seams.updateFromUrl;
    if (!update)
        throw std::runtime_error("profiles cannot be updated here");
    Profile updated = co_await update(std::move(profile));
    if (!self)
        co_return;
    // Taken before updated is moved from on the next line.
    const QString id = updated.id;
    CellOperations::setProfile(*m_config.profiles(), std::move(updated));
    if (m_config.currentProfileId()->value() == id && m_seams.reapplyCurrent)
        m_seams.reapplyCurrent();
}
