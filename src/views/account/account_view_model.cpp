/*
 * Backs the account page: it shows the loaded user, changes account settings, and starts
 * recharges, gift code redemptions, password changes and logout. Public methods check that there
 * is an API and start a coroutine detached, so results arrive as signals and not as return values.
 * The coroutines hold QPointers to the view model or the API, because either may be destroyed
 * during an await. Successful switches and redemptions end in loadUser(), so m_user always comes
 * from the server and is not edited locally. The busy flag is shared by these operations and
 * blocks switches and logout while it is set.
 */
#include "views/account/account_view_model.h"

#include "common/async/detached_task.h"
#include "views/account/panel_page_formats.h"
#include "views/panel_page/panel_call.h"

#include <QUrl>

namespace {
const QString kAccountTag = QStringLiteral("[Account]");

// The key, icon and accent are plain ASCII, so Latin-1 conversion is enough; the label is a
// QString because it holds Chinese text.
QVariantMap entry(const char *key, const QString &label, const char *icon, const char *accent)
{
    return {{QStringLiteral("key"), QString::fromLatin1(key)},
            {QStringLiteral("label"), label},
            {QStringLiteral("icon"), QString::fromLatin1(icon)},
            {QStringLiteral("accent"), QColor(QString::fromLatin1(accent))}};
}
} // namespace

AccountViewModel::AccountViewModel(QObject *parent)
    : PanelFormModel(parent)
{
}

void AccountViewModel::setApi(PanelPagesApi *api)
{
    if (m_api == api)
        return;
    // Only the change from no API to one loads the user. Swapping one API for another keeps the
    // user shown until something calls reload().
    const bool first = !m_api;
    m_api = api;
    emit apiChanged();
    if (first && m_api)
        reload();
}

void AccountViewModel::setWebsiteUrl(const QString &url)
{
    if (m_websiteUrl == url)
        return;
    m_websiteUrl = url;
    emit websiteUrlChanged();
}

QString AccountViewModel::displayName() const
{
    return m_user ? m_user->displayName() : QString();
}

QString AccountViewModel::email() const
{
    return m_user ? m_user->email : QString();
}

QString AccountViewModel::balanceText() const
{
    // Shows a balance of zero until a user has been loaded.
    return PanelPageFormats::yuan(m_user ? m_user->balance : 0);
}

bool AccountViewModel::autoRenewal() const
{
    // Without a user, or with a flag the server left unset, the switch reads as off. The two
    // reminders below follow the same rule.
    return m_user && m_user->autoRenewal.value_or(0) == 1;
}

bool AccountViewModel::remindExpire() const
{
    return m_user && m_user->remindExpire.value_or(0) == 1;
}

bool AccountViewModel::remindTraffic() const
{
    return m_user && m_user->remindTraffic.value_or(0) == 1;
}

// The keys are what openEntry() receives back, so a new entry also needs a page there. The website
// entry appears only when an address is set.
QVariantList AccountViewModel::quickEntries() const
{
    QVariantList entries{
        entry("invites", QStringLiteral("邀请返利"), "card_giftcard", "#ff9800"),
        entry("nodes", QStringLiteral("节点状态"), "dns", "#009688"),
        entry("traffic", QStringLiteral("流量明细"), "bar_chart", "#2196f3"),
        entry("orders", QStringLiteral("订单"), "receipt_long", "#9c27b0"),
        entry("tickets", QStringLiteral("我的工单"), "support_agent", "#3f51b5"),
    };
    if (!m_websiteUrl.isEmpty())
        entries << entry("website", QStringLiteral("官网"), "language", "#4caf50");
    return entries;
}

void AccountViewModel::reload()
{
    if (m_api)
        startDetached(loadUser(), kAccountTag);
}

QCoro::Task<> AccountViewModel::loadUser()
{
    QPointer<AccountViewModel> self(this);
    QPointer<PanelPagesApi> api = m_api;
    setBusy(true);
    std::optional<User> user;
    try {
        user = co_await api->fetchUser();
    } catch (...) {
        // The user shown before stays; the page says nothing.
    }
    // The view model may have gone during the request, so no member may be touched before this
    // check.
    if (!self)
        co_return;
    if (user) {
        m_user = std::move(user);
        emit userChanged();
    }
    // Reached after a failed request too, since the exception is swallowed above; otherwise the
    // page would stay busy.
    setBusy(false);
}

// A change made while another operation is busy is dropped, not queued. Each of the three setters
// fills exactly one argument of runSwitch() and leaves the others empty.
void AccountViewModel::setAutoRenewal(bool enabled)
{
    if (m_api && !busy())
        startDetached(runSwitch(enabled, std::nullopt, std::nullopt), kAccountTag);
}

void AccountViewModel::setRemindExpire(bool enabled)
{
    if (m_api && !busy())
        startDetached(runSwitch(std::nullopt, enabled, std::nullopt), kAccountTag);
}

void AccountViewModel::setRemindTraffic(bool enabled)
{
    if (m_api && !busy())
        startDetached(runSwitch(std::nullopt, std::nullopt, enabled), kAccountTag);
}

