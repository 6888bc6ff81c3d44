/*
 * Runs the invitations page's actions as coroutines over the panel API and keeps what they bring
 * back as the state the property getters read. A public action checks what it needs, detaches a
 * private coroutine and returns at once; the outcome arrives later as a notice, a signal or new
 * state. New codes, withdrawals and transfers end in load(), so the page shows the panel's own
 * figures after a change. The overview, records and invite link are replaced together or not at
 * all.
 */
#include "views/account/invites_view_model.h"

#include "common/async/detached_task.h"
#include "ostrel_panel/utils/panel_format.h"
#include "views/account/panel_page_formats.h"
#include "views/panel_page/panel_call.h"

namespace {
const QString kInvitesTag = QStringLiteral("[Invites]");

QVariantMap stat(const QString &label, const QString &value, const char *icon)
{
    return {{QStringLiteral("label"), label},
            {QStringLiteral("value"), value},
            {QStringLiteral("icon"), QString::fromLatin1(icon)}};
}
} // namespace

InvitesViewModel::InvitesViewModel(QObject *parent)
    : AccountPageModel(parent)
{
}

QVariantList InvitesViewModel::stats() const
{
    // Before the first successful load there are no figures, so the list is empty rather than full
    // of zeros.
    if (!m_overview)
        return {};
    const InviteOverview &o = *m_overview;
    const QString yen = QStringLiteral("¥");
    // Commission amounts lose their decimals when they are whole yuan: 1200 cents reads ¥12, 1250
    // cents reads ¥12.50.
    return {
        stat(QStringLiteral("当前佣金余额"),
             yen + PanelPageFormats::commissionYuan(o.commissionBalance), "account_balance_wallet"),
        stat(QStringLiteral("邀请数量"), QString::number(o.inviteCount), "groups"),
        stat(QStringLiteral("佣金比例"), QString::number(o.commissionRate) + QLatin1Char('%'),
             "percent"),
        stat(QStringLiteral("确认中的佣金"),
             yen + PanelPageFormats::commissionYuan(o.pendingCommission), "hourglass_empty"),
        stat(QStringLiteral("累计佣金"), yen + PanelPageFormats::commissionYuan(o.totalCommission),
             "savings"),
    };
}

QVariantList InvitesViewModel::codes() const
{
    QVariantList list;
    if (!m_overview)
        return list;
    for (const InviteCode &code : m_overview->codes) {
        QString subtitle = QStringLiteral("点击复制推广链接");
        // Tests whether a count is there, not its value, so a count of 0 still shows as PV 0.
        if (code.pv)
            subtitle += QStringLiteral(" · PV ") + QString::number(*code.pv);
        list << QVariantMap{{QStringLiteral("code"), code.code},
                            {QStringLiteral("subtitle"), subtitle}};
    }
    return list;
}

QVariantList InvitesViewModel::details() const
{
    QVariantList list;
    for (const InviteDetail &detail : m_details) {
        // A record without a creation time gets an empty text. Amounts here keep two decimals, so
        // 1200 cents reads ¥12.00.
        list << QVariantMap{
            {QStringLiteral("tradeNo"), detail.tradeNo},
            {QStringLiteral("time"),
             detail.createdAt ? formatPanelDateTime(*detail.createdAt) : QString()},
            {QStringLiteral("amount"), PanelPageFormats::yuan(detail.getAmount)},
        };
    }
    return list;
}

void InvitesViewModel::reload()
{
    if (m_api && m_hasUser)
        startDetached(load(), kInvitesTag);
}

QCoro::Task<> InvitesViewModel::load()
{
    // The page can be destroyed while the calls run; this pointer then turns null and is tested
    // before a member is touched again.
    QPointer<InvitesViewModel> self(this);
    QPointer<PanelPagesApi> api = m_api;
    // Identifies this load. If a newer one has begun by the time the answers are in, these are
    // dropped and endLoad() is left to the newer one.
    const quint64 load = beginLoad();
    // All three at once; each is awaited to its end so none is left running on its own.
    auto overviewTask = api->fetchInviteOverview();
    auto detailsTask = api->fetchInviteDetails();
    auto linkTask = api->fetchInviteLink();
    std::exception_ptr failure;
    std::optional<InviteOverview> overview;
    std::vector<InviteDetail> details;
    std::optional<QString> link;
    // Each await has its own try block, because an exception in a shared one would skip the awaits
    // after it.
    try {
        overview = co_await std::move(overviewTask);
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        details = co_await std::move(detailsTask);
    } catch (...) {
        // The earliest failure in await order wins, so one error text is shown even if all three
        // calls fail.
        failure = failure ? failure : std::current_exception();
    }
    try {
        link = co_await std::move(linkTask);
    } catch (...) {
        failure = failure ? failure : std::current_exception();
    }
    if (!self || !isNewest(load))
        co_return;
    if (failure) {
        // The figures and records shown before stay.
        endLoad(PanelPagesApi::errorText(failure));
        co_return;
    }
    // The three results are stored before endLoad(), so whatever reacts to the end of the load
    // reads them as one set.
    m_overview = std::move(overview);
    m_details = std::move(details);
    m_inviteLink = std::move(link);
    endLoad();
}

