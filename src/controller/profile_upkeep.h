#pragma once

#include "models/profile.h"

#include <QDateTime>
#include <QObject>

#include <QCoro/QCoroTask>

#include <functional>

class ConfigCells;

// Keeps subscription profiles fresh: the scheduled pass over every profile that is due, and
// the update of one profile (the panel's own profile through the panel's current link).
class ProfileUpkeep : public QObject {
    Q_OBJECT
public:
    struct Seams {
        // Downloads a profile's URL and stores its file; gives the updated profile.
        std::function<QCoro::Task<Profile>(Profile)> updateFromUrl;
        // The same for the panel's profile, from the link the panel gives now.
        std::function<QCoro::Task<Profile>(Profile)> updateFromPanel;
        // Applies the current profile again without notices (debounced).
        std::function<void()> reapplyCurrent;
        // Shows a notice: a profile the core refused for a limit is named to the user.
        std::function<void(const QString &)> notify;
        // The current time (tests fix it).
        std::function<QDateTime()> now;
    };

    // `config` must outlive this object.
    ProfileUpkeep(ConfigCells &config, Seams seams, QObject *parent = nullptr);
    // The application gives them once it has built its services.
    void setSeams(Seams seams) { m_seams = std::move(seams); }

    // Updates, one after the other, every profile that is due; a failure is logged (a profile
    // refused for a limit is named in a notice too) and the pass goes on. Never fails.
    QCoro::Task<> autoUpdateProfiles();
    // Updates one profile and stores it; the current profile is applied again. A failed
    // download reaches the caller and stores nothing.
    QCoro::Task<> updateProfile(Profile profile);

    // Auto-update on, a URL, and no update yet or the last one plus the period strictly
    // before `now`.
    static bool isDue(const Profile &profile, const QDateTime &now);

private:
    ConfigCells &m_config;
    Seams m_seams;
};