QCoro::Task<> AccountViewModel::runSwitch(std::optional<bool> autoRenewal,
                                          std::optional<bool> expire, std::optional<bool> traffic)
{
    QPointer<AccountViewModel> self(this);
    QPointer<PanelPagesApi> api = m_api;
    // Captures copies and not this, so the request itself does not depend on the view model. A set
    // autoRenewal selects its own request; otherwise the two reminder values go out together, with
    // nullopt for the one that was not switched.
    const auto call = [api, autoRenewal, expire, traffic] {
        return autoRenewal ? api->updateAutoRenewal(*autoRenewal)
                           : api->updateNotification(expire, traffic);
    };
    setBusy(true);
    if (co_await runPanelCall(this, call))
        co_await loadUser();
    // loadUser() has already cleared the flag after a success; this covers the call that failed.
    if (self)
        setBusy(false);
}

void AccountViewModel::recharge(const QString &amountText)
{
    if (!m_api)
        return;
    // The text is parsed to whole cents before anything is sent, and any parsing problem ends here
    // with a notice instead of a request.
    const PanelPageFormats::Amount amount = PanelPageFormats::parseYuan(amountText);
    if (amount.problem != PanelPageFormats::Amount::Problem::none) {
        emit notice(QStringLiteral("请输入有效的充值金额"));
        return;
    }
    startDetached(runRecharge(amount.cents), kAccountTag);
}

QCoro::Task<> AccountViewModel::runRecharge(qint64 cents)
{
    QPointer<AccountViewModel> self(this);
    QPointer<PanelPagesApi> api = m_api;
    setBusy(true);
    std::exception_ptr failure;
    QString tradeNo;
    try {
        tradeNo = co_await api->createDepositOrder(cents);
    } catch (...) {
        // Kept for later instead of reported here, because emitting notice() is only allowed once
        // the check of self below has passed.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    setBusy(false);
    if (failure) {
        emit notice(PanelPagesApi::errorText(failure));
        co_return;
    }
    // The order page is where the user pays; this page does not wait for it.
    if (m_navigator) {
        startDetached(m_navigator->openPage(QStringLiteral("PanelOrderDetailPage"),
                                            {{QStringLiteral("tradeNo"), tradeNo}}),
                      kAccountTag);
    }
}

void AccountViewModel::changePassword(const QString &currentPassword, const QString &newPassword)
{
    if (m_api)
        startDetached(runChangePassword(currentPassword, newPassword), kAccountTag);
}

// The passwords are taken by value because the coroutine outlives the call that started it;
// references would dangle after the first suspension.
QCoro::Task<> AccountViewModel::runChangePassword(QString currentPassword, QString newPassword)
{
    QPointer<AccountViewModel> self(this);
    QPointer<PanelPagesApi> api = m_api;
    std::exception_ptr failure;
    try {
        co_await api->changePassword(std::move(currentPassword), std::move(newPassword));
        // Checked between the two awaits as well, since the notice needs a living view model.
        if (!self)
            co_return;
        emit notice(QStringLiteral("密码已修改，请重新登录"));
        // Runs only after the password was changed. If it throws, the error is shown after the
        // success notice and loggedOut() is not emitted.
        co_await api->forgetLogin();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        emit notice(PanelPagesApi::errorText(failure));
        co_return;
    }
    emit loggedOut();
}

void AccountViewModel::redeemGiftCard(const QString &code)
{
    if (m_api)
        startDetached(runRedeem(code.trimmed()), kAccountTag);
}

QCoro::Task<> AccountViewModel::runRedeem(QString code)
{
    QPointer<PanelPagesApi> api = m_api;
    const auto call = [api, code] { return api->redeemGiftCard(code); };
    // The lines after a true result use this without a check of their own, so runPanelCall() must
    // not return true once the view model is gone.
    if (!co_await runPanelCall(this, call))
        co_return;
    emit notice(QStringLiteral("兑换成功"));
    // Reloads the user so that the page shows what the code changed on the account.
    co_await loadUser();
}

void AccountViewModel::logout()
{
    if (m_api && !busy())
        startDetached(runLogout(), kAccountTag);
}

QCoro::Task<> AccountViewModel::runLogout()
{
    QPointer<PanelPagesApi> api = m_api;
    const auto call = [api] { return api->logout(); };
    // A failed logout emits nothing here, so the page stays on the logged-in account.
    if (co_await runPanelCall(this, call))
        emit loggedOut();
}

void AccountViewModel::openEntry(const QString &key)
{
    if (key == QLatin1String("website")) {
        // Only a web address goes to the browser.
        if (m_api && PanelPageFormats::isWebUrl(m_websiteUrl))
            m_api->openUrl(QUrl(m_websiteUrl.trimmed()));
        return;
    }
    // Maps the keys of quickEntries() to page names. The website key is missing because it was
    // handled above and opens no page.
    static const QHash<QString, QString> pages{
        {QStringLiteral("invites"), QStringLiteral("PanelInvitesPage")},
        {QStringLiteral("nodes"), QStringLiteral("PanelNodesPage")},
        {QStringLiteral("traffic"), QStringLiteral("PanelTrafficPage")},
        {QStringLiteral("orders"), QStringLiteral("PanelOrdersListPage")},
        {QStringLiteral("tickets"), QStringLiteral("PanelTicketsListPage")},
    };
    // An unknown key yields an empty string and is ignored, as is any key while there is no
    // navigator.
    const QString page = pages.value(key);
    if (page.isEmpty() || !m_navigator)
        return;
    // The pages that take the user learn whether there is one (and whose it is).
    QVariantMap properties;
    if (key != QLatin1String("nodes") && key != QLatin1String("orders")) {
        properties.insert(QStringLiteral("hasUser"), hasUser());
        properties.insert(QStringLiteral("userEmail"), email());
    }
    startDetached(m_navigator->openPage(page, properties), kAccountTag);
}