void InvitesViewModel::createCode()
{
    if (m_api)
        startDetached(runCreateCode(), kInvitesTag);
}

QCoro::Task<> InvitesViewModel::runCreateCode()
{
    QPointer<PanelPagesApi> api = m_api;
    // Wraps the request instead of starting it: nothing is sent until runPanelCall() invokes this.
    const auto call = [api] { return api->createInviteCode(); };
    if (!co_await runPanelCall(this, call))
        co_return;
    // Announced before the reload, so the success is reported even if fetching the new figures
    // then fails.
    emit notice(QStringLiteral("已生成"));
    co_await load();
}

void InvitesViewModel::copyCode(const QString &code)
{
    if (m_api)
        startDetached(runCopy(code), kInvitesTag);
}

// The code is taken by value because the coroutine outlives copyCode(), whose argument is only a
// reference.
QCoro::Task<> InvitesViewModel::runCopy(QString code)
{
    QPointer<InvitesViewModel> self(this);
    QPointer<PanelPagesApi> api = m_api;
    std::optional<QString> baseUrl;
    // A blank link counts as missing, the same test inviteRegisterUrl() makes. The stored address
    // is read only in that case.
    const bool needsBase = !m_inviteLink || m_inviteLink->trimmed().isEmpty();
    if (needsBase) {
        try {
            baseUrl = co_await api->storedBaseUrl();
        } catch (...) {
            // Without a readable address the bare code is copied.
        }
    }
    // The await above may have outlived the page, and m_inviteLink is read again below.
    if (!self)
        co_return;
    api->copyText(PanelPageFormats::inviteRegisterUrl(code, m_inviteLink, baseUrl));
    emit notice(QStringLiteral("推广链接已复制"));
}

void InvitesViewModel::prepareWithdraw()
{
    if (m_api)
        startDetached(runPrepareWithdraw(), kInvitesTag);
}

QCoro::Task<> InvitesViewModel::runPrepareWithdraw()
{
    QPointer<InvitesViewModel> self(this);
    QPointer<PanelPagesApi> api = m_api;
    QStringList methods;
    try {
        methods = co_await api->fetchWithdrawMethods();
    } catch (...) {
        // Reported below as no methods.
    }
    if (!self)
        co_return;
    // A failed request and an empty answer end the same way, so withdrawMethodsReady() carries at
    // least one method.
    if (methods.isEmpty()) {
        emit notice(QStringLiteral("未获取到提现方式，请联系管理员配置"));
        co_return;
    }
    emit withdrawMethodsReady(methods);
}

void InvitesViewModel::withdraw(const QString &method, const QString &account)
{
    if (!m_api)
        return;
    // An account of spaces alone is refused before anything is sent; otherwise the trimmed text
    // goes to the panel.
    if (account.trimmed().isEmpty()) {
        emit notice(QStringLiteral("请输入提现账号"));
        return;
    }
    startDetached(runWithdraw(method, account.trimmed()), kInvitesTag);
}

QCoro::Task<> InvitesViewModel::runWithdraw(QString method, QString account)
{
    QPointer<PanelPagesApi> api = m_api;
    const auto call = [api, method, account] { return api->withdraw(method, account); };
    if (!co_await runPanelCall(this, call))
        co_return;
    emit notice(QStringLiteral("已提交提现申请"));
    co_await load();
}

void InvitesViewModel::transfer(const QString &amountText)
{
    if (!m_api)
        return;
    using Problem = PanelPageFormats::Amount::Problem;
    const PanelPageFormats::Amount amount = PanelPageFormats::parseYuan(amountText);
    // Zero and negative amounts get their own message; unreadable, too precise and too large ones
    // share the next. "0" stops here, "1.234" stops below, and "12.5" goes on as 1250 cents.
    if (amount.problem == Problem::notPositive) {
        emit notice(QStringLiteral("划转金额必须大于 0"));
        return;
    }
    if (amount.problem != Problem::none) {
        emit notice(QStringLiteral("请输入有效金额（仅支持数字）"));
        return;
    }
    startDetached(runTransfer(amount.cents), kInvitesTag);
}

QCoro::Task<> InvitesViewModel::runTransfer(qint64 cents)
{
    QPointer<PanelPagesApi> api = m_api;
    const auto call = [api, cents] { return api->transfer(cents); };
    if (!co_await runPanelCall(this, call))
        co_return;
    emit notice(QStringLiteral("已提交划转"));
    co_await load();
}
