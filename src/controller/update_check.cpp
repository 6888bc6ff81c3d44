/*
 * Asks the check seam for a newer version and, when one comes back, shows a dialog whose
 * acceptance opens the download link. autoCheckUpdate first weighs the setting and the stored time
 * and afterwards saves a new one, while manualCheck goes straight to the request; both leave the
 * dialog to checkUpdateResultHandle. An empty check or openUrl seam skips its step, and an empty
 * clock falls back to the system time.
 */
#include "controller/update_check.h"

#include "common/async/detached_task.h"
#include "common/base/common_print.h"
#include "common/config/preferences_store.h"
#include "l10n/app_localizations.h"
#include "state/state.h"

#include <QDateTime>
#include <QPointer>

namespace {
const QString kLastCheckKey = QStringLiteral("last_check_update_time");

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString resultText(const UpdateCheck::Result &result)
{
    if (!result)
        return QStringLiteral("null");
    return QStringLiteral("{version: ") + result->version + QStringLiteral(", download_url: ") +
           result->downloadUrl + QLatin1Char('}');
}
} // namespace

UpdateCheck::UpdateCheck(GlobalState &state, PreferencesStore *store, Seams seams, QObject *parent)
    : QObject(parent)
    , m_state(state)
    , m_store(store)
    , m_seams(std::move(seams))
{
}

QCoro::Task<> UpdateCheck::autoCheckUpdate(bool autoCheck)
{
    QPointer<UpdateCheck> self(this);
    const std::int64_t lastCheck = m_store ? m_store->getInt(kLastCheckKey).value_or(0) : 0;
    const std::int64_t now = m_seams.now ? m_seams.now() : QDateTime::currentMSecsSinceEpoch();
    // Without a store or a saved time the last check is 0, that is 1970, so the check is forced.
    // With the setting off, a check 10 days old gives 864,000,000 ms, under the limit, and nothing
    // is asked; exactly 28 days does not force one either.
    const bool forceCheck = now - lastCheck > forcedCheckAfterMs;
    CommonPrint::log(QStringLiteral("[Update] autoCheckUpdate: isAutoCheck=") +
                     boolText(autoCheck) + QStringLiteral(", forceCheck=") + boolText(forceCheck) +
                     QStringLiteral(", lastCheck=") +
                     QDateTime::fromMSecsSinceEpoch(lastCheck).toString(Qt::ISODate));
    if (!autoCheck && !forceCheck)
        co_return;
    Result result;
    if (m_seams.check)
        result = co_await m_seams.check();
    if (!self)
        co_return;
    CommonPrint::log(QStringLiteral("[Update] checkForUpdate result: ") + resultText(result));
    // Detached, so the time below is saved without waiting for the user to answer the dialog.
    if (result)
        startDetached(checkUpdateResultHandle(result), QStringLiteral("[Update]"));
    // The time taken before the request is what gets saved, even when the result was empty.
    if (m_store)
        co_await m_store->setInt(kLastCheckKey, now);
}

QCoro::Task<> UpdateCheck::manualCheck()
{
    QPointer<UpdateCheck> self(this);
    Result result;
    if (m_seams.check)
        result = co_await m_seams.check();
    if (self)
        co_await checkUpdateResultHandle(result, true);
}

QCoro::Task<> UpdateCheck::checkUpdateResultHandle(Result result, bool handleError)
{
    const AppLocalizations &texts = AppLocalizations::instance();
    if (!result) {
        if (handleError)
            startDetached(m_state.showMessage(texts.checkUpdateError(), texts.checkUpdate()),
                          QStringLiteral("[Update]"));
        co_return;
    }
    QPointer<UpdateCheck> self(this);
    const QString link = result->downloadUrl;
    const std::optional<bool> confirmed = co_await m_state.showMessage(
        QStringLiteral("v") + result->version, texts.discoverNewVersion(), texts.goDownload());
    // No answer counts as a refusal, and a version without a link is announced but opens nothing.
    if (!self || !confirmed.value_or(false) || link.isEmpty())
        co_return;
    // Only a web link is handed to the browser: the link comes from a server.
    const QUrl url(link);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QStringLiteral("https") && scheme != QStringLiteral("http"))) {
        CommonPrint::log(QStringLiteral("[Update] the download link is not a web address"));
        co_return;
    }
    if (m_seams.openUrl)
        m_seams.openUrl(url);
}
