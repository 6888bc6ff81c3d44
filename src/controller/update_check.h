#pragma once

#include "common/net/app_requests.h"

#include <QObject>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <cstdint>
#include <functional>
#include <optional>

class GlobalState;
class PreferencesStore;

// The application's update check: once per start when the setting asks for it or the last
// automatic check is more than 28 days old, and the dialog that offers a newer version.
class UpdateCheck : public QObject {
    Q_OBJECT
public:
    using Result = std::optional<AppRequests::AppUpdate>;

    struct Seams {
        // Asks for a newer published version; never fails.
        std::function<QCoro::Task<Result>()> check;
        // Opens a link in the system's browser.
        std::function<void(const QUrl &)> openUrl;
        // Milliseconds since the epoch (tests fix it).
        std::function<std::int64_t()> now;
    };

    static constexpr std::int64_t forcedCheckAfterMs = 2'419'200'000; // 28 days

    // `state` must outlive this object; `store` may be null (no store could be opened).
    UpdateCheck(GlobalState &state, PreferencesStore *store, Seams seams,
                QObject *parent = nullptr);
    // The application gives them once it has built its services.
    void setSeams(Seams seams) { m_seams = std::move(seams); }

    // The check at start-up: runs when `autoCheck` is on or the last automatic check is older
    // than 28 days; then stores the time of this check.
    QCoro::Task<> autoCheckUpdate(bool autoCheck);
    // The check of the settings' version row: always asks, stores no time, and says so when
    // there is nothing newer.
    QCoro::Task<> manualCheck();
    // Offers a newer version; without one, says that this is the latest only when asked to.
    QCoro::Task<> checkUpdateResultHandle(Result result, bool handleError = false);

private:
    GlobalState &m_state;
    PreferencesStore *m_store;
    Seams m_seams;
};
